// The results table and "rezult.dat": the line rules, the round trip, the shipped table, the
// failures of a save, and the save of a new record when other games share the play folder:
// the record goes into the file as it stands under the lock beside it, the lock is waited
// for however long it is held, a record whose save ended first is kept beside the file and
// merged once by the next save or start, and the temporary files of killed saves are removed,
// never those of a living save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/port/exits.h"
#include "platform/seams/test_seams.h"
#include "platform/system/stops.h"
#include "results/results_table.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"
#include "tests/support/stderr_capture.h"
#include "tests/support/stop_capture.h"
#include "tests/support/system_lacks.h"

namespace results {
namespace {

namespace fs = std::filesystem;
namespace seams = platform::seams::test;
using seams::FileStep;
using test_support::CatchStop;
using test_support::PlayFolder;

using Entries = std::array<std::string, 10>;

// Entries 1..10 of the table as they stand.
Entries Loaded() {
  Entries e;
  for (std::size_t n = 1; n <= 10; ++n) e[n - 1] = ResultsTable[n];
  return e;
}

// The file SaveResults writes for `e`.
std::string FileOf(const Entries& e) {
  std::string bytes;
  for (const std::string& entry : e) bytes += entry + "\r\n";
  return bytes;
}

const std::string kSample = FileOf({"Anna", "20", "Boris", "30", "Clara", "40", "Denis", "50", "Elena", "60"});

class ResultsFileTest : public test_support::PlatformTest {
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

struct ReadCase {
  const char* label;
  std::string bytes;
  Entries expected;
};

// Test names and failure messages show the case's label, not its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.label; }

const std::vector<ReadCase>& ReadCases() {
  static const std::vector<ReadCase> cases = {
      {"empty file", "", {}},
      {"ten CR LF lines", kSample, {"Anna", "20", "Boris", "30", "Clara", "40", "Denis", "50", "Elena", "60"}},
      {"14-character line keeps its first 10", "ABCDEFGHIJKLMN\r\n123\r\n", {"ABCDEFGHIJ", "123"}},
      {"exactly 10 characters", "0123456789\r\nx\r\n", {"0123456789", "x"}},
      {"CR alone ends a line", "Anna\r20\rBoris\r30\r", {"Anna", "20", "Boris", "30"}},
      {"LF alone does not", "Anna\n20\nBoris\n30\n", {"Anna\n20\nBo"}},
      {"one LF after CR belongs to the line end, the next to the line", "a\r\n\nb\r\nc", {"a", "\nb", "c"}},
      {"CR CR is an empty line", "a\r\rb\r\n", {"a", "", "b"}},
      {"Ctrl-Z at the start of line 4", "a\r\nb\r\nc\r\n\x1A" "d\r\ne\r\n", {"a", "b", "c"}},
      {"Ctrl-Z in the middle of line 4", "a\r\nb\r\nc\r\nde\x1A" "f\r\ng\r\n", {"a", "b", "c", "de"}},
      {"Ctrl-Z at the start of the file", "\x1A" "Anna\r\n20\r\n", {}},
      {"twelve lines: the last two are not read",
       "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {"bytes from 128 up are kept", "\x80\xA0\xE9\xFF\r\n\xFE" "1\r\n", {"\x80\xA0\xE9\xFF", "\xFE" "1"}},
      {"tab, spaces and NUL are kept", std::string("\tA b \r\n a\0b\r\n", 13), {"\tA b ", std::string(" a\0b", 4)}},
      {"short file without a last line end", "Anna\r\n20\r\nBor", {"Anna", "20", "Bor"}},
      {"long last line without a line end", "Anna\r\nBorisBorisBoris", {"Anna", "BorisBoris"}},
  };
  return cases;
}

class ReadRulesTest : public ResultsFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadRulesTest, LoadsTheEntriesAndSavesThemBackAsCrLfLines) {
  const ReadCase& c = GetParam();
  folder_.WriteFile("rezult.dat", c.bytes);
  ASSERT_EQ(CatchStop([] { LoadResults(); }), std::nullopt);
  EXPECT_EQ(Loaded(), c.expected);
  EXPECT_EQ(ResultsTable[11], "");
  EXPECT_EQ(ResultsTable[12], "");

