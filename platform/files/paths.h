// Where the program finds its driver and font files and its manual page.
#pragma once

#include <string>

namespace platform::system {

// The built-in driver directory: ../share/fifteen/bgi beside the executable, so the build
// tree and an installed tree look alike.
std::string BuiltInDriverDirectory();

// The folder the running program lies in, or "" when the system does not say.
std::string ExecutableDirectory();

// The command that opens the game's manual page: `man 6 fifteen` for a game installed where
// man looks (/usr, /usr/local), else `man -l` with the page in share/man/ beside the program
// (a build tree, a prefix such as ~/.local), where man would not find it by name; in the
// Windows folder, which has no manual pages, its README.txt.
std::string ManualPageCommand();

}  // namespace platform::system
