// Scripted games on the headless screen, shared by the tests of the game screen, the game loop,
// the pause box and the whole program: known shuffles, a fixture that opens graphics, and
// picture helpers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/port/exits.h"
#include "platform/ports/headless/headless.h"
#include "platform/graphics/graphics.h"
#include "platform/screen/surface.h"
#include "platform/seams/test_seams.h"
#include "platform/system/stops.h"
#include "puzzle/game_loop.h"
#include "puzzle/game_screen.h"
#include "tests/support/pictures.h"
#include "tests/support/platform_test.h"

namespace puzzle {

// Random values that shuffle the board into a known order (Random(14) for cell 1, then one
// Random(15) a cell, each taken modulo n).
inline const std::vector<std::int32_t> kMixedShuffle = {4, 9, 2, 13, 0, 7, 11, 5, 1, 14, 8, 3, 12, 10, 6};
inline const std::array<Number, 17> kMixedBoard = {0, 5, 10, 3, 14, 1, 8, 12, 6, 2, 15, 9, 4, 13, 11, 7, 0};
// Arrangement A itself: tiles 1..15 in order, the empty cell last.
inline const std::vector<std::int32_t> kShuffleA = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
// One slide of 15 down from arrangement B: cells 1..11 hold 1..11, cell 12 holds 15.
inline const std::vector<std::int32_t> kShuffleOneFromB = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 11, 12, 13};

using test_support::CurrentScreen;
using test_support::IndexAt;

// The box of cell (col, row): its front outline's top-left corner.
inline std::pair<int, int> TileCorner(int col, int row) { return {col * TileStep + 160, row * TileStep + 100}; }

// Fixture: a fresh program with graphics open; games are played with a shuffle of the test's.
class ScriptedGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::ResetEverything();
    ASSERT_NO_FATAL_FAILURE(test_support::OpenGraphics());
  }
  void TearDown() override { test_support::ResetEverything(); }

  // Runs one game; the exit code when the program was ended inside it, nullopt when it returned.
  static std::optional<int> Play(const std::vector<std::int32_t>& shuffle) {
    platform::seams::test::SetRandomSequence(shuffle);
    try {
      PlayGame();
    } catch (const platform::system::ProgramExit& exit) {
      return exit.code;
    }
    return std::nullopt;
  }

  // Snapshot n of the headless screen; a test failure when there are fewer.
  static const headless::Picture& Snapshot(std::size_t n) {
    const auto& all = headless::Snapshots();
    EXPECT_GT(all.size(), n);
    return all.at(n);
  }
};

}  // namespace puzzle
