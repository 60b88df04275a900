// The maker's catalogue ("More games" in the parents' area) online and offline. Online, the app asks
// the server that served the page (here on a free port, not the build's configured address) and
// shows the catalogue's banners. Installed once, the page plays with no network: the service worker
// serves every file from its cache, and the catalogue shows the banners the app stored.
import { passGate } from '../gate.mjs';

const seed = 7321;
const ready = /Marketplace: the catalogue is ready with (\d+) banners \((downloaded|the stored copy)\)/;

// The share of the row of the big banners' top edges that is their dark frame: most of the row
// whatever the carousel's position, none of it with no banners (the backdrop's sky and tree).
function frameShare(png, y) {
  let dark = 0;
  for (let x = 0; x < png.width; ++x) {
    const i = (y * png.width + x) * 4;
    const [r, g, b] = [png.data[i], png.data[i + 1], png.data[i + 2]];
    if (r < 120 && g < 90 && b < 70) ++dark;
  }
  return dark / png.width;
}

// From the main screen: the gate, the parents' area, "More games"; the catalogue's banners.
async function openCatalogue(t, name) {
  await t.settle();
  await passGate(t, seed);
  await t.frames(30);
  const mark = t.logs.length;
  await t.tap(871, 78);  // "More games"
  await t.waitForLog(/scene 'Marketplace' opened/, 60000, mark);
  const [, count, copy] = await t.waitForLog(ready, 60000);
  t.expect(Number(count) > 0, `${name}: the catalogue has no banners`);
  await t.settle();
  // The first visit pops up the detail window of the catalogue's new picture: closed, it stays
  // shut (also after the reload).
  if (name === 'online') {
    await t.tap(782, 243);
    await t.settle();
  }
  const picture = await t.shot(`catalogue-${name}`);
  const share = Math.max(...[124, 127, 130, 133].map((y) => frameShare(picture, y)));
  t.expect(share > 0.5, `${name}: no banners on the screen (${(share * 100).toFixed(0)}% of the frame row)`);
  return copy;
}

export default async function (t) {
  const page = await t.open(`?seed=${seed}`);
  await t.waitForLog(/scene 'MainMenu' opened/);
  const origin = new URL(t.url()).origin;
  t.expect(!origin.endsWith(':8765'), 'the test server runs on the configured port; it proves nothing');
  const online = await openCatalogue(t, 'online');
  t.expect(online === 'downloaded', `online the catalogue came from ${online}`);
  const refused = t.logs.filter((l) => /not one of the allowed servers|127\.0\.0\.1:8765/.test(l));
  t.expect(refused.length === 0, `requests went elsewhere: ${refused.join('; ')}`);

  const version = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return registration.active && registration.active.scriptURL;
  });
  t.expect(version && version.endsWith('/sw.js'), `no active service worker (${version})`);
  const cached = await page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names.find((n) => n.startsWith('fernhollow-')));
    return (await cache.keys()).map((r) => new URL(r.url).pathname);
  });
  for (const f of ['/fernhollow.wasm', '/fernhollow.data', '/fernhollow.js', '/index.html']) {
    t.expect(cached.includes(f), `${f} is not in the service worker's cache (${cached.join(', ')})`);
  }

  await page.setOfflineMode(true);
  await t.reload();
  await t.waitForLog(/scene 'MainMenu' opened/);
  const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
  t.expect(controlled, 'the offline page was not served by the service worker');
  const offline = await openCatalogue(t, 'offline');
  t.expect(offline === 'the stored copy', `offline the catalogue came from ${offline}`);
}
