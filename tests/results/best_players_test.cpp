// The best-players screen: row texts, the screen itself and the key that ends it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/ports/headless/headless.h"
#include "platform/base/keys.h"
#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "results/best_players.h"
#include "results/results_table.h"
#include "tests/support/golden.h"
#include "tests/support/pictures.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"
#include "tests/support/run_program.h"

namespace results {
namespace {

using headless::Picture;
using test_support::IndexAt;
using test_support::PlayFolder;

// ---- Row texts ------------------------------------------------------------------------

struct RowCase {
  // Also becomes the test's name through RowCaseName, so it must be unique in the suite and hold
  // only letters, digits and underscores.
  const char* label;
  Number place;
  std::string name;
  std::string steps;
  std::string row;
};

// Test names and failure messages show the case's label, not its bytes.
void PrintTo(const RowCase& c, std::ostream* out) { *out << c.label; }

std::string RowCaseName(const ::testing::TestParamInfo<RowCase>& param) { return param.param.label; }

class RowTextTest : public ::testing::TestWithParam<RowCase> {
 protected:
  void TearDown() override { ClearResults(); }
};

TEST_P(RowTextTest, DotsUpToTheCountRightAligned) {
  const RowCase& c = GetParam();
  ClearResults();
  // Place p owns entries 2p - 1 (name) and 2p (count), so place 3 uses entries 5 and 6.
  ResultsTable[2 * static_cast<std::size_t>(c.place) - 1] = c.name;
  ResultsTable[2 * static_cast<std::size_t>(c.place)] = c.steps;
  EXPECT_EQ(BestPlayersRowText(c.place), c.row);
  EXPECT_LE(BestPlayersRowText(c.place).size(), 20U);
}

// The place, a blank and the name are filled with dots to at least 13 characters. Counts of up to
// five characters end at column 18: "Ann" with 12345 gets 8 dots. Longer counts start at column 14
// and run on to the right, cut to seven characters, so 1234567890 shows as 1234567 and the widest
// row is 2 + 10 + 1 + 7 = 20.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowTextTest,
    ::testing::Values(RowCase{"NonameAnd137", 1, "Noname", "137", "1 Noname.......137"},
                      RowCase{"EmptyPlace", 3, "", "", "3 ................"},
                      RowCase{"TenCharacterName", 2, "ABCDEFGHIJ", "5", "2 ABCDEFGHIJ.....5"},
                      RowCase{"FiveDigitCount", 4, "Ann", "12345", "4 Ann........12345"},
                      RowCase{"SixDigitCount", 5, "Ann", "123456", "5 Ann........123456"},
                      RowCase{"SevenDigitCount", 4, "Ann", "1234567", "4 Ann........1234567"},
                      RowCase{"TenDigitCountKeepsSeven", 4, "Ann", "1234567890", "4 Ann........1234567"},
                      RowCase{"FullNameAndLongCount", 1, "ABCDEFGHIJ", "1234567890", "1 ABCDEFGHIJ.1234567"},
                      RowCase{"EmptyCount", 5, "X", "", "5 X..............."},
                      RowCase{"EmptyName", 2, "", "42", "2 ..............42"},
                      RowCase{"BytesFrom128", 1, "\x80\xA0\xFF", "9", "1 \x80\xA0\xFF............9"},
                      RowCase{"BlankAndTab", 3, "a b\tc", "-7", "3 a b\tc.........-7"}),
    RowCaseName);

// ---- The screen -----------------------------------------------------------------------

// Runs the program from its menu to the best-players screen with `results` as the file,
// and returns the screen as it stands when it waits for its key.
Picture ShowFromTheMenu(const std::string& results) {
  PlayFolder folder;
  folder.WriteFile("rezult.dat", results);
  // The queue order is the script of the run: two keys reach the screen, the snapshot is taken
  // while it waits, and only then does "x" end it. With "x" before the snapshot the picture would
  // no longer show this screen.
  headless::AddExtendedKey(keys::scan::kDown);  // down to Best players
  headless::AddKeys({keys::kEnter});
  headless::AddSnapshot();
  headless::AddKeys("x");
  const auto run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(folder.ReadFile("rezult.dat"), results) << "the screen writes nothing";
  EXPECT_EQ(headless::Snapshots().size(), 1U);
  // A failed EXPECT does not leave this function, so an empty list must not be indexed here.
  // ASSERT is no option, as it needs a function that returns void.
  return headless::Snapshots().empty() ? Picture{} : headless::Snapshots()[0];
}

class BestPlayersScreenTest : public test_support::PlatformTest {
 protected:
  // ResultsTable is shared by the tests of this program, so the rows loaded during the run are
  // cleared before the next test.
  void TearDown() override {
    ClearResults();
    PlatformTest::TearDown();
  }
};

TEST_F(BestPlayersScreenTest, EmptyTable) {
  const Picture p = ShowFromTheMenu("");
  test_support::ExpectMatchesGolden(p, "results/best_players_empty");
}

TEST_F(BestPlayersScreenTest, FullTable) {
  const Picture p = ShowFromTheMenu(
      "Sergey\r\n150\r\nNatasha\r\n212\r\nVladimir\r\n267\r\nOlga\r\n318\r\nDmitry\r\n400\r\n");
  // Colour 0 shows the menu's LightBlue; the inner panel is Yellow; the frames LightMagenta.
  EXPECT_EQ(p.palette[IndexAt(p, 5, 5)], 0x5555FFU);
  // The pixel holds index 0 although it looks LightBlue: the colour comes from the palette entry,
  // which the line above checks.
  EXPECT_EQ(IndexAt(p, 5, 5), 0);
  EXPECT_EQ(IndexAt(p, 24, 140), 14);
  EXPECT_EQ(IndexAt(p, 600, 420), 14);
  EXPECT_EQ(IndexAt(p, 13, 300), 13);
  EXPECT_EQ(IndexAt(p, 9, 300), 13);
  // At y = 300 the points x = 9, 11 and 13 cross frame, gap and frame, which proves two separate
  // lines and not one thick one.
  EXPECT_EQ(IndexAt(p, 11, 300), 0) << "between the frames";
  // Row 1 in LightMagenta, rows 2 to 5 in LightBlue, each near its own y, nothing else.
  for (int r = 1; r <= 5; ++r) {
    // Counts the pixels in this row's band that are not panel colour 14. The bands are 40 lines
    // high and start 50 apart: y 150 to 189 for row 1, 350 to 389 for row 5.
    int ink = 0;
    for (int y = 50 * r + 100; y < 50 * r + 140; ++y) {
      for (int x = 40; x < 620; ++x) {
        const std::uint8_t i = IndexAt(p, x, y);
        if (i == 14) continue;
        ++ink;
        if (x > 30 && x < 600 && y > 140 && y < 430) {
          EXPECT_EQ(i, r == 1 ? 13 : 9) << x << "," << y;
        }
      }
    }
    // Without a minimum, a row that was never drawn would pass, since the colour check above only
    // looks at pixels that differ from the panel.
    EXPECT_GT(ink, 100) << "row " << r << " is drawn";
  }
  test_support::ExpectMatchesGolden(p, "results/best_players_full");
}

TEST_F(BestPlayersScreenTest, OddTable) {
  // Full-length names, counts of 5, 7 and 10 characters, bytes from 128 up, a blank place.
  const Picture p = ShowFromTheMenu(
      "ABCDEFGHIJKLMN\r\n1234567890\r\n\x80\x8F\xA0\xAF\xE0\xEF\xF0\xFF\r\n32767\r\n\r\n\r\n"
      "x y\r\n1234567\r\nMMMMMMMMMM\r\n-5\r\n");
  // Lines pair up as name and count, so the two empty lines after 32767 are place 3, and "x y"
  // lands on place 4.
  test_support::ExpectMatchesGolden(p, "results/best_players_odd");
}

// These tests call ShowBestPlayers directly, without the menu, so the fixture opens graphics and
// sets the LightBlue background itself.
class BestPlayersKeyTest : public test_support::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // A fatal failure inside a helper only returns from the helper; this wrapper makes SetUp stop
    // as well, before SetBkColor draws on graphics that did not open.
    ASSERT_NO_FATAL_FAILURE(test_support::OpenGraphics());
    SetBkColor(9);
  }
};

