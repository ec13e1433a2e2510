// Reading the screen's pictures in the tests: one pixel's palette index, the screen as it stands.
#pragma once

#include <cstdint>

#include "platform/ports/headless/headless.h"

namespace test_support {

// The palette index at (x, y) of a picture.
std::uint8_t IndexAt(const headless::Picture& picture, int x, int y);

// The screen as it stands now, with the palette it is shown in.
headless::Picture CurrentScreen();

}  // namespace test_support
