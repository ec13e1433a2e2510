// The contract between the page (web/) and the program: every entry of Emscripten's `Module`
// object that one side sets for the other, what it carries, and the functions the program
// exports to the page. The page sets its entries in web/page.js and web/controls.js; the
// program reads and sets its own in this folder's EM_JS functions. A test holds every entry
// either side names against this list.
//
// Set by the page, read by the program:
//   Module.fifteenHost          the host of host.h and the save lock of save_lock.h:
//     fifteenHost.say(text, language, after)     says a screen's words (after: do not cut off)
//     fifteenHost.nameEntered(name)               a record's name, kept for the next entry
//     fifteenHost.lastName()                      that name, or ""
//     fifteenHost.keepRecord(name, steps)         the record whose name is being typed
//     fifteenHost.forgetKeptRecord()              it is saved, or will not be
//     fifteenHost.anyRecordKept()                 whether a page that went away left records
//     fifteenHost.keptRecords(maxBytes)           a promise of them, "name TAB steps LF" lines
//     fifteenHost.forgetKeptRecords()             they are saved
//     fifteenHost.lockStorage(path, timeoutMs)    a promise: whether the stored folder's lock
//                                                 was had for a save of `path`
//     fifteenHost.unlockStorage()                 the save is over
//     fifteenHost.programEnded(exitCode)          the program has ended, once, last
//   Module.fifteenLaterFiles    a promise kept once the later screens' files are in place
//   Module.toggleFullscreen()   Alt+Enter: the page's fullscreen on or off
//   Module.pageControlHasFocus()   whether one of the page's buttons has the keyboard
//   Module.textEntryHasFocus()     whether the page's text entry has the keyboard
//   Module.textEntryTakesKey(key)  whether the text entry types a DOM key value itself
//   Module.onTextWanted(wanted)    a screen that takes a typed name begins or ends
//   Module.fifteenShrunkSize()     the size in device pixels, { width, height }, the page shows
//                                  the picture at where that is less than one device pixel per
//                                  picture pixel, else null
//
// Set by the program, read by the page:
//   Module.gameInput            while the window is open: enter(), escape(), erase(),
//                               control(name) for a controller action (up, down, left, right,
//                               confirm, back, start, x) and character(codePoint); else null
//
// The program's own, kept on Module between its EM_JS functions:
//   Module.fifteenWake, Module.fifteenWoken   the wait of WaitEvent and what ends it
//   Module.fifteenKeyListener                 the window's keydown listener
//   Module.stopPointer                        takes the canvas's pointer listeners away
//
// Emscripten's own entries that the page sets or calls: instantiateWasm, arguments, preInit,
// stdin, print, printErr, onRuntimeInitialized, postRun, onExit, onAbort, addRunDependency,
// removeRunDependency, FS.
#pragma once

extern "C" {

// A press on the canvas at point (x, y) of the picture; secondary is a right click.
void fifteen_pointer_pressed(int x, int y, int secondary);
// A game controller's action, numbered as ControlAction.
void fifteen_control_pressed(int action);
// Where the page writes the DOM key and code of a key press: 32 bytes for each, ended by 0.
char* fifteen_key_text();
// A key pressed on the page, its key and code written at fifteen_key_text; modifiers: 1 Ctrl,
// 2 Shift, 4 Alt, 8 Meta. Whether the program took it (the page then keeps it from the browser).
int fifteen_key_down(int modifiers);
// A key of the page's own controls, as its one byte (Esc, Enter, Backspace).
void fifteen_key_pressed(int byte);
// A character typed into the page's text entry (the on-screen keyboard's), by its code point.
void fifteen_character_typed(int codePoint);
// The page shows the picture at another size (Module.fifteenShrunkSize); the page calls it as
// Module._fifteen_shown_size_changed.
void fifteen_shown_size_changed();

}  // extern "C"
