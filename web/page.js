// The page's start-up: the program downloaded, compiled and started with the play folder in
// place, the files of its later screens brought once its first is drawn, its console output,
// and its end. The page's other jobs are in their own scripts, which run before this one and
// hand it their parts (window.fifteenPage): the layout and fullscreen (layout.js), the words of
// every screen (speech.js), the stored play folder with its locks and kept records
// (storage.js), and the service worker (offline.js).
'use strict';

(function (page) {
  const area = document.getElementById('area');
  const canvas = document.getElementById('screen');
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

  function writeConsole(line) {
    consoleOut.hidden = false;
    consoleOut.textContent += line.replace(/\r/g, '') + '\n';
  }

  // The program finds its driver directory from its own path, ../share/fifteen/bgi beside
  // it; here it is /bin/fifteen, with the files at /share/fifteen/bgi.
  function placeProgram() {
    FS.mkdir('/bin');
    FS.symlink('/bin/fifteen', '/proc/self/exe');
  }

  // The stored folder is read into the program's memory, which exists once its instance does.
  let instanceMade = null;
  const programInstance = new Promise(resolve => { instanceMade = resolve; });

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
      .then(page.placeRules);
  }

  function showEnd(text) {
    area.hidden = true;
    endedText.textContent = text;
    ended.hidden = false;
    document.body.dataset.state = 'ended';
    page.setStatus('');
    document.getElementById('restart').focus();
  }
  document.getElementById('restart').addEventListener('click', () => window.location.reload());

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
    page.say(text, 'en', true);
    document.body.dataset.exitCode = String(code);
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
    preInit: [placeProgram, () => page.mountPlayFolder(programInstance, writeConsole)],
    // Nothing is read from a terminal here: an empty input, as when it is at its end.
    stdin: () => null,
    print: writeConsole,
    printErr: line => console.warn(line),
    onRuntimeInitialized: () => {
      Module.fifteenLaterFiles = new Promise(resolve => { fetchWhenDrawn = resolve; });
      page.preparePlayFolder();
    },
    // Once the program has drawn its first screen and waits: the page's own work would only
    // hold that screen back.
    postRun: () => {
      page.keepForOffline();
      // A program that stopped before it waited once has ended already.
      if (finished) return;
      fetchWhenDrawn(fetchLaterFiles());
      const touch = !document.getElementById('touch-keys').hidden;
      page.showPlayStatus((touch ? 'Tap the menu and the tiles to play.'
        : 'Arrows, Space, Enter and Esc play, as do the mouse and a game controller; Alt+Enter is fullscreen.') + page.homeScreenHint);
      document.body.dataset.state = 'running';
      canvas.focus();
    },
    fifteenShrunkSize: page.shrunkSize,
    toggleFullscreen: page.toggleFullscreen,
    pageControlHasFocus: page.pageControlHasFocus,
    fifteenHost: {
      say: page.say,
      ...page.savesHost,
      // The program's own word, whatever way it ended. A stop ends it where it is, so what it
      // held is given back here: the lock of a save, a record whose name was being typed.
      programEnded: code => {
        page.giveBackOnEnd();
        programEnded(code);
      },
    },
    onExit: programEnded,
    onAbort: what => {
      showEnd('The game has stopped: ' + what);
      page.say('The game has stopped.', 'en', true);
    },
  };
})(window.fifteenPage = window.fifteenPage || {});
