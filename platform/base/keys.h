// The bytes ReadKey returns, named once for the whole program. A key with a character gives
// that one byte; a key without one gives two reads: kExtended (0), then its PC scan code.
// Every input that is not a keyboard (a click, a tap, a controller button) is turned into
// these same bytes, so the screens only ever see a keyboard.
#pragma once

#include <cstdint>

namespace platform::base::keys {

// Control keys: one byte each.
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;
inline constexpr std::uint8_t kSpace = 32;

// Ctrl+A .. Ctrl+Z give 1 .. 26.
inline constexpr std::uint8_t kCtrlA = 1;
inline constexpr std::uint8_t kCtrlZ = 26;
// The byte of Ctrl with `letter`, a Latin letter of either case.
constexpr std::uint8_t CtrlOf(char letter) { return static_cast<std::uint8_t>(letter & 0x1F); }

// The first byte of a key without a character.
inline constexpr std::uint8_t kExtended = 0;

// PC scan codes, the second byte after kExtended. The game compares single bytes, so the
// capital letters with the same codes ("H" 72, "P" 80, "K" 75, "M" 77) act as the arrows.
namespace scan {
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kF2 = 60;
inline constexpr std::uint8_t kF3 = 61;
inline constexpr std::uint8_t kF4 = 62;
inline constexpr std::uint8_t kF5 = 63;
inline constexpr std::uint8_t kF6 = 64;
inline constexpr std::uint8_t kF7 = 65;
inline constexpr std::uint8_t kF8 = 66;
inline constexpr std::uint8_t kF9 = 67;
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
}  // namespace scan

// The capitals that double as the arrows.
static_assert(scan::kUp == 'H' && scan::kDown == 'P' && scan::kLeft == 'K' && scan::kRight == 'M');

}  // namespace platform::base::keys

// The name the game and the tests use for them.
namespace keys = platform::base::keys;
