// Numbers to decimal text and decimal or "$" hexadecimal text back to numbers.
#include <cstdint>
#include <string>

#include "platform/system/numbers.h"

// Converts numbers to text and back without shared state. TextToNumber skips leading blanks, takes
// one optional sign, then reads hexadecimal digits after "$" or decimal ones to the very end, so a
// trailing blank is an error. A width smaller than the number cuts nothing off.
std::string NumberToText(std::int32_t value, int width) {
  std::string text = std::to_string(value);
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void TextToNumber(std::string_view text, std::int32_t& value, Number& errorPosition) {
  value = 0;
  std::size_t i = 0;
  const std::size_t n = text.size();
  // Positions are 1-based; a text that ends too early is wrong just past its end.
  const auto fail = [&](std::size_t index) {
    value = 0;
    // The index is 0-based, so "12x" fails at index 2 and reports 3; positions past 32767 are
    // reported as 32767.
    errorPosition = static_cast<Number>(index + 1 > 32767 ? 32767 : index + 1);
  };
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= n) return fail(i);

  if (text[i] == '$') {
    ++i;
    if (i >= n) return fail(i);
    std::uint64_t pattern = 0;
    for (; i < n; ++i) {
      const int digit = HexDigit(text[i]);
      if (digit < 0) return fail(i);
      pattern = pattern * 16 + static_cast<std::uint64_t>(digit);
      // Testing after each digit keeps the pattern within 32 bits before the next multiplication,
      // so the 64-bit value cannot wrap.
      if (pattern > 0xFFFF'FFFFu) return fail(i);
    }
    auto bits = static_cast<std::uint32_t>(pattern);
    // Negation is modulo 2^32: "-$1" becomes 0xFFFFFFFF, which reads as -1, just as "$FFFFFFFF"
    // does.
    if (negative) bits = 0u - bits;
    value = static_cast<std::int32_t>(bits);
    errorPosition = 0;
    return;
  }

  // The negative side reaches one further: "-2147483648" is accepted, while "2147483648" fails at
  // position 10.
  const std::uint64_t limit = negative ? 2'147'483'648ULL : 2'147'483'647ULL;
  std::uint64_t magnitude = 0;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return fail(i);
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    if (magnitude > limit) return fail(i);
  }
  value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude)) : static_cast<std::int32_t>(magnitude);
  errorPosition = 0;
}
