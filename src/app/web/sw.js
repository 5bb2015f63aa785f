// The game's files kept for play without a network (copied on the first visit: the server answers the
// worker's questions about the files the page has just loaded with headers only). Each build names its own
// cache: a new build's worker fills its cache in the background while the page plays on, and takes over on
// the next launch (a worker waiting for its turn activates once no page uses the old one, or when a page
// that opened meanwhile asks it to). Requests are answered from the cache first; anything else goes to the
// network.
var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'grumbo-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (file) { return new Request(file, { cache: 'no-cache' }); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.indexOf('grumbo-') === 0 && name !== CACHE; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// A page that opened while this build waited asks for it at once (see the page's pre.js).
self.addEventListener('message', function (event) {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // The page's address may carry a seed: the same page either way.
    return cache.match(event.request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(event.request);
    });
  }));
});
