// Keeps the game's files so it starts without a network after the first visit. The cache's name carries
// the build's stamp (written by scripts/web.sh), so a new build replaces the old files at once.
const CACHE = "velkaro-BUILD_STAMP";
const FILES = ["./", "index.html", "velkaro.js", "velkaro.wasm", "manifest.webmanifest", "icon.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The game's own files from the cache first; anything else (the policy text) from the network.
self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request)));
});
