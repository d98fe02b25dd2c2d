// The offline copy of this version of the game. The worker fetches nothing of its own: the page
// keeps a copy of every file it fetched in this version's store (the name packages.json gives)
// and, once the game shows, fetches what it has not fetched yet into it, one file at a time. The
// worker answers from that store, goes to the network for what is not in it, and removes older
// versions' stores.
const STORE = "puzzlezoo-__VERSION__";

self.addEventListener("install", () => self.skipWaiting());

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