TEST_F(BestPlayersKeyTest, AnArrowLeavesItsScanCodeForTheMenu) {
  // An extended key arrives as two bytes, a zero and then the scan code. The screen takes just the
  // first as its key, so the second is still there for whoever reads next.
  headless::AddExtendedKey(keys::scan::kDown);
  ShowBestPlayers();
  // Checked fatally before the read, so that ReadKey is not called when no byte is left.
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), keys::scan::kDown);
}

TEST_F(BestPlayersKeyTest, WaitsThroughIdlePollsForOneKey) {
  headless::AddIdle();
  headless::AddIdle();
  // After two polls that find no key, "a" ends the screen and "b" must remain.
  headless::AddKeys("ab");
  ShowBestPlayers();
  EXPECT_EQ(ReadKey(), 'b') << "one byte read, the next still waiting";
}

TEST(BestPlayersProgram, AQuitAtTheScreenWritesNothing) {
  // This test has no fixture, so it resets the shared state itself, before and after.
  test_support::ResetEverything();
  {
    // The inner block ends the folder's life before the final reset.
    PlayFolder folder;
    const std::string results = "Anna\r\n20\r\n";  // a short file: a save would rewrite it
    folder.WriteFile("rezult.dat", results);
    headless::AddExtendedKey(keys::scan::kDown);
    headless::AddKeys({keys::kEnter});
    // The quit comes where the other runs send a key, so the program is stopped while the screen
    // is still waiting.
    headless::AddQuit();
    const auto run = test_support::RunProgram();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(folder.ReadFile("rezult.dat"), results);
  }
  test_support::ResetEverything();
}

}  // namespace
}  // namespace results
