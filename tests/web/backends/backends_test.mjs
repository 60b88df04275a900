// The browser back ends in a real browser (headless Chromium): HTTP on fetch against a server on
// loopback, the data folder on IndexedDB across a closed browser, the camera allowed and refused.
//
//   node --experimental-websocket tests/web/backends/backends_test.mjs <folder with backends_probe.js and .wasm>
//
// The server here answers as a stock static server does (entity tags, 304 to If-None-Match) and
// adds what the checks need: a large file, an answer that never comes, a redirect to another
// host name of the same machine. Chromium runs twice on one profile: the first run stores a token
// in the data folder (with the fake camera allowed), the second, after the browser was closed,
// must read it back (with the camera refused: no permission is granted then). A third run, with
// the browser's rule that sound waits for a gesture enforced, taps the page through the DevTools
// protocol (a real touch, as a child's) and expects the page's sound to start.
// Needs node's WebSocket: run with --experimental-websocket on node 20.
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";

const folder = process.argv[2];
if (!folder) {
  console.error("usage: backends_test.mjs <folder with backends_probe.js and backends_probe.wasm>");
  process.exit(2);
}
const chromiumPath = process.env.CHROMIUM || "chromium";
const reports = [];
let waiting = null;
const opened = [];  // what the tab that a link opened saw: whether it could reach the app's page
let openedFrom = "";  // the referrer that the link's address was asked with

const server = createServer((req, res) => {
  const path = new URL(req.url, "http://x").pathname;
  const port = server.address().port;
  if (path === "/report" && req.method === "POST") {
    let body = "";
    req.on("data", (d) => (body += d));
    req.on("end", () => {
      res.end("ok");
      reports.push(JSON.parse(body));
      if (waiting) waiting();
    });
    return;
  }
  if (path === "/opened") {
    openedFrom = req.headers.referer || "";
    res.setHeader("Content-Type", "text/html");
    res.end('<!doctype html><script>fetch("/opened-report", {method: "POST", body: String(window.opener === null)})</script>');
    return;
  }
  if (path === "/opened-report" && req.method === "POST") {
    let body = "";
    req.on("data", (d) => (body += d));
    req.on("end", () => {
      res.end("ok");
      opened.push({ noOpener: body === "true", referer: openedFrom });
    });
    return;
  }
  if (path === "/" || path === "/probe.html") {
    res.setHeader("Content-Type", "text/html");
    res.end('<!doctype html><meta charset="utf-8"><body><script src="backends_probe.js"></script>');
    return;
  }
  if (path === "/backends_probe.js" || path === "/backends_probe.wasm") {
    res.setHeader("Content-Type", path.endsWith(".js") ? "text/javascript" : "application/wasm");
    res.end(readFileSync(join(folder, path.slice(1))));
    return;
  }
  // Reached under "localhost" after the redirect: another origin, which allows the page to read it.
  res.setHeader("Access-Control-Allow-Origin", "*");
  res.setHeader("Access-Control-Expose-Headers", "ETag");
  if (path === "/echo" && req.method === "POST") {
    let body = "";
    req.on("data", (d) => (body += d));
    req.on("end", () => res.end(`${req.headers["content-type"]}|${body}`));
    return;
  }
  if (path === "/etag.txt") {
    res.setHeader("ETag", '"v1"');
    res.setHeader("Cache-Control", "no-cache");
    if (req.headers["if-none-match"] === '"v1"') {
      res.statusCode = 304;
      res.end();
    } else {
      res.setHeader("Content-Type", "text/plain");
      res.end("tagged text");
    }
    return;
  }
  if (path === "/big.bin") {
    res.setHeader("Content-Type", "application/octet-stream");
    res.end(Buffer.alloc(5000, 7));
    return;
  }
  if (path === "/slow") {
    setTimeout(() => res.end("late"), 5000).unref();
    return;
  }
  if (path === "/elsewhere") {
    res.statusCode = 302;
    res.setHeader("Location", `http://localhost:${port}/etag.txt`);
    res.end();
    return;
  }
  res.statusCode = 404;
  res.end("not found");
});

// Runs the probe page in a fresh browser on `profile` and returns its report; the browser stays
// until `settled()` holds (5 s at most), for what the page set off last.
async function run(profile, query, flags, settled = () => true) {
  const count = reports.length;
  const url = `http://127.0.0.1:${server.address().port}/probe.html?${query}`;
  const browser = spawn(chromiumPath, [
    "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-popup-blocking", ...(process.env.FH_BROWSER_LOG ? ["--enable-logging=stderr"] : []),
    `--user-data-dir=${profile}`, ...flags, url,
  ], { stdio: process.env.FH_BROWSER_LOG ? ["ignore", "inherit", "inherit"] : "ignore" });
  const done = new Promise((resolve, reject) => {
    waiting = () => reports.length > count && resolve(reports[reports.length - 1]);
    setTimeout(() => reject(new Error(`no report from ${url} within 60 s`)), 60000).unref();
  });
  try {
    const report = await done;
    for (let i = 0; i < 50 && !settled(); ++i) await new Promise((r) => setTimeout(r, 100));
    return report;
  } finally {
    // The browser is closed as a tab would be: whatever was not stored by then is lost.
    browser.kill("SIGTERM");
    await new Promise((resolve) => (browser.exitCode !== null ? resolve() : browser.on("exit", resolve)));
  }
}

