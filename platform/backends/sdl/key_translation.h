// What a key press or typed text becomes as ReadKey bytes: characters in code page 866,
// control keys as their ASCII codes, keys without a character as 0 and the PC scan code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/backends/backend.h"
#include "platform/backends/key_bytes.h"

namespace key_translation {

// The event for a key press, from SDL's key code and modifier state; kind None when the
// key gives nothing here (its character arrives as text, or it has no meaning to the game).
backend::Event TranslateKey(std::int32_t keycode, std::uint16_t modifiers);
// Alt+Enter: toggles fullscreen and is not passed to the program.
bool IsFullscreenToggle(std::int32_t keycode, std::uint16_t modifiers);
// Typed UTF-8 text as code page 866 bytes.
using key_bytes::TextToCp866;

}  // namespace key_translation
