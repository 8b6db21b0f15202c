// The page around the game: checks what the browser can do, turns the page's address into the
// game's command line, has the canvas laid over the viewport (quibo-screen.js), shows the loading bar
// and any message, starts the program through quibo-app.js (one playing tab, updates, the build's
// files), and offers window.quibo.report() to tests, and with ?test-hooks what only tests use.
(function() {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var statusLine = document.getElementById('status');
  var reportBox = document.getElementById('quibo-report');

  var showMessage = QuiboApp.showMessage;

  // --- The program's module, compiled while the page sets up ----------------------------------------
  // Its bytes are asked for by the page's head (a preload) and compiled as they arrive; the loader
  // (Module.instantiateWasm below) instantiates the compiled module. A server that does not send
  // application/wasm, or an engine without streaming, gets the bytes compiled whole instead.
  var wasmAddress = QuiboApp.locateFile('quibo.wasm');
  var fetchWasm = function() { return fetch(wasmAddress, {credentials: 'same-origin'}); };
  var compileWhole = function() {
    return fetchWasm().then(function(response) {
      if (!response.ok) throw new Error('HTTP ' + response.status + ' for ' + wasmAddress);
      return response.arrayBuffer();
    }).then(function(bytes) { return WebAssembly.compile(bytes); });
  };
  var streams = typeof WebAssembly.compileStreaming === 'function' && typeof WebAssembly.instantiateStreaming === 'function';
  // A browser without what the game needs compiles nothing: QuiboApp.start tells it so.
  var compiled = typeof fetch !== 'function' || QuiboApp.unsupported() ? null :
    streams ? WebAssembly.compileStreaming(fetchWasm()).catch(compileWhole) : compileWhole();
  // Known only once the program asks for it: a refused module is then told as the loader would.
  if (compiled) compiled.catch(function() {});

  // --- What the browser must have: WebGL ----------------------------------------------------------
  // The first WebGL context can take a browser half a second (its graphics process starts), during
  // which the thread that asks stands still. A worker asks (quibo-gpu.js), so that the page's thread
  // loads and starts the program meanwhile; only its "no" is checked again here, with a probe that
  // decides. Where no worker can make one (no OffscreenCanvas), the probe decides at once, after the
  // module's compile is under way.
  var NO_WEBGL = 'Quibo draws with WebGL, which this browser has turned off or does not offer. Please turn on hardware acceleration or open the game in another browser.';
  var hasWebGL = function() {
    try {
      var probe = document.createElement('canvas');
      return !!(probe.getContext('webgl2') || probe.getContext('webgl'));
    } catch (e) {
      return false;
    }
  };
  var gpuWorker = null;
  if (typeof Worker === 'function' && typeof OffscreenCanvas === 'function') {
    try { gpuWorker = new Worker(QuiboApp.gpuWorker); } catch (e) { gpuWorker = null; }
  }
  if (!gpuWorker && !hasWebGL()) {
    showMessage(NO_WEBGL);
    return;
  }
  var noWebGL = false;
  if (gpuWorker) {
    var answered = function(made) {
      gpuWorker.terminate();
      if (made === true || hasWebGL()) return;
      // The program may have started meanwhile (on a renderer without WebGL): it stops.
      noWebGL = true;
      if (window.Module && window.Module.pauseMainLoop) window.Module.pauseMainLoop();
      showMessage(NO_WEBGL);
    };
    gpuWorker.onmessage = function(event) { answered(event.data); };
    gpuWorker.onerror = function() { answered(false); };
  }

  // --- The command line from the address ----------------------------------------------------------
  // ?seed=7&language=ja&bot&start-run&measure-contrast&frames=600&scene=Main&ads=fail&input=30 tap;60 click PLAY
  // (&skins=download, &test-hooks: see below)
  var query = new URLSearchParams(location.search);
  var args = ['--data-dir', '/data', '--assets-dir', '/assets', '--content-base', new URL('content/', location.href).href];
  // The skins ship in the data package, so that a first visit finds them cached; ?skins=download
  // leaves the sprite cache to the boot's downloads.
  if (query.get('skins') !== 'download') args.push('--bundled-skins', '/skins');
  ['seed', 'language', 'frames', 'scene', 'ads'].forEach(function(name) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  });
  ['bot', 'start-run', 'measure-contrast'].forEach(function(name) {
    if (query.has(name)) args.push('--' + name);
  });
  var inputScript = query.has('input') ? query.get('input').split(';').join('\n') + '\n' : null;
  if (inputScript !== null) args.push('--input', '/tmp/quibo-input.txt');
  // ?record-runs: the finished runs' replays go into the report (recordedRuns). ?replay=PATH: a
  // replay of this site (the same origin only) is checked instead of playing.
  if (query.has('record-runs')) args.push('--record-runs', '/tmp/quibo-runs');
  var replayText = null;

  // --- The canvas over the viewport (quibo-screen.js) ------------------------------------------------
  var layout = window.QuiboScreen.layout;
  layout();
  // Registered before the game's own listener, so the game reads the new size when it resizes.
  window.addEventListener('resize', layout);
  var relayout = function() {
    layout();
    window.dispatchEvent(new Event('resize'));
  };
  window.addEventListener('orientationchange', function() { setTimeout(relayout, 100); });

  // --- No browser gestures on the game --------------------------------------------------------------
  var prevent = function(event) { event.preventDefault(); };
  ['touchmove', 'gesturestart', 'gesturechange', 'dblclick', 'contextmenu', 'selectstart'].forEach(function(name) {
    document.addEventListener(name, prevent, {passive: false});
  });
  // A touch on the canvas is the game's alone: no compatibility mouse events, no double-tap zoom. The
  // end of a touch still runs what waits for the gesture (its listeners see it first, on the window).
  canvas.addEventListener('touchstart', prevent, {passive: false});
  canvas.addEventListener('touchend', prevent, {passive: false});

  // --- The program ----------------------------------------------------------------------------------
  var lastError = '';
  var Module = window.Module = {
    canvas: canvas,
    arguments: args,
    locateFile: QuiboApp.locateFile,
    instantiateWasm: compiled && function(imports, receive) {
      compiled.then(function(module) {
        return WebAssembly.instantiate(module, imports).then(function(instance) { receive(instance, module); });
      }).catch(function(error) {
        console.warn('the program could not be instantiated: ' + error);
        Module.onAbort(String(error));
      });
      return {};
    },
    // SDL decodes the images and sounds itself: the browser need not decode them while they load.
    noImageDecoding: true,
    noAudioDecoding: true,
    preRun: [function() {
      if (inputScript !== null) FS.writeFile('/tmp/quibo-input.txt', inputScript);
      if (replayText !== null) FS.writeFile('/tmp/quibo-replay.json', replayText);
      if (noWebGL) Module.addRunDependency('quibo-webgl');  // never met: the page says why
    }],
    print: function(text) { console.log(text); },
    printErr: function(text) { lastError = text; console.warn(text); },
    setStatus: function(text) {
      // "Downloading data... (loaded/total)" while the preloaded files arrive.
      var parts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (parts && Number(parts[2]) > 0) progress.style.width = (100 * Number(parts[1]) / Number(parts[2])) + '%';
      if (text) statusLine.textContent = text.replace(/\.\.\..*/, '…');
    },
    onStarted: function() {
      progress.style.width = '100%';
      loading.hidden = true;
      relayout();
      window.QuiboScreen.start(Module);
      QuiboApp.started();
      window.quibo.started = performance.now();
    },
    onFirstFrame: function() { window.quibo.firstFrame = performance.now(); },
    onSessionEnd: function(report) {
      reportBox.textContent = report;
      window.quibo.ended = true;
    },
    onFatal: function(text) { showMessage(QuiboApp.clip(text) + (lastError ? '\n' + QuiboApp.clip(lastError) : '')); },
    onStorageProblem: function() {
      QuiboApp.notice(window.quibo.storageNotice =
        'This browser keeps no saved data for the game: your progress lasts until the page is closed.');
    },
    // A save that could not reach the browser's storage (full, cleared, closing); it is tried again.
    onSaveProblem: function() { QuiboApp.notice(window.quibo.saveNotice = 'The game goes on, but saving is not possible right now: it is tried again.'); },
    onUpdateWanted: function() { QuiboApp.offerUpdate(); },
    onAbort: function(what) {
      Module.quiboAborted = true;
      showMessage(QuiboApp.explainFailure(what));
    }
  };
  // ?test-hooks: what only tests use, which a player's page goes without (see below).
  var testHooks = query.has('test-hooks');
  window.quibo = {
    // The same JSON as the desktop's --report, as it stands now.
    // null until the program has started, and after it stopped with an error.
    report: function() {
      if (!window.quibo.started || !Module._quibo_web_report || Module.quiboAborted) return null;
      try {
        return JSON.parse(Module.UTF8ToString(Module._quibo_web_report()));
      } catch (e) {
        return null;
      }
    }
  };
  if (testHooks) {
    // Where the page shows the control named `name` now: the centre of the points a press goes to
    // it from, in CSS pixels of the page, or null (for tests that touch it as a player would). It
    // scans the canvas, thousands of calls into the program.
    window.quibo.controlCentre = function(name, step) {
      if (!Module._quibo_web_control_at) return null;
      step = step || 8;
      var box = canvas.getBoundingClientRect(), scale = canvas.width / box.width, sumX = 0, sumY = 0, count = 0;
      for (var y = step / 2; y < box.height; y += step) {
        for (var x = step / 2; x < box.width; x += step) {
          if (Module.UTF8ToString(Module._quibo_web_control_at(x * scale, y * scale)) !== name) continue;
          sumX += x; sumY += y; ++count;
        }
      }
      return count ? {x: box.left + sumX / count, y: box.top + sumY / count} : null;
    };
    // A timer while the files arrive and the program starts, which keeps a headless browser's
    // virtual time going through that time.
    var keepAlive = function() {
      if (loading.hidden) return;
      setTimeout(keepAlive, 16);
    };
    keepAlive();
  }
  QuiboApp.decorate(window.quibo);

  // A page served by the games server plays on it (its own origin's /v1): the server answers
  // /v1/health. Any other server (a plain static one), no answer within two seconds, or ?games=local
  // leaves the game on its local games service.
  var findGamesServer = function() {
    if (query.get('games') === 'local' || typeof fetch !== 'function') return Promise.resolve(null);
    var controller = typeof AbortController === 'function' ? new AbortController() : null;
    var timer = setTimeout(function() { if (controller) controller.abort(); }, 2000);
    return fetch(location.origin + '/v1/health', {cache: 'no-store', credentials: 'omit', signal: controller && controller.signal})
      .then(function(response) { return response.ok ? response.json() : null; })
      .then(function(health) { return health && health.status === 'ok' ? location.origin : null; })
      .catch(function() { return null; })
      .finally(function() { clearTimeout(timer); });
  };
  var fetchReplay = function() {
    if (!query.has('replay')) return Promise.resolve();
    var address;
    try {
      address = new URL(query.get('replay'), location.href);
    } catch (e) {
      address = null;
    }
    if (!address || address.origin !== location.origin) {
      showMessage('A replay is read only from this site.');
      return Promise.reject(new Error('replay from another origin'));
    }
    return fetch(address.href, {cache: 'no-store', credentials: 'same-origin'})
      .then(function(response) { return response.ok ? response.text() : Promise.reject(new Error('HTTP ' + response.status)); })
      .then(function(text) {
        replayText = text;
        args.push('--replay', '/tmp/quibo-replay.json');
      })
      .catch(function(error) {
        showMessage('The replay could not be read (' + String(error.message || error).slice(0, 200) + ').');
        throw error;
      });
  };
  // Asked at once: its answer is needed only when the program starts.
  var gamesServer = findGamesServer();
  QuiboApp.start(function() {
    fetchReplay().then(function() { return gamesServer; }).then(function(server) {
      if (server) args.push('--games-server', server);
      window.quibo.gamesServer = server || '';
      var script = document.createElement('script');
      script.src = QuiboApp.locateFile('quibo.js');
      script.onerror = function() { showMessage('The game could not be loaded. Please check the connection and reload.'); };
      document.body.appendChild(script);
    });
  });
})();