  // Saving the unchanged table rewrites each entry as one CR LF line of at most 10 bytes,
  // and that file loads into the same table.
  ASSERT_EQ(CatchStop([] { SaveResults(); }), std::nullopt);
  const std::string saved = folder_.ReadFile("rezult.dat");
  EXPECT_EQ(saved, FileOf(c.expected));
  ClearResults();
  ASSERT_EQ(CatchStop([] { LoadResults(); }), std::nullopt);
  EXPECT_EQ(Loaded(), c.expected);
}

std::string ReadCaseName(const ::testing::TestParamInfo<ReadCase>& param) {
  std::string name;
  for (const char ch : std::string(param.param.label)) {
    if (std::isalnum(static_cast<unsigned char>(ch)) != 0) name += ch;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Files, ReadRulesTest, ::testing::ValuesIn(ReadCases()), ReadCaseName);

TEST_F(ResultsFileTest, LoadingLeavesThePlaceSixPairAlone) {
  ResultsTable[11] = "Overflow";
  ResultsTable[12] = "99";
  folder_.WriteFile("rezult.dat", kSample + "Extra\r\n7\r\n");
  LoadResults();
  EXPECT_EQ(ResultsTable[11], "Overflow");
  EXPECT_EQ(ResultsTable[12], "99");
  SaveResults();
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), kSample) << "place 6 is never written";
}

TEST_F(ResultsFileTest, NoFileStopsWithErrorTwo) {
  const auto stop = CatchStop([] { LoadResults(); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 2);
  EXPECT_EQ(stop->terminalOutput.rfind("Runtime error 002 at ", 0), 0U) << stop->terminalOutput;
  EXPECT_EQ(Loaded(), Entries{});
}

TEST_F(ResultsFileTest, ADirectoryNamedLikeTheFileIsRefused) {
  fs::create_directory(folder_.Path() / "rezult.dat");
  const auto stop = CatchStop([] { LoadResults(); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_NE(stop->code, 0);
}

TEST_F(ResultsFileTest, AReadOnlyFileLoadsButRefusesTheSaveUnchanged) {
  folder_.WriteFile("rezult.dat", kSample);
  fs::permissions(folder_.Path() / "rezult.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_EQ(CatchStop([] { LoadResults(); }), std::nullopt);
  EXPECT_EQ(ResultsTable[1], "Anna");
  ResultsTable[1] = "Zoya";
  const auto stop = CatchStop([] { SaveResults(); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 5);
  EXPECT_EQ(stop->terminalOutput.rfind("Runtime error 005 at ", 0), 0U) << stop->terminalOutput;
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), kSample);
  EXPECT_EQ(folder_.EntryNames(), std::vector<std::string>{"rezult.dat"});
}

TEST_F(ResultsFileTest, AFolderWithoutWritePermissionRefusesTheSave) {
  FIFTEEN_SKIP_WITHOUT(UnixPermissions);
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  folder_.WriteFile("rezult.dat", kSample);
  LoadResults();
  ResultsTable[1] = "Zoya";
  fs::permissions(folder_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  const auto stop = CatchStop([] { SaveResults(); });
  fs::permissions(folder_.Path(), fs::perms::owner_all);
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 5);
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), kSample);
}

struct SaveFault {
  const char* label;
  FileStep step;
  int occurrence;  // the step fails the n-th time it is taken
  int error;
  int expectedCode;
};

void PrintTo(const SaveFault& f, std::ostream* out) { *out << f.label; }

std::string SaveFaultName(const ::testing::TestParamInfo<SaveFault>& param) { return param.param.label; }

class SaveFaultTest : public ResultsFileTest, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(SaveFaultTest, StopsWithTheErrorAndKeepsTheOldFileWhole) {
  const SaveFault& f = GetParam();
  folder_.WriteFile("rezult.dat", kSample);
  LoadResults();
  ResultsTable[1] = "Zoya";
  ResultsTable[2] = "7";
  int taken = 0;
  seams::SetFileFault([&](FileStep step) { return step == f.step && ++taken == f.occurrence ? f.error : 0; });
  const auto stop = CatchStop([] { SaveResults(); });
  seams::SetFileFault(nullptr);
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, f.expectedCode);
  EXPECT_FALSE(stop->quitRequested);
  EXPECT_EQ(stop->terminalOutput.rfind("Runtime error ", 0), 0U) << stop->terminalOutput;
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), kSample) << "byte for byte";
  EXPECT_EQ(folder_.EntryNames(), std::vector<std::string>{"rezult.dat"}) << "no half-written file left";

