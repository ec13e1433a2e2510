// A long run on the headless backend in one process: thousands of scripted games (won and
// abandoned), pause box openings, rules pager and best-players visits. Prints the resident
// memory and open file descriptors as it goes and fails when either grows after the first
// thousand games (or its first sample, in a shorter run), or when a session ends in any way
// but its Exit.
//   fifteen_soak [--sessions N] [--sample-every N] [--no-rss-check]
// (--no-rss-check: under a memory checker such as valgrind, whose own bookkeeping grows.)
// One session: 5 won games with their records, 5 abandoned games with 100 pause box
// openings in all, one rules pager visit, one best-players visit. The default, 1000
// sessions, is 10,000 games, 100,000 pause box openings and 1,000 visits of each screen.
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/ports/headless/headless.h"
#include "platform/base/keys.h"
#include "platform/system/stops.h"
#include "platform/seams/test_seams.h"
#include "shell/fifteen.h"

#if defined(__SANITIZE_ADDRESS__)
#define FIFTEEN_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FIFTEEN_SOAK_ASAN 1
#endif
#endif

namespace {

namespace fs = std::filesystem;
namespace seams = platform::seams::test;

constexpr int kWonGames = 5;
constexpr int kAbandonedGames = 5;
constexpr int kPausesPerAbandonedGame = 20;
// Growth of the resident memory after the first sample that still counts as flat: the
// allocator's own rounding, not a leak (a leak of one byte a game would pass 10 KB).
constexpr long kFlatKiloBytes = 512;

long ResidentKiloBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

int OpenDescriptors() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] != '.') ++count;
    }
    closedir(dir);
    --count;  // the one opendir holds
  }
  return count;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The menu's highlight starts on Game each time; `item` steps down to the wanted one.
void Choose(int item) {
  for (int i = 0; i < item; ++i) headless::AddExtendedKey(keys::scan::kDown);
  headless::AddKeys({keys::kEnter});
}

void ScriptOneSession() {
  // Solved boards for the won games; the abandoned ones take the generator as it goes.
  std::vector<std::int32_t> easy;
  for (int game = 0; game < kWonGames; ++game) {
    for (std::int32_t cell = 0; cell < 15; ++cell) easy.push_back(cell);
  }
  seams::SetRandomSequence(std::move(easy));
  for (int game = 0; game < kWonGames; ++game) {
    Choose(0);
    headless::AddExtendedKey(keys::scan::kLeft);
    headless::AddKeys(" ");
    headless::AddExtendedKey(keys::scan::kRight);
    headless::AddKeys(" ");
    // The key that ends the victory screen, then the record's name.
    headless::AddKeys("xSoak");
    headless::AddKeys({keys::kEnter});
  }
  for (int game = 0; game < kAbandonedGames; ++game) {
    Choose(0);
    headless::AddExtendedKey(keys::scan::kUp);
    headless::AddKeys(" ");
    for (int pause = 1; pause < kPausesPerAbandonedGame; ++pause) headless::AddKeys({keys::kEsc, keys::kEnter});
    headless::AddKeys({keys::kEsc});
    headless::AddExtendedKey(keys::scan::kDown);
    headless::AddKeys({keys::kEnter});
  }
  Choose(2);
  headless::AddKeys({keys::kEnter, keys::kEsc, 'x'});
  Choose(1);
  headless::AddIdle();
  headless::AddKeys("x");
  // The menu must be back here, or the keys fell out of step with the screens.
  headless::AddSnapshot();
  Choose(3);
  // Exit ends the program before this picture could be taken.
  headless::AddSnapshot();
}

// The menu's LightBlue screen, seen at its top left corner.
bool ShowsTheMenu(const headless::Picture& picture) {
  return picture.width == 640 && picture.height == 480 && picture.ColorAt(2, 2) == 0x5555FFu;
}

