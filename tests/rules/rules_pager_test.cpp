// The rules pager: its pages, waits, long lines, closing prompt, reopen and stops.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ports/headless/headless.h"
#include "platform/base/keys.h"
#include "platform/graphics/font_files.h"
#include "platform/graphics/graphics.h"
#include "platform/screen/surface.h"
#include "platform/screen/text_mode_font.h"
#include "platform/seams/test_seams.h"
#include "platform/files/paths.h"
#include "rules/rules_pager.h"
#include "tests/support/golden.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"
#include "tests/support/run_program.h"
#include "tests/support/stop_capture.h"

namespace rules {
namespace {

using test_support::CatchStop;
using test_support::PlayFolder;

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
const std::string kIndent(9, ' ');

// "Нажмите любую клавишу для выхода в меню" in code page 866.
const std::string kClosingPrompt =
    "\x8D\xA0\xA6\xAC\xA8\xE2\xA5 \xAB\xEE\xA1\xE3\xEE \xAA\xAB\xA0\xA2\xA8\xE8\xE3 "
    "\xA4\xAB\xEF \xA2\xEB\xE5\xAE\xA4\xA0 \xA2 \xAC\xA5\xAD\xEE";

// The text screen a test expects: the bytes of rows 1..25 (shorter rows end in blanks)
// and the cursor.
struct TextScreen {
  std::array<std::string, kRows> rows{};
  int cursorColumn = 1;
  int cursorRow = 1;
};

// Whether the pixel at (x, y) of a text screen is lit, drawn straight from the 8x16 font,
// the cursor an underline on the last two glyph rows of its cell.
bool ExpectedLit(const TextScreen& screen, int x, int y) {
  const int column = x / kCellWidth + 1;
  const int row = y / kCellHeight + 1;
  const int glyphRow = y % kCellHeight;
  if (column == screen.cursorColumn && row == screen.cursorRow && glyphRow >= 14) return true;
  const std::string& text = screen.rows[static_cast<std::size_t>(row - 1)];
  const auto byte = column <= static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(column - 1)])
                                                             : std::uint8_t{' '};
  const std::uint8_t bits = platform::screen::TextModeFont()[byte][static_cast<std::size_t>(glyphRow)];
  return (bits & (0x80 >> (x % kCellWidth))) != 0;
}

// Adds a failure naming every row of `picture` that does not show what `screen` says.
void ExpectTextScreen(const headless::Picture& picture, const TextScreen& screen) {
  ASSERT_EQ(picture.width, kColumns * kCellWidth);
  ASSERT_EQ(picture.height, kRows * kCellHeight);
  for (const std::string& row : screen.rows) ASSERT_LE(row.size(), static_cast<std::size_t>(kColumns)) << "bad expectation";
  for (int row = 1; row <= kRows; ++row) {
    bool same = true;
    for (int y = (row - 1) * kCellHeight; y < row * kCellHeight && same; ++y) {
      for (int x = 0; x < picture.width && same; ++x) {
        const bool lit = picture.indices[static_cast<std::size_t>(y * picture.width + x)] != 0;
        same = lit == ExpectedLit(screen, x, y);
      }
    }
    EXPECT_TRUE(same) << "row " << row << " does not show \"" << screen.rows[static_cast<std::size_t>(row - 1)]
                      << "\" (cursor at " << screen.cursorColumn << ", " << screen.cursorRow << ")";
  }
}

// The closing prompt alone: row 12 from column 21, the cursor at the start of row 13.
TextScreen ClosingPromptScreen() {
  TextScreen screen;
  screen.rows[11] = std::string(20, ' ') + kClosingPrompt;
  screen.cursorColumn = 1;
  screen.cursorRow = 13;
  return screen;
}

// `count` distinct short lines, "Line 1" to "Line <count>".
std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("Line " + std::to_string(i));
  return lines;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The lines of a rules file as the pager reads them (CR LF ends, nothing after byte 26).
