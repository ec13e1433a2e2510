// The key events every backend builds: typed text as code page 866 bytes, and the bytes of
// a key with and without a character.
#include <gtest/gtest.h>

#include <string>

#include "platform/port/key_bytes.h"
#include "platform/base/keys.h"

namespace {

TEST(KeyEventTest, AKeyWithACharacterIsOneByteAndOneWithoutIsZeroAndItsScanCode) {
  const platform::backends::Event a = platform::backends::KeyByte('a');
  EXPECT_EQ(a.kind, platform::backends::EventKind::Key);
  EXPECT_EQ(a.count, 1);
  EXPECT_EQ(a.bytes[0], 'a');
  const platform::backends::Event up = platform::backends::ExtendedKey(keys::scan::kUp);
  EXPECT_EQ(up.kind, platform::backends::EventKind::Key);
  EXPECT_EQ(up.count, 2);
  EXPECT_EQ(up.bytes[0], keys::kExtended);
  EXPECT_EQ(up.bytes[1], keys::scan::kUp);
}

TEST(KeyEventTest, CtrlWithALetterOfEitherCaseIsItsPlaceInTheAlphabet) {
  EXPECT_EQ(keys::CtrlOf('a'), keys::kCtrlA);
  EXPECT_EQ(keys::CtrlOf('A'), keys::kCtrlA);
  EXPECT_EQ(keys::CtrlOf('z'), keys::kCtrlZ);
  EXPECT_EQ(keys::CtrlOf('Z'), keys::kCtrlZ);
  EXPECT_EQ(keys::CtrlOf('c'), 3);
}

struct TextCase {
  std::string utf8;
  std::string cp866;
};

class TextToCp866Test : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextToCp866Test, ConvertsOrDrops) {
  EXPECT_EQ(platform::backends::TextToCp866(GetParam().utf8), GetParam().cp866);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextToCp866Test,
    ::testing::Values(TextCase{"a", "a"}, TextCase{"H", "H"}, TextCase{" ", " "}, TextCase{"~", "~"},
                      // A Cyrillic layout types code page 866 letters.
                      TextCase{"\xD0\x90", "\x80"}, TextCase{"\xD0\xB0\xD0\xB1\xD0\xB2", "\xA0\xA1\xA2"},
                      TextCase{"\xD1\x8F", "\xEF"}, TextCase{"\xD0\x81", "\xF0"}, TextCase{"\xE2\x84\x96", "\xFC"},
                      TextCase{"\xE2\x96\x91", "\xB0"},
                      // Characters without a code are dropped, the rest kept in order.
                      TextCase{"\xE2\x82\xAC", ""}, TextCase{"a\xE2\x82\xAC" "b", "ab"},
                      TextCase{"\xF0\x9F\x98\x80", ""},
                      // Control characters and malformed sequences give nothing.
                      TextCase{"\x01\x0D\x1B\x7F", ""}, TextCase{"\xC3", ""}, TextCase{"\xC3(", "("},
                      TextCase{"\xC0\xAF", ""}, TextCase{"\xED\xA0\x80", ""}, TextCase{"\xE2\x84", ""},
                      TextCase{"\x80x", "x"}));

}  // namespace
