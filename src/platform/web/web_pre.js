// Runs before the program (linked with --pre-js): the data directory on IndexedDB, its syncing,
// and the page's lifecycle (hiding pauses and flushes; the first gesture unlocks the sound).
(function() {
  var dataDir = '/data';
  var complained = false;
  // A sync with no answer by then failed (IndexedDB may drop a transaction without a word).
  var SYNC_DEADLINE_MS = 10000;
  // After a failed sync the next one is tried after these delays (the last one repeating), or at the
  // next change, whichever comes first.
  var RETRY_MS = [1000, 2000, 5000, 10000, 30000];
  var syncing = false, syncAgain = false, syncScheduled = false, retryTimer = null;
  var failuresInARow = 0, toldOfFailure = false;
  // Ends the IndexedDB operation under way (a sync or the first read), once; null when none is.
  var settleOperation = null;
  // Called when the next sync to start has ended, and when the one after a running sync has.
  var nextWaiters = [], runningWaiters = [];
  Module['quiboSyncs'] = 0;
  Module['quiboSyncFailures'] = 0;

  // Says once, through the page, that the browser keeps nothing (full or refused storage).
  var complain = function(why) {
    if (complained) return;
    complained = true;
    Module['quiboStorage'] = 'memory';
    console.warn('Quibo: storage unavailable (' + why + '); this session is kept in memory only');
    if (Module['onStorageProblem']) Module['onStorageProblem'](why);
  };

  // An IndexedDB connection that was closed under the page (its site's storage cleared) is opened
  // again at the next sync; a transaction the browser aborts (over the quota, the connection
  // closing) ends the operation under way with its error, which IDBFS itself never reports.
  var forgetConnections = function() {
    Object.keys(IDBFS.dbs).forEach(function(name) {
      try { IDBFS.dbs[name].close(); } catch (e) { /* closed already */ }
      delete IDBFS.dbs[name];
    });
  };
  var watchConnection = function(db) {
    if (db.quiboWatched) return db;
    db.quiboWatched = true;
    db.addEventListener('close', function() { if (IDBFS.dbs[db.name] === db) delete IDBFS.dbs[db.name]; });
    var transaction = db.transaction;
    db.transaction = function() {
      var made = transaction.apply(db, arguments);
      made.addEventListener('abort', function() {
        if (settleOperation) settleOperation(made.error || new Error('IndexedDB aborted the transaction'));
      });
      return made;
    };
    return db;
  };
  var watchIdbfs = function() {
    var getDB = IDBFS.getDB;
    IDBFS.getDB = function(name, callback) {
      return getDB(name, function(error, db) { callback(error, db ? watchConnection(db) : db); });
    };
  };

  // One IndexedDB operation: `callback` is called once, with the error of IDBFS, of an aborted
  // transaction, of a throw, or of no answer within the deadline.
  var syncfs = function(populate, callback) {
    var ended = false;
    var timer = setTimeout(function() { settle(new Error('no answer from IndexedDB within ' + SYNC_DEADLINE_MS + ' ms')); }, SYNC_DEADLINE_MS);
    var settle = function(error) {
      if (ended) return;
      ended = true;
      clearTimeout(timer);
      if (settleOperation === settle) settleOperation = null;
      callback(error || null);
    };
    settleOperation = settle;
    try { FS.syncfs(populate, settle); } catch (error) { settle(error); }
  };

  var describe = function(error) { return String((error && (error.name ? error.name + ': ' + error.message : error.message)) || error); };

  var syncEnded = function(error) {
    syncing = false;
    var waiters = runningWaiters;
    runningWaiters = [];
    if (error) {
      Module['quiboSyncFailures']++;
      failuresInARow++;
      console.warn('Quibo: saving failed (' + describe(error) + '); tried again soon');
      forgetConnections();
      // The player hears of it once until saving works again.
      if (!toldOfFailure) {
        toldOfFailure = true;
        if (Module['onSaveProblem']) Module['onSaveProblem'](describe(error));
      }
      clearTimeout(retryTimer);
      retryTimer = setTimeout(function() { retryTimer = null; sync(); }, RETRY_MS[Math.min(failuresInARow, RETRY_MS.length) - 1]);
      // A failure ends what waits on the changes made meanwhile too: the retry carries them.
      syncAgain = false;
      waiters = waiters.concat(nextWaiters);
      nextWaiters = [];
    } else {
      Module['quiboSyncs']++;
      failuresInARow = 0;
      toldOfFailure = false;
    }
    waiters.forEach(function(resolve) { resolve(!error); });
    if (syncAgain) { syncAgain = false; sync(); }
  };

  // Writes the data directory's changes to IndexedDB; a change made while a sync runs is written by
  // another sync right after it.
  var sync = function() {
    if (Module['quiboStorage'] !== 'persistent') {
      nextWaiters.splice(0).forEach(function(resolve) { resolve(false); });
      return;
    }
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    clearTimeout(retryTimer);
    retryTimer = null;
    runningWaiters = nextWaiters;
    nextWaiters = [];
    syncfs(false, syncEnded);
  };
  Module['quiboSync'] = sync;
  // Whether a change waits for a sync, or a sync runs: once false, every change made so far is in
  // IndexedDB (or failed, which quiboSyncFailures counts).
  Module['quiboSyncPending'] = function() { return syncing || syncAgain || syncScheduled || retryTimer !== null; };
  // A promise of the end of a sync holding every change made so far: true when it was written.
  var syncNow = function() {
    return new Promise(function(resolve) {
      nextWaiters.push(resolve);
      sync();
    });
  };

  // Another tab takes the game over: the store is flushed and synced, the frames stop, and nothing
  // is written from this page again.
  Module['quiboSaveAndStop'] = function() {
    if (Module['_quibo_web_lifecycle'] && Module['calledRun']) Module['_quibo_web_lifecycle'](0);
    if (Module['pauseMainLoop']) Module['pauseMainLoop']();
    var context = audioContext();
    if (context) context.suspend().catch(function() {});
    return syncNow().then(function() { Module['quiboStorage'] = 'stopped'; });
  };

  // A write, rename, truncation or removal in the data directory: synced as soon as the C++ code
  // that made it returns (an SQLite commit or an atomic file write ends before that).
  var changed = function() {
    if (syncScheduled) return;
    syncScheduled = true;
    setTimeout(function() { syncScheduled = false; sync(); }, 0);
  };
  var inData = function(path) { return typeof path === 'string' && (path === dataDir || path.indexOf(dataDir + '/') === 0); };
  var watch = function(name, pathOf) {
    var original = FS[name];
    FS[name] = function() {
      var result = original.apply(FS, arguments);
      if (inData(pathOf.apply(null, arguments))) changed();
      return result;
    };
  };

  var mountData = function() {
    FS.mkdir(dataDir);
    Module['quiboStorage'] = 'memory';
    if (typeof indexedDB === 'undefined') { complain('no IndexedDB'); return; }
    try { FS.mount(IDBFS, {}, dataDir); } catch (error) { complain(describe(error)); return; }
    watchIdbfs();
    addRunDependency('quibo-data');
    syncfs(true, function(error) {
      if (error) {
        complain(describe(error));
      } else {
        Module['quiboStorage'] = 'persistent';
        watch('write', function(stream) { return stream && stream.path; });
        watch('rename', function(from, to) { return inData(from) ? from : to; });
        watch('unlink', function(path) { return path; });
        watch('rmdir', function(path) { return path; });
        watch('mkdir', function(path) { return path; });
        watch('truncate', function(path) { return path; });
        watch('ftruncate', function(fd) { var stream = FS.getStream(fd); return stream && stream.path; });
      }
      removeRunDependency('quibo-data');
    });
  };
  // Mounted as soon as the loader has run, so that reading the saved data from IndexedDB goes on
  // while the module is instantiated and the data package unpacked, not after them.
  Module['preInit'] = [].concat(Module['preInit'] || [], [mountData]);

  var audioContext = function() { return Module['SDL2'] && Module['SDL2'].audioContext; };

  // Hidden: the run and the sound pause and the store is flushed and synced, since a hidden tab may
  // be ended without another word; visible again: both go on.
  var lifecycle = function() {
    if (Module['quiboStorage'] === 'stopped') return;  // the game went on in another tab
    var visible = document.visibilityState === 'visible';
    if (Module['_quibo_web_lifecycle'] && Module['calledRun']) Module['_quibo_web_lifecycle'](visible ? 1 : 0);
    var context = audioContext();
    if (context) { if (visible) context.resume().catch(function() {}); else context.suspend().catch(function() {}); }
    if (!visible) sync();
  };
  document.addEventListener('visibilitychange', lifecycle);
  window.addEventListener('pagehide', function() {
    if (Module['_quibo_web_lifecycle'] && Module['calledRun']) Module['_quibo_web_lifecycle'](0);
    sync();
  });

  // The last gesture, for browsers without navigator.userActivation: an address opens in a new tab
  // only shortly after one, as a browser lets a page do.
  Module['quiboLastGesture'] = -Infinity;
  ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function(name) {
    window.addEventListener(name, function() { Module['quiboLastGesture'] = performance.now(); }, true);
  });

  // Browsers start sound only after a gesture: the first one resumes the audio context. A touch
  // activates the page only at its end, a mouse press or a key at its start.
  var unlockEvents = ['pointerdown', 'mousedown', 'keydown', 'touchend', 'pointerup', 'click', 'keyup'];
  var unlock = function() {
    var context = audioContext();
    if (!context) return;
    context.resume().then(function() {
      if (context.state === 'running') unlockEvents.forEach(function(name) { window.removeEventListener(name, unlock, true); });
    }, function() {});
  };
  unlockEvents.forEach(function(name) { window.addEventListener(name, unlock, true); });
})();
