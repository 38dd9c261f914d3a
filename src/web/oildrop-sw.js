// SPDX-License-Identifier: MIT
// The page's service worker, which the page registers only where it is
// served over HTTPS or from this machine, never from a file: it keeps the
// page (named by the query "page" of this script's URL), its manifest and
// its icon, so that a page once opened opens again without the network.
// The network is asked first, so that a page served anew is the one shown;
// what is kept answers where the network does not.
'use strict';
const kept = 'oildrop-@VERSION@';
const page = new URL(self.location.href).searchParams.get('page') || 'oildrop.html';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kept)
      .then((cache) => cache.addAll([page, 'oildrop.webmanifest', 'oildrop-icon.svg']))
      .then(() => self.skipWaiting()));
});

// What an older version kept goes.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('oildrop-') &&
                                                name !== kept).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const asked = event.request;
  if (asked.method !== 'GET' || new URL(asked.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(fetch(asked).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(kept).then((cache) => cache.put(asked, copy)));
    }
    return response;
  }, () => caches.match(asked, {ignoreSearch: true})
      .then((found) => found || Response.error())));
});
