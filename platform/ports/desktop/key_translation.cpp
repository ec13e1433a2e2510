// Key presses translated to the bytes of the PC keyboard buffer.
#include "platform/ports/desktop/key_translation.h"

#include <SDL2/SDL_keycode.h>

#include <cstddef>

#include "platform/port/key_bytes.h"
#include "platform/base/keys.h"

namespace platform::backends::sdl {
namespace {


// The keypad's digits act as the navigation keys while Num Lock is off.
std::uint8_t KeypadScanCode(std::int32_t keycode) {
  // Keypad 5 has no case and gives 0, which TranslateKey takes as no scan code.
  switch (keycode) {
    case SDLK_KP_7: return keys::scan::kHome;
    case SDLK_KP_8: return keys::scan::kUp;
    case SDLK_KP_9: return keys::scan::kPageUp;
    case SDLK_KP_4: return keys::scan::kLeft;
    case SDLK_KP_6: return keys::scan::kRight;
    case SDLK_KP_1: return keys::scan::kEnd;
    case SDLK_KP_2: return keys::scan::kDown;
    case SDLK_KP_3: return keys::scan::kPageDown;
    case SDLK_KP_0: return keys::scan::kInsert;
    case SDLK_KP_PERIOD: return keys::scan::kDelete;
    default: return 0;
  }
}

std::uint8_t ScanCode(std::int32_t keycode) {
  switch (keycode) {
    case SDLK_UP: return keys::scan::kUp;
    case SDLK_DOWN: return keys::scan::kDown;
    case SDLK_LEFT: return keys::scan::kLeft;
    case SDLK_RIGHT: return keys::scan::kRight;
    case SDLK_HOME: return keys::scan::kHome;
    case SDLK_END: return keys::scan::kEnd;
    case SDLK_PAGEUP: return keys::scan::kPageUp;
    case SDLK_PAGEDOWN: return keys::scan::kPageDown;
    case SDLK_INSERT: return keys::scan::kInsert;
    case SDLK_DELETE: return keys::scan::kDelete;
    case SDLK_F11: return keys::scan::kF11;
    case SDLK_F12: return keys::scan::kF12;
    default: break;
  }
  // SDL's codes for F1 to F10 are consecutive, so F3 gives kF1 + 2. The PC's scan codes for F11
  // and F12 do not continue that run, hence their own cases above.
  if (keycode >= SDLK_F1 && keycode <= SDLK_F10) {
    return static_cast<std::uint8_t>(keys::scan::kF1 + (keycode - SDLK_F1));
  }
  return 0;
}

}  // namespace

// To be asked before TranslateKey, which ignores Alt on Enter and would return a plain Enter byte.
bool IsFullscreenToggle(std::int32_t keycode, std::uint16_t modifiers) {
  return (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0;
}

Event TranslateKey(std::int32_t keycode, std::uint16_t modifiers) {
  switch (keycode) {
    // These keys are matched before the modifiers are looked at, so Shift+Tab gives the same byte
    // as Tab.
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyByte(keys::kEnter);
    case SDLK_ESCAPE: return KeyByte(keys::kEsc);
    case SDLK_BACKSPACE: return KeyByte(keys::kBackspace);
    case SDLK_TAB: return KeyByte(keys::kTab);
    default: break;
  }
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  // Ctrl together with Alt is left out because some systems report AltGr that way, and AltGr types
  // characters. SDL's letter codes are lower-case ASCII even with Shift held, so the range check
  // is enough and the cast loses nothing.
  if (ctrl && !alt && keycode >= SDLK_a && keycode <= SDLK_z) {
    return KeyByte(keys::CtrlOf(static_cast<char>(keycode)));
  }
  if (const std::uint8_t scan = ScanCode(keycode); scan != 0) return ExtendedKey(scan);
  // With Num Lock on, the digit arrives as typed text, and an event from here would add a second
  // key. With it off, keypad 7 gives 0 and then kHome.
  if ((modifiers & KMOD_NUM) == 0) {
    if (const std::uint8_t scan = KeypadScanCode(keycode); scan != 0) return ExtendedKey(scan);
  }
  // A default Event has kind None and count 0.
  return {};
}

}  // namespace platform::backends::sdl
