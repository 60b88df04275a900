// Figures of the web build in the system's headless Chromium (the README's "In the browser"):
// the app's frame time per scene at 1280x720, start to the first drawn frame with a cold and a
// warm cache and cold over a 10 Mbit/s line (and when the play scenes' later package is in), the
// download gzipped, and the page's peak WebAssembly memory per scene.
//
//   node bench/web/browser_bench.mjs --site build-web/site --server build/tools/maker_server/fh-maker-server
//        --content build/server/content [--frames 600]
//
// A frame's time is the app's own work in it (Module.preMainLoop to postMainLoop: events, the
// engine's step and the draw calls), the median and the 95th percentile over --frames frames after
// two seconds of settling. Headless Chromium draws WebGL with its software rasteriser here.
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const require = createRequire(new URL('../../tests/web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const o = {};
for (let i = 2; i < process.argv.length; i += 2) o[process.argv[i].slice(2)] = process.argv[i + 1];
const frames = Number(o.frames || 600);
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'fh-web-bench-'));

// (a request may take longer than the server's usual 10 s: the content alone takes more over the
// slow line)
const server = spawn(o.server, ['--content', o.content, '--db', path.join(tmp, 'db'), '--port', '0', '--static', o.site,
  '--request-deadline', '600'],
  { stdio: ['ignore', 'pipe', 'ignore'] });
const base = await new Promise((resolve) => {
  let out = '';
  server.stdout.on('data', (d) => { out += d; const m = out.match(/listening on (\S+)/); if (m) resolve(m[1]); });
});

async function browser() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${fs.mkdtempSync(path.join(tmp, 'p-'))}`];
  if (process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
    headless: true, args, protocolTimeout: 300000 });
}

// Timing hooks, set before the page's scripts run.
const hooks = () => {
  window.fhFrames = [];
  window.fhEnds = [];
  window.fhFirstFrame = 0;
  const wait = setInterval(() => {
    if (!window.Module) return;
    clearInterval(wait);
    let start = 0;
    window.Module.preMainLoop = () => { start = performance.now(); };
    window.Module.postMainLoop = () => {
      const end = performance.now();
      if (!window.fhFirstFrame) window.fhFirstFrame = end;
      window.fhFrames.push(end - start);
      window.fhEnds.push(end);
    };
  }, 0);
};

const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(q * s.length))]; };

const results = { scenes: {}, start: {}, sizes: {} };
{
  const b = await browser();
  for (const scene of ['MainMenu', 'Meadow', 'Reef']) {
    const page = await b.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    await page.evaluateOnNewDocument(hooks);
    await page.goto(`${base}/?scene=${scene}`);
    await page.waitForFunction(() => window.fhFrames.length > 120, { timeout: 120000 });
    await page.evaluate(() => { window.fhFrames.length = 0; window.fhEnds.length = 0; });
    await page.waitForFunction((n) => window.fhFrames.length >= n, { timeout: 300000 }, frames);
    const r = await page.evaluate(() => ({ times: window.fhFrames, ends: window.fhEnds, memory: window.Module.HEAP8.length }));
    const fps = (r.ends.length - 1) * 1000 / (r.ends[r.ends.length - 1] - r.ends[0]);
    results.scenes[scene] = { median: quantile(r.times, 0.5), p95: quantile(r.times, 0.95), fps, memoryMiB: r.memory / 2 ** 20 };
    await page.close();
  }
  // Start to the first drawn frame: a fresh profile (cold), then the same page again, its files in
  // the service worker's cache (warm).
  const page = await b.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  await page.evaluateOnNewDocument(hooks);
  for (const kind of ['cold', 'warm']) {
    if (kind === 'warm') await page.evaluate(() => navigator.serviceWorker.ready);
    await page.goto(`${base}/?scene=MainMenu`);
    await page.waitForFunction(() => window.fhFirstFrame > 0, { timeout: 120000 });
    results.start[kind] = await page.evaluate(() => window.fhFirstFrame);
  }
  // Cold again over a 10 Mbit/s line with 40 ms of latency (a fresh profile: nothing cached).
  const slow = await (await browser()).newPage();
  await slow.setViewport({ width: 1280, height: 720 });
  await slow.evaluateOnNewDocument(hooks);
  const cdp = await slow.createCDPSession();
  await cdp.send('Network.enable');
  // The bytes that came over the line, as sent (gzip copies where the server gave them).
  let sent = 0;
  cdp.on('Network.loadingFinished', (e) => { sent += e.encodedDataLength; });
  await cdp.send('Network.emulateNetworkConditions',
    { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8 });
  await slow.goto(`${base}/?scene=MainMenu`);
  await slow.waitForFunction(() => window.fhFirstFrame > 0, { timeout: 300000 });
  results.start.throttled = await slow.evaluate(() => window.fhFirstFrame);
  results.start.throttledMiB = sent / 2 ** 20;
  // The play scenes' sounds come after the first screen: until then a pin shows the loader.
  await slow.waitForFunction(() => !window.Module.fhPackagesPending(), { timeout: 300000 });
  results.start.scenesReady = await slow.evaluate(() => performance.now());
  results.start.scenesMiB = sent / 2 ** 20;
  await slow.browser().close();
  await b.close();
}
for (const f of ['fernhollow.wasm', 'fernhollow.data', 'fernhollow-scenes.data', 'fernhollow.js']) {
  const bytes = fs.readFileSync(path.join(o.site, f));
  results.sizes[f] = { MiB: bytes.length / 2 ** 20, gzipMiB: zlib.gzipSync(bytes, { level: 9 }).length / 2 ** 20 };
}
server.kill();

const ms = (x) => `${x.toFixed(2)} ms`;
for (const [scene, r] of Object.entries(results.scenes)) {
  console.log(`frame ${scene} 1280x720: median ${ms(r.median)}, p95 ${ms(r.p95)}, ${r.fps.toFixed(1)} frames/s; ` +
    `wasm memory ${r.memoryMiB.toFixed(0)} MiB`);
}
console.log(`start to first frame: cold ${ms(results.start.cold)}, warm ${ms(results.start.warm)}, ` +
  `cold at 10 Mbit/s ${ms(results.start.throttled)} (${results.start.throttledMiB.toFixed(2)} MiB over the line), ` +
  `the play scenes' sounds in at ${ms(results.start.scenesReady)} (${results.start.scenesMiB.toFixed(2)} MiB)`);
for (const [f, s] of Object.entries(results.sizes)) console.log(`${f}: ${s.MiB.toFixed(2)} MiB, gzipped ${s.gzipMiB.toFixed(2)} MiB`);
