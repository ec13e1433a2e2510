// The main menu: its pictures, its keys and Exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ports/headless/headless.h"
#include "platform/base/keys.h"
#include "platform/seams/test_seams.h"
#include "tests/support/golden.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"
#include "tests/support/run_program.h"

namespace shell {
namespace {

using test_support::PlayFolder;
using test_support::RunProgram;

using keys::kEsc;
using keys::kExtended;
using keys::scan::kDown;
using keys::scan::kLeft;
using keys::scan::kUp;

// Colours are packed as red, green, blue from the high byte down, so 0xAA00AA is red and blue at
// AA with no green.
constexpr platform::backends::Rgb kMagenta = 0xAA00AA;
constexpr platform::backends::Rgb kBlue = 0x0000AA;

// The menu item whose bar shows the highlight colour, or -1 when none or several do.
int HighlightedItem(const headless::Picture& picture) {
  // Here -1 means no match yet. A second match returns -1 at once, so bars 0 and 2 both lit give
  // -1, not 0 or 2.
  int found = -1;
  for (int item = 0; item < 4; ++item) {
    // Bars are 70 pixels apart, so the points tested are y = 150, 220, 290 and 360 for items 0 to
    // 3.
    if (picture.ColorAt(38, 150 + 70 * item) == kMagenta) {
      if (found != -1) return -1;
      found = item;
    }
  }
  return found;
}

class MainMenuTest : public test_support::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // The base fixture is set up first and the folder created after it; TearDown undoes the two in
    // reverse order.
    folder_ = std::make_unique<PlayFolder>();
    folder_->CopyFromData("rezult.dat");
    folder_->CopyFromData("pravila.dat");
  }
  void TearDown() override {
    folder_.reset();
    PlatformTest::TearDown();
  }
  std::unique_ptr<PlayFolder> folder_;
};

TEST_F(MainMenuTest, PicturesOfEachHighlight) {
  headless::AddSnapshot();
  // One snapshot before the loop and one after each of three Downs give four pictures, so a
  // picture's index is also the item it should highlight.
  for (int step = 0; step < 3; ++step) {
    headless::AddExtendedKey(kDown);
    headless::AddSnapshot();
  }
  // Keys and snapshots are queued beforehand because this call returns only when the program has
  // ended.
  const auto run = RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  // A fatal check, since the loop below indexes pictures 0 to 3.
  ASSERT_EQ(headless::Snapshots().size(), 4u);
  const std::vector<std::string> names = {"menu_game", "menu_best_players", "menu_about", "menu_exit"};
  for (std::size_t item = 0; item < names.size(); ++item) {
    SCOPED_TRACE(names[item]);
    EXPECT_EQ(HighlightedItem(headless::Snapshots()[item]), static_cast<int>(item));
    test_support::ExpectMatchesGolden(headless::Snapshots()[item], "shell/" + names[item]);
  }
}

TEST_F(MainMenuTest, TheBackgroundIsLightBlueAndTheOtherBarsBlue) {
  headless::AddSnapshot();
  RunProgram();
  ASSERT_EQ(headless::Snapshots().size(), 1u);
  const auto& menu = headless::Snapshots()[0];
  EXPECT_EQ(menu.ColorAt(2, 2), 0x5555FFu);
  EXPECT_EQ(menu.ColorAt(620, 300), 0x5555FFu);
  // Starts at 1 because Game, item 0, holds the highlight in a new menu. The points are y = 260,
  // 330 and 400.
  for (int item = 1; item < 4; ++item) EXPECT_EQ(menu.ColorAt(600, 190 + 70 * item), kBlue) << item;
  EXPECT_EQ(menu.ColorAt(298, 57 + 30), kBlue) << "inside the ellipse";
}

struct MenuKeysCase {
  const char* name;
  std::vector<std::vector<std::uint8_t>> presses;  // one entry a key: one byte, or 0 and a scan code
  int highlighted;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const MenuKeysCase& menuCase, std::ostream* out) { *out << menuCase.name; }

class MenuKeysTest : public MainMenuTest, public ::testing::WithParamInterface<MenuKeysCase> {};

