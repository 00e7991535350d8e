// Offline and installed: the web app manifest is in the page's head; the
// service worker is registered where a browser allows one (https, or the
// computer's own address), never from the disk, and is handed what the
// page has loaded so far.
export function keepOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext || window.location.protocol === 'file:') return;
  navigator.serviceWorker.register('anglestep-sw.js').then(() => navigator.serviceWorker.ready).then((registration) => {
    const here = window.location.origin;
    const keep = [window.location.href.split('#')[0].split('?')[0],
      ...performance.getEntriesByType('resource').map((e) => e.name).filter((url) => url.startsWith(here))];
    if (registration.active) registration.active.postMessage({ keep });
  }).catch(() => {});
}
