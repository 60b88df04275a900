// The bundled faces in the browser: the parents' gate in Japanese (a CJK subset), Arabic (right
// to left) and Thai (whose face has no digits), with the page's language set as a device's would
// be. Every character must come from a bundled face: no "no font" error, no character drawn as
// a box (when the question subtracts, its minus is U+2212, which only the CJK subsets have).
import { openGate } from '../gate.mjs';

export default async function (t) {
  for (const lang of ['ja-JP', 'ar', 'th-TH']) {
    await t.open();
    // Loaded whole first: a reload during the wasm's download fails its compile on the old page.
    await t.waitForLog(/scene 'MainMenu' opened/);
    await t.page.evaluateOnNewDocument((l) => {
      Object.defineProperty(navigator, 'languages', { get: () => [l] });
    }, lang);
    await t.reload();
    await t.waitForLog(/scene 'MainMenu' opened/);
    await t.frames(30);
    await openGate(t);
    await t.shot(`gate-${lang}`);
    const missing = t.logs.filter((l) => /no font for|shows as a box/.test(l));
    t.expect(missing.length === 0, `${lang}: ${missing.join('; ')}`);
    await t.page.close();
  }
}
