// The game's command line: a few options, each one entry of the table in options.cpp.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shell {

// What the options ask of the run; the defaults are the game started with no arguments.
struct Options {
  // Every screen said through the desktop's speech service; F1 says the whole screen.
  bool speak = false;
};

// The exit code of an argument the game refuses (EX_USAGE).
inline constexpr int kUsageExitCode = 64;

// How the program ends at once instead of running the game: the exit code and the texts for
// standard output and standard error.
struct OptionsEnd {
  int exitCode = 0;
  std::string out;
  std::string err;
};

// Reads the arguments after the program's name into options, in order. Gives how the program
// ends when an option ends it (--help, --version: the text on out, code 0) or an argument is
// refused (a usage line on err, code 64); nothing when the game is to run. The help names
// `manualCommand` as the way to the manual page.
std::optional<OptionsEnd> ReadOptions(std::span<const std::string_view> arguments,
                                      Options& options, std::string_view manualCommand = "man 6 fifteen");

// Reads main's arguments (the help naming the manual page beside the program, see
// ManualPageCommand); when they end the program, writes the texts and gives the exit code.
std::optional<int> ReadMainOptions(int argc, char** argv, Options& options);

}  // namespace shell
