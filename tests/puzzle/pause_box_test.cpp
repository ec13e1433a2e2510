// The pause box in scripted games: its pictures, Continue and Exit, and its four memory blocks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/base/keys.h"
#include "platform/graphics/graphics.h"
#include "platform/seams/test_seams.h"
#include "puzzle/game_state.h"
#include "puzzle/pause_box.h"
#include "tests/puzzle/game_fixture.h"
#include "tests/support/golden.h"

namespace puzzle {
namespace {

using headless::Picture;
using test_support::ExpectMatchesGolden;
namespace seams = platform::seams::test;
using keys::scan::kDown;
using keys::scan::kUp;

class PauseBoxTest : public ScriptedGameTest {};

TEST_F(PauseBoxTest, PauseBoxSelectionsGolden) {
  headless::AddKeys("K");
  headless::AddKeys({keys::kEsc});
  headless::AddSnapshot();
  headless::AddExtendedKey(kDown);
  headless::AddSnapshot();
  headless::AddKeys({keys::kEsc});  // Esc inside the box only redraws it
  headless::AddSnapshot();
  Play(kMixedShuffle);
  ASSERT_EQ(headless::Snapshots().size(), 3U);
  const Picture& onContinue = Snapshot(0);
  const Picture& onExit = Snapshot(1);
  EXPECT_EQ(onContinue.palette[0], 0x000000U) << "the box is drawn on Black";
  EXPECT_EQ(IndexAt(onContinue, 252, 200), 14);
  EXPECT_EQ(IndexAt(onContinue, 252, 240), 0);
  EXPECT_EQ(IndexAt(onExit, 252, 200), 0);
  EXPECT_EQ(IndexAt(onExit, 252, 240), 14);
  EXPECT_EQ(IndexAt(onExit, 243, 183), 1) << "outer frame";
  EXPECT_EQ(IndexAt(onExit, 248, 188), 1) << "inner frame";
  EXPECT_EQ(IndexAt(onExit, 100, 100), 0) << "the game screen is gone";
  EXPECT_EQ(Snapshot(2), onExit);
  ExpectMatchesGolden(onContinue, "puzzle/pause_continue");
  ExpectMatchesGolden(onExit, "puzzle/pause_exit");
}

TEST_F(PauseBoxTest, ContinueBringsBackTheScreenAsItWas) {
  // A slide and a move first, so the board, the counter and the cursor are not the fresh ones.
  headless::AddKeys("K H");
  headless::AddSnapshot();
  headless::AddKeys({keys::kEsc, keys::kEnter});
  headless::AddSnapshot();
  // The box left thin lines in force, so this Esc redraws the cursor cell 1 pixel thick.
  headless::AddKeys({keys::kEsc, keys::kEnter});
  headless::AddSnapshot();
  // Down, up, Enter: Continue again.
  headless::AddKeys({keys::kEsc});
  headless::AddExtendedKey(kDown);
  headless::AddExtendedKey(kUp);
  headless::AddKeys({keys::kEnter});
  headless::AddSnapshot();
  Play(kMixedShuffle);
  ASSERT_EQ(headless::Snapshots().size(), 4U);
  EXPECT_EQ(Snapshot(1), Snapshot(0));
  EXPECT_EQ(Snapshot(3), Snapshot(2));
  const auto [x, y] = TileCorner(2, 2);
  EXPECT_EQ(IndexAt(Snapshot(0), x + 40, y + 1), 1) << "thick outline before the first box";
  EXPECT_EQ(IndexAt(Snapshot(2), x + 40, y + 1), 11) << "thin outline after it";
  EXPECT_EQ(Cursor, (CellPosition{2, 2}));
  EXPECT_EQ(MoveCount, 1);
  ExpectMatchesGolden(Snapshot(1), "puzzle/before_pause");
}

TEST_F(PauseBoxTest, PlayGoesOnAfterContinueWithThinTileOutlines) {
  headless::AddKeys({keys::kEsc, keys::kEnter, 'K'});
  headless::AddSnapshot();
  headless::AddKeys(" ");
  Play(kMixedShuffle);
  EXPECT_EQ(MoveCount, 1);
  const Picture& p = Snapshot(0);
  // The box's thin line stays in force: the cell left behind is outlined 1 pixel thick.
  const auto [x, y] = TileCorner(3, 3);
  EXPECT_EQ(IndexAt(p, x + 40, y), 13);
  EXPECT_EQ(IndexAt(p, x + 40, y + 1), 11);
  ExpectMatchesGolden(p, "puzzle/after_continue_move");
}


TEST_F(PauseBoxTest, ThePauseBoxHoldsNoMemoryOnceClosed) {
  // Room for exactly one saved screen: a block kept from an earlier opening would make a later
  // one fail.
  std::size_t oneScreen = ImageSize(0, 0, 320, 240) + ImageSize(320, 0, 639, 240) + ImageSize(0, 240, 320, 480) +
                          ImageSize(320, 240, 639, 480);
  seams::SetMemoryLimit(oneScreen);
  for (int i = 0; i < 100; ++i) headless::AddKeys({keys::kEsc, keys::kEnter});
  EXPECT_EQ(Play(kMixedShuffle), 0) << "ended by the end of the script, not by a stop";
  for (int game = 0; game < 20; ++game) {
    headless::AddKeys({keys::kEsc, 'P', keys::kEnter});
    EXPECT_EQ(Play(kMixedShuffle), std::nullopt);
  }
}

TEST_F(PauseBoxTest, AFailedMemoryRequestInTheBoxStopsWith203) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  seams::SetTerminal(out, nullptr);
  // Room for the first two quarters only.
  seams::SetMemoryLimit(std::size_t{ImageSize(0, 0, 320, 240)} + ImageSize(320, 0, 639, 240));
  headless::AddKeys("K");
  headless::AddSnapshot();
  headless::AddKeys({keys::kEsc});
  EXPECT_EQ(Play(kMixedShuffle), 203);
  EXPECT_EQ(CurrentScreen(), Snapshot(0)) << "nothing of the box was drawn";

  std::rewind(out);
  std::string report(256, '\0');
  report.resize(std::fread(report.data(), 1, report.size(), out));
  std::fclose(out);
  seams::SetTerminal(nullptr, nullptr);
  EXPECT_EQ(report.rfind("Runtime error 203 at ", 0), 0U) << report;

  // The two quarters taken before the failure were handed back.
  seams::SetMemoryLimit(std::size_t{ImageSize(0, 0, 320, 240)} * 4);
  headless::AddKeys({keys::kEsc, keys::kEnter});
  EXPECT_EQ(Play(kMixedShuffle), 0);
}

TEST_F(PauseBoxTest, ClosingTheWindowInTheBoxReleasesItsBlocks) {
  seams::SetMemoryLimit(std::size_t{ImageSize(0, 0, 320, 240)} * 4);
  headless::AddKeys({keys::kEsc});
  headless::AddQuit();
  EXPECT_EQ(Play(kMixedShuffle), 0);
  headless::AddKeys({keys::kEsc, keys::kEnter});
  headless::AddSnapshot();
  EXPECT_EQ(Play(kMixedShuffle), 0);
  EXPECT_EQ(headless::Snapshots().size(), 1U) << "the box opened and closed again";
}

}  // namespace
}  // namespace puzzle
