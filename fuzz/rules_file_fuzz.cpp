// Fuzzes the pager's reading of "pravila.dat": any bytes read as lines of at most 255
// characters, exactly as the DOS line rules cut them, and the reading always ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/files/text_file.h"
#include "platform/port/exits.h"
#include "platform/system/stops.h"

namespace {

constexpr std::size_t kMaxLineChars = 255;

// The lines as the pager shows them, read plainly over the whole input.
std::vector<std::string> ReferenceLines(std::string_view data) {
  const std::size_t end = std::min(data.find('\x1a'), data.size());
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < end) {
    std::string line;
    while (i < end && data[i] != '\r' && line.size() < kMaxLineChars) line.push_back(data[i++]);
    while (i < end && data[i] != '\r') ++i;
    if (i < end) {
      ++i;
      if (i < end && data[i] == '\n') ++i;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::EnterScratchDirectory();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz_support::WriteWholeFile("pravila.dat", bytes);
  const std::vector<std::string> expected = ReferenceLines(bytes);

  std::vector<std::string> lines;
  try {
    TextFile rules("pravila.dat");
    rules.Reset();
    // Every line takes at least one byte, so more lines than bytes means the reading is stuck.
    while (!rules.Eof()) {
      if (lines.size() > size) std::abort();
      lines.push_back(rules.ReadLineChars(kMaxLineChars));
      rules.SkipLine();
    }
    rules.Close();
  } catch (const platform::system::ProgramExit&) {
    // A regular file's content never stops the reading.
    std::abort();
  }
  if (lines != expected) std::abort();
  return 0;
}
