// The game's service worker: it keeps this build's files in the browser, so
// the game starts with the network gone and can sit on a tablet's home screen.
// The build writes the version (a hash of the files) and their list in; a new
// build is a new worker, which fills a cache of its own and then drops the old.
'use strict';
var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'zuvirazov-' + VERSION;

function fileOf(url) {
  var u = new URL(url);
  var scope = new URL(self.registration.scope);
  if (u.origin !== scope.origin || u.pathname.indexOf(scope.pathname) !== 0) return null;
  var name = u.pathname.slice(scope.pathname.length) || 'index.html';
  return FILES.indexOf(name) >= 0 ? name : null;
}

self.addEventListener('install', function (event) {
  // The first time, only the page itself: the big files are kept as the page
  // loads them, so nothing is downloaded twice. A new build over an old one
  // takes everything now, so it never serves half of one and half of the other.
  var wanted = self.registration.active ? FILES : FILES.filter(function (f) { return !/^zuvirazov(-more)?\.(js|wasm|data)$/.test(f); });
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(wanted); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('zuvirazov-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var name = fileOf(request.url);
  if (!name) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // The page's address carries its options (?device=...): one copy serves them all.
    return cache.match(name).then(function (hit) {
      if (hit) return hit;
      return fetch(request).then(function (response) {
        if (response.ok) cache.put(name, response.clone());
        return response;
      });
    });
  }));
});
