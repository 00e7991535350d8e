// The page's service worker: keeps what an edition's page loaded, so that
// after one visit it opens and runs with the network off. The page hands
// it the addresses it loaded (before the worker was there to see them);
// every later request goes to the network first and falls back on what
// was kept, so that a new version is taken whenever the network is there.
const CACHE = 'anglestep-v1';

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('message', (event) => {
  const urls = (event.data && event.data.keep) || [];
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(urls.map((url) =>
    fetch(url).then((response) => (response.ok ? cache.put(url, response) : null)).catch(() => null)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: request.mode === 'navigate' })
    .then((kept) => kept || Response.error())));
});
