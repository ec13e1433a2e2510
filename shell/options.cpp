// The game's command line. An option is one entry of kOptions: its name, its line of help and
// what it does; the usage line and the help are made from the table.
#include "shell/options.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/files/paths.h"

namespace shell {

#ifndef FIFTEEN_VERSION
#error "FIFTEEN_VERSION is set by the build"
#endif

namespace {

// An option either changes options and lets the game run, or writes its text and ends.
struct OptionEntry {
  std::string_view name;
  std::string_view help;
  std::optional<OptionsEnd> (*apply)(Options& options, std::string_view manualCommand);
};

std::optional<OptionsEnd> Help(Options&, std::string_view manualCommand);

std::optional<OptionsEnd> Version(Options&, std::string_view) {
  return OptionsEnd{0, std::string("fifteen ") + FIFTEEN_VERSION + "\n", {}};
}

std::optional<OptionsEnd> Speak(Options& options, std::string_view) {
  options.speak = true;
  return std::nullopt;
}

constexpr OptionEntry kOptions[] = {
    {"--help", "show this help and end", Help},
    {"--version", "show the version and end", Version},
    {"--speak", "say every screen through the speech service; F1 says all of it", Speak},
};

std::string UsageLine() {
  std::string line = "Usage: fifteen";
  for (const OptionEntry& option : kOptions) {
    line += " [";
    line += option.name;
    line += ']';
  }
  return line + "\n";
}

std::optional<OptionsEnd> Help(Options&, std::string_view manualCommand) {
  std::string text = UsageLine();
  text +=
      "The \"15\" sliding puzzle of a DOS-era PC, in a window of its own. It reads and writes\n"
      "rezult.dat and reads pravila.dat in the current directory.\n\n";
  std::size_t width = 0;
  for (const OptionEntry& option : kOptions) width = std::max(width, option.name.size());
  for (const OptionEntry& option : kOptions) {
    text += "  ";
    text += option.name;
    text += std::string(width - option.name.size() + 2, ' ');
    text += option.help;
    text += '\n';
  }
  text += "\nThe keys of every screen, the files and the exit codes: ";
  text += manualCommand;
  text += '\n';
  return OptionsEnd{0, std::move(text), {}};
}

}  // namespace

std::optional<OptionsEnd> ReadOptions(std::span<const std::string_view> arguments,
                                      Options& options, std::string_view manualCommand) {
  for (const std::string_view argument : arguments) {
    const auto found = std::find_if(std::begin(kOptions), std::end(kOptions),
                                    [&](const OptionEntry& option) { return option.name == argument; });
    if (found == std::end(kOptions)) {
      return OptionsEnd{kUsageExitCode, {},
                        "fifteen: unknown argument '" + std::string(argument) + "'\n" + UsageLine()};
    }
    if (std::optional<OptionsEnd> end = found->apply(options, manualCommand)) return end;
  }
  return std::nullopt;
}

std::optional<int> ReadMainOptions(int argc, char** argv, Options& options) {
  std::vector<std::string_view> arguments;
  for (int index = 1; index < argc; ++index) arguments.emplace_back(argv[index]);
  const std::optional<OptionsEnd> end =
      ReadOptions(arguments, options, platform::system::ManualPageCommand());
  if (!end) return std::nullopt;
  std::fputs(end->err.c_str(), stderr);
  // Help piped into a closed reader is a failure to report, not a success.
  const bool written = std::fputs(end->out.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  return written || end->exitCode != 0 ? end->exitCode : 1;
}

}  // namespace shell
