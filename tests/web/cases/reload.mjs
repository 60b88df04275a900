// A reload keeps what the app stored: the preferences and the folk's records live in the data
// folder, which the browser build keeps in IndexedDB. Skipped where the data folder is not on it.
export default async function (t) {
  const page = await t.open('?scene=Meadow');
  await t.waitForLog(/scene 'Meadow' opened/);
  await t.settle();
  const folder = () => page.evaluate(() => {
    const FS = window.Module.FS;
    const home = (window.Module.ENV && window.Module.ENV.HOME) || '/home/web_user';
    const out = {};
    const walk = (dir) => {
      let names = [];
      try { names = FS.readdir(dir); } catch { return; }
      for (const n of names) {
        if (n === '.' || n === '..') continue;
        const p = dir + '/' + n;
        const st = FS.stat(p);
        if (FS.isDir(st.mode)) walk(p);
        else out[p] = Array.from(FS.readFile(p)).join(',');
      }
    };
    const mount = FS.lookupPath(home + '/.local/share').node.mount;
    if (!mount || !mount.type || mount.type !== FS.filesystems.IDBFS) return null;
    walk(home + '/.local/share');
    return out;
  }).catch(() => null);
  const before = await folder();
  if (!before) t.skip('the data folder is not kept in IndexedDB in this build');
  await t.drag([100, 665], [530, 500], 30);  // feed the folk: its records change
  await t.frames(240);
  const fed = await folder();
  await t.reload();
  await t.waitForLog(/scene 'Meadow' opened/);
  await t.settle();
  const after = await folder();
  t.expect(Object.keys(fed).length > 0, 'nothing was stored');
  for (const [file, bytes] of Object.entries(fed)) {
    t.expect(after[file] === bytes, `${file} did not survive the reload`);
  }
}
