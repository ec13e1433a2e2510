// The page's controls beyond the keyboard: the touch keys for Esc and Enter, game controllers
// read through the Gamepad API, and the text entry that brings up a phone's on-screen keyboard
// while the game asks for a name. Presses on the canvas itself are reported by the program's
// backend; everything here reaches the program through the doors it opens with its window
// (Module.gameInput), and nothing does while it has none.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const touchKeys = document.getElementById('touch-keys');
  const textEntry = document.getElementById('text-entry');
  const status = document.getElementById('status');

  // None once the program has ended or stopped.
  function gameInput() {
    if (!window.Module || document.body.dataset.state !== 'running') return null;
    return window.Module.gameInput;
  }

  // The touch keys show on a device that has touch, and from the first touch on any other:
  // after that touch has reached the screen, which moves up a little when they show.
  function showTouchKeys() {
    if (!touchKeys.hidden) return;
    touchKeys.hidden = false;
    document.body.dataset.touch = '';
  }
  if (window.matchMedia('(pointer: coarse)').matches || 'ontouchstart' in window || navigator.maxTouchPoints > 0) {
    showTouchKeys();
  }
  window.addEventListener('pointerdown', event => {
    if (event.pointerType === 'touch' && touchKeys.hidden) setTimeout(showTouchKeys, 0);
  }, { capture: true, passive: true });

  for (const [id, door] of [['key-escape', 'escape'], ['key-enter', 'enter']]) {
    const button = document.getElementById(id);
    button.addEventListener('pointerdown', event => {
      if (event.button !== 0) return;
      // The focus stays where it was, so the on-screen keyboard stays up during a name.
      event.preventDefault();
      const input = gameInput();
      if (input) input[door]();
    });
    // Pressed by assistive technology, which gives no pointer.
    button.addEventListener('click', event => {
      const input = gameInput();
      if (event.detail === 0 && input) input[door]();
    });
  }

  // Game controllers in the standard mapping: the D-pad is buttons 12 to 15, A 0, B 1, X 2,
  // Start 9; the left stick is axes 0 and 1. Each press is one action, as is each move of
  // the stick out of its dead zone into a direction.
  const BUTTONS = [[12, 'up'], [13, 'down'], [14, 'left'], [15, 'right'], [0, 'confirm'], [1, 'back'], [2, 'x'], [9, 'start']];
  const DEAD_ZONE = 0.5;
  const padStates = new Map();
  let polling = false;

  function stickDirection(pad) {
    const x = pad.axes.length > 0 ? pad.axes[0] : 0;
    const y = pad.axes.length > 1 ? pad.axes[1] : 0;
    if (Math.max(Math.abs(x), Math.abs(y)) < DEAD_ZONE) return null;
    if (Math.abs(x) > Math.abs(y)) return x < 0 ? 'left' : 'right';
    return y < 0 ? 'up' : 'down';
  }

  function connectedPads() {
    if (!navigator.getGamepads) return [];
    return Array.from(navigator.getGamepads()).filter(pad => pad && pad.connected !== false);
  }

  // Reports what changed on every pad since the last look; false when there is none.
  function pollPads() {
    const pads = connectedPads();
    const input = gameInput();
    const seen = new Set();
    for (const pad of pads) {
      seen.add(pad.index);
      // A pad first seen with a button down had it pressed to wake the browser's interest.
      const before = padStates.get(pad.index) || { pressed: BUTTONS.map(() => false), stick: null };
      const pressed = BUTTONS.map(([button]) => Boolean(pad.buttons[button] && pad.buttons[button].pressed));
      const stick = stickDirection(pad);
      if (input) {
        BUTTONS.forEach(([, action], k) => {
          if (pressed[k] && !before.pressed[k]) input.control(action);
        });
        if (stick !== null && stick !== before.stick) input.control(stick);
      }
      padStates.set(pad.index, { pressed, stick });
    }
    for (const index of padStates.keys()) {
      if (!seen.has(index)) padStates.delete(index);
    }
    return pads.length > 0;
  }

  // Looked at once a display frame while a controller is there; not at all otherwise.
  function pollEachFrame() {
    if (!pollPads()) {
      polling = false;
      return;
    }
    window.requestAnimationFrame(pollEachFrame);
  }
  function startPolling() {
    if (polling) return;
    polling = true;
    window.requestAnimationFrame(pollEachFrame);
  }
  window.addEventListener('gamepadconnected', startPolling);
  if (connectedPads().length > 0) startPolling();

  // The text entry: while the game wants a name, a tap on the screen focuses it, which raises
  // the on-screen keyboard; what is typed there (composed text too) reaches the game as typed,
  // a deletion as Backspace. The entry's own contents are only compared with what it held
  // before, so a word that the keyboard corrects arrives as the keys of the correction.
  let textWanted = false;
  let entered = '';
  let statusBefore = null;

  function typeIntoGame(before, after) {
    const input = gameInput();
    const old = Array.from(before);
    const now = Array.from(after);
    let same = 0;
    while (same < old.length && same < now.length && old[same] === now[same]) ++same;
    if (!input) return;
    for (let i = same; i < old.length; ++i) input.erase();
    for (const character of now.slice(same)) input.character(character.codePointAt(0));
  }

  textEntry.addEventListener('input', () => {
    typeIntoGame(entered, textEntry.value);
    entered = textEntry.value;
  });

  function textEntryHasFocus() {
    return document.activeElement === textEntry;
  }

  // Keys the entry types itself (their characters come as input events); Backspace too while
  // it has something to delete. Enter, Esc and the keys without a character go to the game.
  function textEntryTakesKey(key) {
    if (!textEntryHasFocus()) return false;
    if (key === 'Unidentified' || key === 'Process') return true;
    if (key === 'Backspace') return textEntry.value !== '';
    return Array.from(key).length === 1;
  }

  function onTextWanted(wanted) {
    if (wanted === textWanted) return;
    textWanted = wanted;
    if (wanted) {
      document.body.dataset.textWanted = '';
      if (!touchKeys.hidden) {
        statusBefore = status.textContent;
        status.textContent = 'Tap the screen to type your name.';
      }
      return;
    }
    delete document.body.dataset.textWanted;
    if (statusBefore !== null) {
      status.textContent = statusBefore;
      statusBefore = null;
    }
    const hadFocus = textEntryHasFocus();
    textEntry.value = '';
    entered = '';
    if (hadFocus) {
      textEntry.blur();
      canvas.focus({ preventScroll: true });
    }
  }

  // A tap is a user's gesture on pointerup, which a phone needs before it shows its keyboard.
  canvas.addEventListener('pointerup', () => {
    if (!textWanted || textEntryHasFocus()) return;
    textEntry.value = '';
    entered = '';
    textEntry.focus({ preventScroll: true });
  });

  Object.assign(window.Module, { onTextWanted, textEntryHasFocus, textEntryTakesKey });
})();
