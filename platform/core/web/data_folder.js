// The data folder on the page's IndexedDB (IDBFS). Runs before the app starts: mounts the folder
// where Paths looks for it ($HOME/.local/share/fernhollow), reads the stored copy in and holds
// the start until that is done, so that the first read of the preference store sees the family's
// data. Files then asks for a copy out after every flushed change (data_folder_sync.cpp), and
// the page makes one more when it is hidden or left (a tab closed, the app switched away).
//
// Where IndexedDB is missing or refused (some private modes), the folder stays in memory: the
// app runs, and forgets at the end of the visit.
Module["preRun"] = [].concat(Module["preRun"] || [], function fhMountDataFolder() {
  var mount = "/home/web_user/.local/share/fernhollow";
  var state = {mount: mount, busy: false, again: false, copies: 0, failures: 0, persist: null, ready: false};
  Module["fhDataFolder"] = state;
  // A copy fails when a file goes between the listing and its reading (a photo handed over and
  // removed at once): it is tried again, a few times in a row at most.
  var retries = 0;
  function copyOut() {
    if (state.busy) { state.again = true; return; }
    state.busy = true;
    state.again = false;
    FS.syncfs(false, function(err) {
      state.busy = false;
      if (!err) {
        state.copies++;
        retries = 0;
      } else if (retries++ < 3) {
        state.again = true;
      } else {
        state.failures++;
        retries = 0;
        console.warn("Data folder: cannot store in IndexedDB: " + err);
      }
      if (state.again) copyOut();
    });
  }
  try {
    if (typeof indexedDB === "undefined") throw new Error("no IndexedDB");
    FS.mkdirTree(mount);
    FS.mount(IDBFS, {}, mount);
  } catch (e) {
    console.warn("Data folder: kept in memory only (" + e + ")");
    state.ready = true;
    return;
  }
  addRunDependency("fh-data-folder");
  FS.syncfs(true, function(err) {
    if (err) console.warn("Data folder: cannot read IndexedDB, starting empty: " + err);
    else state.persist = copyOut;
    state.ready = true;
    removeRunDependency("fh-data-folder");
  });
  var leave = function() { if (state.persist) copyOut(); };
  addEventListener("pagehide", leave);
  document.addEventListener("visibilitychange", function() { if (document.visibilityState === "hidden") leave(); });
});
