// Play folders that fight back: "rezult.dat" and "pravila.dat" that are directories, links to
// a device, FIFOs, huge sparse files or unreadable; driver and font files cut at every length.
// Each gives its run-time error or graphics fallback, never a hang or a crash.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "platform/ports/headless/headless.h"
#include "platform/graphics/font_files.h"
#include "platform/graphics/graphics.h"
#include "platform/base/keys.h"
#include "platform/files/paths.h"
#include "platform/screen/surface.h"
#include "platform/seams/test_seams.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
namespace seams = platform::seams::test;
using test_support::PlayFolder;

const std::string kTable = "Anna\r\n20\r\nBoris\r\n30\r\nClara\r\n40\r\nDenis\r\n50\r\nElena\r\n60\r\n";

// Makes `name` in the current folder into something hostile.
using Maker = std::function<void(const PlayFolder&, const std::string&)>;

void MakeDirectory(const PlayFolder& folder, const std::string& name) { fs::create_directory(folder.Path() / name); }
void MakeLinkToDevZero(const PlayFolder& folder, const std::string& name) {
  fs::create_symlink("/dev/zero", folder.Path() / name);
}
void MakeFifo(const PlayFolder& folder, const std::string& name) {
  ASSERT_EQ(mkfifo((folder.Path() / name).c_str(), 0644), 0);
}
void MakeDanglingLink(const PlayFolder& folder, const std::string& name) {
  fs::create_symlink("nowhere/at/all", folder.Path() / name);
}
// Four gigabytes of zero bytes that take no disk: no CR anywhere, so the first line's skip
// runs through all of it.
void MakeSparse4G(const PlayFolder& folder, const std::string& name) {
  const int fd = ::open((folder.Path() / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t{4} << 30), 0);
  ::close(fd);
}

// A hostile file, and what becomes of each kind of file the program reads when it is one.
struct HostileFile {
  const char* label;
  Maker make;
  // As a text file (the results, the rules): the exit code, and the start of the terminal
  // output, the run-time error report or nothing.
  int exitCode;
  const char* report;
  // As the driver, InitGraph's result; as a font, SetTextStyle's.
  Number driverResult;
  Number fontResult;
};

// Every hostile file each file the program reads is tried as.
const std::vector<HostileFile>& HostileFiles() {
  static const std::vector<HostileFile> files{
      {"Directory", MakeDirectory, 5, "Runtime error 005 at ", grFileNotFound, grFontNotFound},
      {"LinkToDevZero", MakeLinkToDevZero, 5, "Runtime error 005 at ", grFileNotFound, grFontNotFound},
      {"Fifo", MakeFifo, 5, "Runtime error 005 at ", grFileNotFound, grFontNotFound},
      {"DanglingLink", MakeDanglingLink, 2, "Runtime error 002 at ", grFileNotFound, grFontNotFound},
      {"Sparse4G", MakeSparse4G, 0, "", grInvalidDriver, grInvalidFont}};
  return files;
}

void PrintTo(const HostileFile& c, std::ostream* out) { *out << c.label; }
std::string CaseName(const ::testing::TestParamInfo<HostileFile>& info) { return info.param.label; }

class HostileFolderTest : public test_support::PlatformTest, public ::testing::WithParamInterface<HostileFile> {
 protected:
  PlayFolder folder_;
};

// ---- "rezult.dat": read at start-up, before the menu ------------------------------------

class HostileResultsTest : public HostileFolderTest {};

