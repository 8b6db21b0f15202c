// Runs before the program (linked with --pre-js): the data directory on IndexedDB, its syncing,
// and the page's lifecycle (hiding pauses and flushes; the first gesture unlocks the sound).
(function() {
  var dataDir = '/data';
  var syncing = false, syncAgain = false, syncScheduled = false, complained = false;

  // Says once, through the page, that the browser keeps nothing (full or refused storage).
  var complain = function(why) {
    if (complained) return;
    complained = true;
    Module['quiboStorage'] = 'memory';
    console.warn('Quibo: storage unavailable (' + why + '); this session is kept in memory only');
    if (Module['onStorageProblem']) Module['onStorageProblem'](why);
  };

  // Writes the data directory's changes to IndexedDB; a change made while a sync runs is written
  // by another sync right after it.
  var sync = function() {
    if (Module['quiboStorage'] !== 'persistent') return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function(error) {
      syncing = false;
      if (error) complain(String(error.message || error));
      if (syncAgain) { syncAgain = false; sync(); }
    });
  };
  Module['quiboSync'] = sync;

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
    try { FS.mount(IDBFS, {}, dataDir); } catch (error) { complain(String(error.message || error)); return; }
    addRunDependency('quibo-data');
    FS.syncfs(true, function(error) {
      if (error) {
        complain(String(error.message || error));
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
  Module['preRun'] = [].concat(Module['preRun'] || [], [mountData]);

  var audioContext = function() { return Module['SDL2'] && Module['SDL2'].audioContext; };

  // Hidden: the run and the sound pause and the store is flushed and synced, since a hidden tab may
  // be ended without another word; visible again: both go on.
  var lifecycle = function() {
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
