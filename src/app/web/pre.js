// In a browser the profile lives in IndexedDB: loaded into /profile before main runs, saved after every
// commit (browser_storage_save) and whenever the page is hidden or left. Under node the files stay in memory.
if (typeof window !== 'undefined') {
  var grumboProfile = '/profile';
  Module['arguments'] = Module['arguments'] || [];
  var grumboSeed = new URLSearchParams(window.location.search).get('seed');
  if (grumboSeed !== null && /^[0-9]+$/.test(grumboSeed)) Module['arguments'].push('--seed', grumboSeed);
  Module['arguments'].push('--data-dir', grumboProfile);
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(grumboProfile);
    FS.mount(IDBFS, {}, grumboProfile);
    addRunDependency('grumbo-profile');
    FS.syncfs(true, function (err) {
      if (err) console.error('grumbo: cannot load the profile from the browser: ' + err);
      removeRunDependency('grumbo-profile');
    });
  });
  var grumboSaveOnLeave = function () {
    if (document.visibilityState === 'hidden' && typeof _browser_storage_save === 'function') _browser_storage_save();
  };
  document.addEventListener('visibilitychange', grumboSaveOnLeave);
  window.addEventListener('pagehide', function () { if (typeof _browser_storage_save === 'function') _browser_storage_save(); });
}
