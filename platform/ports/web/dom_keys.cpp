// The DOM's key names and codes, read as the PC keyboard's bytes.
#include "platform/ports/web/dom_keys.h"

#include <cstdint>
#include <string_view>

#include "platform/base/code_page_866.h"
#include "platform/base/keys.h"
#include "platform/port/key_bytes.h"

namespace platform::backends::web {
namespace {

struct NamedScanCode {
  std::string_view key;
  std::uint8_t scanCode;
};

// Keys without a character, by their DOM key name. The keypad's digits with Num Lock off
// arrive under these names too.
constexpr NamedScanCode kScanCodes[] = {
    {"ArrowUp", keys::scan::kUp},
    {"ArrowDown", keys::scan::kDown},
    {"ArrowLeft", keys::scan::kLeft},
    {"ArrowRight", keys::scan::kRight},
    {"Home", keys::scan::kHome},
    {"End", keys::scan::kEnd},
    {"PageUp", keys::scan::kPageUp},
    {"PageDown", keys::scan::kPageDown},
    {"Insert", keys::scan::kInsert},
    {"Delete", keys::scan::kDelete},
    {"F1", keys::scan::kF1},
    {"F2", keys::scan::kF2},
    {"F3", keys::scan::kF3},
    {"F4", keys::scan::kF4},
    {"F6", keys::scan::kF6},
    {"F7", keys::scan::kF7},
    {"F8", keys::scan::kF8},
    {"F9", keys::scan::kF9},
    {"F10", keys::scan::kF10},
};

}  // namespace

Event TranslateKey(const PageKey& key) {
  const std::string_view name = key.key;
  if (name == "Enter") return KeyByte(keys::kEnter);
  if (name == "Escape") return KeyByte(keys::kEsc);
  if (name == "Backspace") return KeyByte(keys::kBackspace);
  for (const NamedScanCode& entry : kScanCodes) {
    if (name == entry.key) return ExtendedKey(entry.scanCode);
  }
  if (key.metaKey) return {};
  if (key.ctrlKey && !key.altKey) {
    const std::string_view code = key.code;
    if (key.shiftKey || code == "KeyR") return {};
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
      return KeyByte(keys::CtrlOf(code[3]));
    }
    return {};
  }
  // A key that types one character the code page has, a control character apart.
  if (const auto byte = base::Cp866OfOneCharacter(name); byte && *byte >= 0x20 && *byte != 0x7F) return KeyByte(*byte);
  return {};
}

bool IsFullscreenToggle(const PageKey& key) { return key.altKey && std::string_view(key.key) == "Enter"; }

}  // namespace platform::backends::web
