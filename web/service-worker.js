// Keeps the game's files so it starts without a network after the first visit. The cache is named by
// the build's content hash (written by scripts/web.sh). A new build's files are fetched past the
// browser's HTTP cache, which would otherwise hand back the old ones under their unchanged names. A new
// worker waits until the page tells it to take over (the player taps "New version — tap to restart"
// between runs); only then, with its cache complete, does the old cache go.
const CACHE = "velkaro-BUILD_STAMP";
const FILES = ["./", "index.html", "velkaro.js", "velkaro.wasm", "manifest.webmanifest", "icon.png"];

async function fillCache() {
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(FILES.map(async (file) => {
      const response = await fetch(new Request(file, { cache: "reload" }));
      if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
      await cache.put(file, response);
    }));
  } catch (error) {
    await caches.delete(CACHE);  // a half-filled cache must never serve a mix of two builds
    throw error;
  }
}

self.addEventListener("install", (event) => {
  // The first worker has no game to interrupt; a later one waits for the page's word.
  event.waitUntil(fillCache().then(() => (self.registration.active ? undefined : self.skipWaiting())));
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The game's own files from this build's cache first; anything else (the policy text) from the network.
self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
