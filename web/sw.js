// Keeps the site's files for offline use. The build writes the site's version (a hash of
// its files) and the files palvoro needs into this script, so a changed site is a changed
// worker: the browser installs it on the next visit, it fetches the new files into a
// cache of their own and drops the old one, and the visit after that runs the new site.
// The converter's files are kept the first time they are fetched.
const version = "@SITE_VERSION@";
const coreFiles = ["@CORE_FILES@"];
const cacheName = `palvoro-${version}`;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    await cache.addAll(coreFiles.map((file) => new Request(file, {cache: "no-cache"})));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("palvoro-") && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The cached copy first (a page's query, such as ?bare, does not matter); what is not
// kept yet comes from the network and is kept.
async function respond(request) {
  const cache = await caches.open(cacheName);
  const kept = await cache.match(request, {ignoreSearch: true});
  if (kept) return kept;
  const response = await fetch(request);
  if (response.ok && response.type === "basic") await cache.put(request, response.clone());
  return response;
}

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith(respond(event.request));
});
