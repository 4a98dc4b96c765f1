// Background worker: keeps the application shell available when the backend cannot be reached.
const CACHE_NAME = 'quillmere-v2';
const SHELL_FILES = [
  './',
  './index.html',
  './manifest.json',
  './icons/android-launchericon-192-192.png',
  './icons/android-launchericon-512-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE_NAME)
      .then((cache) => cache.addAll(SHELL_FILES))
      // A failed download must not block installation; the worker then serves from the network.
      .catch((error) => console.error('Service Worker: Cache failed', error)),
  );
  self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE_NAME).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// Cache first, then the network. Network responses are never stored, so the cache only ever
// holds the shell files listed above.
self.addEventListener('fetch', (event) => {
  const { request } = event;
  event.respondWith(
    caches.match(request).then(
      (cached) =>
        cached ??
        fetch(request).catch((error) => {
          if (request.mode === 'navigate') {
            return caches.match('./index.html').then((page) => page ?? Promise.reject(error));
          }
          throw error;
        }),
    ),
  );
});
