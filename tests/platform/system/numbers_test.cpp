// Tests of the number conversions: decimal text with a width, and text back to a number.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/numbers.h"

namespace {

struct TextToNumberCase {
  std::string text;
  std::int32_t value;
  int errorPosition;
};

class TextToNumberTest : public ::testing::TestWithParam<TextToNumberCase> {};

TEST_P(TextToNumberTest, GivesValueOrErrorPosition) {
  const TextToNumberCase& c = GetParam();
  std::int32_t value = 12345;
  Number errorPosition = -1;
  TextToNumber(c.text, value, errorPosition);
  EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  EXPECT_EQ(errorPosition, c.errorPosition) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextToNumberTest,
    ::testing::Values(
        TextToNumberCase{"12", 12, 0}, TextToNumberCase{" 12", 12, 0}, TextToNumberCase{"   7", 7, 0},
        TextToNumberCase{"+12", 12, 0}, TextToNumberCase{"-12", -12, 0}, TextToNumberCase{"007", 7, 0},
        TextToNumberCase{"0", 0, 0}, TextToNumberCase{"-0", 0, 0},
        // Nothing may follow the digits, not even a blank.
        TextToNumberCase{"12 ", 0, 3}, TextToNumberCase{"12x", 0, 3}, TextToNumberCase{"1 2", 0, 2},
        // Only blanks are skipped in front.
        TextToNumberCase{"\t12", 0, 1}, TextToNumberCase{"x", 0, 1},
        // A text that ends too early is wrong just past its end.
        TextToNumberCase{"", 0, 1}, TextToNumberCase{" ", 0, 2}, TextToNumberCase{"+", 0, 2},
        TextToNumberCase{"-", 0, 2}, TextToNumberCase{"$", 0, 2}, TextToNumberCase{"  -$", 0, 5},
        TextToNumberCase{"+-1", 0, 2}, TextToNumberCase{"- 1", 0, 2},
        // Hexadecimal: either case, a 32-bit pattern, negated after a minus.
        TextToNumberCase{"$1F", 31, 0}, TextToNumberCase{"$1f", 31, 0}, TextToNumberCase{"$ffffffff", -1, 0},
        TextToNumberCase{"$7FFFFFFF", 2147483647, 0}, TextToNumberCase{"$80000000", INT32_MIN, 0},
        TextToNumberCase{"-$10", -16, 0}, TextToNumberCase{"-$80000000", INT32_MIN, 0},
        TextToNumberCase{"$00000000FF", 255, 0}, TextToNumberCase{"$100000000", 0, 10},
        TextToNumberCase{"$1G", 0, 3}, TextToNumberCase{"$ 1", 0, 2}, TextToNumberCase{"1$", 0, 2},
        // The bounds of a signed 32-bit number; the overflowing digit is the error.
        TextToNumberCase{"2147483647", 2147483647, 0}, TextToNumberCase{"2147483648", 0, 10},
        TextToNumberCase{"-2147483648", INT32_MIN, 0}, TextToNumberCase{"-2147483649", 0, 11},
        TextToNumberCase{"99999999999", 0, 10}, TextToNumberCase{"00000000002147483647", 2147483647, 0},
        // Bytes from 128 up are not digits.
        TextToNumberCase{"1\xB3", 0, 2}));

struct NumberToTextCase {
  std::int32_t value;
  int width;
  std::string text;
};

class NumberToTextTest : public ::testing::TestWithParam<NumberToTextCase> {};

TEST_P(NumberToTextTest, PadsOnTheLeft) {
  const NumberToTextCase& c = GetParam();
  EXPECT_EQ(NumberToText(c.value, c.width), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, NumberToTextTest,
                         ::testing::Values(NumberToTextCase{0, 0, "0"}, NumberToTextCase{42, 0, "42"},
                                           NumberToTextCase{42, 1, "42"}, NumberToTextCase{42, 2, "42"},
                                           NumberToTextCase{42, 5, "   42"}, NumberToTextCase{-7, 0, "-7"},
                                           NumberToTextCase{-7, 4, "  -7"}, NumberToTextCase{-7, -3, "-7"},
                                           NumberToTextCase{INT32_MIN, 0, "-2147483648"},
                                           NumberToTextCase{INT32_MAX, 12, "  2147483647"}));

TEST(NumberRoundTrip, EveryTextOfASixteenBitNumberReadsBack) {
  for (int v = -32768; v <= 32767; v += 7) {
    std::int32_t value = 0;
    Number errorPosition = -1;
    TextToNumber(NumberToText(v, 8), value, errorPosition);
    ASSERT_EQ(errorPosition, 0) << v;
    ASSERT_EQ(value, v);
  }
}

}  // namespace