std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1a') break;
    if (bytes[i] == '\r') {
      lines.push_back(line);
      line.clear();
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += bytes[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// A full page of lines first..first+23 (1-based into `lines`) that has scrolled in over the
// previous one: its first line starts at column 21, the others at column 10.
TextScreen ScrolledPage(const std::vector<std::string>& lines, std::size_t first) {
  TextScreen screen;
  for (std::size_t r = 0; r < 24; ++r) {
    screen.rows[r] = (r == 0 ? std::string(20, ' ') : kIndent) + lines[first - 1 + r];
  }
  screen.cursorColumn = 12;
  screen.cursorRow = 25;
  return screen;
}

// The first page: lines 1..min(24, count) at column 10, the cursor at (12, 25).
TextScreen FirstPage(const std::vector<std::string>& lines) {
  TextScreen screen;
  for (std::size_t r = 0; r < 24 && r < lines.size(); ++r) screen.rows[r] = kIndent + lines[r];
  screen.cursorColumn = 12;
  screen.cursorRow = 25;
  return screen;
}

class RulesPagerTest : public test_support::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    folder_ = std::make_unique<PlayFolder>();
  }
  void TearDown() override {
    folder_.reset();
    PlatformTest::TearDown();
  }

  // Opens graphics as start-up does; the play folder holds no driver file.
  static void OpenGraphics() { test_support::OpenGraphics(); }

  // Runs ShowRules with graphics open and expects it to return, not stop.
  void RunPager() {
    if (!platform::graphics::GraphicsOpen()) OpenGraphics();
    const std::optional<test_support::Stop> stop = CatchStop([] { ShowRules(); });
    EXPECT_FALSE(stop.has_value()) << "stopped with exit code " << stop->code << ": " << stop->terminalOutput;
  }

  void WriteRules(const std::string& bytes) const { folder_->WriteFile("pravila.dat", bytes); }

  std::unique_ptr<PlayFolder> folder_;
};

// The rules that ship with the game, page 1, page 2 scrolled in, then Esc to the prompt.
TEST_F(RulesPagerTest, ShippedRulesFirstPageSecondPageAndClosingPrompt) {
  folder_->CopyFromData("pravila.dat");
  const std::vector<std::string> lines = SplitCrLf(folder_->ReadFile("pravila.dat"));
  ASSERT_GE(lines.size(), 49u) << "the shipped rules should fill three pages";
  headless::AddSnapshot();
  headless::AddKeys({keys::kEnter});
  headless::AddSnapshot();
  headless::AddKeys({keys::kEsc});
  headless::AddSnapshot();
  headless::AddKeys("q");
  RunPager();
  ASSERT_EQ(headless::Snapshots().size(), 3u);
  ExpectTextScreen(headless::Snapshots()[0], FirstPage(lines));
  ExpectTextScreen(headless::Snapshots()[1], ScrolledPage(lines, 25));
  ExpectTextScreen(headless::Snapshots()[2], ClosingPromptScreen());
  test_support::ExpectMatchesGolden(headless::Snapshots()[0], "rules/first_page");
  test_support::ExpectMatchesGolden(headless::Snapshots()[1], "rules/second_page");
  test_support::ExpectMatchesGolden(headless::Snapshots()[2], "rules/closing_prompt");
}

// The shipped file keeps to what the pager shows well: CR LF lines that fit a row after
// the nine blanks without an empty row after them (so at most 70 characters), page tops
// that fit after column 20, no byte 26 cutting it short, no empty line at its end.
TEST(ShippedRulesFile, FitsThePager) {
  PlayFolder folder;
  folder.CopyFromData("pravila.dat");
  const std::string bytes = folder.ReadFile("pravila.dat");
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.find('\x1a'), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
    }
    if (bytes[i] == '\r') {
      EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
    }
  }
  const std::vector<std::string> lines = SplitCrLf(bytes);
  ASSERT_FALSE(lines.empty());
  EXPECT_FALSE(lines.back().empty());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_LE(lines[i].size(), 70u) << "line " << i + 1;
  // Later pages scroll in with their first line at column 21.
  for (std::size_t i = 24; i < lines.size(); i += 24) EXPECT_LE(lines[i].size(), 60u) << "line " << i + 1;
}

TEST_F(RulesPagerTest, OtherKeysAreIgnoredAndEnterTurnsEachPage) {
  const std::vector<std::string> lines = NumberedLines(50);
  WriteRules(JoinCrLf(lines));
  headless::AddKeys("a 5");
  headless::AddExtendedKey(keys::scan::kDown);
  headless::AddSnapshot();
  headless::AddKeys({keys::kEnter});
  headless::AddSnapshot();
  headless::AddKeys({keys::kEnter});
  // Page 3 holds the last two lines: it is not waited on, so the next poll finds nothing
  // and the closing prompt follows at once.
  headless::AddIdle();
  headless::AddSnapshot();
  headless::AddKeys("q");
  RunPager();
  ASSERT_EQ(headless::Snapshots().size(), 3u);
  ExpectTextScreen(headless::Snapshots()[0], FirstPage(lines));
  ExpectTextScreen(headless::Snapshots()[1], ScrolledPage(lines, 25));
  ExpectTextScreen(headless::Snapshots()[2], ClosingPromptScreen());
}

