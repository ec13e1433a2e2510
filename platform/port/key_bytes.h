// The key events of every backend: the PC keyboard's bytes, and typed text in code page 866.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/port/backend.h"
#include "platform/base/code_page_866.h"
#include "platform/base/keys.h"

namespace platform::backends {

// A key with a character (or a control code): one byte.
inline Event KeyByte(std::uint8_t value) {
  Event event{EventKind::Key};
  event.bytes = {value, 0};
  event.count = 1;
  return event;
}

// A key without a character: 0, then its PC scan code.
inline Event ExtendedKey(std::uint8_t scanCode) {
  Event event{EventKind::Key};
  event.bytes = {keys::kExtended, scanCode};
  event.count = 2;
  return event;
}

// Typed UTF-8 text as code page 866 bytes; characters without a code there, control
// characters and malformed sequences are dropped.
inline std::string TextToCp866(std::string_view utf8) {
  std::string out;
  for (const char c : platform::base::Utf8ToCp866(utf8)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) out.push_back(c);
  }
  return out;
}

}  // namespace platform::backends
