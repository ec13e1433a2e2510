// Key presses and typed text as ReadKey bytes, without a window.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <string>

#include "platform/backends/sdl/key_translation.h"

namespace {

struct KeyCase {
  SDL_Keycode keycode;
  Uint16 modifiers;
  std::uint8_t count;  // 0: the key gives nothing on its own
  std::uint8_t first, second;
};

class TranslateKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TranslateKeyTest, GivesThePcKeyboardBytes) {
  const KeyCase& c = GetParam();
  const backend::Event event = key_translation::TranslateKey(c.keycode, c.modifiers);
  if (c.count == 0) {
    EXPECT_EQ(event.kind, backend::EventKind::None);
    return;
  }
  ASSERT_EQ(event.kind, backend::EventKind::Key);
  ASSERT_EQ(event.count, c.count);
  EXPECT_EQ(event.bytes[0], c.first);
  if (c.count == 2) {
    EXPECT_EQ(event.bytes[1], c.second);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TranslateKeyTest,
    ::testing::Values(
        // Keys without a character: 0 and the scan code, whatever the modifiers.
        KeyCase{SDLK_UP, 0, 2, 0, 72}, KeyCase{SDLK_DOWN, 0, 2, 0, 80}, KeyCase{SDLK_LEFT, 0, 2, 0, 75},
        KeyCase{SDLK_RIGHT, 0, 2, 0, 77}, KeyCase{SDLK_HOME, 0, 2, 0, 71}, KeyCase{SDLK_END, 0, 2, 0, 79},
        KeyCase{SDLK_PAGEUP, 0, 2, 0, 73}, KeyCase{SDLK_PAGEDOWN, 0, 2, 0, 81}, KeyCase{SDLK_INSERT, 0, 2, 0, 82},
        KeyCase{SDLK_DELETE, 0, 2, 0, 83}, KeyCase{SDLK_F1, 0, 2, 0, 59}, KeyCase{SDLK_F5, 0, 2, 0, 63},
        KeyCase{SDLK_F10, 0, 2, 0, 68}, KeyCase{SDLK_F11, 0, 2, 0, 133}, KeyCase{SDLK_F12, 0, 2, 0, 134},
        KeyCase{SDLK_UP, KMOD_LSHIFT, 2, 0, 72}, KeyCase{SDLK_DOWN, KMOD_NUM, 2, 0, 80},
        // Control keys as their codes.
        KeyCase{SDLK_RETURN, 0, 1, 13, 0}, KeyCase{SDLK_KP_ENTER, KMOD_NUM, 1, 13, 0},
        KeyCase{SDLK_ESCAPE, 0, 1, 27, 0}, KeyCase{SDLK_BACKSPACE, 0, 1, 8, 0}, KeyCase{SDLK_TAB, 0, 1, 9, 0},
        KeyCase{SDLK_a, KMOD_LCTRL, 1, 1, 0}, KeyCase{SDLK_z, KMOD_RCTRL, 1, 26, 0},
        KeyCase{SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, 1, 3, 0},
        // The keypad navigates while Num Lock is off; with it on the digit comes as text.
        KeyCase{SDLK_KP_8, 0, 2, 0, 72}, KeyCase{SDLK_KP_2, 0, 2, 0, 80}, KeyCase{SDLK_KP_7, 0, 2, 0, 71},
        KeyCase{SDLK_KP_3, 0, 2, 0, 81}, KeyCase{SDLK_KP_0, 0, 2, 0, 82}, KeyCase{SDLK_KP_PERIOD, 0, 2, 0, 83},
        KeyCase{SDLK_KP_8, KMOD_NUM, 0, 0, 0}, KeyCase{SDLK_KP_5, 0, 0, 0, 0},
        // Printable keys come as text only, so they are never delivered twice.
        KeyCase{SDLK_a, 0, 0, 0, 0}, KeyCase{SDLK_h, KMOD_LSHIFT, 0, 0, 0}, KeyCase{SDLK_SPACE, 0, 0, 0, 0},
        KeyCase{SDLK_1, 0, 0, 0, 0}, KeyCase{SDLK_a, KMOD_LCTRL | KMOD_RALT, 0, 0, 0},
        // Modifier keys alone give nothing.
        KeyCase{SDLK_LSHIFT, KMOD_LSHIFT, 0, 0, 0}, KeyCase{SDLK_LCTRL, KMOD_LCTRL, 0, 0, 0}));

TEST(FullscreenToggleTest, OnlyAltWithEnter) {
  EXPECT_TRUE(key_translation::IsFullscreenToggle(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(key_translation::IsFullscreenToggle(SDLK_KP_ENTER, KMOD_RALT | KMOD_NUM));
  EXPECT_FALSE(key_translation::IsFullscreenToggle(SDLK_RETURN, 0));
  EXPECT_FALSE(key_translation::IsFullscreenToggle(SDLK_RETURN, KMOD_LCTRL));
  EXPECT_FALSE(key_translation::IsFullscreenToggle(SDLK_a, KMOD_LALT));
}

struct TextCase {
  std::string utf8;
  std::string cp866;
};

class TextToCp866Test : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextToCp866Test, ConvertsOrDrops) {
  EXPECT_EQ(key_translation::TextToCp866(GetParam().utf8), GetParam().cp866);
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