TEST_P(HostileResultsTest, StopsWithItsErrorOrLoadsAndNeverWritesIt) {
  const HostileFile& c = GetParam();
  folder_.CopyFromData("pravila.dat");
  c.make(folder_, "rezult.dat");
  headless::AddSnapshot();  // the menu, if the program gets that far
  const auto run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_EQ(run.terminalOutput.rfind(c.report, 0), 0U) << run.terminalOutput;
  if (c.exitCode != 0) {
    EXPECT_TRUE(std::regex_match(run.terminalOutput, std::regex("Runtime error \\d{3} at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
        << run.terminalOutput;
    EXPECT_TRUE(headless::Snapshots().empty()) << "stopped before the menu";
  } else {
    EXPECT_EQ(headless::Snapshots().size(), 1U) << "the menu came";
    EXPECT_EQ(fs::file_size(folder_.Path() / "rezult.dat"), std::uintmax_t{4} << 30) << "reading never writes";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileResultsTest, ::testing::ValuesIn(HostileFiles()), CaseName);

// Runs the program as a user the permission bits stop: as root, in a child that becomes
// "nobody" (the folder opened up so that it may enter); otherwise in this process. Returns
// the exit code, or -1 when the terminal output is not the error 5 report.
int RunUnprivileged(const PlayFolder& folder) {
  auto runAndJudge = [] {
    const auto run = test_support::RunProgram();
    return run.terminalOutput.rfind("Runtime error 005 at ", 0) == 0 ? run.exitCode : -1;
  };
  if (geteuid() != 0) return runAndJudge();
  // "nobody" may not reach the build tree's driver files (the checkout can lie in a private
  // folder): copies in the play folder are found by the start-up search's second look.
  folder.CopyDriverFiles();
  fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const pid_t child = fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(100);
    _exit(runAndJudge() & 0xff);
  }
  int status = 0;
  waitpid(child, &status, 0);
  fs::permissions(folder.Path(), fs::perms::owner_all);
  if (!WIFEXITED(status)) return -2;
  const int code = WEXITSTATUS(status);
  return code == 255 ? -1 : code;
}

TEST_F(HostileFolderTest, AnUnreadableResultsFileStopsWithErrorFive) {
  folder_.WriteFile("rezult.dat", kTable);
  fs::permissions(folder_.Path() / "rezult.dat", fs::perms::none);
  const int exitCode = RunUnprivileged(folder_);
  fs::permissions(folder_.Path() / "rezult.dat", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(exitCode, 5) << "-1: not the error 5 report; 100: could not become nobody";
}

// ---- "pravila.dat": opened when About this game is chosen --------------------------------

class HostileRulesTest : public HostileFolderTest {};

TEST_P(HostileRulesTest, StopsWithItsErrorOrPagesIt) {
  const HostileFile& c = GetParam();
  folder_.WriteFile("rezult.dat", kTable);
  c.make(folder_, "pravila.dat");
  headless::AddExtendedKey(keys::scan::kDown);
  headless::AddExtendedKey(keys::scan::kDown);
  headless::AddKeys({keys::kEnter});
  // A page that is waited on takes Enter; the closing prompt takes any key.
  headless::AddKeys({keys::kEnter, keys::kEnter});
  const auto run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_EQ(run.terminalOutput.rfind(c.report, 0), 0U) << run.terminalOutput;
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), kTable) << "the results are never touched";
}

INSTANTIATE_TEST_SUITE_P(Files, HostileRulesTest, ::testing::ValuesIn(HostileFiles()), CaseName);

TEST_F(HostileFolderTest, AnUnreadableRulesFileStopsWithErrorFive) {
  folder_.WriteFile("rezult.dat", kTable);
  folder_.CopyFromData("pravila.dat");
  fs::permissions(folder_.Path() / "rezult.dat", fs::perms::all);
  fs::permissions(folder_.Path() / "pravila.dat", fs::perms::none);
  headless::AddExtendedKey(keys::scan::kDown);
  headless::AddExtendedKey(keys::scan::kDown);
  headless::AddKeys({keys::kEnter});
  const int exitCode = RunUnprivileged(folder_);
  fs::permissions(folder_.Path() / "pravila.dat", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(exitCode, 5) << "-1: not the error 5 report; 100: could not become nobody";
}

// ---- Driver and font files cut short ----------------------------------------------------

// The bytes of a driver or font file as the build made it.
std::string ReadBuiltFile(const std::string& name) {
  std::ifstream in(fs::path(platform::system::BuiltInDriverDirectory()) / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CutDataFileTest : public test_support::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    driver_ = ReadBuiltFile("EGAVGA.BGI");
    for (const char* name : {"TRIP.CHR", "TSCR.CHR", "LCOM.CHR"}) fonts_.push_back(ReadBuiltFile(name));
    // Only the play folder holds the files, as after the rules pager's reopen.
    seams::SetBuiltInDriverDirectory((folder_.Path() / "no-such-directory").string());
    folder_.WriteFile("rezult.dat", kTable);
  }
  PlayFolder folder_;
  std::string driver_;
  std::vector<std::string> fonts_;  // TRIP, TSCR, LCOM
};

// Lengths to try through the files: every one in the header and the first table entries,
// then a spread over the rest, and the last few, where the counts and the end must agree.
std::vector<std::size_t> SampleLengths(std::size_t size) {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n < size; ++n) {
    if (n < 96 || n % 61 == 0 || n + 16 >= size) lengths.push_back(n);
  }
  return lengths;
}

TEST_F(CutDataFileTest, ADriverCutAtAnyLengthFailsTheStartWithAGraphicsError) {
  const std::string& driver = driver_;
  ASSERT_FALSE(driver.empty());
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(driver.data()), driver.size());
  for (std::size_t length = 0; length < driver.size(); ++length) {
    ASSERT_FALSE(platform::graphics::ParseDriverFile(bytes.first(length)).has_value()) << "cut at " << length;
  }
  for (const std::size_t length : SampleLengths(driver.size())) {
    folder_.WriteFile("EGAVGA.BGI", std::string_view(driver).substr(0, length));
    Number graphDriver = Detect;
    Number mode = 0;
    InitGraph(graphDriver, mode, "");
    ASSERT_EQ(GraphResult(), grInvalidDriver) << "cut at " << length;
  }
  // Through the whole program: the start-up report, a wait for Enter, exit code 0.
  folder_.WriteFile("EGAVGA.BGI", std::string_view(driver).substr(0, driver.size() / 2));
  const auto run = test_support::RunProgram("\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.terminalOutput.rfind("Graphics error:", 0), 0U) << run.terminalOutput;
  EXPECT_NE(run.terminalOutput.find("Press - <ENTER>"), std::string::npos) << run.terminalOutput;
  EXPECT_FALSE(headless::WindowOpen());
}

struct FontFile {
  const char* name;
  Number font;
};

TEST_F(CutDataFileTest, AFontCutAtAnyLengthFallsBackToTheDefaultFont) {
  folder_.WriteFile("EGAVGA.BGI", driver_);
  const FontFile files[] = {{"TRIP.CHR", TriplexFont}, {"TSCR.CHR", ScriptFont}, {"LCOM.CHR", ComplexFont}};
  for (std::size_t i = 0; i < 3; ++i) {
    const FontFile& f = files[i];
    const std::string& font = fonts_[i];
    ASSERT_FALSE(font.empty()) << f.name;
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(font.data()), font.size());
    for (std::size_t length = 0; length < font.size(); ++length) {
      ASSERT_FALSE(platform::graphics::ParseStrokedFontFile(bytes.first(length)).has_value()) << f.name << " cut at " << length;
    }
    std::vector<std::size_t> lengths = SampleLengths(font.size());
    lengths.push_back(font.size());
    for (const std::size_t length : lengths) {
      folder_.WriteFile(f.name, std::string_view(font).substr(0, length));
      Number graphDriver = Detect;
      Number mode = 0;
      InitGraph(graphDriver, mode, "");
      ASSERT_EQ(GraphResult(), grOk);
      SetTextStyle(f.font, HorizDir, 5);
      const bool whole = length == font.size();
      ASSERT_EQ(GraphResult(), whole ? grOk : grInvalidFont) << f.name << " cut at " << length;
      ASSERT_EQ(platform::graphics::State().font, whole ? f.font : DefaultFont) << f.name << " cut at " << length;
      ASSERT_EQ(platform::graphics::State().charSize, whole ? 5 : 1) << f.name << " cut at " << length;
      OutTextXY(10, 130, "Please, enter your name :");
    }
  }
  CloseGraph();
}

// ---- Driver and font files that are not files ------------------------------------------

class HostileDataFileTest : public CutDataFileTest, public ::testing::WithParamInterface<HostileFile> {};

TEST_P(HostileDataFileTest, TheDriverFailsTheOpenAndAFontFallsBack) {
  const HostileFile& c = GetParam();
  c.make(folder_, "EGAVGA.BGI");
  Number graphDriver = Detect;
  Number mode = 0;
  InitGraph(graphDriver, mode, "");
  EXPECT_EQ(GraphResult(), c.driverResult);

  fs::remove(folder_.Path() / "EGAVGA.BGI");
  folder_.WriteFile("EGAVGA.BGI", driver_);
  c.make(folder_, "TSCR.CHR");
  InitGraph(graphDriver, mode, "");
  ASSERT_EQ(GraphResult(), grOk);
  SetTextStyle(ScriptFont, HorizDir, 5);
  EXPECT_EQ(GraphResult(), c.fontResult);
  EXPECT_EQ(platform::graphics::State().font, DefaultFont);
  EXPECT_EQ(platform::graphics::State().charSize, 1);
  OutTextXY(10, 130, "Please, enter your name :");
  CloseGraph();
}

TEST_P(HostileDataFileTest, TheProgramReportsTheGraphicsErrorAndEnds) {
  GetParam().make(folder_, "EGAVGA.BGI");
  const auto run = test_support::RunProgram("\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.terminalOutput.rfind("Graphics error:", 0), 0U) << run.terminalOutput;
  EXPECT_FALSE(headless::WindowOpen());
}

INSTANTIATE_TEST_SUITE_P(Files, HostileDataFileTest, ::testing::ValuesIn(HostileFiles()), CaseName);

}  // namespace
