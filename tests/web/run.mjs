// The browser test: the page of the web build in the system's Chromium, driven by touch through
// the DevTools protocol (puppeteer-core, which never downloads a browser here).
//
//   node tests/web/run.mjs --site build-web/site --server build/tools/maker_server/fh-maker-server
//        --content build/server/content [--native build/app/fernhollow] [--shots DIR] [case ...]
//
// The stand-in server serves the page and the maker's data from one loopback origin (a free
// port). Each case (cases/<name>.mjs, `export default async function (t)`) gets a browser of its
// own with a fresh profile, so no case depends on another. The app's log reaches the page's
// console, which the cases wait on ("scene 'MainMenu' opened"): they wait for what the app says,
// with time-outs only as a backstop. Ends with "N passed, N failed, N skipped".
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { PNG } from 'pngjs';

const here = path.dirname(fileURLToPath(import.meta.url));

function parseArgs(argv) {
  const o = { cases: [] };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (a.startsWith('--')) o[a.slice(2)] = argv[++i];
    else o.cases.push(a);
  }
  for (const need of ['site', 'server', 'content']) {
    if (!o[need]) throw new Error(`run.mjs: --${need} is needed`);
  }
  return o;
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('run.mjs: no chromium on PATH (scripts/web.sh --test installs it)');
}

// The stand-in server on a free loopback port, serving the page as well.
async function startServer(o, tmp) {
  const child = spawn(o.server, ['--content', o.content, '--db', path.join(tmp, 'subscriptions.db'),
    '--port', '0', '--static', o.site], { stdio: ['ignore', 'pipe', 'pipe'] });
  child.stderr.on('data', () => {});
  const url = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('the server did not start')), 20000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/listening on (http:\/\/\S+)/);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
  return { url, stop: () => child.kill('SIGTERM') };
}

export function readPng(file) { return PNG.sync.read(fs.readFileSync(file)); }

// How far two pictures of one size are apart: the mean difference per channel (0-255) and the
// share of pixels where some channel differs by more than 48.
export function compare(a, b) {
  if (a.width !== b.width || a.height !== b.height) {
    return { mean: 255, far: 1, why: `sizes ${a.width}x${a.height} and ${b.width}x${b.height}` };
  }
  let sum = 0;
  let far = 0;
  const n = a.width * a.height;
  for (let i = 0; i < n; ++i) {
    let worst = 0;
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(a.data[i * 4 + c] - b.data[i * 4 + c]);
      sum += d;
      if (d > worst) worst = d;
    }
    if (worst > 48) ++far;
  }
  return { mean: sum / (n * 3), far: far / n };
}

class Skip extends Error {}

// What a case is given.
class Harness {
  constructor(o, browser, base, shots, name) {
    this.o = o;
    this.browser = browser;
    this.base = base;
    this.shots = shots;
    this.name = name;
    this.logs = [];
    this.page = null;
  }

  url(query = '') { return this.base + '/' + query; }

  // A new page at `query`; `prepare(page)`, when given, runs before the page loads (to put in
  // what the headless browser lacks, say).
  async open(query = '', viewport = { width: 1024, height: 768 }, prepare = null) {
    this.page = await this.browser.newPage();
    if (prepare) await prepare(this.page);
    await this.page.setViewport({ deviceScaleFactor: 1, hasTouch: true, isMobile: false, ...viewport });
    this.page.on('console', (m) => this.logs.push(m.text()));
    this.page.on('pageerror', (e) => this.logs.push('pageerror: ' + e.message));
    await this.page.goto(this.url(query), { waitUntil: 'load' });
    return this.page;
  }

  async reload() {
    this.logs.length = 0;
    await this.page.reload({ waitUntil: 'load' });
  }

