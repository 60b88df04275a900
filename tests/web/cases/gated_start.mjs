// A page address is anyone's to write: one that names the parents' area or the catalogue starts
// the app as usual instead, and the parents' side stays behind the gate.
export default async function (t) {
  for (const scene of ['ForParents', 'Marketplace']) {
    await t.open(`?scene=${scene}`);
    await t.waitForLog(/the page asked to start in '\w+', which opens only through the parental gate/);
    await t.waitForLog(/scene 'MainMenu' opened/);
    const opened = t.logs.filter((l) => /scene '\w+' opened/.test(l));
    t.expect(!opened.some((l) => l.includes(`'${scene}'`)), `${scene} opened from the page address: ${opened.join(', ')}`);
    await t.page.close();
    t.logs.length = 0;
  }
}
