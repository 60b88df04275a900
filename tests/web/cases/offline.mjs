// Installed once, the page plays with no network: the service worker serves every file from its
// cache, and the app starts into the catalogue (which then shows what it has cached, or says it
// needs the internet).
export default async function (t) {
  const page = await t.open();
  await t.waitForLog(/scene 'MainMenu' opened/);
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
  t.logs.length = 0;
  await page.goto(t.url('?scene=Marketplace'), { waitUntil: 'load' });
  await t.waitForLog(/scene 'Marketplace' opened/);
  await t.settle();
  await t.shot('catalogue-offline');
  const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
  t.expect(controlled, 'the offline page was not served by the service worker');
}
