// The seams of seams.h as tests have them: the settings of test_seams.h, else the
// plain behaviour.
#include "platform/seams/test_seams.h"

#include <cstdlib>
#include <deque>

#include "platform/seams/seams.h"

namespace {

// Holds the overrides in one shared static: the setters store them and the seam functions read
// them on each call, so a setting stays in force until it is set again. An unset field selects the
// plain behaviour. The random sequence alone is used up as it is read.
struct SeamSettings {
  std::deque<std::int32_t> randomSequence;
  std::optional<std::size_t> memoryLimit;
  std::FILE* terminalOut = nullptr;
  std::FILE* terminalIn = nullptr;
  std::function<int(platform::seams::FileStep)> fileFault;
  std::optional<std::string> builtInDriverDirectory;
};

SeamSettings& Settings() {
  static SeamSettings state;
  return state;
}

}  // namespace

namespace platform::seams::test {

void SetRandomSequence(std::vector<std::int32_t> values) {
  // Replaces whatever is left of an earlier sequence; an empty list hands Random back to the
  // generator.
  Settings().randomSequence.assign(values.begin(), values.end());
}

void SetMemoryLimit(std::optional<std::size_t> limit) { Settings().memoryLimit = limit; }

void SetTerminal(std::FILE* out, std::FILE* in) {
  Settings().terminalOut = out;
  Settings().terminalIn = in;
}

void SetFileFault(std::function<int(FileStep)> fault) { Settings().fileFault = std::move(fault); }

void SetBuiltInDriverDirectory(std::optional<std::string> directory) {
  Settings().builtInDriverDirectory = std::move(directory);
}

}  // namespace platform::seams::test

namespace platform::seams {

std::FILE* TerminalOut() { return Settings().terminalOut != nullptr ? Settings().terminalOut : stdout; }
std::FILE* TerminalIn() { return Settings().terminalIn != nullptr ? Settings().terminalIn : stdin; }

std::optional<Number> ScriptedRandom(Number n) {
  auto& sequence = Settings().randomSequence;
  if (sequence.empty()) return std::nullopt;
  // The remainder keeps the sign of the scripted value, so a negative one is moved up by n below:
  // -7 with n = 5 gives -2, then 3.
  const std::int32_t value = sequence.front() % n;
  sequence.pop_front();
  return static_cast<Number>(value < 0 ? value + n : value);
}

void* AllocateBlock(std::size_t size, std::size_t held) {
  // Comparing held with limit - size, after size is known to fit, avoids a sum that could wrap.
  // With a limit of 100 and 60 held, 40 bytes pass and 41 are refused.
  if (const auto limit = Settings().memoryLimit; limit && (size > *limit || held > *limit - size)) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

std::string DriverDirectory(std::string installed) {
  return Settings().builtInDriverDirectory ? *Settings().builtInDriverDirectory : installed;
}

void BeforeFileStep(FileStep step, FileFailure failure) {
  if (!Settings().fileFault) return;
  if (const int error = Settings().fileFault(step); error != 0) failure.fail(failure.context, error);
}

}  // namespace platform::seams