TEST_F(RulesPagerTest, EscOnTheFirstPageGoesStraightToTheClosingPrompt) {
  WriteRules(JoinCrLf(NumberedLines(50)));
  headless::AddKeys({keys::kEsc});
  headless::AddSnapshot();
  headless::AddKeys("q");
  RunPager();
  ASSERT_EQ(headless::Snapshots().size(), 1u);
  ExpectTextScreen(headless::Snapshots()[0], ClosingPromptScreen());
}

// A file of one page flashes by: only the closing prompt waits.
TEST_F(RulesPagerTest, AFileOfOnePageIsNotWaitedOn) {
  for (const int count : {1, 23, 24}) {
    SCOPED_TRACE(count);
    test_support::ResetEverything();
    WriteRules(JoinCrLf(NumberedLines(count)));
    headless::AddIdle();
    headless::AddSnapshot();
    headless::AddKeys("q");
    RunPager();
    ASSERT_EQ(headless::Snapshots().size(), 1u);
    ExpectTextScreen(headless::Snapshots()[0], ClosingPromptScreen());
  }
}

TEST_F(RulesPagerTest, A25thLineMakesTheFirstPageWait) {
  const std::vector<std::string> lines = NumberedLines(25);
  WriteRules(JoinCrLf(lines));
  headless::AddIdle();
  headless::AddSnapshot();
  headless::AddKeys({keys::kEnter});
  headless::AddIdle();
  headless::AddSnapshot();
  headless::AddKeys("q");
  RunPager();
  ASSERT_EQ(headless::Snapshots().size(), 2u);
  ExpectTextScreen(headless::Snapshots()[0], FirstPage(lines));
  ExpectTextScreen(headless::Snapshots()[1], ClosingPromptScreen());
}

TEST_F(RulesPagerTest, AnEmptyFileOrOneStartingWithCtrlZShowsOnlyTheClosingPrompt) {
  for (const std::string& bytes : {std::string(), std::string("\x1a"), "\x1a" + JoinCrLf(NumberedLines(30))}) {
    SCOPED_TRACE(bytes.size());
    test_support::ResetEverything();
    WriteRules(bytes);
    headless::AddSnapshot();
    headless::AddKeys("q");
    RunPager();
    ASSERT_EQ(headless::Snapshots().size(), 1u);
    ExpectTextScreen(headless::Snapshots()[0], ClosingPromptScreen());
  }
}

// A key other than Enter or Esc already waiting when the last page is complete replaces
// the 13 that the last line set, so that page waits for Enter or Esc.
struct WaitingKeyCase {
  const char* name;
  std::string keys;            // delivered one event a byte
  std::optional<std::uint8_t> extended;  // or a key without a character
};

TEST_F(RulesPagerTest, AKeyWaitingAtTheLastPageMakesItWait) {
  const std::vector<WaitingKeyCase> cases = {{"letter", "x", std::nullopt}, {"space", " ", std::nullopt},
                                             {"arrow", "", keys::scan::kUp}};
  const std::vector<std::string> lines = NumberedLines(30);
  for (const WaitingKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::ResetEverything();
    WriteRules(JoinCrLf(lines));
    headless::AddSnapshot();
    headless::AddKeys({keys::kEnter});
    headless::AddKeys(c.keys);
    if (c.extended) headless::AddExtendedKey(*c.extended);
    headless::AddIdle();
    headless::AddSnapshot();
    headless::AddKeys({keys::kEnter});
    headless::AddIdle();
    headless::AddSnapshot();
    headless::AddKeys("q");
    RunPager();
    ASSERT_EQ(headless::Snapshots().size(), 3u);
    ExpectTextScreen(headless::Snapshots()[0], FirstPage(lines));
    // Page 2, six lines, scrolled in: lines 7..24 of page 1 are still above it.
    TextScreen second;
    for (std::size_t r = 0; r < 18; ++r) second.rows[r] = kIndent + lines[6 + r];
    second.rows[18] = std::string(20, ' ') + lines[24];
    for (std::size_t r = 19; r < 24; ++r) second.rows[r] = kIndent + lines[r + 6];
    second.cursorColumn = 12;
    second.cursorRow = 25;
    ExpectTextScreen(headless::Snapshots()[1], second);
    ExpectTextScreen(headless::Snapshots()[2], ClosingPromptScreen());
  }
}

