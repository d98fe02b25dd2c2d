// Keeps this version of the game for offline play: every file of the site is stored when the
// worker installs, answered from the store afterwards, and older versions' stores are removed.
const VERSION = "__VERSION__";
const FILES = __FILES__;
const STORE = "puzzlezoo-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(STORE).then((store) => store.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("puzzlezoo-") && n !== STORE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(STORE).then((store) =>
      store.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
