// Offline copy of the game. Each build stamps its own version here, so a new build makes a
// new worker: it fetches the new files, and on activation drops the caches of older builds.
"use strict";
const VERSION = "@QH_VERSION@";
const CACHE = "quendo-hangman-" + VERSION;
// Small files always from the network on install; the big ones carry the version in their
// address, so the browser's own cache (filled by the first visit) can serve them.
const SHELL = ["./", "index.html", "manifest.webmanifest", "icons/icon-192.png", "icons/icon-512.png"];
// What the first frame needs. The rest (the packages of the screens further in, the other
// characters, the music) the page fetches after the first frame: each file of this build is
// kept here as it passes, so a first visit downloads nothing twice.
const BUILD = ["quendo-hangman.js", "quendo-hangman.wasm", "quendo-hangman-first.data.js",
               "quendo-hangman-first.data"].map((f) => f + "?v=" + VERSION);

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(SHELL.map((u) => new Request(u, { cache: "reload" })));
    await cache.addAll(BUILD.map((u) => new Request(u, { cache: "force-cache" })));
    await self.skipWaiting();
  })());
});

// The page asks which build a worker holds: a waiting worker of another build is a new
// version ready to run, whether or not the browser has let it take over yet.
self.addEventListener("message", (event) => {
  if (event.data === "version" && event.ports[0]) event.ports[0].postMessage(VERSION);
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("quendo-hangman-") && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page comes from the network when there is one, so a new build runs on the next start;
// the copy here only when the network fails or hangs. A page fetched from the network is not
// stored: this cache holds one build, its page with its own files.
const NETWORK_WAIT_MS = 3000;

async function page(request) {
  const network = fetch(request);
  const late = new Promise((resolve) => setTimeout(resolve, NETWORK_WAIT_MS, null));
  try {
    const response = await Promise.race([network, late]);
    if (response) return response;
  } catch (e) { /* offline: the copy */ }
  network.catch(() => {});
  // The page is one document whatever its options (?args=...).
  return (await caches.match("index.html", { cacheName: CACHE })) || network;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(page(request));
    return;
  }
  // A build's files carry its version in the address and are kept in that build's cache,
  // whichever worker serves them: an old worker still in charge when a new page starts (the
  // browser lets the new one take over only once the old one is idle) serves the new build's
  // files from the copy its successor made. Looked up by name, not caches.open(): an old
  // worker must not bring back a cache its successor dropped.
  event.respondWith((async () => {
    const v = new URL(request.url).searchParams.get("v");
    const cacheName = v ? "quendo-hangman-" + v : CACHE;
    const kept = await caches.match(request, { cacheName });
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok && v) {
      const copy = response.clone();
      // Only into that build's cache while it is still there.
      if ((await caches.keys()).includes(cacheName)) (await caches.open(cacheName)).put(request, copy);
    }
    return response;
  })());
});
