// A reload keeps what the app stored: the data folder (preferences and the parents' data) lives
// in IndexedDB in the browser build. The child's first trip to the map is remembered in the
// preferences, as on the desktop; after a reload the same files hold the same bytes. Skipped where
// the data folder is not on IndexedDB.
export default async function (t) {
  const page = await t.open();
  await t.waitForLog(/scene 'MainMenu' opened/);
  const folder = () => page.evaluate(() => {
    const FS = window.Module.FS;
    const data = '/home/web_user/.local/share/fernhollow';  // $HOME/.local/share/fernhollow
    const out = {};
    const walk = (dir) => {
      let names = [];
      try { names = FS.readdir(dir); } catch { return; }
      for (const n of names) {
        if (n === '.' || n === '..') continue;
        const p = dir + '/' + n;
        const st = FS.stat(p);
        if (FS.isDir(st.mode)) walk(p);
        else out[p] = new TextDecoder().decode(FS.readFile(p));
      }
    };
    const mount = FS.lookupPath(data).node.mount;
    if (!mount || !mount.type || mount.type !== FS.filesystems.IDBFS) return null;
    walk(data);
    return out;
  }).catch(() => null);
  if (!(await folder())) t.skip('the data folder is not kept in IndexedDB in this build');
  await t.settle();

  await t.tap(392, 498);  // play: the first trip to the map is stored when the pan ends
  let stored = {};
  let prefs;
  // (other keys may be stored before it, the catalogue's among them)
  const firstTrip = () => prefs && /first_start/.test(stored[prefs]);
  for (const end = Date.now() + 30000; !firstTrip() && Date.now() < end;) {
    await t.frames(10);
    stored = await folder();
    prefs = Object.keys(stored).find((f) => f.endsWith('/prefs.json'));
  }
  t.expect(firstTrip(), `the first trip was not stored (${Object.keys(stored).join(', ')})`);

  // The copy into IndexedDB runs beside the app; on a slow machine the one that holds the write
  // may still be on its way. Wait until a copy made after it has ended, as a family's tablet
  // would have long before the page is reloaded.
  const copies = () => page.evaluate(() => {
    const s = window.Module.fhDataFolder;
    return { done: s.copies, busy: s.busy || s.again };
  });
  const before = (await copies()).done;
  await page.evaluate(() => window.Module.fhDataFolder.persist());
  for (const end = Date.now() + 30000; Date.now() < end;) {
    const c = await copies();
    if (c.done > before && !c.busy) break;
    await t.frames(5);
  }

  await t.reload();
  await t.waitForLog(/scene 'MainMenu' opened/);
  const after = await folder();
  for (const [file, text] of Object.entries(stored)) {
    if (file === prefs) {
      // The app may store more keys as it starts again; the ones it had must be there unchanged.
      const was = JSON.parse(text).values, now = JSON.parse(after[file] || '{}').values || {};
      for (const key of Object.keys(was)) {
        t.expect(JSON.stringify(now[key]) === JSON.stringify(was[key]), `${file}: "${key}" did not survive the reload`);
      }
    } else {
      t.expect(after[file] === text, `${file} did not survive the reload`);
    }
  }
}
