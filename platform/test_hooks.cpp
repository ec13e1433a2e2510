// The points of hook_points.h as tests have them: the settings of test_hooks.h, else the
// plain behaviour.
#include "platform/test_hooks.h"

#include <cstdlib>
#include <deque>

#include "platform/hook_points.h"

namespace {

// Keeps one process-wide set of overrides that the setters write and the hook points read afresh
// at each call. While an override is unset, its hook point falls back to the standard stream, the
// generator, plain malloc or the installed directory.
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

Number DrawRandom(Number n) {
  auto& sequence = Hooks().randomSequence;
  // Scripted values are used up from the front, one a draw; once they run out, draws come from the
  // generator again.
  if (sequence.empty()) return GeneratorBelow(n);
  const std::int32_t value = sequence.front() % n;
  sequence.pop_front();
  // A negative remainder is moved into range: -2 with n = 5 becomes 3.
  return static_cast<Number>(value < 0 ? value + n : value);
}

void* AllocateBlock(std::size_t size, std::size_t held) {
  // Testing size first keeps the subtraction from wrapping below zero. With a limit of 100 and 60
  // held, 40 more passes and 41 fails.
  if (const auto limit = Hooks().memoryLimit; limit && (size > *limit || held > *limit - size)) return nullptr;
  // malloc(0) may return null, which would look like exhausted memory.
  return std::malloc(size == 0 ? 1 : size);
}

std::string DriverDirectory(std::string installed) {
  return Hooks().builtInDriverDirectory ? *Hooks().builtInDriverDirectory : installed;
}

void BeforeFileStep(FileStep step, FileFailure failure) {
  if (!Hooks().fileFault) return;
  // The handler may throw, as those of TextFile do, so control need not come back here.
  if (const int error = Hooks().fileFault(step); error != 0) failure.fail(failure.context, error);
}

}  // namespace platform::internal
