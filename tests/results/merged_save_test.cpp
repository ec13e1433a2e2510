// The save of a new record when other games share the play folder: the record goes into the
// file as it stands under the lock beside it, the lock is waited for and given up on, and the
// temporary files of killed saves are removed, never those of a living save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/console/console.h"
#include "platform/system/stops.h"
#include "platform/seams/test_seams.h"
#include "results/results_table.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"
#include "tests/support/stderr_capture.h"
#include "tests/support/stop_capture.h"

namespace results {
namespace {

namespace fs = std::filesystem;
namespace seams = platform::test_seams;
using test_support::CatchStop;
using test_support::PlayFolder;

const std::string kLockFile = ".rezult.dat.lock";

std::string FileOf(const std::vector<std::string>& entries) {
  std::string bytes;
  for (const std::string& entry : entries) bytes += entry + "\r\n";
  return bytes;
}

const std::string kTens = FileOf({"Anna", "20", "Boris", "30", "Clara", "40", "Denis", "50", "Elena", "60"});

// What the record entry does before its save: the place, the shift, the name and count.
void EnterInMemory(const std::string& name, const std::string& steps) {
  const Number p = PlaceFor(CountValue(steps));
  ASSERT_NE(p, 6) << "the record must place in the table this game read";
  ShiftDownFrom(p);
  ResultsTable[2 * static_cast<std::size_t>(p) - 1] = name;
  ResultsTable[2 * static_cast<std::size_t>(p)] = steps;
}

// Another game's save as it reaches the folder: a whole file renamed over the old one.
void ReplaceFile(const PlayFolder& folder, const std::string& bytes) {
  folder.WriteFile(".another-game", bytes);
  fs::rename(folder.Path() / ".another-game", folder.Path() / "rezult.dat");
}

class MergedSaveTest : public test_support::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ClearResults();
  }
  void TearDown() override {
    ClearResults();
    PlatformTest::TearDown();
  }
  PlayFolder folder_;
};

// ---- The merge ------------------------------------------------------------------------

struct MergeCase {
  const char* label;
  std::string read;    // the file when this game started
  std::string stands;  // the file at its save; nullopt-like "gone" when `gone`
  bool gone;
  const char* name;
  const char* steps;
  std::string expected;
};

void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.label; }

std::string MergeCaseName(const ::testing::TestParamInfo<MergeCase>& info) {
  std::string name;
  for (const char* c = info.param.label; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c)) != 0) name += *c;
  }
  return name;
}

std::vector<MergeCase> MergeCases() {
  const std::string withOlga = FileOf({"Anna", "20", "Olga", "25", "Boris", "30", "Clara", "40", "Denis", "50"});
  return {
      {"another record above this one: both, this one below it", kTens, withOlga, false, "Bob", "35",
       FileOf({"Anna", "20", "Olga", "25", "Boris", "30", "Bob", "35", "Clara", "40"})},
      {"another record below this one: both, the other one pushed down", kTens, withOlga, false, "Bob", "22",
       FileOf({"Anna", "20", "Bob", "22", "Olga", "25", "Boris", "30", "Clara", "40"})},
      {"the same count saved first stays above", kTens,
       FileOf({"Anna", "20", "Olga", "30", "Boris", "30", "Clara", "40", "Denis", "50"}), false, "Bob", "30",
       FileOf({"Anna", "20", "Olga", "30", "Boris", "30", "Bob", "30", "Clara", "40"})},
      {"five better records meanwhile: this one falls off", kTens,
       FileOf({"V", "1", "W", "2", "X", "3", "Y", "4", "Z", "5"}), false, "Bob", "35",
       FileOf({"V", "1", "W", "2", "X", "3", "Y", "4", "Z", "5"})},
      {"an emptied file: no place, as in the record entry", kTens, "", false, "Bob", "35", FileOf(std::vector<std::string>(10))},
      {"a file gone meanwhile: the table this game holds", kTens, "", true, "Bob", "35",
       FileOf({"Anna", "20", "Boris", "30", "Bob", "35", "Clara", "40", "Denis", "50"})},
      {"odd lines of the other game are read by the line rules", kTens,
       "Anna\r\n20\r\nOlgaOlgaOlgaOlga\r\n21\rBoris\r\n30\r\n\x1A" "Clara\r\n", false, "Bob", "25",
       FileOf({"Anna", "20", "OlgaOlgaOl", "21", "Bob", "25", "Boris", "30", "", ""})},
  };
}

