// The page kept for offline play: the service worker (sw.js) that keeps the page's files, so
// the game starts without a network after one visit, and the notice that a new build is ready.
'use strict';

(function (page) {
  // The worker is registered a while after the page has loaded its files (the icon of the tab
  // comes last), so that it keeps the copies the browser already has instead of downloading
  // them again. Pages served from a file or an insecure origin simply go without.
  const KEEP_AFTER_MS = 1000;
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    if (document.readyState !== 'complete') {
      window.addEventListener('load', keepForOffline, { once: true });
      return;
    }
    setTimeout(register, KEEP_AFTER_MS);
  }

  function register() {
    navigator.serviceWorker.register('sw.js').then(registration => {
      // A game left open for long looks for a new build when it is shown again.
      document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'visible') registration.update().catch(() => {});
      });
    }).catch(error => console.warn('No offline copy: ' + error));
  }

  // A worker of another build than this page's has taken over: the next visit runs that one,
  // which the player may start at once.
  const update = document.getElementById('update');
  const build = document.querySelector('meta[name=fifteen-build]').content;
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.addEventListener('message', event => {
      if (!event.data || typeof event.data.fifteenBuild !== 'string' || event.data.fifteenBuild === build) return;
      update.hidden = false;
      page.fitScreen();
    });
    navigator.serviceWorker.startMessages();
  }
  document.getElementById('update-start').addEventListener('click', () => window.location.reload());

  Object.assign(page, { keepForOffline });
})(window.fifteenPage = window.fifteenPage || {});
