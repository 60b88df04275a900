// The main menu at three window shapes (a wide screen, a tablet, a phone held upright), each
// compared with the native headless app's picture of the same scene at the same size; a wide
// window turned upright follows; a dense screen is drawn at its pixel ratio, at most 2.
import { compare } from '../run.mjs';

const shapes = [
  { name: 'wide', width: 1280, height: 720 },
  { name: 'tablet', width: 1024, height: 768 },
  { name: 'phone-portrait', width: 390, height: 844, isMobile: true },
];

export default async function (t) {
  for (const s of shapes) {
    const size = `${s.width}x${s.height}`;
    await t.open('?scene=MainMenu', { width: s.width, height: s.height, isMobile: !!s.isMobile });
    await t.waitForLog(/scene 'MainMenu' opened/);
    await t.holdStill();
    await t.settle();
    const web = await t.shot(s.name);
    // Before the idle hint's hand comes (after 4 s), as the held finger keeps it away on the page.
    const native = t.native(s.name, { size, frames: 200, scene: 'MainMenu' });
    const d = compare(web, native);
    // Idle animations (the folk, the bird, the clouds) move a little between the two.
    t.expect(d.far < 0.03 && d.mean < 3,
      `${size}: the page differs from the native picture (mean ${d.mean.toFixed(2)}, ` +
      `${(d.far * 100).toFixed(1)}% of pixels far off${d.why ? ', ' + d.why : ''})`);
    console.log(`web: shapes ${size}: mean difference ${d.mean.toFixed(2)}, ${(d.far * 100).toFixed(2)}% far off`);
    await t.page.close();
  }

  // Turned: the page that opened wide is redrawn upright, as the native app draws it there.
  const page = await t.open('?scene=MainMenu', { width: 1280, height: 720 });
  await t.waitForLog(/scene 'MainMenu' opened/);
  await t.holdStill();
  await t.settle();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  await t.settle();
  const turned = compare(await t.shot('turned'), t.native('phone-portrait', { size: '390x844', frames: 200, scene: 'MainMenu' }));
  t.expect(turned.far < 0.03 && turned.mean < 3,
    `turned upright, the page differs from the native picture (mean ${turned.mean.toFixed(2)}, ${(turned.far * 100).toFixed(1)}% far off)`);
  await page.close();

  // A phone of pixel ratio 3 gets a canvas of ratio 2: sharp, and no larger than that needs.
  const dense = await t.open('?scene=MainMenu', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true });
  await t.waitForLog(/scene 'MainMenu' opened/);
  await t.frames(10);
  const canvas = await dense.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  t.expect(canvas[0] === 780 && canvas[1] === 1688, `the canvas is ${canvas.join('x')}, not 780x1688`);
}
