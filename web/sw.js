// The service worker: keeps one whole version of the site so that the game starts with no network.
// The list of files and their SHA-256 digests is filled in when the site is laid out
// (tools/web/stage.py). A new version is fetched past the HTTP cache and checked file by file before
// its cache is used; it waits while a page of the old one is open and is taken when a page starts
// alone (web/quibo-app.js asks for it), so a running game never changes under the player.
//  - index.html (every navigation) and the files without a digest (manifest, icons, content
//    repository): the network first, the kept copy when there is no answer within a few seconds;
//  - names with a digest: the kept copy first, as their bytes never change.
var VERSION = '@QUIBO_VERSION@';
var PRECACHE = @QUIBO_PRECACHE@;
var CACHE = 'quibo-' + VERSION;
var HASHED_NAME = /\.[0-9a-f]{16}\.[a-z]+$/;
var NETWORK_TIMEOUT_MS = 3000;

var hex = function(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function(b) { return (b < 16 ? '0' : '') + b.toString(16); }).join('');
};

// Every file fetched from the server itself (cache: 'reload') and checked before any is kept; the
// cache is filled only once all arrived whole, and dropped when one did not or would not fit.
var precache = function() {
  return Promise.all(PRECACHE.map(function(entry) {
    return fetch(new Request(entry.url, {cache: 'reload', credentials: 'same-origin'})).then(function(response) {
      if (!response.ok) throw new Error(entry.url + ': HTTP ' + response.status);
      return response.arrayBuffer().then(function(body) {
        var checked = entry.sha256 === null ? Promise.resolve() : crypto.subtle.digest('SHA-256', body).then(function(sum) {
          if (hex(sum) !== entry.sha256) throw new Error(entry.url + ' is not the file of version ' + VERSION);
        });
        return checked.then(function() {
          return {url: entry.url, response: new Response(body, {status: response.status, statusText: response.statusText, headers: response.headers})};
        });
      });
    });
  })).then(function(files) {
    return caches.open(CACHE).then(function(cache) {
      return Promise.all(files.map(function(file) { return cache.put(file.url, file.response); }));
    });
  }).catch(function(error) {
    return caches.delete(CACHE).then(function() { throw error; });
  });
};

self.addEventListener('install', function(event) { event.waitUntil(precache()); });

// Only the caches of other versions go: by now no page of theirs is open (this version waited for
// them to close, or was taken by the one page there was, which starts again at once).
var activated = false;
self.addEventListener('activate', function(event) {
  activated = true;
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) { return name.indexOf('quibo-') === 0 && name !== CACHE; })
      .map(function(name) { return caches.delete(name); }));
  }));
});

// A page starting asks a waiting version to take over; it does when that page is the only one open.
self.addEventListener('message', function(event) {
  if (!event.data || event.data.type !== 'take-update' || activated) return;
  event.waitUntil(self.clients.matchAll({type: 'window', includeUncontrolled: true}).then(function(windows) {
    if (windows.length <= 1) return self.skipWaiting();
    if (event.source) event.source.postMessage({type: 'update-waits', windows: windows.length});
  }));
});

// A reminder's notification brings the game's page up.
self.addEventListener('notificationclick', function(event) {
  event.notification.close();
  event.waitUntil(self.clients.matchAll({type: 'window', includeUncontrolled: true}).then(function(windows) {
    if (windows.length) return windows[0].focus();
    return self.clients.openWindow(self.registration.scope);
  }));
});

var fromCache = function(request) {
  return caches.open(CACHE).then(function(cache) { return cache.match(request); });
};

var networkFirst = function(request, kept) {
  return new Promise(function(resolve) {
    var settled = false;
    var fallBack = function() {
      if (settled) return;
      settled = true;
      resolve(fromCache(kept).then(function(hit) { return hit || fetch(request); }).catch(function() { return Response.error(); }));
    };
    var timer = setTimeout(fallBack, NETWORK_TIMEOUT_MS);
    fetch(request).then(function(response) {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      resolve(response);
    }, function() { clearTimeout(timer); fallBack(); });
  });
};

self.addEventListener('fetch', function(event) {
  var request = event.request;
  var url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The games server's API (when the page's own server is one) is never answered from the cache.
  if (url.pathname.indexOf('/v1/') === 0) return;
  // The page's address carries the test hooks in its query; every address of the page is index.html.
  if (request.mode === 'navigate') {
    event.respondWith(networkFirst(request, new URL('index.html', self.registration.scope).href));
  } else if (HASHED_NAME.test(url.pathname)) {
    event.respondWith(fromCache(request).then(function(hit) { return hit || fetch(request); }));
  } else {
    event.respondWith(networkFirst(request, request));
  }
});
