// The service worker: keeps every file of this build in a cache named after the build's hash, so
// that the app starts and plays with no network. A new build installs its own cache whole, then
// drops the older ones. Requests to other paths (the maker's server) go to the network as usual.
'use strict';

const CACHE = 'fernhollow-@FH_BUILD_HASH@';
const FILES = [
  './',
@FH_SITE_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('fernhollow-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const path = url.pathname.slice(scope.pathname.length);
  const own = path === '' || path === 'index.html' || FILES.includes('./' + path);
  if (!own) return;
  // The page's own files: from this build's cache; the network only for what it lacks.
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(path === '' ? './' : request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
