// What a key press becomes as ReadKey bytes: control keys as their ASCII codes, keys without
// a character as 0 and the PC scan code. Typed characters come as text (key_bytes.h).
#pragma once

#include <cstdint>

#include "platform/port/backend.h"
#include "platform/port/key_bytes.h"

namespace platform::backends::sdl {

// The event for a key press, from SDL's key code and modifier state; kind None when the
// key gives nothing here (its character arrives as text, or it has no meaning to the game).
Event TranslateKey(std::int32_t keycode, std::uint16_t modifiers);
// Alt+Enter: toggles fullscreen and is not passed to the program.
bool IsFullscreenToggle(std::int32_t keycode, std::uint16_t modifiers);
}  // namespace platform::backends::sdl
