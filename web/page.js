// The page that hosts the game: the play folder kept in the browser's storage and shared
// with the game's other tabs, the screen's whole-number scale and fullscreen, the words of
// every screen, the program's console output, a name being typed when the tab goes away, and
// the program's end.
'use strict';

(function () {
  const PLAY = '/play';
  const RESULTS = PLAY + '/rezult.dat';
  const SCREEN_WIDTH = 640;
  const SCREEN_HEIGHT = 480;

  const game = document.getElementById('game');
  const area = document.getElementById('area');
  const canvas = document.getElementById('screen');
  const bar = document.getElementById('bar');
  const status = document.getElementById('status');
  const consoleOut = document.getElementById('console');
  const ended = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');

  // The program's module is compiled while it downloads, from the download the page's first
  // script started, not only once the runtime's script has come and run. A server that does
  // not call it application/wasm gets it compiled whole, from the same download.
  const compiledProgram = (window.fifteenModule || fetch('fifteen.wasm')).then(response => {
    const whole = response.clone();
    return (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response) : Promise.reject())
      .catch(() => whole.arrayBuffer().then(bytes => WebAssembly.compile(bytes)));
  });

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
  document.getElementById('restart').addEventListener('click', () => window.location.reload());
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

  // ---- The words of every screen (platform/words/words.h) ----
  // They go to a live region that screen readers read: a new text replaces the old ones, and
  // one the program says after the others (the prompt behind the victory) joins them. With
  // the Speak button on, the browser's own speech says them too, when the browser can speak:
  // it has voices, or an utterance has started; an utterance that fails turns Speak off and
  // the page says why.
  const SPEAK_SETTING = 'fifteen speak';
  const CANNOT_SPEAK = 'This browser cannot speak here: use a screen reader, or turn on the browser\'s speech.';
  const spoken = document.getElementById('spoken');
  const speakButton = document.getElementById('speak');
  let speakingAloud = false;
  let lastWords = null;
  let cannotSpeak = false;
  // What the status line says while the game runs.
  let playStatus = '';
  // Whether an utterance has started or the browser has listed voices: it can speak.
  let heardSpeaking = false;
  // How long Speak waits for either before it tells that the browser cannot speak.
  const SPEECH_PATIENCE_MS = 2000;

  function tellCannotSpeak() {
    if (cannotSpeak) return;
    cannotSpeak = true;
    setSpeakingAloud(false);
    speakButton.dataset.unavailable = 'true';
    setStatus(CANNOT_SPEAK);
    say(CANNOT_SPEAK, 'en', true);
  }

  function speakAloud(words, after) {
    if (!after) speechSynthesis.cancel();
    const utterance = new SpeechSynthesisUtterance(words.text);
    utterance.lang = words.language;
    utterance.addEventListener('start', () => {
      heardSpeaking = true;
    });
    // A cut-off utterance ends with an error too, which says nothing of the browser.
    utterance.addEventListener('error', event => {
      if (event.error !== 'interrupted' && event.error !== 'canceled' && speakingAloud) tellCannotSpeak();
    });
    speechSynthesis.speak(utterance);
  }

  function say(text, language, after) {
    lastWords = { text, language };
    const words = document.createElement('p');
    words.lang = language;
    words.textContent = text;
    // A new node each time, so that the same words again (F1) are still a change.
    if (after) {
      spoken.append(words);
    } else {
      spoken.replaceChildren(words);
    }
    spoken.lang = language;
    if (speakingAloud) speakAloud(lastWords, after);
  }

  function setSpeakingAloud(on) {
    speakingAloud = on;
    speakButton.setAttribute('aria-pressed', String(on));
    try {
      localStorage.setItem(SPEAK_SETTING, on ? '1' : '0');
    } catch (error) {
      // Then it lasts for this page only.
    }
    if (on && lastWords) speakAloud(lastWords, false);
    if (!on) speechSynthesis.cancel();
    if (on) expectSpeech();
  }

  // A browser without voices may fail its utterances without a word.
  function expectSpeech() {
    if (heardSpeaking) return;
    setTimeout(() => {
      if (speakingAloud && !heardSpeaking && speechSynthesis.getVoices().length === 0) tellCannotSpeak();
    }, SPEECH_PATIENCE_MS);
  }

  if (window.speechSynthesis) {
    speechSynthesis.addEventListener('voiceschanged', () => {
      if (speechSynthesis.getVoices().length > 0) heardSpeaking = true;
    });
    heardSpeaking = speechSynthesis.getVoices().length > 0;
    speakButton.addEventListener('click', event => {
      event.currentTarget.blur();
      // A press after the browser could not speak tries again (its speech may be on now).
      if (!speakingAloud && cannotSpeak) {
        cannotSpeak = false;
        delete speakButton.dataset.unavailable;
        setStatus(playStatus);
      }
      setSpeakingAloud(!speakingAloud);
      canvas.focus();
    });
    try {
      speakingAloud = localStorage.getItem(SPEAK_SETTING) === '1';
    } catch (error) {
      speakingAloud = false;
    }
    speakButton.setAttribute('aria-pressed', String(speakingAloud));
    if (speakingAloud) expectSpeech();
  } else {
    speakButton.hidden = true;
  }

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

  function writeConsole(line) {
    consoleOut.hidden = false;
    consoleOut.textContent += line.replace(/\r/g, '') + '\n';
  }

  function copyFile(from, to) {
    FS.writeFile(to, FS.readFile(from));
  }

  // The storage keeps a file whose time differs from the stored one's. A seeded table is
  // dated at the epoch, so that a save made within the same millisecond as the seeding, as a
  // first save is, is never taken for the seed and left unstored.
  function seedResults() {
    copyFile('/seed/rezult.dat', RESULTS);
    FS.utime(RESULTS, 0, 0);
  }

  // The program finds its driver directory from its own path, ../share/fifteen/bgi beside
  // it; here it is /bin/fifteen, with the files at /share/fifteen/bgi.
  function placeProgram() {
    FS.mkdir('/bin');
    FS.symlink('/bin/fifteen', '/proc/self/exe');
  }

  // The play folder lives in IndexedDB, read back before the program starts. The files go
  // into the program's memory, which exists only once its instance does, however late the
  // program's download ends: the storage is opened meanwhile, and read once the instance is.
  let instanceMade = null;
  const programInstance = new Promise(resolve => { instanceMade = resolve; });
  function mountPlayFolder() {
    FS.mkdir(PLAY);
    FS.mount(FS.filesystems.IDBFS, {}, PLAY);
    guardStoredFolder(FS.filesystems.IDBFS);
    Module.addRunDependency('play-folder');
    FS.filesystems.IDBFS.getDB(PLAY, () => {});
    programInstance.then(() => FS.syncfs(true, error => {
      if (error) writeConsole('The stored results could not be read: ' + error + '. Nothing is stored until they can be.');
      Module.removeRunDependency('play-folder');
    }));
  }

  // What this page holds of the stored folder: a store after a read that failed would write
  // the table this page has (the shipped one, or a part) over the player's, so it is refused,
  // until a read under a save's lock succeeds. A record whose store fails, refused or not, is
  // kept under a key of no living page, so that the next start of any of the game's pages
  // saves it (keptRecords).
  let storedFolderRead = false;
  function guardStoredFolder(storage) {
    const sync = storage.syncfs;
    storage.syncfs = (mount, populate, done) => {
      const stored = error => {
        if (populate) storedFolderRead = !error;
        if (!populate && error) keepUnstored(error);
        done(error);
      };
      // Refused as a store fails, once the call has returned.
      if (!populate && !storedFolderRead) setTimeout(() => stored(new Error('the stored results were not read')));
      else sync(mount, populate, stored);
    };
  }

  // The files the first screen does not use, fetched once it is drawn: the fonts of the later
  // screens and the shipped rules. The program takes no key before they are in place
  // (Module.fifteenLaterFiles). One that cannot be had is missing for the program, as a file
  // can be on the desktop.
  const LATER_FILES = [
    ['later/TSCR.CHR', '/share/fifteen/bgi/TSCR.CHR'],
    ['later/LCOM.CHR', '/share/fifteen/bgi/LCOM.CHR'],
    ['later/pravila.dat', '/seed/pravila.dat'],
  ];
  let fetchWhenDrawn = null;
  function fetchLaterFiles() {
    return Promise.all(LATER_FILES.map(([url, path]) => fetch(url)
      .then(response => {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
      })
      .then(bytes => FS.writeFile(path, new Uint8Array(bytes)))
      .catch(error => console.warn(url + ' could not be fetched: ' + error))))
      .then(placeRules);
  }

  // The rules are the shipped ones, in the play folder beside the table, once they have come.
  function placeRules() {
    if (FS.analyzePath('/seed/pravila.dat').exists) copyFile('/seed/pravila.dat', PLAY + '/pravila.dat');
  }

  // The shipped table is there once the runtime is up, and seeds the folder only when none is
  // stored. A saved table reaches the storage by the program's own fsync of the folder after
  // its rename (Emscripten's fsync stores the mount), so it is never stored half-written.
  function preparePlayFolder() {
    if (!FS.analyzePath(RESULTS).exists) seedResults();
    FS.chdir(PLAY);
  }

  function showEnd(text) {
    area.hidden = true;
    endedText.textContent = text;
    ended.hidden = false;
    document.body.dataset.state = 'ended';
    setStatus('');
    document.getElementById('restart').focus();
  }

  let finished = false;
  // A stop ends the program where it is, most often inside a wait that the page or the storage
  // has resumed; the runtime's way of ending it there (its ExitStatus) then reaches the page as
  // an uncaught error or rejection, which is no fault.
  const isProgramEnd = thrown => finished && thrown !== null && typeof thrown === 'object' && thrown.name === 'ExitStatus';
  window.addEventListener('unhandledrejection', event => {
    if (isProgramEnd(event.reason)) event.preventDefault();
  });
  window.addEventListener('error', event => {
    if (isProgramEnd(event.error)) event.preventDefault();
  });
  function programEnded(code) {
    if (finished) return;
    finished = true;
    const text = code === 0 ? 'The game has ended.' : 'The game has ended with exit code ' + code + '.';
    showEnd(text);
    say(text, 'en', true);
    document.body.dataset.exitCode = String(code);
  }

  // The page's files are kept by the service worker, so the game starts without a network
  // after one visit. It is registered a while after the page has loaded them (the icon of the
  // tab comes last), so that it keeps the copies the browser already has instead of
  // downloading them again. Pages served from a file or an insecure origin simply go without.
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
      fitScreen();
    });
    navigator.serviceWorker.startMessages();
  }
  document.getElementById('update-start').addEventListener('click', () => window.location.reload());

  // ---- What the program asks of the page beside the screen (platform/port/host.h) ----
  // Pages of the game in several tabs share the stored play folder: a save takes their
  // common lock and reads the stored folder anew under it. A name being typed when the tab
  // is closed or hidden is kept in the browser's storage under this page's id; this page
  // holds a lock of that id while it lives, so another page can tell a kept record whose
  // page has gone, and save it.
  const STORAGE_LOCK = 'fifteen play folder';
  const PAGE_LOCK = 'fifteen page ';
  const KEPT = 'fifteen unsaved record ';
  const LAST_NAME = 'fifteen last name';
  const pageId = Date.now().toString(36) + Math.random().toString(36).slice(2);
  let unsaved = null;
  let leftKeys = [];
  let releaseStorage = null;

  if (navigator.locks) navigator.locks.request(PAGE_LOCK + pageId, () => new Promise(() => {}));

  function storeUnsaved() {
    if (!unsaved) return;
    try {
      localStorage.setItem(KEPT + pageId, JSON.stringify(unsaved));
    } catch (error) {
      console.warn('The name being typed could not be kept: ' + error);
    }
  }

  function dropStoredUnsaved() {
    try {
      localStorage.removeItem(KEPT + pageId);
    } catch (error) {
      // Nothing was stored, then.
    }
  }

  // Hidden may be the last this page hears before it is closed or discarded; back in view,
  // the program saves the record itself.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') storeUnsaved(); else dropStoredUnsaved();
  });
  window.addEventListener('pagehide', storeUnsaved);
  window.addEventListener('pageshow', event => {
    if (event.persisted) dropStoredUnsaved();
  });

  // Kept records whose page holds its lock no more, as whole "name TAB steps LF" lines of at
  // most `maxBytes` UTF-8 bytes.
  async function keptRecords(maxBytes) {
    leftKeys = [];
    // They wait for a page that can read the stored table to put them into.
    if (!navigator.locks || !storedFolderRead) return '';
    const living = new Set((await navigator.locks.query()).held.map(lock => lock.name));
    let text = '';
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (!key || !key.startsWith(KEPT) || living.has(PAGE_LOCK + key.slice(KEPT.length))) continue;
      let record = null;
      try {
        record = JSON.parse(localStorage.getItem(key));
      } catch (error) {
        record = null;
      }
      const usable = record && typeof record.name === 'string' && typeof record.steps === 'string';
      const line = usable ? record.name + '\t' + record.steps + '\n' : '';
      if (new TextEncoder().encode(text + line).length > maxBytes) break;
      text += line;
      leftKeys.push(key);
    }
    return text;
  }

  // Whether any page kept a record; true when the storage cannot tell, so that keptRecords
  // is asked.
  function anyRecordKept() {
    try {
      for (let i = 0; i < localStorage.length; ++i) {
        if (localStorage.key(i)?.startsWith(KEPT)) return true;
      }
      return false;
    } catch (error) {
      return true;
    }
  }

  function keepUnstored(error) {
    writeConsole('The results could not be stored: ' + error + '.' + (unsaved ? ' The record is kept in this browser for the next game.' : ''));
    if (!unsaved) return;
    try {
      localStorage.setItem(KEPT + pageId + ' unstored', JSON.stringify(unsaved));
    } catch (failure) {
      console.warn('The record could not be kept: ' + failure);
    }
  }

  function forgetKeptRecords() {
    for (const key of leftKeys) localStorage.removeItem(key);
    leftKeys = [];
  }

  // Resolves to true once the lock is held and the stored folder read anew, false when the
  // lock was not had within timeoutMs.
  async function lockStorage(path, timeoutMs) {
    if (!navigator.locks) return false;
    const giveUp = new AbortController();
    const timer = setTimeout(() => giveUp.abort(), timeoutMs);
    const held = await new Promise(resolve => {
      navigator.locks.request(STORAGE_LOCK, { signal: giveUp.signal }, () => {
        clearTimeout(timer);
        resolve(true);
        return new Promise(release => { releaseStorage = release; });
      }).catch(() => resolve(false));
    });
    if (!held) return false;
    // What other pages stored since this one last read it. The storage holds only what a save
    // stored: until the first, the folder is seeded again as at the start.
    await new Promise(done => FS.syncfs(true, error => {
      if (error) console.warn('The stored results could not be read again: ' + error);
      done();
    }));
    if (!FS.analyzePath(RESULTS).exists) seedResults();
    placeRules();
    return true;
  }

  function unlockStorage() {
    if (releaseStorage) releaseStorage();
    releaseStorage = null;
  }

  window.Module = {
    instantiateWasm: (imports, instantiated) => {
      compiledProgram.then(module => WebAssembly.instantiate(module, imports).then(instance => {
        instantiated(instance, module);
        instanceMade();
      }))
        .catch(error => Module.onAbort('the program could not be loaded: ' + error));
      return {};
    },
    // The live region always listens, so every screen gives its words and F1 says them whole.
    arguments: ['--speak'],
    // As soon as the runtime's script has run: the stored folder is read while the program
    // still downloads.
    preInit: [placeProgram, mountPlayFolder],
    // Nothing is read from a terminal here: an empty input, as when it is at its end.
    stdin: () => null,
    print: writeConsole,
    printErr: line => console.warn(line),
    onRuntimeInitialized: () => {
      Module.fifteenLaterFiles = new Promise(resolve => { fetchWhenDrawn = resolve; });
      preparePlayFolder();
    },
    // Once the program has drawn its first screen and waits: the page's own work would only
    // hold that screen back.
    postRun: () => {
      keepForOffline();
      // A program that stopped before it waited once has ended already.
      if (finished) return;
      fetchWhenDrawn(fetchLaterFiles());
      const touch = !document.getElementById('touch-keys').hidden;
      playStatus = (touch ? 'Tap the menu and the tiles to play.'
        : 'Arrows, Space, Enter and Esc play, as do the mouse and a game controller; Alt+Enter is fullscreen.') + homeScreenHint;
      setStatus(cannotSpeak ? CANNOT_SPEAK : playStatus);
      document.body.dataset.state = 'running';
      canvas.focus();
    },
    fifteenShrunkSize: () => shrunkSize,
    toggleFullscreen: toggleFullscreen,
    pageControlHasFocus,
    fifteenHost: {
      say,
      // The last name entered on this page, which a player without a keyboard can type again.
      nameEntered: name => {
        try {
          localStorage.setItem(LAST_NAME, name);
        } catch (error) {
          console.warn('The name could not be kept: ' + error);
        }
      },
      lastName: () => {
        try {
          return localStorage.getItem(LAST_NAME) || '';
        } catch (error) {
          return '';
        }
      },
      keepRecord: (name, steps) => {
        unsaved = { name, steps };
        if (document.visibilityState === 'hidden') storeUnsaved();
      },
      forgetKeptRecord: () => {
        unsaved = null;
        dropStoredUnsaved();
      },
      anyRecordKept,
      keptRecords,
      forgetKeptRecords,
      lockStorage,
      unlockStorage,
      // The program's own word, whatever way it ended. A stop ends it where it is, so what it
      // held is given back here: the lock of a save, a record whose name was being typed.
      programEnded: code => {
        unsaved = null;
        dropStoredUnsaved();
        unlockStorage();
        programEnded(code);
      },
    },
    onExit: programEnded,
    onAbort: what => {
      showEnd('The game has stopped: ' + what);
      say('The game has stopped.', 'en', true);
    },
  };
})();