// A line that ends exactly at column 80 leaves an empty row after it; a longer one runs on
// into the next row.
TEST_F(RulesPagerTest, LinesReachingColumn80AndPastIt) {
  const std::string exact(71, 'E');
  std::string longer;
  for (int i = 0; i < 90; ++i) longer += static_cast<char>('a' + i % 26);
  WriteRules(JoinCrLf({"first", exact, "after exact", longer, "after longer"}));
  headless::AddKeys("x");  // waiting: the page stays
  headless::AddSnapshot();
  headless::AddKeys({keys::kEsc, 'q'});
  RunPager();
  ASSERT_EQ(headless::Snapshots().size(), 1u);
  TextScreen screen;
  screen.rows[0] = kIndent + "first";
  screen.rows[1] = kIndent + exact;
  screen.rows[2] = "";
  screen.rows[3] = kIndent + "after exact";
  screen.rows[4] = kIndent + longer.substr(0, 71);
  screen.rows[5] = longer.substr(71);
  screen.rows[6] = kIndent + "after longer";
  screen.cursorColumn = 12;
  screen.cursorRow = 25;
  ExpectTextScreen(headless::Snapshots()[0], screen);
}

// The extra row of a line that ends at column 80 pushes the page's top line off the screen.
TEST_F(RulesPagerTest, AnExtraRowScrollsTheTopLineOff) {
  std::vector<std::string> lines = NumberedLines(24);
  lines[2] = std::string(71, 'E');
  WriteRules(JoinCrLf(lines));
  headless::AddKeys("x");
  headless::AddSnapshot();
  headless::AddKeys({keys::kEsc, 'q'});
  RunPager();
  ASSERT_EQ(headless::Snapshots().size(), 1u);
  TextScreen screen;
  screen.rows[0] = kIndent + lines[1];
  screen.rows[1] = kIndent + lines[2];
  screen.rows[2] = "";
  for (std::size_t r = 3; r < 24; ++r) screen.rows[r] = kIndent + lines[r];
  screen.cursorColumn = 12;
  screen.cursorRow = 25;
  ExpectTextScreen(headless::Snapshots()[0], screen);
}

TEST_F(RulesPagerTest, ALineLongerThan255ShowsItsFirst255Characters) {
  std::string line;
  for (int i = 0; i < 300; ++i) line += static_cast<char>('A' + i % 26);
  WriteRules(JoinCrLf({line, "next"}));
  headless::AddKeys("x");
  headless::AddSnapshot();
  headless::AddKeys({keys::kEsc, 'q'});
  RunPager();
  ASSERT_EQ(headless::Snapshots().size(), 1u);
  const std::string shown = kIndent + line.substr(0, 255);  // 264 characters: four rows
  TextScreen screen;
  for (std::size_t r = 0; r < 4; ++r) screen.rows[r] = shown.substr(r * 80, 80);
  screen.rows[4] = kIndent + "next";
  screen.cursorColumn = 12;
  screen.cursorRow = 25;
  ExpectTextScreen(headless::Snapshots()[0], screen);
}

// The play folder holds no driver file: the reopen finds it in the built-in directory, and
// the pager leaves graphics open with the drawing state the menu relies on.
TEST_F(RulesPagerTest, ReopensGraphicsFromTheBuiltInDirectory) {
  ASSERT_FALSE(folder_->Exists("EGAVGA.BGI"));
  WriteRules(JoinCrLf(NumberedLines(3)));
  OpenGraphics();
  SetColor(4);
  SetBkColor(2);
  SetLineStyle(SolidLn, 0, NormWidth);
  headless::AddIdle();
  headless::AddKeys("q");
  RunPager();
  ASSERT_TRUE(platform::graphics::GraphicsOpen());
  EXPECT_EQ(platform::graphics::State().bkColor, 11);
  EXPECT_EQ(platform::graphics::State().color, 13);
  EXPECT_EQ(platform::graphics::State().lineThickness, ThickWidth);
  EXPECT_EQ(platform::screen::ShownPalette()[0], 0x55FFFFu) << "colour 0 shows LightCyan";
  EXPECT_EQ(GraphResult(), grOk);
}

// The reopen searches as start-up does: the built-in directory, then the current one.
TEST_F(RulesPagerTest, ReopensFromTheCurrentDirectoryWhenTheBuiltInOneLacksTheDriver) {
  WriteRules(JoinCrLf(NumberedLines(3)));
  OpenGraphics();
  folder_->CopyDriverFiles();
  std::filesystem::create_directory(folder_->Path() / "empty");
  platform::seams::test::SetBuiltInDriverDirectory((folder_->Path() / "empty").string());
  headless::AddIdle();
  headless::AddKeys("q");
  RunPager();
  EXPECT_TRUE(platform::graphics::GraphicsOpen());
  EXPECT_EQ(platform::graphics::State().bkColor, 11);
}

