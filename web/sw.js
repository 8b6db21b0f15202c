// The service worker: keeps every file of the page (the list and its version are filled in when the
// page is laid out, by tools/web/stage.py), so the game starts with no network. The page's files come
// from the cache first; the content repository from the network first, so that a live repository's
// changes arrive, with the cached copy when there is no network.
var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'quibo-' + VERSION;

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) { return cache.addAll(FILES); }).then(function() {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) { return name.indexOf('quibo-') === 0 && name !== CACHE; })
      .map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The games server's API (when the page's own server is one) is never answered from the cache.
  if (new URL(request.url).pathname.indexOf('/v1/') === 0) return;
  var scope = self.registration.scope;
  var isContent = request.url.indexOf(scope + 'content/') === 0;
  // The page's address carries the test hooks in its query; every address of the page is index.html.
  var fromCache = function() {
    return caches.open(CACHE).then(function(cache) {
      return cache.match(request, {ignoreSearch: request.mode === 'navigate'});
    });
  };
  if (isContent) {
    event.respondWith(fetch(request).catch(function() {
      return fromCache().then(function(hit) { return hit || Response.error(); });
    }));
    return;
  }
  event.respondWith(fromCache().then(function(hit) { return hit || fetch(request); }));
});
