// The main menu at three window shapes (a wide screen, a tablet, a phone held upright), each
// compared with the native headless app's picture of the same scene at the same size.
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
    await t.settle();
    const web = await t.shot(s.name);
    const native = t.native(s.name, { size, frames: 240, scene: 'MainMenu' });
    const d = compare(web, native);
    // Idle animations (the folk, the bird, the clouds) move a little between the two.
    t.expect(d.far < 0.03 && d.mean < 3,
      `${size}: the page differs from the native picture (mean ${d.mean.toFixed(2)}, ` +
      `${(d.far * 100).toFixed(1)}% of pixels far off${d.why ? ', ' + d.why : ''})`);
    console.log(`web: shapes ${size}: mean difference ${d.mean.toFixed(2)}, ${(d.far * 100).toFixed(2)}% far off`);
    await t.page.close();
  }
}
