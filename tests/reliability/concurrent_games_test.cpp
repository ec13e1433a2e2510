// Whole games in one play folder, each in a process of its own on boards won in a few slides,
// all reading the results at start-up and then winning and saving at nearly the same moment,
// over and over: every record is in the file in the order of the placement rule, none twice
// and none lost, and whoever reads the file meanwhile finds a whole table. Then the same with
// one of the saves killed at each of its steps.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/ports/headless/headless.h"
#include "platform/seams/test_seams.h"
#include "results/results_table.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
namespace seams = platform::seams::test;
using seams::FileStep;

constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
// The steps of one save as the file seam sees them: lock, create, twenty writes, flush,
// close, rename, the folder's sync.
constexpr int kSaveSteps = 26;

// The empty cell's way from the bottom right corner through the whole solved board, row by
// row. A game goes some of the way and back: twice as many slides, and the board is in order
// again only at the last one.
constexpr std::uint8_t kSnake[15] = {kLeft,  kLeft,  kLeft,  kUp, kRight, kRight, kRight, kUp,
                                     kLeft, kLeft, kLeft, kUp, kRight, kRight, kRight};

std::uint8_t Opposite(std::uint8_t arrow) {
  switch (arrow) {
    case kLeft: return kRight;
    case kRight: return kLeft;
    case kUp: return kDown;
    default: return kUp;
  }
}

struct Record {
  std::string name;
  int count;
};

using Table = std::vector<Record>;  // places 1 to 5

const Table kOldTable = {{"Old1", 100}, {"Old2", 200}, {"Old3", 300}, {"Old4", 400}, {"Old5", 500}};

std::string FileOf(const Table& table) {
  std::string bytes;
  for (const Record& r : table) bytes += r.name + "\r\n" + std::to_string(r.count) + "\r\n";
  return bytes;
}

// The placement rule, plainly: in front of the first greater count; the sixth falls off.
void Place(Table& table, const Record& record) {
  auto at = std::find_if(table.begin(), table.end(), [&](const Record& r) { return r.count > record.count; });
  if (at == table.end()) return;
  table.insert(at, record);
  table.pop_back();
}

// Whether `bytes` is a whole table: ten CR LF lines, names of this test's games or of the
// old table, none twice, counts that never fall.
bool IsWholeTable(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", from);
    if (end == std::string::npos) return false;
    lines.push_back(bytes.substr(from, end - from));
    from = end + 2;
  }
  if (lines.size() != 10) return false;
  std::set<std::string> names;
  int previous = 0;
  for (std::size_t place = 0; place < 5; ++place) {
    const std::string& name = lines[2 * place];
    if (!names.insert(name).second || name.empty()) return false;
    const int count = std::stoi(lines[2 * place + 1]);
    if (count < previous) return false;
    previous = count;
  }
  return true;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Game {
  std::string name;
  int outward;         // slides out along the snake; the game takes twice as many
  int killAtStep = 0;  // the step of its save at which it is killed; 0: never
};

// Set in a game's process once it has won and is about to give its name.
bool reachedTheSave = false;

