// Key presses and typed text translated to the bytes of the PC keyboard buffer.
#include "platform/backends/sdl/key_translation.h"

#include <SDL2/SDL_keycode.h>

#include <cstddef>

#include "platform/backends/key_bytes.h"

namespace key_translation {
namespace {

using key_bytes::ExtendedKey;
using key_bytes::KeyByte;

// The keypad's digits act as the navigation keys while Num Lock is off.
std::uint8_t KeypadScanCode(std::int32_t keycode) {
  // These are the codes ScanCode gives the matching navigation keys; keypad 5 is not among them
  // and gives 0.
  switch (keycode) {
    case SDLK_KP_7: return 71;
    case SDLK_KP_8: return 72;
    case SDLK_KP_9: return 73;
    case SDLK_KP_4: return 75;
    case SDLK_KP_6: return 77;
    case SDLK_KP_1: return 79;
    case SDLK_KP_2: return 80;
    case SDLK_KP_3: return 81;
    case SDLK_KP_0: return 82;
    case SDLK_KP_PERIOD: return 83;
    default: return 0;
  }
}

// Returns 0 for a key not listed, which TranslateKey reads as no match and goes on.
std::uint8_t ScanCode(std::int32_t keycode) {
  switch (keycode) {
    case SDLK_UP: return 72;
    case SDLK_DOWN: return 80;
    case SDLK_LEFT: return 75;
    case SDLK_RIGHT: return 77;
    case SDLK_HOME: return 71;
    case SDLK_END: return 79;
    case SDLK_PAGEUP: return 73;
    case SDLK_PAGEDOWN: return 81;
    case SDLK_INSERT: return 82;
    case SDLK_DELETE: return 83;
    case SDLK_F11: return 133;
    case SDLK_F12: return 134;
    default: break;
  }
  // F1 to F10 are consecutive in SDL and map to 59 through 68; F11 and F12 do not continue that
  // run, so they have their own cases above.
  if (keycode >= SDLK_F1 && keycode <= SDLK_F10) return static_cast<std::uint8_t>(59 + (keycode - SDLK_F1));
  return 0;
}

}  // namespace

bool IsFullscreenToggle(std::int32_t keycode, std::uint16_t modifiers) {
  return (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0;
}

// The first match wins: fixed control keys, Ctrl with a letter, navigation and function keys, then
// the keypad.
backend::Event TranslateKey(std::int32_t keycode, std::uint16_t modifiers) {
  switch (keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyByte(13);
    case SDLK_ESCAPE: return KeyByte(27);
    case SDLK_BACKSPACE: return KeyByte(8);
    case SDLK_TAB: return KeyByte(9);
    default: break;
  }
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  if (ctrl && !alt && keycode >= SDLK_a && keycode <= SDLK_z) {
    // Ctrl+A gives 1 and Ctrl+Z gives 26. With Alt also held, the letter falls through and gives
    // no key.
    return KeyByte(static_cast<std::uint8_t>(keycode - SDLK_a + 1));
  }
  if (const std::uint8_t scan = ScanCode(keycode); scan != 0) return ExtendedKey(scan);
  // With Num Lock on, the keypad's digits arrive as typed text, so translating them here as well
  // would add a second key.
  if ((modifiers & KMOD_NUM) == 0) {
    if (const std::uint8_t scan = KeypadScanCode(keycode); scan != 0) return ExtendedKey(scan);
  }
  return {};
}

}  // namespace key_translation