TEST_P(MenuKeysTest, MovesTheHighlight) {
  for (const auto& key : GetParam().presses) {
    // Only the scan code is passed on, as AddExtendedKey puts the leading 0 in itself.
    if (key.size() == 2) {
      headless::AddExtendedKey(key[1]);
    } else {
      // Built with an explicit length so that a zero byte stays a one-character string; read as a
      // C string it would be empty.
      headless::AddKeys(std::string(1, static_cast<char>(key[0])));
    }
  }
  headless::AddSnapshot();
  RunProgram();
  ASSERT_EQ(headless::Snapshots().size(), 1u);
  EXPECT_EQ(HighlightedItem(headless::Snapshots()[0]), GetParam().highlighted);
}

// Expected items count round modulo 4: four Downs go 1, 2, 3, 0, and one Up from 0 gives 3.
// Capital P and H are bytes 80 and 72, the same as the scan codes of Down and Up, so they move the
// highlight too, while the small letters have other codes and leave it alone.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeysTest,
    ::testing::Values(MenuKeysCase{"none", {}, 0}, MenuKeysCase{"down_arrow", {{kExtended, kDown}}, 1},
                      MenuKeysCase{"up_arrow_wraps_to_exit", {{kExtended, kUp}}, 3},
                      MenuKeysCase{"down_four_times_wraps_to_game",
                                   {{kExtended, kDown}, {kExtended, kDown}, {kExtended, kDown}, {kExtended, kDown}},
                                   0},
                      MenuKeysCase{"down_then_up", {{kExtended, kDown}, {kExtended, kUp}}, 0},
                      MenuKeysCase{"capital_p_moves_down", {{'P'}}, 1}, MenuKeysCase{"capital_h_moves_up", {{'H'}}, 3},
                      MenuKeysCase{"small_p_only_redraws", {{'p'}}, 0}, MenuKeysCase{"small_h_only_redraws", {{'h'}}, 0},
                      MenuKeysCase{"esc_only_redraws", {{kEsc}}, 0}, MenuKeysCase{"space_only_redraws", {{' '}}, 0},
                      MenuKeysCase{"zero_byte_alone_only_redraws", {{kExtended}}, 0},
                      MenuKeysCase{"left_arrow_only_redraws", {{kExtended, kLeft}}, 0},
                      MenuKeysCase{"two_downs_as_letters", {{'P'}, {'P'}}, 2}),
    [](const ::testing::TestParamInfo<MenuKeysCase>& param) { return std::string(param.param.name); });

TEST_F(MainMenuTest, ExitEndsTheProgramWithCodeZero) {
  // One Up from Game wraps round to Exit, so the Enter that follows picks item 3.
  headless::AddExtendedKey(kUp);
  headless::AddKeys({keys::kEnter});
  headless::AddSnapshot();  // never taken: the program has ended
  const auto run = RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(headless::Snapshots().empty());
  EXPECT_EQ(run.terminalOutput, "");
}

TEST_F(MainMenuTest, AnItemReturnsToAFreshMenuOnGame) {
  headless::AddSnapshot();
  headless::AddExtendedKey(kDown);
  headless::AddKeys({keys::kEnter});  // best players
  headless::AddKeys("x");   // leaves it
  headless::AddSnapshot();
  RunProgram();
  ASSERT_EQ(headless::Snapshots().size(), 2u);
  const auto& first = headless::Snapshots()[0];
  const auto& again = headless::Snapshots()[1];
  EXPECT_EQ(HighlightedItem(again), 0);
  // The ellipse's outline takes the line thickness the last screen left (thick at start-up,
  // thin after the best players), so it may be a pixel larger; everything else is the same.
  int differing = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Rows 20 to 94 are left out over the full width, which leaves 405 of the 480 rows to
      // compare.
      const bool aroundEllipse = y >= 20 && y <= 94;
      if (!aroundEllipse && first.ColorAt(x, y) != again.ColorAt(x, y)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(MainMenuTest, APendingScanCodeIsTheMenusFirstKey) {
  headless::AddExtendedKey(kDown);
  headless::AddKeys({keys::kEnter});              // best players
  headless::AddExtendedKey(kDown);  // its 0 leaves the screen, its 80 moves the new menu
  headless::AddSnapshot();
  RunProgram();
  ASSERT_EQ(headless::Snapshots().size(), 1u);
  // A fresh menu starts on 0 and the leftover 80 moves it to 1. A dropped byte would give 0, and a
  // highlight kept from the earlier menu would give 2.
  EXPECT_EQ(HighlightedItem(headless::Snapshots()[0]), 1);
}

}  // namespace
}  // namespace shell
