// The settings tests make through test_hooks.h, and the platform's reading of them.
#include "platform/test_hooks.h"

#include <deque>

#include "platform/services_internal.h"

namespace {

struct HookState {
  std::deque<std::int32_t> randomSequence;
  std::optional<std::size_t> memoryLimit;
  std::FILE* terminalOut = nullptr;
  std::FILE* terminalIn = nullptr;
  std::function<int(platform::test_hooks::FileStep)> fileFault;
  std::optional<std::string> builtInDriverDirectory;
};

HookState& Hooks() {
  static HookState state;
  return state;
}

}  // namespace

namespace platform::test_hooks {

void SetRandomSequence(std::vector<std::int32_t> values) {
  Hooks().randomSequence.assign(values.begin(), values.end());
}

void SetMemoryLimit(std::optional<std::size_t> limit) { Hooks().memoryLimit = limit; }

void SetTerminal(std::FILE* out, std::FILE* in) {
  Hooks().terminalOut = out;
  Hooks().terminalIn = in;
}

void SetFileFault(std::function<int(FileStep)> fault) { Hooks().fileFault = std::move(fault); }

void SetBuiltInDriverDirectory(std::optional<std::string> directory) {
  Hooks().builtInDriverDirectory = std::move(directory);
}

}  // namespace platform::test_hooks

namespace platform::internal {

std::FILE* TerminalOut() { return Hooks().terminalOut != nullptr ? Hooks().terminalOut : stdout; }
std::FILE* TerminalIn() { return Hooks().terminalIn != nullptr ? Hooks().terminalIn : stdin; }

std::optional<std::int32_t> TakeRandomOverride() {
  auto& sequence = Hooks().randomSequence;
  if (sequence.empty()) return std::nullopt;
  const std::int32_t value = sequence.front();
  sequence.pop_front();
  return value;
}

std::optional<std::size_t> MemoryLimit() { return Hooks().memoryLimit; }

int FileFault(test_hooks::FileStep step) { return Hooks().fileFault ? Hooks().fileFault(step) : 0; }

const std::optional<std::string>& BuiltInDriverDirectoryOverride() { return Hooks().builtInDriverDirectory; }

}  // namespace platform::internal
