// The browser's key presses as the program's key events: a DOM key press, by its key and code
// values and the modifiers held, as the bytes a PC keyboard would give, or nothing for a key
// that stays the browser's. No Emscripten here, so it is tested natively.
#pragma once

#include <cstddef>

#include "platform/port/backend.h"

namespace platform::backends::web {

// A key press as the page reports it: the DOM's key and code, each cut to 31 bytes of UTF-8
// by the page, and the modifiers held.
struct PageKey {
  char key[32] = {};
  char code[32] = {};
  bool ctrlKey = false;
  bool shiftKey = false;
  bool altKey = false;
  bool metaKey = false;
};
// The page writes the code 32 bytes after the key.
static_assert(offsetof(PageKey, code) == 32);

// The event for a key press; kind None when it means nothing to the program. F5, F11 and F12
// stay the browser's (reload, fullscreen, developer tools), as do Ctrl+R and Ctrl+Shift keys,
// and Tab, which takes a keyboard from the screen to the page's buttons.
Event TranslateKey(const PageKey& key);
// Whether the press is Alt+Enter, which toggles the page's fullscreen.
bool IsFullscreenToggle(const PageKey& key);

}  // namespace platform::backends::web
