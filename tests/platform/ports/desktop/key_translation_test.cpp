// Key presses as ReadKey bytes, without a window.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include "platform/ports/desktop/key_translation.h"
#include "platform/base/keys.h"
#include "tests/support/key_event_check.h"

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
  test_support::ExpectKeyBytes(platform::backends::sdl::TranslateKey(c.keycode, c.modifiers), c.count, c.first, c.second);
}

// Keys without a character give 0 and a scan code; control keys one byte; others nothing.
constexpr KeyCase Extended(SDL_Keycode keycode, Uint16 modifiers, std::uint8_t scanCode) {
  return {keycode, modifiers, 2, keys::kExtended, scanCode};
}
constexpr KeyCase Byte(SDL_Keycode keycode, Uint16 modifiers, std::uint8_t byte) { return {keycode, modifiers, 1, byte, 0}; }
constexpr KeyCase Nothing(SDL_Keycode keycode, Uint16 modifiers) { return {keycode, modifiers, 0, 0, 0}; }

using namespace keys::scan;

INSTANTIATE_TEST_SUITE_P(
    Keys, TranslateKeyTest,
    ::testing::Values(
        // Keys without a character: 0 and the scan code, whatever the modifiers.
        Extended(SDLK_UP, 0, kUp), Extended(SDLK_DOWN, 0, kDown), Extended(SDLK_LEFT, 0, kLeft),
        Extended(SDLK_RIGHT, 0, kRight), Extended(SDLK_HOME, 0, kHome), Extended(SDLK_END, 0, kEnd),
        Extended(SDLK_PAGEUP, 0, kPageUp), Extended(SDLK_PAGEDOWN, 0, kPageDown), Extended(SDLK_INSERT, 0, kInsert),
        Extended(SDLK_DELETE, 0, kDelete), Extended(SDLK_F1, 0, kF1), Extended(SDLK_F5, 0, kF5),
        Extended(SDLK_F10, 0, kF10), Extended(SDLK_F11, 0, kF11), Extended(SDLK_F12, 0, kF12),
        Extended(SDLK_UP, KMOD_LSHIFT, kUp), Extended(SDLK_DOWN, KMOD_NUM, kDown),
        // Control keys as their codes.
        Byte(SDLK_RETURN, 0, keys::kEnter), Byte(SDLK_KP_ENTER, KMOD_NUM, keys::kEnter),
        Byte(SDLK_ESCAPE, 0, keys::kEsc), Byte(SDLK_BACKSPACE, 0, keys::kBackspace), Byte(SDLK_TAB, 0, keys::kTab),
        Byte(SDLK_a, KMOD_LCTRL, keys::kCtrlA), Byte(SDLK_z, KMOD_RCTRL, keys::kCtrlZ),
        Byte(SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, keys::kCtrlA + 2),
        // The keypad navigates while Num Lock is off; with it on the digit comes as text.
        Extended(SDLK_KP_8, 0, kUp), Extended(SDLK_KP_2, 0, kDown), Extended(SDLK_KP_7, 0, kHome),
        Extended(SDLK_KP_3, 0, kPageDown), Extended(SDLK_KP_0, 0, kInsert), Extended(SDLK_KP_PERIOD, 0, kDelete),
        Nothing(SDLK_KP_8, KMOD_NUM), Nothing(SDLK_KP_5, 0),
        // Printable keys come as text only, so they are never delivered twice.
        Nothing(SDLK_a, 0), Nothing(SDLK_h, KMOD_LSHIFT), Nothing(SDLK_SPACE, 0), Nothing(SDLK_1, 0),
        Nothing(SDLK_a, KMOD_LCTRL | KMOD_RALT),
        // Modifier keys alone give nothing.
        Nothing(SDLK_LSHIFT, KMOD_LSHIFT), Nothing(SDLK_LCTRL, KMOD_LCTRL)));

TEST(FullscreenToggleTest, OnlyAltWithEnter) {
  EXPECT_TRUE(platform::backends::sdl::IsFullscreenToggle(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(platform::backends::sdl::IsFullscreenToggle(SDLK_KP_ENTER, KMOD_RALT | KMOD_NUM));
  EXPECT_FALSE(platform::backends::sdl::IsFullscreenToggle(SDLK_RETURN, 0));
  EXPECT_FALSE(platform::backends::sdl::IsFullscreenToggle(SDLK_RETURN, KMOD_LCTRL));
  EXPECT_FALSE(platform::backends::sdl::IsFullscreenToggle(SDLK_a, KMOD_LALT));
}

}  // namespace
