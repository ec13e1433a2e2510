// Reading and writing "rezult.dat": the line rules, the round trip, the shipped table and
// the failures of a save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/seams/test_seams.h"
#include "results/results_table.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"
#include "tests/support/stop_capture.h"

namespace results {
namespace {

namespace fs = std::filesystem;
namespace seams = platform::test_seams;
using seams::FileStep;
using test_support::CatchStop;
using test_support::PlayFolder;

using Entries = std::array<std::string, 10>;

// Entries 1..10 of the table as they stand.
Entries Loaded() {
  Entries e;
  // The table counts from 1 and the array from 0; entries 11 and 12, the pair for place 6, are
  // left out.
  for (std::size_t n = 1; n <= 10; ++n) e[n - 1] = ResultsTable[n];
  return e;
}

// The file SaveResults writes for `e`.
std::string FileOf(const Entries& e) {
  std::string bytes;
  for (const std::string& entry : e) bytes += entry + "\r\n";
  return bytes;
}

// Built during static initialization; the read cases can use it because they are built only when
// their function is first called, further down.
const std::string kSample = FileOf({"Anna", "20", "Boris", "30", "Clara", "40", "Denis", "50", "Elena", "60"});

// Gives each test an empty table and its own play folder, with no "rezult.dat" until the test puts
// one there.
class ResultsFileTest : public test_support::PlatformTest {
 protected:
  void SetUp() override {
    // The platform is set up before the table is touched, and TearDown goes the other way round.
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
  // Entries a case does not list are empty strings, which is also what a file that ends early must
  // leave.
  Entries expected;
};

// Test names and failure messages show the case's label, not its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.label; }

// A line ends at CR, with one LF after it taken along. Only its first ten bytes are kept and the
// rest is skipped, so the next entry still starts on the next line. LF alone ends nothing:
// "Anna\n20\nBoris\n30\n" is one line, cut to "Anna\n20\nBo". Ctrl-Z ends the file wherever it
// stands, and what came before it on the line is kept. Strings with a NUL inside are given their
// length, since a plain literal would stop there.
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

// Each case goes through load, save and load again, so it checks both the reading rules and that a
// saved file is stable.
TEST_P(ReadRulesTest, LoadsTheEntriesAndSavesThemBackAsCrLfLines) {
  const ReadCase& c = GetParam();
  folder_.WriteFile("rezult.dat", c.bytes);
  ASSERT_EQ(CatchStop([] { LoadResults(); }), std::nullopt);
  EXPECT_EQ(Loaded(), c.expected);
  // Loading fills at most ten entries, so the pair for place 6 stays as ClearResults left it.
  EXPECT_EQ(ResultsTable[11], "");
  EXPECT_EQ(ResultsTable[12], "");

  // Saving the unchanged table rewrites each entry as one CR LF line of at most 10 bytes,
  // and that file loads into the same table.
  ASSERT_EQ(CatchStop([] { SaveResults(); }), std::nullopt);
  const std::string saved = folder_.ReadFile("rezult.dat");
  // The saved file has ten lines even if the one read had fewer: an empty file comes back as ten
  // bare CR LF pairs, 20 bytes.
  EXPECT_EQ(saved, FileOf(c.expected));
  // Without this, entries left from the first load could hide a second load that reads nothing.
  ClearResults();
  ASSERT_EQ(CatchStop([] { LoadResults(); }), std::nullopt);
  EXPECT_EQ(Loaded(), c.expected);
}

// Labels here are sentences, and test names allow no blanks or dashes, so only letters and digits
// are kept: "CR CR is an empty line" becomes CRCRisanemptyline. Two labels must not shrink to the
// same name.
std::string ReadCaseName(const ::testing::TestParamInfo<ReadCase>& param) {
  std::string name;
  for (const char ch : std::string(param.param.label)) {
    // A plain char may be negative, and isalnum is undefined for such values.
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

// A missing file is a runtime error, not an empty table; code 2 stands for file not found.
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
  // Only some error is required, not a particular code.
  EXPECT_NE(stop->code, 0);
}

// A rename over a file depends on the folder's permissions, not the file's. The folder is writable
// here, so the save has to honour the file's own read-only bits to be refused.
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
  // The refused save must leave no temporary file beside the results.
  EXPECT_EQ(folder_.EntryNames(), std::vector<std::string>{"rezult.dat"});
}

TEST_F(ResultsFileTest, AFolderWithoutWritePermissionRefusesTheSave) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  folder_.WriteFile("rezult.dat", kSample);
  LoadResults();
  ResultsTable[1] = "Zoya";
  // Reading and searching stay allowed, so the old file can still be opened; only creating and
  // renaming are barred.
  fs::permissions(folder_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  const auto stop = CatchStop([] { SaveResults(); });
  // Restored before the checks, because a failing ASSERT returns at once and would leave the
  // folder locked against its own removal.
  fs::permissions(folder_.Path(), fs::perms::owner_all);
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 5);
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), kSample);
}

// One way for a save to fail: which step breaks, at which of its turns, with which errno, and the
// runtime error code that must come of it.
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

// A save that fails at whatever step must leave the old file byte for byte and nothing beside it,
// and must not hinder the next save.
TEST_P(SaveFaultTest, StopsWithTheErrorAndKeepsTheOldFileWhole) {
  const SaveFault& f = GetParam();
  folder_.WriteFile("rezult.dat", kSample);
  LoadResults();
  ResultsTable[1] = "Zoya";
  ResultsTable[2] = "7";
  int taken = 0;
  // The counter moves only for the chosen step, because && skips it for others. With Write and 7,
  // six writes get 0 and pass, and the seventh gets ENOSPC.
  seams::SetFileFault([&](FileStep step) { return step == f.step && ++taken == f.occurrence ? f.error : 0; });
  const auto stop = CatchStop([] { SaveResults(); });
  // The hook refers to local variables of this test, so it is removed before anything can return,
  // and before the second save, which has to succeed.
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

// Errors of permission or a read-only disk become code 5, a full disk or an exhausted quota 101,
// whichever step reports them. The case for the seventh write also needs a save to make at least
// seven separate writes.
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
  // Rebuilding the file from the loaded entries shows any difference: an overlong line would come
  // back cut, and an eleventh line would be missing.
  EXPECT_EQ(bytes, FileOf(Loaded())) << "ten CR LF lines of at most 10 bytes, nothing more";
  // Starting from 0 makes the first count at least 1, and the strict comparison below rules out
  // ties.
  int previous = 0;
  for (std::size_t place = 1; place <= 5; ++place) {
    const std::string& name = ResultsTable[2 * place - 1];
    const std::string& count = ResultsTable[2 * place];
    EXPECT_FALSE(name.empty()) << place;
    // Fatal, because std::stoi throws on an empty string.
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
  // Whether the pair could have come from a won game and so may enter the table.
  bool taken;
};

std::string KeptRecordCaseName(const ::testing::TestParamInfo<KeptRecordCase>& info) { return info.param.label; }

// The check looks only at the two strings, so no table, folder or platform is set up.
class KeptRecordTest : public ::testing::TestWithParam<KeptRecordCase> {};

TEST_P(KeptRecordTest, OnlyARecordTheGameMakesIsTaken) {
  EXPECT_EQ(IsRecordOfAWonGame(GetParam().name, GetParam().steps), GetParam().taken);
}

// A name has 1 to 10 characters from "!" to "y", the ones the name input accepts, so a blank or a
// "z" rules it out. A count is written plainly, without sign or leading zero, and lies from 1 to
// 32767, the largest signed 16-bit number: 32767 is taken and 32768 is not.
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

}  // namespace
}  // namespace results
