// The play scenes' sounds arrive after the first screen, in a package of their own. A pin tapped
// before it is there shows the loader's spinner (the page keeps drawing) and opens the scene once
// the package has come; installed, the page opens the scene offline after a reload, the package
// from the service worker's cache.
const seed = 4242;
const sound = '/app/content/Sounds/ambience_meadow.wav';

async function toMeadow(t) {
  await t.frames(60);
  await t.tap(392, 498);  // play
  await t.frames(240);  // the bird's kick and the pan to the map (see session.mjs)
  await t.settle();
  const mark = t.logs.length;
  await t.tap(221, 330);  // the pond pin
  return mark;
}

export default async function (t) {
  let held = null;
  let release = null;
  const arrived = new Promise((resolve) => { release = resolve; });
  const page = await t.open(`?seed=${seed}`, undefined, async (p) => {
    // The page's own requests reach the network (here the held one), not the worker's cache
    // (which the worker fills itself meanwhile).
    await p.setBypassServiceWorker(true);
    await p.setRequestInterception(true);
    p.on('request', (request) => {
      if (new URL(request.url()).pathname === '/fernhollow-scenes.data') {
        held = request;
        arrived.then(() => request.continue());
      } else {
        request.continue();
      }
    });
  });
  await t.waitForLog(/scene 'MainMenu' opened/);
  const has = () => page.evaluate((f) => window.Module.FS.analyzePath(f).exists, sound);
  t.expect(!(await has()), 'the scenes\' sounds were there before their package came');

  let mark = await toMeadow(t);
  await t.waitForLog(/'Meadow' waits for the page's content/, 60000, mark);
  await t.frames(120);  // the spinner turns: frames keep coming
  t.expect(!t.logs.slice(mark).some((l) => /scene 'Meadow' opened/.test(l)), 'Meadow opened without its sounds');
  t.expect(held !== null, 'the page never asked for the scenes\' package');
  release();
  await t.waitForLog(/scene 'Meadow' opened/, 60000, mark);
  t.expect(await has(), 'Meadow opened but its ambient sound is missing');

  // Installed: every file of the build, the later package too, is in the service worker's cache.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cached = await page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names.find((n) => n.startsWith('fernhollow-')));
    return (await cache.keys()).map((r) => new URL(r.url).pathname);
  });
  for (const f of ['/fernhollow-scenes.js', '/fernhollow-scenes.data']) {
    t.expect(cached.includes(f), `${f} is not in the service worker's cache (${cached.join(', ')})`);
  }

  await page.setBypassServiceWorker(false);
  await page.setOfflineMode(true);
  await t.reload();
  await t.waitForLog(/scene 'MainMenu' opened/);
  mark = await toMeadow(t);
  await t.waitForLog(/scene 'Meadow' opened/, 60000, mark);
  t.expect(await has(), 'offline, Meadow opened without its ambient sound');
  const failed = t.logs.filter((l) => /did not load|pageerror/.test(l));
  t.expect(failed.length === 0, `offline: ${failed.join('; ')}`);
}
