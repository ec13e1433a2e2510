// Fuzzes the decimal and "$" hexadecimal text-to-number service against a plain reading
// of its rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/system/numbers.h"

namespace {

// Blanks, an optional sign, then decimal digits fitting 32 signed bits, or "$" and hex
// digits holding at most 32 significant bits; nothing after the digits.
std::optional<std::int32_t> ReferenceValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  if (i == text.size()) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    std::uint64_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint64_t>(c - '0');
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint64_t>(c - 'a' + 10);
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint64_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    magnitude = magnitude * (hex ? 16 : 10) + digit;
    const std::uint64_t limit = hex ? 0xFFFFFFFFULL : (negative ? 2147483648ULL : 2147483647ULL);
    if (magnitude > limit) return std::nullopt;
  }
  if (hex) {
    const auto bits = static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
  }
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::int32_t value = 12345;
  Number errorPosition = 12345;
  TextToNumber(text, value, errorPosition);
  const std::optional<std::int32_t> expected = ReferenceValue(text);
  if (expected.has_value()) {
    if (errorPosition != 0 || value != *expected) std::abort();
  } else {
    // A refused text gives 0 and a position within the text, or just past its end.
    if (value != 0 || errorPosition < 1) std::abort();
    if (static_cast<std::size_t>(errorPosition) > size + 1 && errorPosition != 32767) std::abort();
  }
  return 0;
}
