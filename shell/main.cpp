// The program's entry point: the options, then the game.
#include <optional>

#include "shell/fifteen.h"
#include "shell/options.h"

int main(int argc, char** argv) {
  Options options;
  if (const std::optional<int> exitCode = ReadMainOptions(argc, argv, options)) return *exitCode;
  return RunFifteen();
}