TEST_F(RulesPagerTest, AFailedReopenStopsWithTheGraphicsError) {
  WriteRules(JoinCrLf(NumberedLines(3)));
  OpenGraphics();
  std::filesystem::create_directory(folder_->Path() / "empty");
  platform::seams::test::SetBuiltInDriverDirectory((folder_->Path() / "empty").string());
  headless::AddIdle();
  headless::AddKeys("q");
  const std::optional<test_support::Stop> stop = CatchStop([] { ShowRules(); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 1);
  EXPECT_FALSE(stop->quitRequested);
  EXPECT_EQ(stop->terminalOutput, "BGI Error: Graphics not initialized (use InitGraph)\r\n");
  EXPECT_FALSE(platform::graphics::GraphicsOpen());
}

// A missing rules file stops the program at the open, while graphics is still open.
TEST_F(RulesPagerTest, AMissingRulesFileStopsWithError2BeforeLeavingGraphics) {
  OpenGraphics();
  const std::optional<test_support::Stop> stop = CatchStop([] { ShowRules(); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 2);
  EXPECT_EQ(stop->terminalOutput.rfind("Runtime error 002 at ", 0), 0u) << stop->terminalOutput;
  EXPECT_TRUE(platform::graphics::GraphicsOpen());
}

// Whole runs of the program: the menu item, the way back and the stops.
class RulesFromTheMenuTest : public test_support::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    folder_ = std::make_unique<PlayFolder>();
    folder_->WriteFile("rezult.dat", JoinCrLf({"Ann", "40", "Bob", "50", "Cid", "60", "Dan", "70", "Eve", "80"}));
  }
  void TearDown() override {
    folder_.reset();
    PlatformTest::TearDown();
  }
  static void ChooseAboutThisGame() {
    headless::AddExtendedKey(keys::scan::kDown);
    headless::AddExtendedKey(keys::scan::kDown);
    headless::AddKeys({keys::kEnter});
  }
  std::unique_ptr<PlayFolder> folder_;
};

// With the driver only in the built-in directory, where an installed game keeps it, the
// menu comes back after the rules, drawn as before; a second visit shows page 1 again.
TEST_F(RulesFromTheMenuTest, TheMenuComesBackAfterEachVisit) {
  folder_->CopyFromData("pravila.dat");
  headless::AddSnapshot();
  ChooseAboutThisGame();
  headless::AddSnapshot();
  headless::AddKeys({keys::kEsc, 'q'});
  headless::AddSnapshot();
  ChooseAboutThisGame();
  headless::AddSnapshot();
  headless::AddKeys({keys::kEsc});
  // An arrow at the closing prompt: its scan code is the menu's first key.
  headless::AddExtendedKey(keys::scan::kDown);
  headless::AddSnapshot();
  headless::AddExtendedKey(keys::scan::kUp);
  headless::AddExtendedKey(keys::scan::kUp);
  headless::AddKeys({keys::kEnter});
  const test_support::ProgramRun run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 0) << run.terminalOutput;
  ASSERT_EQ(headless::Snapshots().size(), 5u);
  const auto& shots = headless::Snapshots();
  EXPECT_EQ(shots[2], shots[0]) << "the menu after the rules differs from the first";
  EXPECT_EQ(shots[3], shots[1]) << "the second visit does not start on page 1";
  ASSERT_EQ(shots[4].width, 640);
  EXPECT_EQ(shots[4].ColorAt(38, 150), 0x0000AAu) << "Game should have lost the highlight";
  EXPECT_EQ(shots[4].ColorAt(38, 220), 0xAA00AAu) << "the pending scan code should move it to Best players";
}

TEST_F(RulesFromTheMenuTest, AMissingRulesFileEndsTheProgramWithError2) {
  ChooseAboutThisGame();
  const test_support::ProgramRun run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.terminalOutput.rfind("Runtime error 002 at ", 0), 0u) << run.terminalOutput;
  EXPECT_EQ(run.terminalOutput.substr(run.terminalOutput.size() - 3), ".\r\n");
  ASSERT_EQ(headless::LastPresented().width, 640) << "the menu should still be on screen";
}

}  // namespace
}  // namespace rules
