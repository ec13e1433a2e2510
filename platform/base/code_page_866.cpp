// The upper half of code page 866 as a table of its 128 Unicode characters, both ways.
#include "platform/base/code_page_866.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::base {

namespace {

// Bytes 128 to 255: capitals, small letters up to "п", box drawing, small letters from "р",
// then the Ukrainian and Belarusian letters and a few signs.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
    0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407,
    0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character that starts at utf8[at] and its length in bytes; a length of 0 when no
// well-formed character starts there (a stray byte, a cut or overlong sequence, a surrogate).
struct Decoded {
  char32_t character = 0;
  std::size_t length = 0;
};

Decoded DecodeUtf8(std::string_view utf8, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[at + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t character = 0;
  // The smallest and largest second byte keep out overlong forms, surrogates and values
  // past U+10FFFF.
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0Fu;
    if (lead == 0xE0) secondLow = 0xA0;
    if (lead == 0xED) secondHigh = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07u;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;
  } else {
    return {};
  }
  if (length > utf8.size() - at) return {};
  if (byte(1) < secondLow || byte(1) > secondHigh) return {};
  for (std::size_t k = 1; k < length; ++k) {
    if (!IsContinuation(byte(k))) return {};
    character = (character << 6) | (byte(k) & 0x3Fu);
  }
  return {character, length};
}

void AppendUtf8(std::string& out, char32_t character) {
  const auto put = [&](std::uint32_t value) { out.push_back(static_cast<char>(value)); };
  const auto c = static_cast<std::uint32_t>(character);
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else {
    // Every character of the code page lies in the Basic Multilingual Plane.
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

}  // namespace

char32_t UnicodeFromCp866(unsigned char byte) {
  if (byte < 0x80) return byte;
  return kUpperHalf[byte - 0x80u];
}

std::optional<unsigned char> Cp866FromUnicode(char32_t character) {
  if (character < 0x80) return static_cast<unsigned char>(character);
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == character) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

std::string Utf8ToCp866(std::string_view utf8) {
  std::string out;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const Decoded decoded = DecodeUtf8(utf8, at);
    if (decoded.length == 0) {
      // Drop the stray byte alone, so that what follows it still counts.
      ++at;
      continue;
    }
    if (const auto byte = Cp866FromUnicode(decoded.character)) out.push_back(static_cast<char>(*byte));
    at += decoded.length;
  }
  return out;
}

std::string Cp866ToUtf8(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2);
  for (const char c : cp866) AppendUtf8(out, UnicodeFromCp866(static_cast<unsigned char>(c)));
  return out;
}

bool IsOneCharacter(std::string_view utf8) { return !utf8.empty() && DecodeUtf8(utf8, 0).length == utf8.size(); }

std::optional<unsigned char> Cp866OfOneCharacter(std::string_view utf8) {
  if (!IsOneCharacter(utf8)) return std::nullopt;
  return Cp866FromUnicode(DecodeUtf8(utf8, 0).character);
}

}  // namespace platform::base
