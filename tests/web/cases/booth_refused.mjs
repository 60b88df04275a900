// The photo booth where the browser gives no camera (this test's Chromium has none to give):
// the camera is asked for only when the booth's button is tapped, the refusal reaches the
// app's denied path (the booth stays shut) and the scene plays on.
export default async function (t) {
  await t.open('?scene=Dressup');
  await t.waitForLog(/scene 'Dressup' opened/);
  await t.frames(60);
  t.expect(!t.logs.some((l) => /Camera authorization requested/.test(l)), 'the camera was asked for before the booth');
  const mark = t.logs.length;
  await t.tap(960, 60);  // the booth's camera button
  await t.waitForLog(/Camera authorization requested/, 20000, mark);
  await t.waitForLog(/Camera refused/, 20000, mark);
  await t.frames(60);
  await t.shot('refused');
  t.expect(!t.logs.some((l) => /Photo saved|pageerror/.test(l)), 'the booth went on without a camera');
  const back = t.logs.length;
  await t.tap(70, 70);  // the scene's back button still works
  await t.waitForLog(/scene 'MainMenu' opened/, 30000, back);
}
