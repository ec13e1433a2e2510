// The parts of a path that the saves, their locks and a stop's words name files by.
#pragma once

#include <string>

namespace platform::system {

// The folder of `path` ("." for a bare name, "/" for a name in the root).
std::string DirectoryOf(const std::string& path);
// The last part of `path`.
std::string BaseNameOf(const std::string& path);

}  // namespace platform::system
