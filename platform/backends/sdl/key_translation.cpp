// Key presses and typed text translated to the bytes of the PC keyboard buffer.
#include "platform/backends/sdl/key_translation.h"

#include <SDL2/SDL_keycode.h>
#include <iconv.h>

#include <cstddef>

namespace key_translation {
namespace {

backend::Event Byte(std::uint8_t value) {
  backend::Event event{backend::EventKind::Key};
  event.bytes = {value, 0};
  event.count = 1;
  return event;
}

backend::Event Extended(std::uint8_t scanCode) {
  backend::Event event{backend::EventKind::Key};
  event.bytes = {0, scanCode};
  event.count = 2;
  return event;
}

// The keypad's digits act as the navigation keys while Num Lock is off.
std::uint8_t KeypadScanCode(std::int32_t keycode) {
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
  if (keycode >= SDLK_F1 && keycode <= SDLK_F10) return static_cast<std::uint8_t>(59 + (keycode - SDLK_F1));
  return 0;
}

// Length of the UTF-8 sequence starting at `lead`, 0 when it cannot start one.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

bool IsFullscreenToggle(std::int32_t keycode, std::uint16_t modifiers) {
  return (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0;
}

backend::Event TranslateKey(std::int32_t keycode, std::uint16_t modifiers) {
  switch (keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Byte(13);
    case SDLK_ESCAPE: return Byte(27);
    case SDLK_BACKSPACE: return Byte(8);
    case SDLK_TAB: return Byte(9);
    default: break;
  }
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  if (ctrl && !alt && keycode >= SDLK_a && keycode <= SDLK_z) {
    return Byte(static_cast<std::uint8_t>(keycode - SDLK_a + 1));
  }
  if (const std::uint8_t scan = ScanCode(keycode); scan != 0) return Extended(scan);
  if ((modifiers & KMOD_NUM) == 0) {
    if (const std::uint8_t scan = KeypadScanCode(keycode); scan != 0) return Extended(scan);
  }
  return {};
}

std::string TextToCp866(std::string_view utf8) {
  // Opened once; the conversion has no state between characters.
  static const iconv_t converter = iconv_open("CP866", "UTF-8");
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = SequenceLength(lead);
    if (length == 0 || length > utf8.size() - i) {
      ++i;
      continue;
    }
    if (length == 1) {
      if (lead >= 0x20 && lead != 0x7F) out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    bool wellFormed = true;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) wellFormed = false;
    }
    if (!wellFormed) {
      ++i;
      continue;
    }
    if (converter != reinterpret_cast<iconv_t>(-1)) {
      char input[4];
      for (std::size_t k = 0; k < length; ++k) input[k] = utf8[i + k];
      char output[8];
      char* in = input;
      char* outPointer = output;
      std::size_t inLeft = length;
      std::size_t outLeft = sizeof output;
      if (iconv(converter, &in, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0 &&
          outPointer - output == 1) {
        out.push_back(output[0]);
      }
      iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    i += length;
  }
  return out;
}

}  // namespace key_translation
