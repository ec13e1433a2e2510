// The browser's key presses as ReadKey bytes, natively: the page's DOM key and code values
// and their modifiers, as the page reports them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/base/keys.h"
#include "platform/ports/web/dom_keys.h"
#include "tests/support/key_event_check.h"

namespace {

using platform::backends::web::PageKey;

// One bit for each modifier, so a case can join them with |; PageKeyOf takes them apart again.
enum Modifier : unsigned { kNone = 0, kCtrl = 1, kShift = 2, kAlt = 4, kMeta = 8 };

struct DomKeyCase {
  const char* label;
  std::string key;
  std::string code;
  unsigned modifiers;
  std::uint8_t count;  // 0: the key stays the browser's
  // The expected bytes: a single byte leaves second at 0, an extended key has keys::kExtended in
  // first and its scan code in second.
  std::uint8_t first, second;
};

// GoogleTest finds this by its argument type and prints the label for a failed case, not the raw
// bytes of the struct.
void PrintTo(const DomKeyCase& c, std::ostream* out) { *out << c.label; }
// The label becomes part of the test's name, so each must be unique in the suite and hold only
// letters, digits and underscores.
std::string DomKeyCaseName(const ::testing::TestParamInfo<DomKeyCase>& info) { return info.param.label; }

PageKey PageKeyOf(const DomKeyCase& c) {
  PageKey key;
  // strncpy stops one short of the array and fills what is left before that with zeros. The last
  // byte is not written here and keeps what PageKey gave it.
  std::strncpy(key.key, c.key.c_str(), sizeof key.key - 1);
  std::strncpy(key.code, c.code.c_str(), sizeof key.code - 1);
  key.ctrlKey = (c.modifiers & kCtrl) != 0;
  key.shiftKey = (c.modifiers & kShift) != 0;
  key.altKey = (c.modifiers & kAlt) != 0;
  key.metaKey = (c.modifiers & kMeta) != 0;
  return key;
}

class DomKeyTest : public ::testing::TestWithParam<DomKeyCase> {};

TEST_P(DomKeyTest, GivesThePcKeyboardBytes) {
  const DomKeyCase& c = GetParam();
  test_support::ExpectKeyBytes(platform::backends::web::TranslateKey(PageKeyOf(c)), c.count, c.first, c.second);
}

DomKeyCase Byte(const char* label, std::string key, std::string code, unsigned modifiers, std::uint8_t byte) {
  return {label, std::move(key), std::move(code), modifiers, 1, byte, 0};
}
// The code is left empty, so these keys have to be recognised by their key value alone.
DomKeyCase Extended(const char* label, std::string key, std::uint8_t scanCode) {
  return {label, std::move(key), "", kNone, 2, keys::kExtended, scanCode};
}
DomKeyCase Nothing(const char* label, std::string key, std::string code, unsigned modifiers) {
  return {label, std::move(key), std::move(code), modifiers, 0, 0, 0};
}

// The Cyrillic keys are UTF-8 and come out as code page 866: D0 96 is U+0416, byte 0x86. With Ctrl
// the physical key decides, so the letter D1 84 typed on KeyA still gives Ctrl+A. AltGr shows up
// as Ctrl and Alt together, and there the character itself wins. The Nothing rows cover browser
// shortcuts, characters with no byte to give, and malformed keys such as a lone UTF-8 lead byte.
INSTANTIATE_TEST_SUITE_P(
    Keys, DomKeyTest,
    ::testing::Values(Byte("Enter", "Enter", "Enter", kNone, keys::kEnter),
                      Byte("Escape", "Escape", "Escape", kNone, keys::kEsc),
                      Byte("Backspace", "Backspace", "Backspace", kNone, keys::kBackspace),
                      Extended("ArrowUp", "ArrowUp", keys::scan::kUp),
                      Extended("ArrowLeft", "ArrowLeft", keys::scan::kLeft),
                      Extended("F1", "F1", keys::scan::kF1),
                      Extended("F10", "F10", keys::scan::kF10),
                      Byte("Space", " ", "Space", kNone, ' '),
                      Byte("LetterWithShift", "A", "KeyA", kShift, 'A'),
                      Byte("CyrillicZhe", "\xD0\x96", "Semicolon", kShift, 0x86),
                      Byte("CyrillicYo", "\xD1\x91", "Backquote", kNone, 0xF1),
                      Byte("CtrlA", "a", "KeyA", kCtrl, keys::CtrlOf('A')),
                      Byte("CtrlOnACyrillicLayout", "\xD1\x84", "KeyA", kCtrl, keys::CtrlOf('A')),
                      Byte("AltGrCharacter", "@", "KeyQ", kCtrl | kAlt, '@'),
                      Nothing("CtrlR", "r", "KeyR", kCtrl), Nothing("CtrlShiftI", "I", "KeyI", kCtrl | kShift),
                      Nothing("CtrlDigit", "1", "Digit1", kCtrl), Nothing("Meta", "c", "KeyC", kMeta),
                      Nothing("F5", "F5", "F5", kNone), Nothing("F11", "F11", "F11", kNone),
                      Nothing("Tab", "Tab", "Tab", kNone), Nothing("Shift", "Shift", "ShiftLeft", kShift),
                      Nothing("EuroSign", "\xE2\x82\xAC", "KeyE", kAlt), Nothing("TwoCharacters", "ab", "KeyA", kNone),
                      Nothing("CutSequence", "\xD0", "KeyA", kNone), Nothing("DeleteCharacter", "\x7F", "", kNone),
                      Nothing("Emoji", "\xF0\x9F\x98\x80", "", kNone)),
    DomKeyCaseName);

// Both halves are needed: Enter without Alt and Alt with another key are each refused. PageKeyOf
// ignores the label and the three trailing zeros.
TEST(DomKeyTest, AltEnterTogglesFullscreenAndEnterAloneDoesNot) {
  EXPECT_TRUE(platform::backends::web::IsFullscreenToggle(PageKeyOf({"", "Enter", "Enter", kAlt, 0, 0, 0})));
  EXPECT_FALSE(platform::backends::web::IsFullscreenToggle(PageKeyOf({"", "Enter", "Enter", kNone, 0, 0, 0})));
  EXPECT_FALSE(platform::backends::web::IsFullscreenToggle(PageKeyOf({"", "a", "KeyA", kAlt, 0, 0, 0})));
}

}  // namespace