  // The next save, with the fault gone, goes through.
  ASSERT_EQ(CatchStop([] { SaveResults(); }), std::nullopt);
  EXPECT_EQ(folder_.ReadFile("rezult.dat").rfind("Zoya\r\n7\r\nBoris\r\n", 0), 0U);
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveFaultTest,
                         ::testing::Values(SaveFault{"CreateRefused", FileStep::Create, 1, EACCES, 5},
                                           SaveFault{"CreateReadOnlyDisk", FileStep::Create, 1, EROFS, 5},
                                           SaveFault{"FirstWriteDiskFull", FileStep::Write, 1, ENOSPC, 101},
                                           SaveFault{"SeventhWriteDiskFull", FileStep::Write, 7, ENOSPC, 101},
                                           SaveFault{"FlushDiskFull", FileStep::Flush, 1, ENOSPC, 101},
                                           SaveFault{"FlushQuota", FileStep::Flush, 1, EDQUOT, 101},
                                           SaveFault{"CloseDiskFull", FileStep::Close, 1, ENOSPC, 101},
                                           SaveFault{"RenameRefused", FileStep::Rename, 1, EACCES, 5}),
                         SaveFaultName);

// The table that ships with the game.
TEST_F(ResultsFileTest, TheShippedTableIsFivePlayersInTenCrLfLines) {
  folder_.CopyFromData("rezult.dat");
  const std::string bytes = folder_.ReadFile("rezult.dat");
  ASSERT_EQ(CatchStop([] { LoadResults(); }), std::nullopt);
  EXPECT_EQ(bytes, FileOf(Loaded())) << "ten CR LF lines of at most 10 bytes, nothing more";
  int previous = 0;
  for (std::size_t place = 1; place <= 5; ++place) {
    const std::string& name = ResultsTable[2 * place - 1];
    const std::string& count = ResultsTable[2 * place];
    EXPECT_FALSE(name.empty()) << place;
    ASSERT_FALSE(count.empty()) << place;
    EXPECT_EQ(count.find_first_not_of("0123456789"), std::string::npos) << count;
    const int value = std::stoi(count);
    EXPECT_GT(value, previous) << "counts grow from place to place";
    previous = value;
  }
}

// What a browser page kept of a record typed when it went away comes back from storage the
// page does not vouch for: only what the game itself could have saved is taken.
struct KeptRecordCase {
  const char* label;
  std::string name;
  std::string steps;
  bool taken;
};

std::string KeptRecordCaseName(const ::testing::TestParamInfo<KeptRecordCase>& info) { return info.param.label; }

class KeptRecordTest : public ::testing::TestWithParam<KeptRecordCase> {};

