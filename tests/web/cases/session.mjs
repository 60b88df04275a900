// A child's session by touch at 1024x768: the splash, the menu, its pan to the map, a pin into the
// meadow, the apple dragged to the folk (whose health bar fills), home, and the parents' gate
// answered right twice into the parents' area (the page is seeded: the test works the answers out
// from the seed, as nothing on the console tells them). The screen points are those of tests/e2e.
import { compare } from '../run.mjs';
import { passGate } from '../gate.mjs';

const seed = 20240131;

function crop(png, x, y, w, h) {
  const out = { width: w, height: h, data: Buffer.alloc(w * h * 4) };
  for (let r = 0; r < h; ++r) png.data.copy(out.data, r * w * 4, ((y + r) * png.width + x) * 4, ((y + r) * png.width + x + w) * 4);
  return out;
}

export default async function (t) {
  await t.open(`?seed=${seed}`);
  await t.waitForLog(/scene 'MainMenu' opened/);
  await t.frames(60);
  await t.shot('menu');

  await t.tap(392, 498);  // play
  // The bird's kick and the pan to the map take about 3 s of game time, and a frame is at least
  // 1/60 s of it however slow the machine: until then a look could find the kick's pause still.
  await t.frames(240);
  await t.settle();
  await t.shot('map');
  let mark = t.logs.length;
  await t.tap(221, 330);  // the pond pin
  await t.waitForLog(/scene 'Meadow' opened/, 60000, mark);
  await t.frames(90);
  const before = await t.shot('meadow');

  await t.drag([100, 665], [530, 500], 30);  // the apple to the folk's mouth
  await t.frames(240);
  const after = await t.shot('fed');
  const bar = compare(crop(before, 170, 25, 230, 30), crop(after, 170, 25, 230, 30));
  t.expect(bar.far > 0.05, `the health bar did not change after feeding (${(bar.far * 100).toFixed(1)}% of it moved)`);

  mark = t.logs.length;
  await t.tap(64, 64);  // the corner back button
  await t.waitForLog(/scene 'MainMenu' opened/, 60000, mark);
  await t.settle();
  await t.tap(64, 62);  // home
  await t.settle();
  await passGate(t, seed, 'gate');
  await t.frames(60);
  await t.shot('parents');
}
