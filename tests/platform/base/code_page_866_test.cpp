/*
 * Checks the two-way conversion between code page 866 and Unicode, first one character at a time
 * and then as whole UTF-8 strings. The single-character lookups are checked at chosen points and
 * by a round trip over the 256 bytes. The string tests rest on them and add the rule that
 * malformed input and characters without a code are left out of the result. The last suite takes
 * text that must be exactly one character and keeps "not one character" apart from "one character
 * without a code". No state is shared, so the tests can run in any order.
 */
#include "platform/base/code_page_866.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::base::Cp866FromUnicode;
using platform::base::Cp866ToUtf8;
using platform::base::UnicodeFromCp866;
using platform::base::Utf8ToCp866;

// A few fixed points of the table, one from each of its runs.
struct TablePoint {
  unsigned char byte;
  char32_t character;
};

class CodePageTableTest : public ::testing::TestWithParam<TablePoint> {};

TEST_P(CodePageTableTest, MapsBothWays) {
  EXPECT_EQ(UnicodeFromCp866(GetParam().byte), GetParam().character);
  EXPECT_EQ(Cp866FromUnicode(GetParam().character), GetParam().byte);
}

// The small Cyrillic letters are split in two by the box-drawing bytes, so the distance from byte
// to character changes between the runs: 0xA0 gives U+0430 but 0xE0 gives U+0440. The points sit
// at the ends of such runs, where a wrong bound shows first.
INSTANTIATE_TEST_SUITE_P(Points, CodePageTableTest,
                         ::testing::Values(TablePoint{0x41, U'A'}, TablePoint{0x7E, U'~'},
                                           TablePoint{0x80, U'\u0410'}, TablePoint{0x9F, U'\u042F'},
                                           TablePoint{0xA0, U'\u0430'}, TablePoint{0xAF, U'\u043F'},
                                           TablePoint{0xB0, U'\u2591'}, TablePoint{0xC4, U'\u2500'},
                                           TablePoint{0xDB, U'\u2588'}, TablePoint{0xDF, U'\u2580'},
                                           TablePoint{0xE0, U'\u0440'}, TablePoint{0xEF, U'\u044F'},
                                           TablePoint{0xF0, U'\u0401'}, TablePoint{0xF1, U'\u0451'},
                                           TablePoint{0xF9, U'\u2219'}, TablePoint{0xFC, U'\u2116'},
                                           TablePoint{0xFF, U'\u00A0'}));

TEST(CodePageTableTest, EveryByteComesBackFromItsCharacter) {
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t character = UnicodeFromCp866(static_cast<unsigned char>(byte));
    // An empty optional equals no byte, so this also fails for a character without a way back.
    // Passing for the whole range means that no two bytes share a character.
    ASSERT_EQ(Cp866FromUnicode(character), byte) << byte;
  }
}

TEST(CodePageTableTest, CharactersOutsideHaveNoByte) {
  // U+0080 is in the list because its number looks like a byte: byte 0x80 stands for U+0410, so a
  // value from 128 up must not be passed through unchanged.
  for (const char32_t character : {U'\u00E9', U'\u00FC', U'\u20AC', U'\u0080', U'\u00A9', U'\U0001F600'}) {
    EXPECT_FALSE(Cp866FromUnicode(character).has_value()) << static_cast<unsigned>(character);
  }
}

struct TextCase {
  std::string utf8;
  std::string cp866;
};

class Utf8ToCp866Test : public ::testing::TestWithParam<TextCase> {};

TEST_P(Utf8ToCp866Test, ConvertsOrDrops) { EXPECT_EQ(Utf8ToCp866(GetParam().utf8), GetParam().cp866); }

// Traced: D0 9F is U+041F, which lies 0x0F after U+0410 and so becomes 0x80 + 0x0F = 0x8F.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8ToCp866Test,
    ::testing::Values(TextCase{"Noname", "Noname"}, TextCase{"\r\n", "\r\n"},
                      TextCase{"\xD0\x9F\xD1\x80\xD0\xB8", "\x8F\xE0\xA8"},
                      // Accented Latin letters and the euro sign have no code: dropped, not "*".
                      TextCase{"\xC3\xA9", ""}, TextCase{"a\xC3\xBC" "b\xE2\x82\xAC", "ab"},
                      // Malformed input: a stray byte is dropped alone, what follows still counts.
                      TextCase{"\xC3(", "("}, TextCase{"\x80x", "x"}, TextCase{"\xE2\x84", ""},
                      // Overlong forms, surrogates and values past U+10FFFF are no characters.
                      TextCase{"\xC0\xAF", ""}, TextCase{"\xE0\x80\xAF", ""}, TextCase{"\xED\xA0\x80", ""},
                      TextCase{"\xF4\x90\x80\x80", ""}, TextCase{"\xF0\x9F\x98\x80", ""}));

TEST(Cp866ToUtf8Test, ConvertsEveryByteAndBack) {
  std::string all;
  // Starts at 1, so the NUL byte is left to the table's round trip.
  for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  EXPECT_EQ(Utf8ToCp866(Cp866ToUtf8(all)), all);
  // The rules' Cyrillic prompt as a speech service receives it.
  EXPECT_EQ(Cp866ToUtf8("\x8D\xA0\xA6\xAC\xA8\xE2\xA5"), "\xD0\x9D\xD0\xB0\xD0\xB6\xD0\xBC\xD0\xB8\xD1\x82\xD0\xB5");
}

// One character, the way speech says a letter by its name and a key types one byte.
struct OneCharacterCase {
  std::string utf8;
  bool one;
  // Empty both for text that is not one character and for a character without a code; the flag
  // above tells the two apart.
  std::optional<unsigned char> byte;
};

class OneCharacterTest : public ::testing::TestWithParam<OneCharacterCase> {};

TEST_P(OneCharacterTest, IsOneWellFormedCharacterWithItsCodeWhereItHasOne) {
  EXPECT_EQ(platform::base::IsOneCharacter(GetParam().utf8), GetParam().one);
  EXPECT_EQ(platform::base::Cp866OfOneCharacter(GetParam().utf8), GetParam().byte);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OneCharacterTest,
    ::testing::Values(OneCharacterCase{"a", true, 'a'}, OneCharacterCase{".", true, '.'},
                      OneCharacterCase{"\xD0\x96", true, 0x86}, OneCharacterCase{"\xE2\x82\xAC", true, std::nullopt},
                      OneCharacterCase{"\xF0\x9F\x98\x80", true, std::nullopt}, OneCharacterCase{"", false, std::nullopt},
                      OneCharacterCase{"ab", false, std::nullopt}, OneCharacterCase{"\xD0", false, std::nullopt},
                      OneCharacterCase{"\xD0\x96\x96", false, std::nullopt}, OneCharacterCase{"\xC0\xAF", false, std::nullopt}));

}  // namespace