TEST_P(KeptRecordTest, OnlyARecordTheGameMakesIsTaken) {
  EXPECT_EQ(IsRecordOfAWonGame(GetParam().name, GetParam().steps), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(
    Records, KeptRecordTest,
    ::testing::Values(KeptRecordCase{"TypedName", "Anna", "20", true}, KeptRecordCase{"NoName", "Noname", "7", true},
                      KeptRecordCase{"TenCharacters", "!abcdefghy", "32767", true},
                      KeptRecordCase{"ElevenCharacters", "abcdefghijk", "20", false},
                      KeptRecordCase{"EmptyName", "", "20", false},
                      KeptRecordCase{"BlankInName", "An na", "20", false},
                      KeptRecordCase{"LetterPastY", "Zoz", "20", false},
                      KeptRecordCase{"CountThatIsNoNumber", "Anna", "x", false},
                      KeptRecordCase{"EmptyCount", "Anna", "", false},
                      KeptRecordCase{"LeadingZero", "Anna", "020", false},
                      KeptRecordCase{"ZeroSlides", "Anna", "0", false},
                      KeptRecordCase{"NegativeCount", "Anna", "-5", false},
                      KeptRecordCase{"PastTheCounter", "Anna", "32768", false},
                      KeptRecordCase{"SixDigits", "Anna", "100000", false}),
    KeptRecordCaseName);

// ---- The save of a new record among other games ----------------------------------------

const std::string kLockFile = ".rezult.dat.lock";

// What the record entry does before its save: the place, the shift, the name and count.
void EnterInMemory(const std::string& name, const std::string& steps) {
  const Number p = PlaceFor(CountValue(steps));
  ASSERT_NE(p, kNoPlace) << "the record must place in the table this game read";
  ShiftDownFrom(p);
  Place(p).name = name;
  Place(p).steps = steps;
}

// Another game's save as it reaches the folder: a whole file renamed over the old one.
void ReplaceFile(const PlayFolder& folder, const std::string& bytes) {
  folder.WriteFile(".another-game", bytes);
  fs::rename(folder.Path() / ".another-game", folder.Path() / "rezult.dat");
}

// The merged save's tests start from the same empty table and play folder.
class MergedSaveTest : public ResultsFileTest {};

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
      {"another record above this one: both, this one below it", kSample, withOlga, false, "Bob", "35",
       FileOf({"Anna", "20", "Olga", "25", "Boris", "30", "Bob", "35", "Clara", "40"})},
      {"another record below this one: both, the other one pushed down", kSample, withOlga, false, "Bob", "22",
       FileOf({"Anna", "20", "Bob", "22", "Olga", "25", "Boris", "30", "Clara", "40"})},
      {"the same count saved first stays above", kSample,
       FileOf({"Anna", "20", "Olga", "30", "Boris", "30", "Clara", "40", "Denis", "50"}), false, "Bob", "30",
       FileOf({"Anna", "20", "Olga", "30", "Boris", "30", "Bob", "30", "Clara", "40"})},
      {"five better records meanwhile: this one falls off", kSample,
       FileOf({"V", "1", "W", "2", "X", "3", "Y", "4", "Z", "5"}), false, "Bob", "35",
       FileOf({"V", "1", "W", "2", "X", "3", "Y", "4", "Z", "5"})},
      {"an emptied file: no place, as in the record entry", kSample, "", false, "Bob", "35", FileOf(Entries{})},
      {"a file gone meanwhile: the table this game holds", kSample, "", true, "Bob", "35",
       FileOf({"Anna", "20", "Boris", "30", "Bob", "35", "Clara", "40", "Denis", "50"})},
      {"odd lines of the other game are read by the line rules", kSample,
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
  EXPECT_EQ(FileOf(Loaded()), c.expected);
  EXPECT_EQ(folder_.EntryNames(), (std::vector<std::string>{kLockFile, "rezult.dat"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, MergeTest, ::testing::ValuesIn(MergeCases()), MergeCaseName);

// When nothing else changed the file, the save writes what it wrote before there was a merge,
// byte for byte, whatever the file looked like.
TEST_F(MergedSaveTest, AnUnchangedFileGetsTheBytesOfTheUnmergedSave) {
  const std::string files[] = {
      kSample,
      "Anna\n20\nBoris\n30\n",
      "AnnaAnnaAnnaAnna\r\n20\rBoris\r\n+30\r\n  40\r\n$32\r\nx\r\n-5\r\n\r\n70\r\nextra\r\nlines\r\n",
      "Anna\r\n20\r\n",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    folder_.WriteFile("rezult.dat", file);
    ClearResults();
    LoadResults();
    if (PlaceFor(15) == kNoPlace) continue;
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
  explicit LockHolder(const std::string& replacementOnRelease = {}, const std::string& lockPath = kLockFile) {
    int held[2];
    int go[2];
    if (pipe(held) != 0 || pipe(go) != 0) ADD_FAILURE() << "pipe";
    pid_ = fork();
    if (pid_ == 0) {
      close(held[0]);
      close(go[1]);
      const int fd = lockPath == "." ? open(".", O_RDONLY | O_DIRECTORY) : open(lockPath.c_str(), O_RDONLY | O_CREAT, 0666);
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
  FIFTEEN_SKIP_WITHOUT(ChildProcesses);
  folder_.WriteFile("rezult.dat", kSample);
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

// A living save's file: another process holds `name` locked, as a save does the files it is
// writing or keeping, until the end of the scope.
class LivingSave {
 public:
  explicit LivingSave(const std::string& name) {
    int held[2];
    if (pipe(held) != 0) ADD_FAILURE() << "pipe";
    pid_ = fork();
    if (pid_ == 0) {
      const int fd = open(name.c_str(), O_RDONLY);
      if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
      char byte = 'x';
      if (write(held[1], &byte, 1) != 1) _exit(1);
      pause();
      _exit(0);
    }
    close(held[1]);
    char byte = 0;
    if (read(held[0], &byte, 1) != 1) ADD_FAILURE() << "the living save did not take its file";
    close(held[0]);
  }
  ~LivingSave() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  LivingSave(const LivingSave&) = delete;
  LivingSave& operator=(const LivingSave&) = delete;

 private:
  pid_t pid_ = -1;
};

// A holder that keeps the lock past the few seconds after which the save says once what it
// waits for; it then merges what the holder wrote.
TEST_F(MergedSaveTest, ALongHeldLockIsWaitedForAndSaidOnce) {
  FIFTEEN_SKIP_WITHOUT(ChildProcesses);
  folder_.WriteFile("rezult.dat", kSample);
  LoadResults();
  EnterInMemory("Bob", "35");
  const std::string olgas = FileOf({"Anna", "20", "Olga", "25", "Boris", "30", "Clara", "40", "Denis", "50"});
  LockHolder holder(olgas);
  holder.ReleaseAfter(3500);
  test_support::StderrCapture warnings;
  ASSERT_EQ(CatchStop([] { SaveRecord("Bob", "35"); }), std::nullopt);
  EXPECT_EQ(warnings.Text(), "fifteen: the record waits to be saved: ./.rezult.dat.lock is held by another program\n");
  EXPECT_EQ(folder_.ReadFile("rezult.dat"),
            FileOf({"Anna", "20", "Olga", "25", "Boris", "30", "Bob", "35", "Clara", "40"}));
  EXPECT_EQ(folder_.EntryNames(), (std::vector<std::string>{kLockFile, "rezult.dat"}));
}

// The names beside the results of the files that keep records.
std::vector<std::string> KeptFileNames(const PlayFolder& folder) {
  std::vector<std::string> kept;
  for (const std::string& name : folder.EntryNames()) {
    if (name.rfind(".rezult.dat.kept.", 0) == 0 || name.rfind(".rezult.dat.merged.", 0) == 0) kept.push_back(name);
  }
  return kept;
}

// A game that is ending (its window closed during the name) tries the lock once: held
// elsewhere, the record stays beside the file, and the next game's start puts it in, once.
TEST_F(MergedSaveTest, ARecordLeftByAnEndingGameIsMergedOnceByTheNextStart) {
  FIFTEEN_SKIP_WITHOUT(ChildProcesses);
  folder_.WriteFile("rezult.dat", kSample);
  LoadResults();
  EnterInMemory("Bob", "35");
  const std::string olgas = FileOf({"Anna", "20", "Olga", "25", "Boris", "30", "Clara", "40", "Denis", "50"});
  {
    LockHolder holder(olgas);
    test_support::StderrCapture warnings;
    ASSERT_EQ(CatchStop([] { SaveRecord("Bob", "35", LockWait::OneTry); }), std::nullopt);
    EXPECT_EQ(warnings.Text(), "fifteen: the record is kept beside rezult.dat until a game in this folder saves it\n");
    ASSERT_EQ(KeptFileNames(folder_).size(), 1U);
    holder.ReleaseAfter(0);
    EXPECT_TRUE(WIFEXITED(holder.Wait()));
  }
  const std::string both = FileOf({"Anna", "20", "Olga", "25", "Boris", "30", "Bob", "35", "Clara", "40"});
  for (int start = 0; start < 2; ++start) {
    ClearResults();
    LoadResults();
    ASSERT_EQ(CatchStop([] { SaveKeptRecords(); }), std::nullopt);
    EXPECT_EQ(folder_.ReadFile("rezult.dat"), both) << "start " << start;
    EXPECT_TRUE(std::equal(ResultsTable.begin() + 1, ResultsTable.begin() + 11, Loaded().begin()));
    EXPECT_EQ(KeptFileNames(folder_), std::vector<std::string>{}) << "start " << start;
  }
}

// A kept file that a living save holds is its own to merge; every other kept file is taken by
// the next save, and a damaged one is refused and left, the game going on.
TEST_F(MergedSaveTest, KeptFilesOfEndedSavesAreMergedAndDamagedOnesLeft) {
  FIFTEEN_SKIP_WITHOUT(ChildProcesses);
  struct Kept {
    const char* name;
    std::string bytes;
    bool merged;  // its record is in the file afterwards
  };
  const std::vector<Kept> kept = {
      {".rezult.dat.kept.1-aaaaaa", "Kira\r\n21\r\n", true},
      {".rezult.dat.kept.2-bbbbbb", "Lev\r\n22", false},
      {".rezult.dat.kept.3-cccccc", "Mila\r\n23\r\nmore\r\n", false},
      {".rezult.dat.kept.4-dddddd", "Nina Ni\r\n24\r\n", false},
      {".rezult.dat.kept.5-eeeeee", "Oleg\r\n023\r\n", false},
      {".rezult.dat.kept.6-ffffff", std::string(4096, 'x'), false},
  };
  folder_.WriteFile("rezult.dat", kSample);
  for (const Kept& k : kept) folder_.WriteFile(k.name, k.bytes);
  fs::create_directory(folder_.Path() / ".rezult.dat.kept.7-gggggg");
  fs::create_symlink("/dev/zero", folder_.Path() / ".rezult.dat.kept.8-hhhhhh");
  folder_.WriteFile(".rezult.dat.kept.9-iiiiii", "Pavel\r\n26\r\n");
  std::string warned;
  {
    const LivingSave living(".rezult.dat.kept.9-iiiiii");
    LoadResults();
    EnterInMemory("Bob", "35");
    test_support::StderrCapture warnings;
    ASSERT_EQ(CatchStop([] { SaveRecord("Bob", "35"); }), std::nullopt);
    warned = warnings.Text();
  }

  EXPECT_EQ(folder_.ReadFile("rezult.dat"), FileOf({"Anna", "20", "Kira", "21", "Boris", "30", "Bob", "35", "Clara", "40"}));
  std::vector<std::string> left = {".rezult.dat.kept.7-gggggg", ".rezult.dat.kept.8-hhhhhh", ".rezult.dat.kept.9-iiiiii"};
  for (const Kept& k : kept) {
    if (!k.merged) left.emplace_back(k.name);
    EXPECT_EQ(warned.find(k.name) != std::string::npos, !k.merged) << k.name << ": " << warned;
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(KeptFileNames(folder_), left);
  EXPECT_EQ(folder_.ReadFile(".rezult.dat.kept.9-iiiiii"), "Pavel\r\n26\r\n");
}

// A save that marked its kept records as merged into its new file and ended before it removed
// them: merged again only when that file never replaced the old one.
TEST_F(MergedSaveTest, KeptFilesMarkedMergedAreMergedAgainOnlyWhenTheirSaveDidNotReplace) {
  FIFTEEN_SKIP_WITHOUT(FileNumbersByName);
  folder_.WriteFile("rezult.dat", kSample);
  struct stat current {};
  ASSERT_EQ(stat("rezult.dat", &current), 0);
  const std::string done = ".rezult.dat.merged." + std::to_string(current.st_ino) + ".1-aaaaaa";
  const std::string undone = ".rezult.dat.merged." + std::to_string(current.st_ino + 1) + ".2-bbbbbb";
  folder_.WriteFile(done, "Kira\r\n21\r\n");
  folder_.WriteFile(undone, "Lev\r\n22\r\n");
  LoadResults();
  ASSERT_EQ(CatchStop([] { SaveKeptRecords(); }), std::nullopt);
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), FileOf({"Anna", "20", "Lev", "22", "Boris", "30", "Clara", "40", "Denis", "50"}));
  EXPECT_EQ(KeptFileNames(folder_), std::vector<std::string>{});
}

// A lock file that is not a plain file: the saves lock the folder itself, wait for a holder of
// it and merge what it wrote, say so once, and make or change nothing where a link points.
TEST_F(MergedSaveTest, ALockFileThatIsNoPlainFileLocksTheFolderAndFollowsNothing) {
  FIFTEEN_SKIP_WITHOUT(ChildProcesses);
  const std::vector<std::string> kinds = {"dangling link", "link to a file", "directory", "fifo"};
  const std::string olgas = FileOf({"Anna", "20", "Olga", "25", "Boris", "30", "Clara", "40", "Denis", "50"});
  std::string warned;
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
    folder_.WriteFile("rezult.dat", kSample);
    ClearResults();
    LoadResults();
    EnterInMemory("Bob", "35");
    LockHolder holder(olgas, ".");
    holder.ReleaseAfter(300);
    test_support::StderrCapture warnings;
    ASSERT_EQ(CatchStop([] { SaveRecord("Bob", "35"); }), std::nullopt);
    warned += warnings.Text();
    EXPECT_TRUE(WIFEXITED(holder.Wait()));
    EXPECT_EQ(folder_.ReadFile("rezult.dat"),
              FileOf({"Anna", "20", "Olga", "25", "Boris", "30", "Bob", "35", "Clara", "40"}));
    EXPECT_EQ(folder_.Exists("target"), kind == "link to a file");
    if (kind == "link to a file") {
      EXPECT_EQ(folder_.ReadFile("target"), "keep");
    }
  }
  EXPECT_EQ(std::count(warned.begin(), warned.end(), '\n'), 1) << warned;
  EXPECT_NE(warned.find("they lock the folder itself instead"), std::string::npos) << warned;
}

// The lock cannot be had at all: the save stops with the run-time error report, and the
// record waits beside the file for the next game.
TEST_F(MergedSaveTest, ALockThatCannotBeHadStopsTheSaveAndKeepsTheRecord) {
  folder_.WriteFile("rezult.dat", kSample);
  LoadResults();
  EnterInMemory("Bob", "35");
  seams::SetFileFault([](FileStep step) { return step == FileStep::Lock ? ENOLCK : 0; });
  test_support::StderrCapture warnings;
  const auto stop = CatchStop([] { SaveRecord("Bob", "35"); });
  seams::SetFileFault({});
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, ENOLCK);
  EXPECT_NE(warnings.Text().find("could not be locked"), std::string::npos);
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), kSample);
  ASSERT_EQ(KeptFileNames(folder_).size(), 1U);
  ClearResults();
  LoadResults();
  ASSERT_EQ(CatchStop([] { SaveKeptRecords(); }), std::nullopt);
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), FileOf({"Anna", "20", "Boris", "30", "Bob", "35", "Clara", "40", "Denis", "50"}));
}

// ---- Leftovers ------------------------------------------------------------------------

// A save killed while it writes leaves its temporary file and its kept record; the next save
// removes the one and merges the other.
TEST_F(MergedSaveTest, AKilledSavesRecordIsMergedAndItsTemporaryFileRemovedByTheNextSave) {
  FIFTEEN_SKIP_WITHOUT(ChildProcesses);
  folder_.WriteFile("rezult.dat", kSample);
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
    } catch (const platform::system::ProgramExit&) {
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::vector<std::string> left = folder_.EntryNames();
  ASSERT_EQ(left.size(), 4U) << "the killed save's temporary and kept files, the lock file and the results";
  EXPECT_EQ(left[0].rfind(".rezult.dat.", 0), 0U);
  EXPECT_EQ(KeptFileNames(folder_).size(), 1U);

  LoadResults();
  EnterInMemory("Bob", "35");
  ASSERT_EQ(CatchStop([] { SaveRecord("Bob", "35"); }), std::nullopt);
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), FileOf({"Anna", "20", "Kill", "21", "Boris", "30", "Bob", "35", "Clara", "40"}));
  EXPECT_EQ(folder_.EntryNames(), (std::vector<std::string>{kLockFile, "rezult.dat"}));
}