void ScriptGame(const Game& game) {
  seams::SetRandomSequence({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  headless::AddKeys("\r");
  for (int i = 0; i < game.outward; ++i) {
    headless::AddExtendedKey(kSnake[i]);
    headless::AddKeys(" ");
  }
  for (int i = game.outward - 1; i >= 0; --i) {
    headless::AddExtendedKey(Opposite(kSnake[i]));
    headless::AddKeys(" ");
  }
  // The key that ends the victory screen, then the name. The file steps from here on are
  // the save's: a start that finds records kept beside the file takes the lock too.
  headless::AddCall([] { reachedTheSave = true; });
  headless::AddKeys("x" + game.name + "\r");
  // Exit from the menu.
  for (int i = 0; i < 3; ++i) headless::AddExtendedKey(kDown);
  headless::AddKeys("\r");
}

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    if (pipe(fds) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  void CloseRead() {
    if (read >= 0) close(read);
    read = -1;
  }
  void CloseWrite() {
    if (write >= 0) close(write);
    write = -1;
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
};

struct RoundResult {
  std::vector<int> saveOrder;  // game indices in the order their saves held the lock
  std::vector<int> statuses;
  int reads = 0;
  int tornReads = 0;
  std::string warnings;
};

class ConcurrentGamesTest : public test_support::PlatformTest {
 protected:
  // Plays `games` at once in the play folder; each reads the results at start-up, plays,
  // waits at the start of its save until all have got there, then saves.
  RoundResult PlayRound(const std::vector<Game>& games) {
    folder_.WriteFile("rezult.dat", FileOf(kOldTable));
    Pipe ready;
    Pipe go;
    Pipe order;
    std::FILE* warnings = std::tmpfile();
    std::vector<pid_t> children;
    for (std::size_t index = 0; index < games.size(); ++index) {
      const pid_t child = fork();
      if (child == 0) {
        ready.CloseRead();
        go.CloseWrite();
        order.CloseRead();
        dup2(fileno(warnings), STDERR_FILENO);
        PlayInThisProcess(games[index], static_cast<std::uint8_t>(index), ready.write, go.read, order.write);
      }
      children.push_back(child);
    }
    ready.CloseWrite();
    go.CloseRead();
    order.CloseWrite();

    RoundResult result;
    // Every game has won and read its table long ago; now they all save at once.
    for (std::size_t arrived = 0; arrived < games.size(); ++arrived) {
      char byte = 0;
      if (::read(ready.read, &byte, 1) != 1) {
        ADD_FAILURE() << "a game did not reach its save";
        break;
      }
    }
    go.CloseWrite();
    std::size_t running = children.size();
    result.statuses.assign(children.size(), -1);
    while (running > 0) {
      const std::string bytes = ReadFile(folder_.Path() / "rezult.dat");
      ++result.reads;
      if (!IsWholeTable(bytes)) ++result.tornReads;
      for (std::size_t i = 0; i < children.size(); ++i) {
        int status = 0;
        if (result.statuses[i] == -1 && waitpid(children[i], &status, WNOHANG) == children[i]) {
          result.statuses[i] = status;
          --running;
        }
      }
    }
    std::uint8_t index = 0;
    while (::read(order.read, &index, 1) == 1) result.saveOrder.push_back(index);
    std::rewind(warnings);
    char buffer[512];
    for (std::size_t n = std::fread(buffer, 1, sizeof buffer, warnings); n > 0; n = std::fread(buffer, 1, sizeof buffer, warnings)) {
      result.warnings.append(buffer, n);
    }
    std::fclose(warnings);
    return result;
  }

  [[noreturn]] static void PlayInThisProcess(const Game& game, std::uint8_t index, int ready, int go, int order) {
    test_support::ResetEverything();
    int steps = 0;
    seams::SetFileFault([&](FileStep step) {
      if (!reachedTheSave) return 0;
      if (step == FileStep::Lock) {
        const char byte = 'r';
        if (write(ready, &byte, 1) != 1) _exit(90);
        char ignored = 0;
        // The end of the pipe is the signal.
        if (read(go, &ignored, 1) != 0) _exit(91);
      }
      // Files are made only under the lock: the order of these is the order of the merges.
      if (step == FileStep::Create && write(order, &index, 1) != 1) _exit(92);
      if (++steps == game.killAtStep) raise(SIGKILL);
      return 0;
    });
    ScriptGame(game);
    const auto run = test_support::RunProgram();
    _exit(run.exitCode);
  }

  // The table the saves give in the order they were made. A killed game's record is kept
  // beside the file from before its save took the lock, and a later save puts it in: with
  // `withKilled`, it is there (the killed game's count is its own, so where it went in the
  // order of the saves does not matter).
  static Table Expected(const std::vector<Game>& games, const RoundResult& result, bool withKilled = false) {
    Table table = kOldTable;
    for (const int index : result.saveOrder) {
      const Game& game = games[static_cast<std::size_t>(index)];
      if (game.killAtStep != 0 && game.killAtStep <= kSaveSteps) continue;
      Place(table, {game.name, 2 * game.outward});
    }
    for (const Game& game : games) {
      if (withKilled && game.killAtStep != 0 && game.killAtStep <= kSaveSteps) Place(table, {game.name, 2 * game.outward});
    }
    return table;
  }

  test_support::PlayFolder folder_;
};

struct Figures {
  int rounds = 0;
  int saves = 0;
  int recordsExpected = 0;
  int recordsFound = 0;
  int reads = 0;
  int tornReads = 0;
};

// Records of this round's games that the table should hold and does.
void Count(const Table& expected, const std::string& file, Figures& figures) {
  for (const Record& r : expected) {
    if (r.name.rfind("Old", 0) == 0) continue;
    ++figures.recordsExpected;
    if (file.find(r.name + "\r\n" + std::to_string(r.count) + "\r\n") != std::string::npos) ++figures.recordsFound;
  }
}

void Report(const Figures& figures) {
  ::testing::Test::RecordProperty("rounds", figures.rounds);
  ::testing::Test::RecordProperty("saves", figures.saves);
  ::testing::Test::RecordProperty("records_expected", figures.recordsExpected);
  ::testing::Test::RecordProperty("records_found", figures.recordsFound);
  ::testing::Test::RecordProperty("reads", figures.reads);
  ::testing::Test::RecordProperty("torn_reads", figures.tornReads);
}

struct Crowd {
  const char* label;
  int games;
  int rounds;
};

void PrintTo(const Crowd& crowd, std::ostream* out) { *out << crowd.label; }

class CrowdTest : public ConcurrentGamesTest, public ::testing::WithParamInterface<Crowd> {};

// Half the rounds give every game its own count, in an order unlike the order of the games;
// the other half give them all the same count, where the order of the saves decides.
TEST_P(CrowdTest, EverySaveMergesAndNoneIsLost) {
  const Crowd& crowd = GetParam();
  std::mt19937 shuffle(20261224);
  Figures figures;
  for (int round = 0; round < crowd.rounds; ++round) {
    std::vector<int> outward(static_cast<std::size_t>(crowd.games));
    for (std::size_t i = 0; i < outward.size(); ++i) outward[i] = round % 2 == 0 ? static_cast<int>(i) + 1 : 1;
    std::shuffle(outward.begin(), outward.end(), shuffle);
    std::vector<Game> games;
    for (int i = 0; i < crowd.games; ++i) {
      games.push_back({"R" + std::to_string(round) + "G" + std::to_string(i), outward[static_cast<std::size_t>(i)]});
    }
    const RoundResult result = PlayRound(games);
    for (const int status : result.statuses) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": status " << status;
    }
    ASSERT_EQ(result.saveOrder.size(), games.size()) << "round " << round;
    EXPECT_EQ(result.warnings, "") << "round " << round << ": no save went without the lock";
    const Table expected = Expected(games, result);
    const std::string file = ReadFile(folder_.Path() / "rezult.dat");
    EXPECT_EQ(file, FileOf(expected)) << "round " << round;
    EXPECT_EQ(result.tornReads, 0) << "round " << round;
    EXPECT_EQ(folder_.EntryNames(), (std::vector<std::string>{".rezult.dat.lock", "rezult.dat"})) << "round " << round;
    ++figures.rounds;
    figures.saves += static_cast<int>(games.size());
    figures.reads += result.reads;
    figures.tornReads += result.tornReads;
    Count(expected, file, figures);
    if (HasFailure()) break;
  }
  Report(figures);
}

INSTANTIATE_TEST_SUITE_P(Games, CrowdTest,
                         ::testing::Values(Crowd{"Two", 2, 100}, Crowd{"Eight", 8, 40}),
                         [](const ::testing::TestParamInfo<Crowd>& crowd) { return std::string(crowd.param.label); });

// Four games save at once and one of them is killed at a step of its save, for every step:
// the others' records are all there, the file is whole whenever it is read, and after the next
// save the killed one's record is there too and nothing else of it is left.
TEST_F(ConcurrentGamesTest, ASaveKilledAtEachStepLosesNoOtherRecord) {
  constexpr int kRepeats = 3;
  Figures figures;
  for (int killAt = 1; killAt <= kSaveSteps + 1; ++killAt) {
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
      const std::string tag = "K" + std::to_string(killAt) + "r" + std::to_string(repeat);
      std::vector<Game> games;
      for (int i = 0; i < 4; ++i) games.push_back({tag + "G" + std::to_string(i), 4 - i});
      games[static_cast<std::size_t>(repeat % 4)].killAtStep = killAt;
      const RoundResult result = PlayRound(games);
      for (std::size_t i = 0; i < games.size(); ++i) {
        const int status = result.statuses[i];
        if (games[i].killAtStep != 0 && killAt <= kSaveSteps) {
          ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << tag;
        } else {
          ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tag << ": status " << status;
        }
      }
      const bool killed = killAt <= kSaveSteps;
      // The killed save's record was put in by a save after it, or waits beside the file.
      EXPECT_EQ(result.warnings, "") << tag;
      const Table expected = Expected(games, result, true);
      const std::string file = ReadFile(folder_.Path() / "rezult.dat");
      if (!killed || file != FileOf(Expected(games, result))) {
        EXPECT_EQ(file, FileOf(expected)) << tag;
      }
      EXPECT_EQ(result.tornReads, 0) << tag;
      ++figures.rounds;
      figures.saves += static_cast<int>(games.size());
      figures.reads += result.reads;
      figures.tornReads += result.tornReads;
      Count(expected, file, figures);

      // One more save, of a record that takes no place, puts in what the killed one kept and
      // clears what it left.
      results::ClearResults();
      results::LoadResults();
      results::SaveRecord("Late", "999");
      EXPECT_EQ(ReadFile(folder_.Path() / "rezult.dat"), FileOf(expected)) << tag;
      EXPECT_EQ(folder_.EntryNames(), (std::vector<std::string>{".rezult.dat.lock", "rezult.dat"})) << tag;
      if (HasFailure()) return;
    }
  }
  Report(figures);
}

}  // namespace
