// The program's entry point: the options, then the game.
#include <optional>

#include "platform/port/host.h"
#include "platform/words/words.h"
#include "shell/fifteen.h"
#include "shell/options.h"

int main(int argc, char** argv) {
  shell::Options options;
  if (const std::optional<int> exitCode = shell::ReadMainOptions(argc, argv, options)) return *exitCode;
  words::SetSpeaking(options.speak || platform::hosts::ScreenReaderRunning());
  return shell::RunFifteen();
}
