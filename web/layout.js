// The page's layout: the screen at its whole-number scale with the bar under it, in the window
// and in fullscreen (or the hint of a home screen where there is none), the picture shrunk to the
// device's pixels where they are fewer, the bar's status line, and where the keyboard goes among
// the screen and the page's buttons.
'use strict';

(function (page) {
  const SCREEN_WIDTH = 640;
  const SCREEN_HEIGHT = 480;

  const game = document.getElementById('game');
  const area = document.getElementById('area');
  const canvas = document.getElementById('screen');
  const bar = document.getElementById('bar');
  const status = document.getElementById('status');
  const ended = document.getElementById('ended');

  function setStatus(text) {
    status.textContent = text;
  }

  // The largest whole scale of at least 1 that fits; where not even 1 fits (a phone), the
  // largest smaller one that shows the whole picture.
  function screenScale(width, height) {
    const fit = Math.min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT);
    return fit >= 1 ? Math.floor(fit) : Math.max(fit, 0.01);
  }

  // The screen area is 640x480 at that scale, with the bar under it, in fullscreen too (the
  // touch keys are in the bar); a picture of another size (the 640x400 text mode) takes the
  // same scale, centred in it.
  function fitScreen() {
    const fullscreen = document.fullscreenElement === game;
    const width = fullscreen ? window.innerWidth : document.documentElement.clientWidth;
    // The notice of a new version stands outside fullscreen.
    const notice = fullscreen ? 0 : document.getElementById('update').offsetHeight;
    const scale = screenScale(width, window.innerHeight - bar.offsetHeight - notice);
    area.style.width = SCREEN_WIDTH * scale + 'px';
    area.style.height = SCREEN_HEIGHT * scale + 'px';
    canvas.style.width = canvas.width * scale + 'px';
    canvas.style.height = canvas.height * scale + 'px';
    canvas.dataset.scale = String(scale);
    // Below one device pixel per picture pixel the program shows it averaged, as the desktop
    // shrinks it, on a canvas of device pixels; at one or more it stays pixel for pixel.
    const ratio = window.devicePixelRatio || 1;
    const size = scale * ratio < 1
      ? { width: Math.round(canvas.width * scale * ratio), height: Math.round(canvas.height * scale * ratio) } : null;
    shrunk.hidden = size === null;
    if (size) {
      shrunk.style.width = size.width / ratio + 'px';
      shrunk.style.height = size.height / ratio + 'px';
    }
    if (JSON.stringify(size) === JSON.stringify(shrunkSize)) return;
    shrunkSize = size;
    if (document.body.dataset.state === 'running') Module._fifteen_shown_size_changed();
  }
  const shrunk = document.getElementById('shrunk');
  let shrunkSize = null;

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (game.requestFullscreen) {
      game.requestFullscreen().catch(() => {});
    }
    canvas.focus();
  }

  window.addEventListener('resize', fitScreen);
  window.addEventListener('orientationchange', fitScreen);
  document.addEventListener('fullscreenchange', fitScreen);
  // The bar grows when the touch keys show or the status line wraps.
  new ResizeObserver(fitScreen).observe(bar);
  new MutationObserver(fitScreen).observe(canvas, { attributes: true, attributeFilter: ['width', 'height'] });
  document.getElementById('fullscreen').addEventListener('click', event => {
    event.currentTarget.blur();
    toggleFullscreen();
  });
  // A phone's browser without element fullscreen (Safari on an iPhone) gets no button that does
  // nothing; opened from the home screen there, the game has the whole screen, which the status
  // line tells while it runs in a tab.
  const fullscreenExists = Boolean(document.fullscreenEnabled && game.requestFullscreen);
  document.getElementById('fullscreen').hidden = !fullscreenExists;
  const homeScreenHint = !fullscreenExists && navigator.standalone === false
    ? ' For the whole screen, add the game to the home screen: Share, then Add to Home Screen.' : '';
  // Keys go to the game wherever the page was clicked; Tab takes them to the page's buttons,
  // which then have them (Enter or Space presses one).
  document.addEventListener('mouseup', () => {
    if (ended.hidden) canvas.focus();
  });
  function pageControlHasFocus() {
    const focused = document.activeElement;
    return focused instanceof HTMLButtonElement || focused instanceof HTMLAnchorElement;
  }
  fitScreen();

  // Tab goes round the screen and the page's buttons, never to the page itself; F1 on a
  // button goes to the game, which says the whole screen. Before the program's own listener.
  function focusRound() {
    const all = [canvas, ...document.querySelectorAll('#game button, #update button')];
    return all.filter(element => element.tabIndex >= 0 && element.getClientRects().length > 0);
  }
  window.addEventListener('keydown', event => {
    if (event.key === 'F1' && pageControlHasFocus() && ended.hidden) canvas.focus();
    if (event.key !== 'Tab' || event.ctrlKey || event.altKey || event.metaKey) return;
    const round = focusRound();
    if (round.length === 0) return;
    const at = round.indexOf(document.activeElement);
    const next = event.shiftKey ? (at <= 0 ? round.length - 1 : -1) : (at === round.length - 1 || at < 0 ? 0 : -1);
    if (next < 0) return;
    event.preventDefault();
    round[next].focus();
  }, true);

  Object.assign(page, { setStatus, fitScreen, toggleFullscreen, pageControlHasFocus, homeScreenHint,
    shrunkSize: () => shrunkSize });
})(window.fifteenPage = window.fifteenPage || {});
