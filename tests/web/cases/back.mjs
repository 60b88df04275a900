// The browser's back button (and the system's back gesture, which is the same to the page) is the
// app's back key: on the map it brings up the exit window, as Escape does, and the page stays.
// Saying yes there leaves the page (or, with nothing before it, starts the app again), rather
// than leave a stopped app on the screen.
import { compare } from '../run.mjs';

export default async function (t) {
  const page = await t.open();
  await t.waitForLog(/scene 'MainMenu' opened/);
  await t.tap(392, 498);  // play: the bird's kick, then the pan to the map (about 3 s of game time)
  await t.frames(240);
  await t.settle();
  const map = await t.shot('map');
  await page.evaluate(() => history.back());
  await t.frames(5);
  await t.settle();
  const after = await t.shot('after-back');
  const d = compare(map, after);
  t.expect(d.far > 0.3, `back on the map brought up no exit window (${(d.far * 100).toFixed(1)}% changed)`);
  t.expect(page.url().startsWith(t.url()), `the page was left for ${page.url()}`);
  const state = await page.evaluate(() => history.state && history.state.fernhollow);
  t.expect(state === 'playing', `the page's history entry is not kept (${state})`);

  const mark = t.logs.length;
  await t.tap(402, 452);  // yes, leave
  const end = Date.now() + 20000;
  let left = false;
  while (!left && Date.now() < end) {
    await new Promise((resolve) => setTimeout(resolve, 200));
    left = !page.url().startsWith(t.url()) || t.logs.slice(mark).some((l) => /scene 'Splash' opened/.test(l));
  }
  t.expect(left, 'after yes in the exit window the stopped app stayed on the page');
}
