// sw.js -- the page's service worker: keeps the page's files for walks without a network
//
// Each build is a cache of its own, named after the build's files; the worker of a new build
// fills its cache, takes over, and drops the caches of the builds before it.
'use strict';
const CACHE = 'mazewalk-@PAGE_VERSION@';
const FILES = [@PAGE_CACHED@];

self.addEventListener('install', (event) => {
    // Fresh from the server, not from the browser's HTTP cache, which may hold the last build.
    event.waitUntil(caches.open(CACHE)
        .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name.startsWith('mazewalk-') &&
                                                            name !== CACHE)
                                          .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

// The page's own files come from the cache: the folder itself and any address of the page
// (a shared walk's ?script=…&picture=…) are index.html. Anything else goes to the network.
const scope = new URL(self.registration.scope);
self.addEventListener('fetch', (event) => {
    const url = new URL(event.request.url);
    if (event.request.method !== 'GET' || url.origin !== scope.origin ||
        !url.pathname.startsWith(scope.pathname))
        return;
    const file = url.pathname.slice(scope.pathname.length) || 'index.html';
    if (!FILES.includes(file)) return;
    event.respondWith(caches.open(CACHE).then((cache) => cache.match(file))
        .then((kept) => kept || fetch(event.request)));
});
