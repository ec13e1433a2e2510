// Where the program finds its driver and font files, and the parts of a path.
#pragma once

#include <string>

namespace platform::system {

// The built-in driver directory: ../share/fifteen/bgi beside the executable, so the build
// tree and an installed tree look alike.
std::string BuiltInDriverDirectory();

// The folder of `path` ("." for a bare name, "/" for a name in the root).
std::string DirectoryOf(const std::string& path);
// The last part of `path`.
std::string BaseNameOf(const std::string& path);

}  // namespace platform::system
