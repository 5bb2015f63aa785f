// Saves the in-memory files to IndexedDB. The game's frames wait while a save is under way, so that what the
// browser keeps is always a whole commit; saves asked for meanwhile run once it ends.
mergeInto(LibraryManager.library, {
  browser_storage_save__deps: ['$FS', '$Browser'],
  browser_storage_save: function () {
    if (typeof window === 'undefined') return;
    var s = Module['browserStorage'] || (Module['browserStorage'] = { busy: false, again: false, saved: 0, paused: false });
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    if (Browser.mainLoop.func) { Browser.mainLoop.pause(); s.paused = true; }
    var done = function (err) {
      if (err) console.error('grumbo: cannot save the files in the browser: ' + err);
      if (s.again) { s.again = false; FS.syncfs(false, done); return; }
      s.busy = false;
      s.saved++;
      if (s.paused) { s.paused = false; Browser.mainLoop.resume(); }
    };
    FS.syncfs(false, done);
  },
});
