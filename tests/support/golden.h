// Comparing presented pictures with the golden PNGs kept in tests/golden.
#pragma once

#include <string>

#include "platform/ports/headless/headless.h"

namespace test_support {

// Adds a test failure unless `picture` matches tests/golden/<name>.png ("area/name") pixel
// for pixel in RGB. On a mismatch the picture is written beside the test binary as
// <name>.actual.png. With FIFTEEN_UPDATE_GOLDEN=1 in the environment the golden is
// written instead.
void ExpectMatchesGolden(const headless::Picture& picture, const std::string& name);

// The directory of the running test binary.
std::string BinaryDirectory();

}  // namespace test_support
