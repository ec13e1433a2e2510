// The stored play folder: the results kept in the browser's storage and shared with the game's
// other tabs under their common lock, the shipped table and rules put into it, and the records
// a page keeps for another to save when it goes away with a name being typed.
'use strict';

(function (page) {
  const PLAY = '/play';
  const RESULTS = PLAY + '/rezult.dat';
  // Where the page's own troubles are told (mountPlayFolder).
  let tell = () => {};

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

  // The play folder lives in IndexedDB, read back before the program starts. The files go
  // into the program's memory, which exists only once its instance does, however late the
  // program's download ends: the storage is opened meanwhile, and read once `programInstance`
  // is there. `report` tells the player what went wrong with the storage.
  function mountPlayFolder(programInstance, report) {
    tell = report;
    FS.mkdir(PLAY);
    FS.mount(FS.filesystems.IDBFS, {}, PLAY);
    guardStoredFolder(FS.filesystems.IDBFS);
    Module.addRunDependency('play-folder');
    FS.filesystems.IDBFS.getDB(PLAY, () => {});
    programInstance.then(() => FS.syncfs(true, error => {
      if (error) tell('The stored results could not be read: ' + error + '. Nothing is stored until they can be.');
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

  // ---- What the program asks of the page for its saves (platform/port/host.h) ----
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
    tell('The results could not be stored: ' + error + '.' + (unsaved ? ' The record is kept in this browser for the next game.' : ''));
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

  // The entries of Module.fifteenHost for the saves and their records.
  const savesHost = {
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
  };

  // The program has ended where it was: what it held is given back, the lock of a save and a
  // record whose name was being typed.
  function giveBackOnEnd() {
    unsaved = null;
    dropStoredUnsaved();
    unlockStorage();
  }

  Object.assign(page, { mountPlayFolder, placeRules, preparePlayFolder, savesHost, giveBackOnEnd });
})(window.fifteenPage = window.fifteenPage || {});