// Files that only look like temporary files of the save stay, and so does a temporary file
// that a living save holds locked while it writes.
TEST_F(MergedSaveTest, OnlyDeadTemporaryFilesOfTheSaveAreRemoved) {
  FIFTEEN_SKIP_WITHOUT(ChildProcesses);
  folder_.WriteFile("rezult.dat", kSample);
  const std::vector<std::string> alike = {".rezult.dat.ABCDEFG", ".rezult.dat.ABCDE", ".rezult.dat.AB-DEF",
                                          "rezult.dat.ABCDEF",   ".pravila.dat.ABCDEF", ".rezult.dat.lock2"};
  for (const std::string& name : alike) folder_.WriteFile(name, "x");
  fs::create_directory(folder_.Path() / ".rezult.dat.Dir123");
  fs::create_symlink("rezult.dat", folder_.Path() / ".rezult.dat.Link12");
  folder_.WriteFile(".rezult.dat.Dead12", "half a ta");
  folder_.WriteFile(".rezult.dat.Alive1", "being written");

  {
    // A living save: the temporary file is held locked by another process.
    const LivingSave living(".rezult.dat.Alive1");
    LoadResults();
    EnterInMemory("Bob", "35");
    ASSERT_EQ(CatchStop([] { SaveRecord("Bob", "35"); }), std::nullopt);
  }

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
