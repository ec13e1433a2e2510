// Fuzzes a whole session: the input is the key stream of RunFifteen() on the headless
// backend, in a play folder with the shipped files or a results file from the input. Every
// screen is reached: menu, game, pause box, victory, record entry, best players and the
// rules pager. Whatever the keys and the table, the program ends with exit code 0 and leaves
// the results file as it was or whole.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/ports/headless/headless.h"
#include "platform/base/keys.h"
#include "platform/seams/test_seams.h"
#include "shell/fifteen.h"

namespace {

std::string shippedResults;
std::string shippedRules;

// Bytes of the stream with a meaning of their own; every other byte is a key.
constexpr std::uint8_t kIdle = 0xF0;       // a poll that finds no key
constexpr std::uint8_t kSnapshot = 0xF1;   // a picture of the screen
constexpr std::uint8_t kQuit = 0xF2;       // the window is closed
// Pictures are kept until the next input; a few are enough to reach the snapshot code.
constexpr int kMaxSnapshots = 4;

// A results file as SaveResults writes it: ten lines of at most 10 bytes, each with CR LF.
bool IsWholeResultsFile(const std::string& bytes) {
  std::size_t lines = 0;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos || end - start > 10) return false;
    ++lines;
    start = end + 2;
  }
  return lines == 10;
}

}  // namespace

// The first byte's bit 0 chooses the shuffles: set gives boards that two slides win (15 left
// and back), so victories and records come often; clear leaves the generator to the clock.
// Its bit 1 set: the next byte is a length n, and the n bytes after it are "rezult.dat".
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (shippedRules.empty()) {
    shippedResults = fuzz_support::ReadWholeFile(FIFTEEN_SOURCE_DIR "/data/rezult.dat");
    shippedRules = fuzz_support::ReadWholeFile(FIFTEEN_SOURCE_DIR "/data/pravila.dat");
  }
  fuzz_support::EnterScratchDirectory();
  std::size_t keysStart = 1;
  std::string results = shippedResults;
  if ((data[0] & 2) != 0 && size >= 2) {
    const std::size_t length = std::min<std::size_t>(data[1], size - 2);
    results.assign(reinterpret_cast<const char*>(data + 2), length);
    keysStart = 2 + length;
  }
  fuzz_support::WriteWholeFile("rezult.dat", results);
  fuzz_support::WriteWholeFile("pravila.dat", shippedRules);
  fuzz_support::ResetPlatformForInput();
  if (data[0] % 2 == 1) {
    std::vector<std::int32_t> easy;
    // Enough solved boards for several games in one session.
    for (int game = 0; game < 8; ++game) {
      for (std::int32_t cell = 0; cell < 15; ++cell) easy.push_back(cell);
    }
    platform::seams::test::SetRandomSequence(std::move(easy));
  }
  int snapshots = 0;
  for (std::size_t i = keysStart; i < size; ++i) {
    switch (data[i]) {
      case keys::kExtended:  // the next byte is a scan code
        if (i + 1 < size) headless::AddExtendedKey(data[++i]);
        break;
      case kIdle: headless::AddIdle(); break;
      case kSnapshot:
        if (++snapshots <= kMaxSnapshots) headless::AddSnapshot();
        break;
      case kQuit: headless::AddQuit(); break;
      default: headless::AddKeys(std::string(1, static_cast<char>(data[i]))); break;
    }
  }
  const int exitCode = shell::RunFifteen();
  if (exitCode != 0) std::abort();
  const std::string after = fuzz_support::ReadWholeFile("rezult.dat");
  if (after != results && !IsWholeResultsFile(after)) std::abort();
  return 0;
}
