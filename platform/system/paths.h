// Where the program finds its driver and font files.
#pragma once

#include <string>

namespace platform {

// The built-in driver directory: ../share/fifteen/bgi beside the executable, so the build
// tree and an installed tree look alike.
std::string BuiltInDriverDirectory();

}  // namespace platform