class MergeTest : public MergedSaveTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTest, PutsTheRecordIntoTheFileAsItStands) {
  const MergeCase& c = GetParam();
  folder_.WriteFile("rezult.dat", c.read);
  LoadResults();
  EnterInMemory(c.name, c.steps);
  if (c.gone) {
    fs::remove(folder_.Path() / "rezult.dat");
  } else {
    ReplaceFile(folder_, c.stands);
  }
  test_support::StderrCapture warnings;
  ASSERT_EQ(CatchStop([&] { SaveRecord(c.name, c.steps); }), std::nullopt);
  EXPECT_EQ(warnings.Text(), "");
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), c.expected);
  // The best players show what the file now holds.
  const std::vector<std::string> shown(ResultsTable.begin() + 1, ResultsTable.begin() + 11);
  EXPECT_EQ(FileOf(shown), c.expected);
  EXPECT_EQ(folder_.EntryNames(), (std::vector<std::string>{kLockFile, "rezult.dat"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, MergeTest, ::testing::ValuesIn(MergeCases()), MergeCaseName);

// When nothing else changed the file, the save writes what it wrote before there was a merge,
// byte for byte, whatever the file looked like.
TEST_F(MergedSaveTest, AnUnchangedFileGetsTheBytesOfTheUnmergedSave) {
  const std::string files[] = {
      kTens,
      "Anna\n20\nBoris\n30\n",
      "AnnaAnnaAnnaAnna\r\n20\rBoris\r\n+30\r\n  40\r\n$32\r\nx\r\n-5\r\n\r\n70\r\nextra\r\nlines\r\n",
      "Anna\r\n20\r\n",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    folder_.WriteFile("rezult.dat", file);
    ClearResults();
    LoadResults();
    const Number p = PlaceFor(15);
    if (p == 6) continue;
    EnterInMemory("Bob", "15");
    ASSERT_EQ(CatchStop([] { SaveResults(); }), std::nullopt);
    const std::string unmerged = folder_.ReadFile("rezult.dat");
    const auto held = ResultsTable;

    folder_.WriteFile("rezult.dat", file);
    ClearResults();
    LoadResults();
    EnterInMemory("Bob", "15");
    ASSERT_EQ(CatchStop([] { SaveRecord("Bob", "15"); }), std::nullopt);
    EXPECT_EQ(folder_.ReadFile("rezult.dat"), unmerged);
    EXPECT_TRUE(std::equal(held.begin() + 1, held.begin() + 11, ResultsTable.begin() + 1));
  }
}

// ---- The lock -------------------------------------------------------------------------

// A child process that holds the lock of "rezult.dat" until it is told to go, or is killed;
// the constructor returns once it holds it.
class LockHolder {
 public:
  explicit LockHolder(const std::string& replacementOnRelease = {}) {
    int held[2];
    int go[2];
    if (pipe(held) != 0 || pipe(go) != 0) ADD_FAILURE() << "pipe";
    pid_ = fork();
    if (pid_ == 0) {
      close(held[0]);
      close(go[1]);
      const int fd = open(kLockFile.c_str(), O_RDONLY | O_CREAT, 0666);
      if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
      char byte = 'x';
      if (write(held[1], &byte, 1) != 1) _exit(1);
      // Held until the parent writes its byte or closes the pipe; then, like a save, the
      // file is replaced before the lock goes.
      if (read(go[0], &byte, 1) < 0) _exit(1);
      if (!replacementOnRelease.empty()) {
        const int out = open(".held.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (out < 0 || write(out, replacementOnRelease.data(), replacementOnRelease.size()) < 0) _exit(1);
        close(out);
        rename(".held.tmp", "rezult.dat");
      }
      _exit(0);
    }
    close(held[1]);
    close(go[0]);
    go_ = go[1];
    char byte = 0;
    if (read(held[0], &byte, 1) != 1) ADD_FAILURE() << "the holder did not take the lock";
    close(held[0]);
  }
  ~LockHolder() {
    if (releaser_.joinable()) releaser_.join();
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (go_ >= 0) close(go_);
  }
  // Lets the holder go after `delayMs`, while the caller waits for the lock meanwhile.
  void ReleaseAfter(unsigned delayMs) {
    releaser_ = std::thread([this, delayMs] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      const char byte = 'g';
      if (write(go_, &byte, 1) != 1) ADD_FAILURE() << "the holder could not be told to go";
    });
  }
  int Wait() {
    if (releaser_.joinable()) releaser_.join();
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  std::thread releaser_;
};

TEST_F(MergedSaveTest, ASaveWaitsForTheLockAndMergesWhatItsHolderWrote) {
  folder_.WriteFile("rezult.dat", kTens);
  LoadResults();
  EnterInMemory("Bob", "35");
  const std::string olgas = FileOf({"Anna", "20", "Olga", "25", "Boris", "30", "Clara", "40", "Denis", "50"});
  LockHolder holder(olgas);
  holder.ReleaseAfter(300);
  test_support::StderrCapture warnings;
  ASSERT_EQ(CatchStop([] { SaveRecord("Bob", "35"); }), std::nullopt);
  EXPECT_EQ(warnings.Text(), "");
  EXPECT_TRUE(WIFEXITED(holder.Wait()));
  EXPECT_EQ(folder_.ReadFile("rezult.dat"),
            FileOf({"Anna", "20", "Olga", "25", "Boris", "30", "Bob", "35", "Clara", "40"}));
}

// A holder that never lets go (a stale lock on a network folder): the save gives up after a
// few seconds, says so and saves the table it holds.
TEST_F(MergedSaveTest, ALockThatIsNeverFreedFallsBackToTheUnmergedSave) {
  folder_.WriteFile("rezult.dat", kTens);
  LoadResults();
  EnterInMemory("Bob", "35");
  LockHolder holder;
  test_support::StderrCapture warnings;
  ASSERT_EQ(CatchStop([] { SaveRecord("Bob", "35"); }), std::nullopt);
  const std::string warned = warnings.Text();
  EXPECT_NE(warned.find("could not be locked"), std::string::npos) << warned;
  EXPECT_NE(warned.find("held by another program"), std::string::npos) << warned;
  EXPECT_EQ(folder_.ReadFile("rezult.dat"),
            FileOf({"Anna", "20", "Boris", "30", "Bob", "35", "Clara", "40", "Denis", "50"}));
}

// A lock file that is not a plain file cannot be locked: the save goes on unmerged and
// nothing is made or changed where it points.
TEST_F(MergedSaveTest, ALockFileThatIsNoPlainFileFallsBackAndFollowsNothing) {
  const std::vector<std::string> kinds = {"dangling link", "link to a file", "directory", "fifo"};
  for (const std::string& kind : kinds) {
    SCOPED_TRACE(kind);
    std::error_code ignored;
    fs::remove_all(folder_.Path() / kLockFile, ignored);
    fs::remove(folder_.Path() / "target", ignored);
    if (kind == "dangling link") fs::create_symlink("target", folder_.Path() / kLockFile);
    if (kind == "link to a file") {
      folder_.WriteFile("target", "keep");
      fs::create_symlink("target", folder_.Path() / kLockFile);
    }
    if (kind == "directory") fs::create_directory(folder_.Path() / kLockFile);
    if (kind == "fifo") {
      ASSERT_EQ(mkfifo(kLockFile.c_str(), 0600), 0);
    }
    folder_.WriteFile("rezult.dat", kTens);
    ClearResults();
    LoadResults();
    EnterInMemory("Bob", "35");
    test_support::StderrCapture warnings;
    ASSERT_EQ(CatchStop([] { SaveRecord("Bob", "35"); }), std::nullopt);
    EXPECT_NE(warnings.Text().find("could not be locked"), std::string::npos);
    EXPECT_EQ(folder_.ReadFile("rezult.dat"),
              FileOf({"Anna", "20", "Boris", "30", "Bob", "35", "Clara", "40", "Denis", "50"}));
    EXPECT_EQ(folder_.Exists("target"), kind == "link to a file");
    if (kind == "link to a file") {
      EXPECT_EQ(folder_.ReadFile("target"), "keep");
    }
  }
}

// ---- Leftovers ------------------------------------------------------------------------

// A save killed while it writes leaves its temporary file; the next save removes it.
TEST_F(MergedSaveTest, AKilledSavesTemporaryFileIsGoneAfterTheNextSave) {
  folder_.WriteFile("rezult.dat", kTens);
  const pid_t child = fork();
  if (child == 0) {
    ClearResults();
    LoadResults();
    EnterInMemory("Kill", "21");
    seams::SetFileFault([](seams::FileStep step) {
      if (step == seams::FileStep::Flush) raise(SIGKILL);
      return 0;
    });
    try {
      SaveRecord("Kill", "21");
    } catch (const platform::ProgramExit&) {
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::vector<std::string> left = folder_.EntryNames();
  ASSERT_EQ(left.size(), 3U) << "the killed save's temporary file, the lock file and the results";
  EXPECT_EQ(left[0].rfind(".rezult.dat.", 0), 0U);

  LoadResults();
  EnterInMemory("Bob", "35");
  ASSERT_EQ(CatchStop([] { SaveRecord("Bob", "35"); }), std::nullopt);
  EXPECT_EQ(folder_.EntryNames(), (std::vector<std::string>{kLockFile, "rezult.dat"}));
}

// Files that only look like temporary files of the save stay, and so does a temporary file
// that a living save holds locked while it writes.
TEST_F(MergedSaveTest, OnlyDeadTemporaryFilesOfTheSaveAreRemoved) {
  folder_.WriteFile("rezult.dat", kTens);
  const std::vector<std::string> alike = {".rezult.dat.ABCDEFG", ".rezult.dat.ABCDE", ".rezult.dat.AB-DEF",
                                          "rezult.dat.ABCDEF",   ".pravila.dat.ABCDEF", ".rezult.dat.lock2"};
  for (const std::string& name : alike) folder_.WriteFile(name, "x");
  fs::create_directory(folder_.Path() / ".rezult.dat.Dir123");
  fs::create_symlink("rezult.dat", folder_.Path() / ".rezult.dat.Link12");
  folder_.WriteFile(".rezult.dat.Dead12", "half a ta");
  folder_.WriteFile(".rezult.dat.Alive1", "being written");

  // A living save: the temporary file is held locked by another process.
  int held[2];
  ASSERT_EQ(pipe(held), 0);
  const pid_t living = fork();
  if (living == 0) {
    const int fd = open(".rezult.dat.Alive1", O_RDWR);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
    char byte = 'x';
    if (write(held[1], &byte, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(held[0], &byte, 1), 1);

  LoadResults();
  EnterInMemory("Bob", "35");
  ASSERT_EQ(CatchStop([] { SaveRecord("Bob", "35"); }), std::nullopt);
  kill(living, SIGKILL);
  waitpid(living, nullptr, 0);
  close(held[0]);
  close(held[1]);

  std::vector<std::string> expected = alike;
  for (const char* name : {".rezult.dat.Dir123", ".rezult.dat.Link12", ".rezult.dat.Alive1", ".rezult.dat.lock",
                           "rezult.dat"}) {
    expected.push_back(name);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_.EntryNames(), expected) << ".rezult.dat.Dead12 alone is gone";
  EXPECT_EQ(folder_.ReadFile(".rezult.dat.Alive1"), "being written");
  EXPECT_TRUE(fs::is_symlink(folder_.Path() / ".rezult.dat.Link12"));
}

}  // namespace
}  // namespace results
