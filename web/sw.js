// Offline copy of the game. Each build stamps its own version here, so a new build makes a
// new worker: it fetches the new files, and on activation drops the caches of older builds.
"use strict";
const VERSION = "@QH_VERSION@";
const CACHE = "quendo-hangman-" + VERSION;
// Small files always from the network on install; the big ones carry the version in their
// address, so the browser's own cache (filled by the first visit) can serve them.
const SHELL = ["./", "index.html", "manifest.webmanifest", "icons/icon-256.png", "icons/icon-512.png"];
const BUILD = ["quendo-hangman.js", "quendo-hangman.wasm", "quendo-hangman.data"].map(
  (f) => f + "?v=" + VERSION);

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(SHELL.map((u) => new Request(u, { cache: "reload" })));
    await cache.addAll(BUILD.map((u) => new Request(u, { cache: "force-cache" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("quendo-hangman-") && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page is one document whatever its options (?args=...).
    const hit = request.mode === "navigate"
      ? await cache.match("index.html")
      : await cache.match(request);
    return hit || fetch(request);
  })());
});
