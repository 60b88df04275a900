// The page's WebAssembly memory through one session that visits every scene (the README's "In the
// browser" figures): at 1280x720 in the system's headless Chromium, by touch as a child plays,
// with the browser's stand-in camera for the photo booth.
//
//   node bench/web/session_memory.mjs --site build-web/site --server build/tools/maker_server/fh-maker-server
//        --content build/server/content [--dwell 600] [--shots DIR]
//
// The tour: the splash and the main screen, the parental gate into the parents' area and the
// maker's catalogue, back to the main screen, the map, and each play scene from its pin (the
// burrow, the kitchen, the forest, the meadow, then the reef, the snowy clearing and the dress-up
// room with its photo booth opened and a photo kept). Each scene plays --dwell frames before the tour goes on. A wasm memory grows
// and never shrinks, so its size after a scene is the session's peak so far; the figure printed
// last is the peak of the whole session.
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { SeededGate } from '../../tests/web/gate.mjs';

const require = createRequire(new URL('../../tests/web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const o = {};
for (let i = 2; i < process.argv.length; i += 2) o[process.argv[i].slice(2)] = process.argv[i + 1];
for (const need of ['site', 'server', 'content']) {
  if (!o[need]) throw new Error(`session_memory.mjs: --${need} is needed`);
}
const dwell = Number(o.dwell || 600);
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'fh-web-memory-'));
const shots = o.shots || null;
const seed = 4242;

const server = spawn(o.server, ['--content', o.content, '--db', path.join(tmp, 'db'), '--port', '0', '--static', o.site],
  { stdio: ['ignore', 'pipe', 'ignore'] });
const base = await new Promise((resolve, reject) => {
  let out = '';
  server.stdout.on('data', (d) => { out += d; const m = out.match(/listening on (\S+)/); if (m) resolve(m[1]); });
  server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
});

const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
  '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream',
  `--user-data-dir=${fs.mkdtempSync(path.join(tmp, 'p-'))}`];
if (process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
  headless: true, args, protocolTimeout: 300000 });
const page = await browser.newPage();
await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true });
const logs = [];
page.on('console', (m) => logs.push(m.text()));
page.on('pageerror', (e) => logs.push('pageerror: ' + e.message));

const frames = (n) => page.evaluate((count) => new Promise((resolve) => {
  let left = count;
  const step = () => (--left <= 0 ? resolve() : requestAnimationFrame(step));
  requestAnimationFrame(step);
}), n);
async function waitForLog(pattern, from, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    for (let i = from; i < logs.length; ++i) {
      if (logs[i].startsWith('pageerror: ')) throw new Error(logs[i]);
      if (pattern.test(logs[i])) return;
    }
    if (Date.now() > end) {
      if (shots) await page.screenshot({ path: path.join(shots, 'memory-stuck.png') });
      throw new Error(`no console line like ${pattern}`);
    }
    await frames(5);
  }
}
const tap = async (x, y, after = 90) => { await page.touchscreen.tap(x, y); await frames(after); };
async function drag(from, to) {
  const ts = page.touchscreen;
  await ts.touchStart(...from);
  await frames(2);
  for (let i = 1; i <= 20; ++i) {
    await ts.touchMove(from[0] + (to[0] - from[0]) * i / 20, from[1] + (to[1] - from[1]) * i / 20);
    await frames(1);
  }
  await ts.touchEnd();
  await frames(120);
}

const memory = [];
async function note(what) {
  const bytes = await page.evaluate(() => window.Module.HEAP8.length);
  memory.push({ what, mib: bytes / 2 ** 20 });
  console.log(`${what.padEnd(28)} ${(bytes / 2 ** 20).toFixed(0)} MiB`);
  if (shots) await page.screenshot({ path: path.join(shots, `memory-${memory.length}-${what.replace(/\W+/g, '_')}.png`) });
}
// Opens a scene by a tap and plays in it.
async function visit(scene, point) {
  const mark = logs.length;
  await tap(...point, 1);
  await waitForLog(new RegExp(`scene '${scene}' opened`), mark);
  await frames(dwell);
  await note(scene);
}
async function backToMap() {
  const mark = logs.length;
  await tap(64, 64, 1);  // the corner back button
  await waitForLog(/scene 'MainMenu' opened/, mark);
  await frames(120);
}

const started = Date.now();
await page.goto(`${base}/?seed=${seed}`);
await waitForLog(/scene 'MainMenu' opened/, 0);
await frames(dwell);
await note('MainMenu');
// The gate, the parents' area and the catalogue, and back to the main screen.
const gate = new SeededGate(seed);
await tap(1214, 64, 120);  // parents
if (shots) await page.screenshot({ path: path.join(shots, 'memory-gate.png') });
// The keypad at 1280x720: 1-5 on the upper row, 6-9 and 0 below, and the confirm button.
const digit = (d) => { const i = d === 0 ? 9 : d - 1; return [327 + 125 * (i % 5), i < 5 ? 367 : 497]; };
let mark = logs.length;
for (let i = 0; i < 2; ++i) {
  await tap(...digit(gate.next()), 10);
  await tap(962, 432, 30);
}
await waitForLog(/scene 'ForParents' opened/, mark);
await frames(dwell);
await note('ForParents');
await visit('Marketplace', [977, 72]);

await tap(932, 207, 60);  // the catalogue's detail window, closed
await tap(64, 64, 120);  // back to the parents' area
mark = logs.length;
await tap(64, 64, 1);  // and to the main screen
await waitForLog(/scene 'MainMenu' opened/, mark);
await frames(180);
await tap(527, 463, 180);  // play: the pan to the map
// The map's left end (the drags go past it): the burrow, the kitchen, the forest and the meadow.
for (let i = 0; i < 4; ++i) await drag([300, 400], [900, 400]);
for (const [scene, point] of [['Burrow', [387, 215]], ['Kitchen', [662, 355]], ['Forest', [1007, 270]], ['Meadow', [1227, 305]]]) {
  await visit(scene, point);
  await backToMap();
}
// Its right end: the reef, the snowy clearing and the dress-up room.
for (let i = 0; i < 4; ++i) await drag([900, 400], [300, 400]);
for (const [scene, point] of [['Reef', [468, 395]], ['Snowfield', [797, 210]], ['Dressup', [895, 485]]]) {
  await visit(scene, point);
  if (scene !== 'Dressup') await backToMap();
}
// The photo booth: the camera's pictures, a photo shot and kept, the booth closed.
mark = logs.length;
await tap(1216, 60, 1);
await waitForLog(/Camera authorization requested/, mark);
await frames(240);
await tap(990, 303, 60);  // the shutter
await tap(990, 303, 60);  // keep
await waitForLog(/Gallery: .* offered to the device/, mark);
await frames(dwell);
await note('Dressup photo booth');
await tap(1049, 70, 120);  // close the booth
await backToMap();
const peak = Math.max(...memory.map((m) => m.mib));
console.log(`peak of the session: ${peak.toFixed(0)} MiB (${memory.length} scenes, ${dwell} frames each, ` +
  `${((Date.now() - started) / 1000).toFixed(0)} s)`);
await browser.close();
server.kill('SIGTERM');
fs.rmSync(tmp, { recursive: true, force: true });
