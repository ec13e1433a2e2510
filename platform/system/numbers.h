// Numbers to decimal text, and decimal or "$" hexadecimal text back to numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/base.h"

// Decimal text of `value`, padded with blanks on the left to `width`.
std::string NumberToText(std::int32_t value, int width = 0);

// Decimal (or "$" hexadecimal) text to a 32-bit number. On success errorPosition is 0;
// otherwise value is 0 and errorPosition is the 1-based position of the offending byte.
void TextToNumber(std::string_view text, std::int32_t& value, Number& errorPosition);
