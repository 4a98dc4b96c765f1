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

const DEFAULT_NOTIFICATION = {
  title: '💡 Quillmere',
  body: 'You have a new update',
  icon: './icons/android-launchericon-192-192.png',
  badge: './icons/android-launchericon-48-48.png',
  tag: 'general',
};

// A push message is the server's JSON: a notification part (title, body, icon, badge, tag) and a
// data part whose `link` is the page to open. Anything unreadable still shows the default texts.
function notificationFromPush(event) {
  const shown = { ...DEFAULT_NOTIFICATION, data: { url: './' } };
  if (!event.data) return shown;
  let message;
  try {
    message = event.data.json();
  } catch (error) {
    console.warn('Service Worker: unreadable push message', error);
    return shown;
  }
  const part = (message && message.notification) || {};
  for (const field of ['title', 'body', 'icon', 'badge', 'tag']) {
    if (typeof part[field] === 'string' && part[field] !== '') shown[field] = part[field];
  }
  const data = (message && message.data) || {};
  shown.data = { ...data, url: data.link || data.url || './' };
  return shown;
}

self.addEventListener('push', (event) => {
  const { title, ...options } = notificationFromPush(event);
  event.waitUntil(
    self.registration.showNotification(title, {
      ...options,
      requireInteraction: false,
      silent: false,
      vibrate: [200, 100, 200],
    }),
  );
});

// Focuses a window already showing the page, else opens one. The interface routes with the hash,
// so an in-application path like "/idea/abc" is opened as "#/idea/abc".
function openNotificationLink(link) {
  const target = new URL(link.startsWith('/') ? `./#${link}` : link, self.registration.scope).href;
  return self.clients.matchAll({ type: 'window', includeUncontrolled: true }).then((windows) => {
    const open = windows.find((client) => client.url === target);
    return open ? open.focus() : self.clients.openWindow(target);
  });
}

self.addEventListener('notificationclick', (event) => {
  event.notification.close();
  event.waitUntil(openNotificationLink((event.notification.data && event.notification.data.url) || './'));
});