std::string ExpectedTable() {
  std::string table;
  for (int place = 0; place < 5; ++place) table += "Soak\r\n2\r\n";
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  long sessions = 1000;
  long sampleEvery = 100;
#ifdef FIFTEEN_SOAK_ASAN
  // AddressSanitizer holds freed memory back in quarantine, so its resident size climbs
  // for a while whatever the program does; LeakSanitizer judges leaks there instead.
  bool rssCheck = false;
#else
  bool rssCheck = true;
#endif
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-rss-check") == 0) {
      rssCheck = false;
    } else if (i + 1 < argc && std::strcmp(argv[i], "--sessions") == 0) {
      sessions = std::strtol(argv[++i], nullptr, 10);
    } else if (i + 1 < argc && std::strcmp(argv[i], "--sample-every") == 0) {
      sampleEvery = std::strtol(argv[++i], nullptr, 10);
    } else {
      sessions = 0;
    }
  }
  if (sessions < 1 || sampleEvery < 1) {
    std::fprintf(stderr, "usage: %s [--sessions N] [--sample-every N] [--no-rss-check]\n", argv[0]);
    return 2;
  }

  std::string pattern = (fs::temp_directory_path() / "fifteen-soak-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 2;
  const fs::path folder = pattern;
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  const std::string shippedResults = ReadFile(fs::path(FIFTEEN_SOURCE_DIR) / "data" / "rezult.dat");
  WriteFile(folder / "pravila.dat", ReadFile(fs::path(FIFTEEN_SOURCE_DIR) / "data" / "pravila.dat"));
  std::FILE* nowhere = std::fopen("/dev/null", "w+");
  const std::string expected = ExpectedTable();

  int failures = 0;
  std::optional<long> firstRss;
  std::optional<int> firstFds;
  long lastRss = 0;
  int lastFds = 0;
  std::printf("%10s %10s %8s %12s\n", "games", "pauses", "rss_kb", "open_fds");
  for (long session = 1; session <= sessions; ++session) {
    WriteFile(folder / "rezult.dat", shippedResults);
    headless::Reset(static_cast<std::uint64_t>(session) * 1000003u);
    seams::SetTerminal(nowhere, nowhere);
    ScriptOneSession();
    const int exitCode = shell::RunFifteen();
    seams::SetTerminal(nullptr, nullptr);
    const auto& pictures = headless::Snapshots();
    const bool inStep = pictures.size() == 1 && ShowsTheMenu(pictures.front());
    if (exitCode != 0 || !inStep || ReadFile(folder / "rezult.dat") != expected || headless::WindowOpen()) {
      std::fprintf(stderr, "session %ld: exit code %d%s, results file or window not as expected\n", session, exitCode,
                   inStep ? "" : ", keys out of step");
      ++failures;
    }
    if (session % sampleEvery == 0) {
      lastRss = ResidentKiloBytes();
      lastFds = OpenDescriptors();
      // The allocator and the screens settle during the first thousand games.
      constexpr long kGamesPerSession = kWonGames + kAbandonedGames;
      const bool settled = session * kGamesPerSession >= 1000 || sessions * kGamesPerSession < 1000;
      if (!firstRss && settled) {
        firstRss = lastRss;
        firstFds = lastFds;
      }
      std::printf("%10ld %10ld %8ld %12d\n", session * (kWonGames + kAbandonedGames),
                  session * kAbandonedGames * kPausesPerAbandonedGame, lastRss, lastFds);
      std::fflush(stdout);
    }
    if (failures > 10) break;
  }
  fs::current_path(previous);
  std::fclose(nowhere);
  std::error_code ignored;
  fs::remove_all(folder, ignored);

  if (firstRss) {
    std::printf("rss growth after the first thousand games: %ld kB; open descriptors %d then %d\n", lastRss - *firstRss,
                *firstFds, lastFds);
    if (rssCheck && lastRss - *firstRss > kFlatKiloBytes) {
      std::fprintf(stderr, "resident memory grew by %ld kB\n", lastRss - *firstRss);
      ++failures;
    }
    if (lastFds != *firstFds) {
      std::fprintf(stderr, "open descriptors went from %d to %d\n", *firstFds, lastFds);
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
