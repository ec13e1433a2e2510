// What the backends that read a real keyboard share: the events of the PC keyboard bytes
// and typed text in code page 866.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/backends/backend.h"
#include "platform/base/keys.h"

namespace key_bytes {

// A key with a character (or a control code): one byte.
inline backend::Event KeyByte(std::uint8_t value) {
  backend::Event event{backend::EventKind::Key};
  event.bytes = {value, 0};
  event.count = 1;
  return event;
}

// A key without a character: 0, then its PC scan code.
inline backend::Event ExtendedKey(std::uint8_t scanCode) {
  backend::Event event{backend::EventKind::Key};
  event.bytes = {keys::kExtended, scanCode};
  event.count = 2;
  return event;
}

// Length of the UTF-8 sequence starting at `lead`, 0 when it cannot start one.
inline std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Typed UTF-8 text as code page 866 bytes; characters without a code there, control
// characters and malformed sequences are dropped.
inline std::string TextToCp866(std::string_view utf8) {
  // Opened once; the conversion has no state between characters.
  static const iconv_t converter = iconv_open("CP866", "UTF-8");
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = Utf8SequenceLength(lead);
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

}  // namespace key_bytes