  // Waits until a console line matches; returns its match. Fails on a page error meanwhile.
  async waitForLog(pattern, timeoutMs = 60000, from = 0) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      for (let i = from; i < this.logs.length; ++i) {
        if (this.logs[i].startsWith('pageerror: ')) throw new Error(this.logs[i]);
        const m = this.logs[i].match(pattern);
        if (m) return m;
      }
      if (Date.now() > end) throw new Error(`no console line like ${pattern} in ${timeoutMs} ms`);
      await this.frames(1);
    }
  }

  // Waits for `n` frames of the page (animation frames, which also run the app's frames).
  async frames(n) {
    await this.page.evaluate((count) => new Promise((resolve) => {
      let left = count;
      const step = () => (--left <= 0 ? resolve() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }), n);
  }

  // Waits until the picture holds still (less than 2.5% of it moving between two looks 15 frames
  // apart), e.g. after a pan; idle animations and the idle hint's tapping hand stay under that.
  async settle(timeoutMs = 60000) {
    const end = Date.now() + timeoutMs;
    let last = PNG.sync.read(await this.page.screenshot());
    const moved = [];
    while (Date.now() < end) {
      await this.frames(15);
      const now = PNG.sync.read(await this.page.screenshot());
      const far = compare(last, now).far;
      if (far < 0.025) return;
      moved.push((far * 100).toFixed(1));
      last = now;
    }
    throw new Error(`the picture did not settle in ${timeoutMs} ms (% moving: ${moved.slice(-8).join(' ')})`);
  }

  // A finger put down and held where touching does nothing: while a finger is down the app is not
  // idle, so its hint hand stays away and two pictures taken at different times can be compared.
  async holdStill(x = 20, y = 20) {
    await this.page.touchscreen.touchStart(x, y);
    await this.frames(3);
  }

  async tap(x, y) {
    await this.page.touchscreen.tap(x, y);
    await this.frames(3);
  }

  // A finger down at `from`, moved over `steps` frames to `to`, and up.
  async drag(from, to, steps = 20) {
    const ts = this.page.touchscreen;
    await ts.touchStart(from[0], from[1]);
    await this.frames(2);
    for (let i = 1; i <= steps; ++i) {
      await ts.touchMove(from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps);
      await this.frames(1);
    }
    await ts.touchEnd();
    await this.frames(3);
  }

  // A screenshot of the page, saved under the shots folder; returns the decoded picture.
  async shot(name) {
    const file = path.join(this.shots, `${this.name}-${name}.png`);
    await this.page.screenshot({ path: file });
    return readPng(file);
  }

  // The native headless app's picture of the same start, for comparison.
  native(name, { size, frames, scene }) {
    if (!this.o.native) throw new Skip('no --native app to compare with');
    const file = path.join(this.shots, `${this.name}-${name}-native.png`);
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'fh-web-native-'));
    execFileSync(this.o.native, ['--headless', '--data-dir', data, '--no-microphone', '--size', size,
      '--scene', scene, '--frames', String(frames + 1), '--screenshot', `${frames}:${file}`], { stdio: 'ignore' });
    fs.rmSync(data, { recursive: true, force: true });
    return readPng(file);
  }

  expect(cond, message) { if (!cond) throw new Error(message); }
  skip(why) { throw new Skip(why); }
}

async function main() {
  const o = parseArgs(process.argv.slice(2));
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'fh-web-test-'));
  const shots = o.shots || path.join(tmp, 'shots');
  fs.mkdirSync(shots, { recursive: true });
  const casesDir = path.join(here, 'cases');
  let names = fs.readdirSync(casesDir).filter((f) => f.endsWith('.mjs')).map((f) => f.slice(0, -4)).sort();
  if (o.cases.length) names = names.filter((n) => o.cases.includes(n));
  const server = await startServer(o, tmp);
  const executablePath = chromiumPath();
  const counts = { passed: 0, failed: 0, skipped: 0 };
  try {
    for (const name of names) {
      const profile = fs.mkdtempSync(path.join(tmp, 'profile-'));
      const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`];
      if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
      // A case may ask for flags of its own (`export const browserArgs`), a camera say.
      const module = await import(path.join(casesDir, name + '.mjs'));
      args.push(...(module.browserArgs || []));
      const browser = await puppeteer.launch({ executablePath, headless: true, args, protocolTimeout: 120000 });
      const t = new Harness(o, browser, server.url, shots, name);
      const started = Date.now();
      try {
        await module.default(t);
        counts.passed++;
        console.log(`web: ${name} ok (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (e) {
        if (e instanceof Skip) {
          counts.skipped++;
          console.log(`web: ${name} skipped: ${e.message}`);
        } else {
          counts.failed++;
          console.log(`web: ${name} FAILED: ${e.message}`);
          console.log(t.logs.slice(-30).map((l) => '  | ' + l).join('\n'));
        }
      } finally {
        await browser.close();
      }
    }
  } finally {
    server.stop();
  }
  console.log(`pictures in ${shots}`);
  console.log(`${counts.passed} passed, ${counts.failed} failed, ${counts.skipped} skipped`);
  process.exitCode = counts.failed ? 1 : 0;
}

export { Skip };

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  main().catch((e) => { console.error(e); process.exitCode = 1; });
}
