// The browser's side of the web platform (src/platform/web/*.cpp), linked with --js-library. Each
// function is called from C++ on the page's one thread; nothing here calls back into C++ while C++
// runs: a download's progress is kept here and read by WebHttpClient::poll().
mergeInto(LibraryManager.library, {
  // --- HTTP through the Fetch API -------------------------------------------------------------
  // A request only moves bytes; WebHttpClient decides, by the same rules as the desktop client, when
  // one has taken too long, stalled or grown too large, and aborts it. State 0 while under way, 1 with
  // a whole response (status, headers and body), 2 when the browser ended it without one: `error`
  // says why, and `refused` that it was a redirect to a scheme that is not fetched. No byte past
  // `maxBytes` is kept: reading stops there, and the client sees the size over its cap. `headers`
  // holds the request's headers as "Name: value" lines (checked by the caller); a body goes with POST
  // and PUT only.
  $QuiboFetch: {requests: {}, next: 1},

  quibo_fetch_start__deps: ['$QuiboFetch'],
  quibo_fetch_start: function(urlPointer, methodPointer, headersPointer, bodyPointer, bodySize, maxBytes) {
    var url = UTF8ToString(urlPointer);
    var method = UTF8ToString(methodPointer);
    var headers = {};
    UTF8ToString(headersPointer).split('\r\n').forEach(function(line) {
      var colon = line.indexOf(':');
      if (colon > 0) headers[line.slice(0, colon)] = line.slice(colon + 1).trim();
    });
    var id = QuiboFetch.next++;
    var controller = typeof AbortController === 'function' ? new AbortController() : null;
    var request = {state: 0, status: 0, announced: -1, chunks: [], size: 0, error: '', refused: 0, headers: '',
                   controller: controller};
    QuiboFetch.requests[id] = request;
    var fail = function(why, refused) {
      if (request.state !== 0) return;
      request.state = 2;
      request.error = why;
      request.refused = refused ? 1 : 0;
      request.chunks = [];
      if (controller) controller.abort();
    };
    request.fail = fail;
    var options = {method: method, headers: headers, cache: 'no-cache', credentials: 'omit', redirect: 'follow'};
    // A write is not redirected: its body would go somewhere the caller did not name.
    if (method !== 'GET') options.redirect = 'error';
    if (method === 'POST' || method === 'PUT') options.body = HEAPU8.slice(bodyPointer, bodyPointer + bodySize);
    if (controller) options.signal = controller.signal;
    fetch(url, options).then(function(response) {
      if (request.state !== 0) return;
      if (response.url && !/^https?:\/\//i.test(response.url)) { fail('redirected to a refused scheme', true); return; }
      request.status = response.status;
      response.headers.forEach(function(value, name) { request.headers += name + ': ' + value + '\r\n'; });
      var announced = response.headers.get('Content-Length');
      if (announced !== null && announced !== '' && isFinite(Number(announced))) request.announced = Number(announced);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function(buffer) {
          if (request.state !== 0) return;
          request.size = buffer.byteLength;
          if (request.size <= maxBytes) request.chunks.push(new Uint8Array(buffer));
          else return;
          request.state = 1;
        });
      }
      var reader = response.body.getReader();
      var pump = function() {
        return reader.read().then(function(part) {
          if (request.state !== 0) { reader.cancel(); return; }
          if (part.done) { request.state = 1; return; }
          request.size += part.value.length;
          if (request.size > maxBytes) { request.chunks = []; reader.cancel(); return; }
          request.chunks.push(part.value);
          return pump();
        });
      };
      return pump();
    }).catch(function(error) {
      if (request.state !== 0) return;
      var why = String((error && error.message) || error);
      if (method !== 'GET') { fail(why, false); return; }  // a write is never sent twice
      // A browser ends a redirect to a scheme it does not fetch as a network error: asking again
      // without following tells such a redirect from a lost connection.
      var probe = {cache: 'no-cache', credentials: 'omit', redirect: 'manual'};
      if (controller) probe.signal = controller.signal;
      fetch(url, probe).then(function(response) {
        fail(why, response.type === 'opaqueredirect');
      }, function() { fail(why, false); });
    });
    return id;
  },

  quibo_fetch_state__deps: ['$QuiboFetch'],
  quibo_fetch_state: function(id) { var r = QuiboFetch.requests[id]; return r ? r.state : 2; },
  quibo_fetch_status__deps: ['$QuiboFetch'],
  quibo_fetch_status: function(id) { var r = QuiboFetch.requests[id]; return r ? r.status : 0; },
  quibo_fetch_size__deps: ['$QuiboFetch'],
  quibo_fetch_size: function(id) { var r = QuiboFetch.requests[id]; return r ? r.size : 0; },
  // The body's length as the response announced it, -1 without one.
  quibo_fetch_announced__deps: ['$QuiboFetch'],
  quibo_fetch_announced: function(id) { var r = QuiboFetch.requests[id]; return r ? r.announced : -1; },
  quibo_fetch_refused__deps: ['$QuiboFetch'],
  quibo_fetch_refused: function(id) { var r = QuiboFetch.requests[id]; return r ? r.refused : 0; },
  // Copies the body (quibo_fetch_size bytes) to `pointer`.
  quibo_fetch_copy__deps: ['$QuiboFetch'],
  quibo_fetch_copy: function(id, pointer) {
    var r = QuiboFetch.requests[id];
    if (!r) return;
    var at = pointer;
    r.chunks.forEach(function(chunk) { HEAPU8.set(chunk, at); at += chunk.length; });
  },
  // The error text, to be freed by the caller.
  quibo_fetch_error__deps: ['$QuiboFetch'],
  quibo_fetch_error: function(id) {
    var r = QuiboFetch.requests[id];
    return allocateUTF8(r ? r.error : 'unknown request');
  },
  // The response's headers as "name: value" lines, to be freed by the caller.
  quibo_fetch_headers__deps: ['$QuiboFetch'],
  quibo_fetch_headers: function(id) {
    var r = QuiboFetch.requests[id];
    return allocateUTF8(r ? r.headers : '');
  },
  // Forgets a request, aborting it when it is still under way (the client's limits end it so).
  quibo_fetch_release__deps: ['$QuiboFetch'],
  quibo_fetch_release: function(id) {
    var r = QuiboFetch.requests[id];
    if (!r) return;
    if (r.state === 0) r.fail('abandoned');
    delete QuiboFetch.requests[id];
  },

  // --- The device ------------------------------------------------------------------------------
  // The page's prompt: the text entered (to be freed by the caller), or 0 when cancelled.
  quibo_web_prompt: function(questionPointer, initialPointer) {
    var answer = typeof window.prompt === 'function' ? window.prompt(UTF8ToString(questionPointer), UTF8ToString(initialPointer)) : null;
    return answer === null || answer === undefined ? 0 : allocateUTF8(String(answer));
  },
  // Also brings in what SDL's own JavaScript calls without declaring it (Emscripten's SDL port does
  // that for itself): the sound resumed at a gesture, and calls into the program from its callbacks.
  quibo_web_online__deps: ['$autoResumeAudioContext', '$dynCall'],
  quibo_web_online: function() { return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0; },

  // --- What needs the player's gesture ------------------------------------------------------------
  // Browsers let a page open an address, share or ask for leave to notify only while a gesture's
  // activation lasts, which a touch gives at its end (touchend), not at its start, when the game sees
  // it. So such an action runs at once when the activation is there (a mouse press or a key gives it
  // at its start), and otherwise waits for the end of the gesture: the page's touchend, pointerup,
  // click and keyup listeners run it there. `when`, if given, must hold at that moment too.
  $QuiboGesture: {
    waiting: [],
    listening: false,
    active: function() {
      return typeof navigator !== 'undefined' && navigator.userActivation ? navigator.userActivation.isActive : false;
    },
    flush: function() {
      var later = [];
      QuiboGesture.waiting.splice(0).forEach(function(action) {
        if (action.when && !action.when()) later.push(action);
        else action.run();
      });
      QuiboGesture.waiting = later.concat(QuiboGesture.waiting);
    },
    run: function(run, when) {
      if (!QuiboGesture.listening) {
        QuiboGesture.listening = true;
        ['touchend', 'pointerup', 'click', 'keyup'].forEach(function(name) {
          window.addEventListener(name, function() { QuiboGesture.flush(); }, true);
        });
      }
      if ((!when || when()) && QuiboGesture.active()) run();
      else QuiboGesture.waiting.push({run: run, when: when});
    }
  },

  // Opens an http or https address in a new browsing context that cannot reach this page.
  quibo_web_open_url__deps: ['$QuiboGesture'],
  quibo_web_open_url: function(urlPointer) {
    var url = UTF8ToString(urlPointer);
    if (!/^https?:\/\//i.test(url)) return;
    QuiboGesture.run(function() { window.open(url, '_blank', 'noopener,noreferrer'); });
  },

  // The version check found a newer game: the page offers the service worker's waiting version.
  quibo_web_offer_update: function() { if (Module['onUpdateWanted']) Module['onUpdateWanted'](); },

  // Keeps the screen on (Screen Wake Lock) or lets it sleep; the page takes the lock again when it
  // becomes visible, since the browser drops it when the page is hidden.
  $QuiboWakeLock: {wanted: false, sentinel: null},
  quibo_web_keep_screen_on__deps: ['$QuiboWakeLock'],
  quibo_web_keep_screen_on: function(on) {
    QuiboWakeLock.wanted = !!on;
    var lock = function() {
      if (!QuiboWakeLock.wanted || QuiboWakeLock.sentinel || !navigator.wakeLock || document.visibilityState !== 'visible') return;
      navigator.wakeLock.request('screen').then(function(sentinel) {
        QuiboWakeLock.sentinel = sentinel;
        sentinel.addEventListener('release', function() { QuiboWakeLock.sentinel = null; });
        if (!QuiboWakeLock.wanted) sentinel.release();
      }, function() {});
    };
    if (!QuiboWakeLock.listening) {
      QuiboWakeLock.listening = true;
      document.addEventListener('visibilitychange', lock);
    }
    if (on) lock();
    else if (QuiboWakeLock.sentinel) QuiboWakeLock.sentinel.release();
  },

  // --- Services --------------------------------------------------------------------------------
  // Shares the text and the picture at `pathPointer` (a file of the virtual file system) with the
  // Web Share API; where files cannot be shared, the picture is downloaded instead. Both need the
  // gesture: the picture is read now, shared when the gesture ends.
  quibo_web_share__deps: ['$QuiboGesture'],
  quibo_web_share: function(textPointer, pathPointer, mimePointer) {
    var text = UTF8ToString(textPointer), path = UTF8ToString(pathPointer), mime = UTF8ToString(mimePointer) || 'image/png';
    var bytes = null;
    try { if (path) bytes = FS.readFile(path); } catch (e) { bytes = null; }
    var name = path ? path.split('/').pop() : 'quibo.png';
    var download = function() {
      if (!bytes) return;
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], {type: mime}));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    };
    var data = {text: text};
    if (bytes && typeof File === 'function') data.files = [new File([bytes], name, {type: mime})];
    QuiboGesture.run(function() {
      if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
        navigator.share(data).catch(function(error) { if (!error || error.name !== 'AbortError') download(); });
      } else if (navigator.share && !bytes) {
        navigator.share({text: text}).catch(function() {});
      } else {
        download();
      }
    });
  },

  // Asks once for leave to show notifications, the browser remembers the answer; asked within a
  // gesture, and only once a run has ended, so that the player knows what the reminders are about.
  $QuiboNotifyAsk: {asked: false},
  quibo_web_ask_notifications__deps: ['$QuiboGesture', '$QuiboNotifyAsk'],
  quibo_web_ask_notifications: function() {
    if (typeof Notification === 'undefined' || Notification.permission !== 'default' || QuiboNotifyAsk.asked) return;
    QuiboNotifyAsk.asked = true;
    var afterARun = function() { return !!Module['_quibo_web_runs_ended'] && Module['_quibo_web_runs_ended']() > 0; };
    QuiboGesture.run(function() {
      if (Notification.permission !== 'default') return;
      try { Notification.requestPermission().catch(function() {}); } catch (e) {}
    }, afterARun);
  },
  // Shows a notification when the player allowed them; returns whether it was handed to the browser.
  // Through the service worker where there is one (Chrome on Android has no other way), else with
  // the page's own Notification.
  quibo_web_notify: function(titlePointer, textPointer) {
    if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return 0;
    var title = UTF8ToString(titlePointer), options = {body: UTF8ToString(textPointer), tag: 'quibo-reminder', icon: 'icons/icon-192.png'};
    var direct = function() {
      try { new Notification(title, options); return 1; } catch (e) { console.warn('Quibo: no notification: ' + e); return 0; }
    };
    if (!navigator.serviceWorker || !navigator.serviceWorker.controller) return direct();
    navigator.serviceWorker.getRegistration().then(function(registration) {
      if (registration && registration.showNotification) return registration.showNotification(title, options);
      direct();
    }).catch(function(error) { console.warn('Quibo: no notification: ' + error); });
    return 1;
  },
});
