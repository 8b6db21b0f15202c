// The page as an installed app: what the browser must offer, which files this build loads, one
// playing tab per site, updates through the service worker, and the player's notices. The page's
// script (quibo-page.js) asks it before it loads the program. The names of the build's files are
// filled in when the site is laid out (tools/web/stage.py).
(function() {
  'use strict';
  var BUILD = '@QUIBO_BUILD@';
  // The program's files under their digests: a page loads only the script, module and data of its
  // own build, whatever the caches hold.
  var ENGINE_FILES = @QUIBO_ENGINE_FILES@;
  var WASM_FEATURES = @QUIBO_WASM_FEATURES@;
  var LOCK_NAME = 'quibo-game';
  var MESSAGE_CHARS = 300;

  var byId = function(id) { return document.getElementById(id); };

  // Error texts can quote what the page's address gave (a long input= value): cut to a readable size.
  var clip = function(text) {
    text = String(text);
    return text.length > MESSAGE_CHARS ? text.slice(0, MESSAGE_CHARS) + '…' : text;
  };

  var showMessage = function(text, action) {
    byId('loading').hidden = true;
    var message = byId('message');
    message.textContent = clip(text);
    if (action) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = action.label;
      button.addEventListener('click', action.run);
      message.appendChild(document.createElement('br'));
      message.appendChild(button);
    }
    message.hidden = false;
  };

  // A line at the bottom of the page, with a button or gone after a while.
  var noticeTimer = null;
  var notices = [];
  var notice = function(text, action) {
    notices.push(text);
    var box = byId('notice');
    box.textContent = text;
    clearTimeout(noticeTimer);
    if (action) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = action.label;
      button.addEventListener('click', action.run);
      box.appendChild(button);
    } else {
      noticeTimer = setTimeout(function() { box.hidden = true; }, 8000);
    }
    box.hidden = false;
  };

  // --- What the browser must offer ------------------------------------------------------------------
  // Tiny modules that only an engine with the feature accepts: (func) and (func (return_call 0)).
  var PROBES = {
    mvp: [0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 10, 4, 1, 2, 0, 11],
    'tail-call': [0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 10, 6, 1, 4, 0, 18, 0, 11]
  };
  var FEATURE_NAMES = {'tail-call': 'tail calls'};
  var accepts = function(bytes) {
    try { return WebAssembly.validate(new Uint8Array(bytes)); } catch (e) { return false; }
  };
  // The reason this browser cannot play, or null.
  var unsupported = function() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function' || !accepts(PROBES.mvp)) {
      return 'Quibo needs WebAssembly, which this browser does not offer or has turned off. Please open the game in a current browser.';
    }
    var missing = WASM_FEATURES.filter(function(name) { return !accepts(PROBES[name]); });
    if (missing.length) {
      return 'Quibo needs a newer browser: this one lacks WebAssembly ' + missing.map(function(name) { return FEATURE_NAMES[name]; }).join(', ') +
        '. Please update it (Safari and iOS 18.2, Chrome 112, Firefox 121 or later) or open the game in another browser.';
    }
    return null;
  };

  // The program did not start: a module this engine refused reads as a request to update, not as a crash.
  var explainFailure = function(what) {
    what = String(what);
    if (/CompileError|LinkError/.test(what)) {
      return 'This browser could not start the game (' + clip(what) + '). Please update it or open the game in another browser.';
    }
    return 'The game stopped: ' + clip(what);
  };

  // --- Updates ---------------------------------------------------------------------------------------
  var registration = null;
  var reloading = false;
  var offerWaiting = function() {
    if (!registration || !registration.waiting) return;
    notice('A new version is ready.', {label: 'Start it', run: function() { restartForUpdate(); }});
  };
  // The player asked for the new version: what this tab holds is saved, then the page starts again
  // and takes the waiting version as it starts.
  var restartForUpdate = function() {
    saveAndStop().then(function() { location.reload(); });
  };
  var watched = [];
  var toldNoOfflineCopy = false;
  var watchInstall = function(worker) {
    if (watched.indexOf(worker) >= 0) return;
    watched.push(worker);
    worker.addEventListener('statechange', function() {
      if (worker.state === 'installed' && navigator.serviceWorker.controller) offerWaiting();
      // A version whose files could not all be fetched, checked or stored is dropped by the browser.
      if (worker.state === 'redundant' && !registration.waiting && !registration.active && !toldNoOfflineCopy) {
        toldNoOfflineCopy = true;
        notice('This browser could not keep a copy of the game for playing offline.');
      }
    });
  };
  var register = function() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return Promise.resolve(null);
    // sw.js and what it imports always come from the server: the HTTP cache never holds back a version.
    return navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).then(function(found) {
      registration = found;
      if (found.installing) watchInstall(found.installing);
      found.addEventListener('updatefound', function() { if (found.installing) watchInstall(found.installing); });
      return found;
    }, function(error) {
      console.warn('no service worker: ' + error);
      return null;
    });
  };
  // At a start, before anything of the program loads: a waiting version is taken when this page is
  // the only one of the site, and the page starts again on it; else the start goes on (with the
  // notice), on the version the other pages use.
  var takeWaitingUpdate = function(found) {
    var waiting = found && found.waiting;
    if (!waiting || !navigator.serviceWorker.controller) return Promise.resolve(false);
    return new Promise(function(resolve) {
      var answer = function(event) {
        if (!event.data || event.data.type !== 'update-waits') return;
        navigator.serviceWorker.removeEventListener('message', answer);
        offerWaiting();
        resolve(false);
      };
      navigator.serviceWorker.addEventListener('message', answer);
      waiting.addEventListener('statechange', function() {
        if (waiting.state !== 'activated' || reloading) return;
        reloading = true;
        location.reload();
      });
      waiting.postMessage({type: 'take-update'});
      // A worker that does not answer leaves the start to go on as it is.
      setTimeout(function() { if (!reloading) resolve(false); }, 3000);
    });
  };

  // --- One playing tab -------------------------------------------------------------------------------
  // The tab that plays holds a Web Lock; another tab offers to play there instead, which asks the
  // playing tab (over a BroadcastChannel) to save, stop and let go. A tab reads the saved data only
  // once it holds the lock, so no tab writes over another's newer data.
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(LOCK_NAME) : null;
  var releaseLock = null;
  var programStarted = false;
  var stopped = false;
  var TAKE_OVER_KEY = 'quibo-take-over';

  var saveAndStop = function() {
    var save = window.Module && window.Module.quiboSaveAndStop;
    return programStarted && save ? save() : Promise.resolve();
  };
  var handOver = function() {
    if (stopped) return;
    stopped = true;
    if (!programStarted) {
      // Still loading: nothing was written; the page starts again and finds the game elsewhere.
      if (releaseLock) releaseLock();
      location.reload();
      return;
    }
    saveAndStop().then(function() {
      if (releaseLock) releaseLock();
      byId('notice').hidden = true;
      showMessage('The game goes on in another tab.', {label: 'Play here', run: playHereAgain});
    });
  };
  var playHereAgain = function() {
    try { sessionStorage.setItem(TAKE_OVER_KEY, '1'); } catch (e) { /* the offer shows again instead */ }
    location.reload();
  };
  if (channel) {
    channel.addEventListener('message', function(event) {
      if (event.data && event.data.type === 'take-over' && releaseLock) handOver();
    });
  }

  var hold = function(start) {
    return function(lock) {
      if (!lock) return 'busy';
      start();
      return new Promise(function(release) { releaseLock = release; });
    };
  };
  var takeOver = function(start) {
    showMessage('The game is saved in the other tab and starts here…');
    if (channel) channel.postMessage({type: 'take-over'});
    navigator.locks.request(LOCK_NAME, hold(function() {
      byId('message').hidden = true;
      byId('loading').hidden = false;
      start();
    }));
  };
  var whenAlone = function(start) {
    if (!navigator.locks || !navigator.locks.request) { start(); return; }
    var asked = false;
    try { asked = sessionStorage.getItem(TAKE_OVER_KEY) === '1'; sessionStorage.removeItem(TAKE_OVER_KEY); } catch (e) { asked = false; }
    if (asked) { takeOver(start); return; }
    navigator.locks.request(LOCK_NAME, {ifAvailable: true}, hold(start)).then(function(outcome) {
      if (outcome !== 'busy') return;
      window.quibo.elsewhere = true;
      // The holder may be this tab's own page before a reload, still going away, or a tab the player
      // closes: the lock comes as soon as it has gone, and the game starts then without being asked.
      var waiting = typeof AbortController === 'function' ? new AbortController() : null;
      navigator.locks.request(LOCK_NAME, waiting ? {signal: waiting.signal} : {}, hold(function() {
        window.quibo.elsewhere = false;
        byId('message').hidden = true;
        byId('loading').hidden = false;
        start();
      })).catch(function() { /* given up for "Play here", which asks for the lock itself */ });
      showMessage('The game is open in another tab.', {label: 'Play here', run: function() {
        if (waiting) waiting.abort();
        takeOver(start);
      }});
    });
  };

  // The page's way in: once the browser is known to play, no other tab plays and no waiting
  // version is to be taken, `load` loads the program.
  // A page no worker controls yet (a first visit) has no waiting version to take, so its start does
  // not wait for the registration.
  var start = function(load) {
    var why = unsupported();
    if (why) { showMessage(why); return; }
    var registered = register();
    var controlled = 'serviceWorker' in navigator && !!navigator.serviceWorker.controller;
    (controlled ? registered.then(takeWaitingUpdate) : Promise.resolve(false)).then(function(restarting) {
      if (!restarting) whenAlone(load);
    });
  };

  window.QuiboApp = {
    build: BUILD,
    // Whether the browser can play at all (null, or the reason it cannot), before anything loads.
    unsupported: unsupported,
    start: start,
    // The worker that makes the first WebGL context away from the page's thread (quibo-gpu.js).
    gpuWorker: '@QUIBO_GPU_WORKER@',
    clip: clip,
    showMessage: showMessage,
    notice: notice,
    explainFailure: explainFailure,
    // Emscripten's loader asks for its files by their plain names.
    locateFile: function(path, prefix) { return (prefix || '') + (ENGINE_FILES[path] || path); },
    started: function() { programStarted = true; },
    // The version check found a newer game: on the web that is the service worker's waiting version.
    offerUpdate: function() {
      if (!registration) return;
      if (registration.waiting) { offerWaiting(); return; }
      registration.update().catch(function() {});
    },
    // For tests: the page's state.
    decorate: function(quibo) {
      quibo.build = BUILD;
      quibo.engineFiles = ENGINE_FILES;
      quibo.handedOver = function() { return stopped; };
      // Every notice shown, in order.
      quibo.notices = notices;
      // Syncs of the saved data to IndexedDB that ended well, and those that failed.
      quibo.syncs = function() { return window.Module && window.Module.quiboSyncs || 0; };
      quibo.syncFailures = function() { return window.Module && window.Module.quiboSyncFailures || 0; };
      // Whether a change of the saved data still waits for its sync.
      quibo.syncPending = function() { return !!(window.Module && window.Module.quiboSyncPending && window.Module.quiboSyncPending()); };
    }
  };
})();