// The tap: a touch that starts and ends, sent through the DevTools protocol of `profile`'s browser.
async function tap(profile) {
  let port = "";
  for (let i = 0; i < 50 && !port; ++i) {
    try {
      port = readFileSync(join(profile, "DevToolsActivePort"), "utf8").split("\n")[0];
    } catch {
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const page = targets.find((t) => t.type === "page" && t.url.includes("probe.html"));
  const socket = new WebSocket(page.webSocketDebuggerUrl);
  await new Promise((resolve, reject) => {
    socket.onopen = resolve;
    socket.onerror = reject;
  });
  let id = 0;
  const send = (method, params) =>
    new Promise((resolve) => {
      const mine = ++id;
      socket.addEventListener("message", function answer(e) {
        if (JSON.parse(e.data).id === mine) {
          socket.removeEventListener("message", answer);
          resolve();
        }
      });
      socket.send(JSON.stringify({ id: mine, method, params }));
    });
  await send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 20, y: 20 }] });
  await send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  socket.close();
}

async function audioAfterTap(profile) {
  const count = reports.length;
  const url = `http://127.0.0.1:${server.address().port}/probe.html?step=audio`;
  const browser = spawn(chromiumPath, [
    "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run", "--remote-debugging-port=0",
    "--autoplay-policy=document-user-activation-required", `--user-data-dir=${profile}`, url,
  ], { stdio: "ignore" });
  const next = (n) => new Promise((resolve, reject) => {
    waiting = () => reports.length >= count + n && resolve(reports[count + n - 1]);
    waiting();
    setTimeout(() => reject(new Error(`no report ${n} from ${url} within 30 s`)), 30000).unref();
  });
  try {
    const before = await next(1);
    await tap(profile);
    const after = await next(2).catch(() => ({ audio: "still suspended" }));
    return [before.audio, after.audio];
  } finally {
    browser.kill("SIGTERM");
    await new Promise((resolve) => (browser.exitCode !== null ? resolve() : browser.on("exit", resolve)));
  }
}

const failures = [];
function expect(what, actual, wanted) {
  const ok = typeof wanted === "function" ? wanted(actual) : actual === wanted;
  console.log(`${ok ? "ok  " : "FAIL"} ${what}: ${JSON.stringify(actual)}`);
  if (!ok) failures.push(what);
}

await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const profile = mkdtempSync(join(tmpdir(), "fh-web-backends-"));
const downloads = join(profile, "downloads");
mkdirSync(join(profile, "Default"), { recursive: true });
writeFileSync(join(profile, "Default", "Preferences"),
              JSON.stringify({ download: { default_directory: downloads, prompt_for_download: false } }));
try {
  const token = `t${Date.now()}`;
  // A port that was open a moment ago and is closed now.
  const closed = await new Promise((resolve) => {
    const s = createServer().listen(0, "127.0.0.1", () => {
      const p = s.address().port;
      s.close(() => resolve(p));
    });
  });
  const first = await run(profile, `step=write&token=${token}&camera=1&closed=${closed}`,
                          ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"],
                          () => opened.length > 0);
  expect("a plain GET", [first.plain.status, first.plain.body, first.plain.etag], (v) =>
    v[0] === 200 && v[1] === "tagged text" && v[2] === '"v1"');
  expect("If-None-Match gets the 304", [first.conditional.status, first.conditional.error, first.conditional.body],
         (v) => v[0] === 304 && v[1] === "" && v[2] === "");
  expect("the size cap", first.oversized.error, "response larger than 1000 bytes");
  expect("the time-out", first.timeout.error, (e) => e.startsWith("timed out"));
  expect("a redirect to another host", first.redirect.error, "redirect to an unknown host refused");
  expect("a 404 is an error", first.missing.error, (e) => e.startsWith("HTTP 404"));
  expect("a form POST", first.post.body, "application/x-www-form-urlencoded|store=Google&name=a+b%26c");
  expect("a closed port is unreachable", [first.unreachable.unreachable, first.unreachable.error],
         (v) => v[0] === true && v[1].startsWith("network error"));
  expect("the data folder write", first.stored, true);
  expect("the allowed microphone", first.microphone, "granted");
  expect("the photo is handed over", first.photo, (p) => p.saved === "Downloads/probe-photo.jpg" && !p.stagedLeft);
  const photo = join(downloads, "probe-photo.jpg");
  for (let i = 0; i < 50 && !existsSync(photo); ++i) await new Promise((r) => setTimeout(r, 100));
  expect("the photo arrives as a download", existsSync(photo) ? readFileSync(photo).toString("latin1") : "",
         "\xFF\xD8\xFF\xE0probe photo\xFF\xD9");
  expect("the link opens in a tab that cannot reach the app", [first.link, opened[0]],
         (v) => v[0] === true && v[1] && v[1].noOpener && v[1].referer === "");
  expect("the allowed camera gives pictures", first.camera, (c) => c && c.frames >= 3 && c.width > 0);

  const second = await run(profile, "step=read&camera=1", ["--use-fake-device-for-media-stream"]);
  expect("the write survived the closed browser", second.read, token);
  expect("the refused microphone", second.microphone, "denied");
  expect("the refused camera", second.camera, (c) => c && c.refused === true && c.frames === 0);
  expect("the page's sound starts at the first tap", await audioAfterTap(mkdtempSync(join(profile, "audio-"))),
         (v) => v[0] === "suspended" && v[1] === "running");
} finally {
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
if (failures.length) {
  console.error(`${failures.length} check(s) failed`);
  process.exit(1);
}
console.log("browser back ends: all checks passed");
