// The page around the game. In a browser the profile lives in IndexedDB: loaded into /profile before main
// runs, saved after every commit (browser_storage_save) and whenever the page is hidden or left. One tab at a
// time holds the profile. Under node the files stay in memory and none of this runs.
if (typeof window !== 'undefined') {
  var grumboProfile = '/profile';
  Module['profileFolder'] = grumboProfile;
  Module['arguments'] = Module['arguments'] || [];
  var grumboSeed = new URLSearchParams(window.location.search).get('seed');
  if (grumboSeed !== null && /^[0-9]+$/.test(grumboSeed)) Module['arguments'].push('--seed', grumboSeed);
  Module['arguments'].push('--data-dir', grumboProfile);

  var grumboSay = function (text) {
    var status = document.getElementById('status');
    if (!status) return;
    status.textContent = text || '';
    status.style.display = text ? 'block' : 'none';
  };

  // The profile is read only once this tab holds it: a second tab waits, shows why, and starts (reading what
  // the first one saved) when the first one closes. Web Locks where the page has them (https, localhost);
  // else the tabs ask each other over a BroadcastChannel, the holder answering, a closing holder saying so.
  var grumboWait = function () {
    grumboSay(grumboText('page.otherTab'));
    Module['grumboWaiting'] = true;
  };
  var grumboHoldProfile = function (start) {
    var begin = function () { Module['grumboWaiting'] = false; grumboSay(''); start(); };
    if (navigator.locks) {
      navigator.locks.request('grumbo-profile', { ifAvailable: true }, function (lock) {
        if (lock) { begin(); return new Promise(function () {}); }
        grumboWait();
        return navigator.locks.request('grumbo-profile', function () { begin(); return new Promise(function () {}); });
      });
      return;
    }
    if (typeof BroadcastChannel === 'undefined') { begin(); return; }
    var channel = new BroadcastChannel('grumbo-profile'), holding = false, heard = false;
    channel.onmessage = function (e) {
      if (e.data === 'who' && holding) channel.postMessage('here');
      else if (e.data === 'here') heard = true;
      else if (e.data === 'bye' && !holding) ask();
    };
    var ask = function () {
      heard = false;
      channel.postMessage('who');
      setTimeout(function () {
        if (holding) return;
        if (!heard) { holding = true; begin(); return; }
        if (!Module['grumboWaiting']) grumboWait();
        setTimeout(ask, 2000);  // a holder that closed without a word
      }, 300);
    };
    window.addEventListener('pagehide', function () { if (holding) channel.postMessage('bye'); });
    ask();
  };

  // A newer build fetched on an earlier launch waits until no page of the old one is open. A launch that finds
  // it still waiting (the old page was closing as this one opened) hands over to it and loads again, before
  // the game starts.
  var grumboNewer = Promise.resolve(false);
  if ('serviceWorker' in navigator && window.isSecureContext) {
    grumboNewer = navigator.serviceWorker.getRegistration().then(function (registration) {
      if (!registration || !registration.waiting || !navigator.serviceWorker.controller) return false;
      navigator.serviceWorker.addEventListener('controllerchange', function () { window.location.reload(); });
      registration.waiting.postMessage('take-over');
      return true;
    }, function () { return false; });
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    addRunDependency('grumbo-version');
    grumboNewer.then(function (reloading) { if (!reloading) removeRunDependency('grumbo-version'); });
    FS.mkdir(grumboProfile);
    FS.mount(IDBFS, {}, grumboProfile);
    addRunDependency('grumbo-profile');
    grumboHoldProfile(function () {
      FS.syncfs(true, function (err) {
        if (err) console.error('grumbo: cannot load the profile from the browser: ' + err);
        removeRunDependency('grumbo-profile');
      });
    });
  });

  var grumboCall = function (name) {
    var f = Module['_' + name] || window['_' + name];
    return typeof f === 'function' && Module['calledRun'] ? f : null;
  };

  // Leaving the page is leaving the game, told at once: the frames stop while the page is hidden, so the
  // window's own event would arrive only on return, with no time gone by.
  var grumboSaveOnLeave = function () {
    var focus = grumboCall('grumbo_focus');
    if (focus) focus(document.visibilityState === 'hidden' ? 0 : 1);
    if (document.visibilityState === 'hidden' && typeof _browser_storage_save === 'function') _browser_storage_save(1);
  };
  document.addEventListener('visibilitychange', grumboSaveOnLeave);
  window.addEventListener('pagehide', function () { if (typeof _browser_storage_save === 'function') _browser_storage_save(1); });

  // The canvas's pixels follow its size on the page (and the screen's pixel ratio); the interface keeps to
  // the safe area, read from a probe padded by the browser's insets.
  var grumboSafe = '';
  var grumboFit = function () {
    var canvas = Module['canvas'];
    if (canvas) {
      // SDL pins a high-density canvas's page size when it makes the window; the page's own style holds.
      if (canvas.style.width || canvas.style.height) { canvas.style.width = ''; canvas.style.height = ''; }
      var ratio = window.devicePixelRatio || 1;
      var w = Math.max(1, Math.round(canvas.clientWidth * ratio)), h = Math.max(1, Math.round(canvas.clientHeight * ratio));
      if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
      var probe = document.getElementById('safe-area'), setSafe = grumboCall('grumbo_set_safe_area');
      if (probe && setSafe && canvas.clientWidth > 0 && canvas.clientHeight > 0) {
        var style = getComputedStyle(probe);
        var insets = [parseFloat(style.paddingTop) / canvas.clientHeight, parseFloat(style.paddingRight) / canvas.clientWidth,
                      parseFloat(style.paddingBottom) / canvas.clientHeight, parseFloat(style.paddingLeft) / canvas.clientWidth];
        var key = insets.join(',');
        if (key !== grumboSafe) { grumboSafe = key; setSafe(insets[0] || 0, insets[1] || 0, insets[2] || 0, insets[3] || 0); }
      }
    }
    requestAnimationFrame(grumboFit);
  };
  requestAnimationFrame(grumboFit);

  // A press takes its own position: SDL reports a mouse button at the last position it saw moving, so the
  // press's own position reaches it first as a move.
  window.addEventListener('mousedown', function (e) {
    if (!e.isTrusted || e.target !== Module['canvas']) return;
    e.target.dispatchEvent(new MouseEvent('mousemove', {
      clientX: e.clientX, clientY: e.clientY, screenX: e.screenX, screenY: e.screenY, buttons: e.buttons, bubbles: true }));
  }, true);

  // Mobile browsers start sound only from a touch or a key: the first one resumes the game's audio.
  var grumboUnlockSound = function () {
    var audio = Module['SDL2'] && Module['SDL2'].audioContext;
    if (audio && audio.state !== 'running') audio.resume();
  };
  ['touchend', 'pointerup', 'keydown'].forEach(function (kind) { window.addEventListener(kind, grumboUnlockSound, true); });

  // The screen stays awake during a match (where the browser offers a wake lock).
  var grumboWake = null;
  setInterval(function () {
    var active = grumboCall('grumbo_match_active');
    if (!active || !('wakeLock' in navigator)) return;
    var playing = active() !== 0 && document.visibilityState === 'visible';
    if (playing && !grumboWake) {
      grumboWake = navigator.wakeLock.request('screen').then(function (sentinel) {
        sentinel.addEventListener('release', function () { grumboWake = null; });
        return sentinel;
      }, function () { grumboWake = null; return null; });
    } else if (!playing && grumboWake) {
      var held = grumboWake;
      grumboWake = null;
      held.then(function (sentinel) { if (sentinel) sentinel.release(); });
    }
  }, 1000);

  // The game's files kept for offline play; a new version is taken on the next launch after it is served.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (err) { console.warn('grumbo: no offline copy: ' + err); });
    });
  }
}
