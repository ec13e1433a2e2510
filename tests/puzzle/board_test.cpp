// Tests of the board rules: cell numbering, adjacency, the slide, the win test and the shuffle.
#include "puzzle/board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <numeric>
#include <random>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/ports/headless/headless.h"
#include "platform/seams/test_seams.h"
#include "tests/support/platform_test.h"

namespace puzzle {
namespace {

using Cells = std::array<Number, 17>;

// A board from the values of cells 1..16 (0 is the empty cell).
Cells MakeBoard(std::array<int, 16> values) {
  // Cell numbers serve directly as indexes, so element 0 belongs to no cell and stays 0.
  // Comparisons of whole boards take it in too, so they hold only while Board[0] is 0 as well.
  Cells b{};
  for (std::size_t i = 0; i < 16; ++i) b[i + 1] = static_cast<Number>(values[i]);
  return b;
}

// The two winning orders differ in each of cells 12 to 16: A ends 12, 13, 14, 15, empty, and B
// ends empty, 12, 13, 14, 15.
const Cells kArrangementA = MakeBoard({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0});
const Cells kArrangementB = MakeBoard({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 12, 13, 14, 15});

// The inverse of CellIndex for cells 1..16: cell 7 gives col 6 % 4 = 2 and row 6 / 4 = 1.
CellPosition PositionOf(int index) {
  return {static_cast<Number>((index - 1) % 4), static_cast<Number>((index - 1) / 4)};
}

// Places the board and puts Blank on its empty cell.
void Load(const Cells& cells) {
  // Cursor is left for the caller to set. With no 0 among the cells, Blank would keep its earlier
  // place.
  Board = cells;
  for (int i = 1; i <= 16; ++i) {
    if (Board[static_cast<std::size_t>(i)] == 0) Blank = PositionOf(i);
  }
}

TEST(CellIndex, NumbersTheCellsInReadingOrder) {
  Number expected = 1;
  for (Number row = 0; row < 4; ++row) {
    for (Number col = 0; col < 4; ++col) {
      EXPECT_EQ(CellIndex(col, row), expected) << "col " << col << " row " << row;
      ++expected;
    }
  }
}

struct AdjacencyCase {
  int blank;
  int cursor;
  bool next;
};

TEST(IsNextToBlank, Table) {
  // Cells with neighbouring numbers need not touch: cell 4 is (3,0) and cell 5 is (0,1), so a test
  // on the numbers alone would get these pairs wrong.
  const AdjacencyCase cases[] = {
      {6, 5, true},   {6, 7, true},   {6, 2, true},    {6, 10, true},  // the four sides
      {6, 6, false},                                                   // the empty cell itself
      {6, 1, false},  {6, 3, false},  {6, 9, false},   {6, 11, false},  // diagonals
      {6, 8, false},  {6, 14, false},                                   // two steps away
      {4, 5, false},  {5, 4, false},  {8, 9, false},   {9, 8, false},   // across a row's end
      {12, 13, false}, {13, 12, false}, {16, 1, false}, {1, 16, false},
      {16, 15, true}, {16, 12, true}, {1, 2, true},    {1, 5, true},
  };
  for (const AdjacencyCase& c : cases) {
    Blank = PositionOf(c.blank);
    Cursor = PositionOf(c.cursor);
    EXPECT_EQ(IsNextToBlank(), c.next) << "blank cell " << c.blank << ", cursor cell " << c.cursor;
  }
}

TEST(IsNextToBlank, HoldsExactlyForCellsOneStepApart) {
  for (int b = 1; b <= 16; ++b) {
    for (int c = 1; c <= 16; ++c) {
      Blank = PositionOf(b);
      Cursor = PositionOf(c);
      // Steps along the columns plus steps along the rows: a diagonal neighbour gives 2, and cells
      // 4 and 5 give 3 + 1 = 4, so neither counts as next to the other.
      const int distance = std::abs(Blank.col - Cursor.col) + std::abs(Blank.row - Cursor.row);
      EXPECT_EQ(IsNextToBlank(), distance == 1) << "blank " << b << " cursor " << c;
    }
  }
}

struct SlideCase {
  int blank;
  int cursor;
};

TEST(SlideTile, MovesTheCursorTileIntoTheEmptyCell) {
  const SlideCase cases[] = {{16, 15}, {16, 12}, {1, 2}, {1, 5}, {7, 6}, {7, 8}, {7, 3}, {7, 11}};
  for (const SlideCase& c : cases) {
    Cells cells = kArrangementA;
    // Moves the empty cell from 16 to the case's cell and puts that cell's tile in 16; for blank
    // 7, tile 7 lands in cell 16. The board still holds each value once, which the check after the
    // slide relies on.
    std::swap(cells[16], cells[static_cast<std::size_t>(c.blank)]);
    Load(cells);
    Cursor = PositionOf(c.cursor);
    // Read before the slide, which leaves 0 in this cell.
    const Number tile = Board[static_cast<std::size_t>(c.cursor)];
    SlideTile();
    EXPECT_EQ(Board[static_cast<std::size_t>(c.cursor)], 0);
    EXPECT_EQ(Board[static_cast<std::size_t>(c.blank)], tile);
    EXPECT_EQ(Blank, PositionOf(c.cursor));
    EXPECT_EQ(Cursor, PositionOf(c.cursor)) << "the cursor stays where it was";
    // Sorted, the sixteen cells must read 0 to 15, which shows that the slide neither lost nor
    // doubled a tile.
    std::vector<Number> values(Board.begin() + 1, Board.end());
    std::sort(values.begin(), values.end());
    for (std::size_t v = 0; v < values.size(); ++v) EXPECT_EQ(values[v], static_cast<Number>(v));
  }
}

struct WinCase {
  const char* name;
  std::array<int, 16> cells;
  bool wins;
};

TEST(IsWinningArrangement, Table) {
  const WinCase cases[] = {
      {"A", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}, true},
      {"B", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 12, 13, 14, 15}, true},
      {"empty in 15, 15 in 16", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15}, false},
      {"14 and 15 exchanged", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14, 0}, false},
      {"15 in 11, empty in 12", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 0, 11, 12, 13, 14}, false},
      {"B with 14 and 15 exchanged", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 12, 13, 15, 14}, false},
      {"empty in 12, 12 left in 16", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 13, 14, 15, 12}, false},
      {"empty first", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, false},
      {"empty in 11", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 12, 13, 14, 15}, false},
      {"empty in 13", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 13, 14, 15}, false},
      {"1 and 2 exchanged", {2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}, false},
      {"reversed", {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, false},
  };
  for (const WinCase& c : cases) {
    // Only the cells are set; Blank and Cursor keep whatever an earlier test left, so the expected
    // answer depends on the cells alone.
    Board = MakeBoard(c.cells);
    EXPECT_EQ(IsWinningArrangement(), c.wins) << c.name;
  }
}

// Tries the 120 pairs of cells of each arrangement. A and B differ in five cells, so one exchange
// can't turn either into the other, and false is right for every pair.
TEST(IsWinningArrangement, NoExchangeOfTwoCellsOfAOrBWins) {
  for (const Cells& won : {kArrangementA, kArrangementB}) {
    for (std::size_t i = 1; i <= 16; ++i) {
      for (std::size_t j = i + 1; j <= 16; ++j) {
        Board = won;
        std::swap(Board[i], Board[j]);
        EXPECT_FALSE(IsWinningArrangement()) << "cells " << i << " and " << j << " exchanged";
      }
    }
  }
}

TEST(IsWinningArrangement, OnlyAAndBWinAmongManyArrangements) {
  std::mt19937 gen(20240611);
  std::array<Number, 16> values{};
  std::iota(values.begin(), values.end(), Number{0});
  for (int n = 0; n < 100000; ++n) {
    std::shuffle(values.begin(), values.end(), gen);
    // Writes cells 1 to 16 only and leaves Board[0] as it is; the comparisons below need it to be
    // 0.
    std::copy(values.begin(), values.end(), Board.begin() + 1);
    const bool isAOrB = Board == kArrangementA || Board == kArrangementB;
    ASSERT_EQ(IsWinningArrangement(), isAOrB);
  }
  // Arrangements that differ from A or B in the last cells only, where the walk turns.
  for (const Cells& won : {kArrangementA, kArrangementB}) {
    std::array<Number, 5> tail{};
    std::copy(won.begin() + 12, won.end(), tail.begin());
    // next_permutation stops after the highest order, so it must begin at the lowest, 0, 12, 13,
    // 14, 15, to pass through all 120. A and B share these five values, so each round meets both
    // wins.
    std::sort(tail.begin(), tail.end());
    do {
      Board = won;
      std::copy(tail.begin(), tail.end(), Board.begin() + 12);
      EXPECT_EQ(IsWinningArrangement(), Board == kArrangementA || Board == kArrangementB);
    } while (std::next_permutation(tail.begin(), tail.end()));
  }
}

// The sum of the inversions of the tiles in reading order and the row of the empty cell:
// slides never change its parity.
int ClassOf(const Cells& cells) {
  // A sideways slide changes neither the tiles' reading order nor the empty cell's row. A slide up
  // or down carries a tile past three others, an odd change in inversions, and moves the row by
  // one, so the parity of the sum holds. A gives (0 + 3) % 2 = 1, B gives (0 + 2) % 2 = 0.
  int inversions = 0;
  int blankRow = 0;
  for (int i = 1; i <= 16; ++i) {
    if (cells[static_cast<std::size_t>(i)] == 0) {
      blankRow = (i - 1) / 4;
      continue;
    }
    for (int j = i + 1; j <= 16; ++j) {
      const Number later = cells[static_cast<std::size_t>(j)];
      // The empty cell is left out, as its 0 is below every tile and would count as an inversion
      // with each tile before it.
      if (later != 0 && later < cells[static_cast<std::size_t>(i)]) ++inversions;
    }
  }
  return (inversions + blankRow) % 2;
}

class ShuffleBoardTest : public ::testing::Test {
 protected:
  void SetUp() override { test_support::ResetEverything(); }
  void TearDown() override { test_support::ResetEverything(); }

  // One shuffle seeded from the clock at `micros`.
  static void ShuffleAt(std::uint64_t micros) {
    headless::SetClock(micros);
    ShuffleBoard();
  }
};

TEST_F(ShuffleBoardTest, EachShuffleHoldsEveryTileOnceWithTheEmptyCellLast) {
  std::set<Number> firstCells;
  for (std::uint64_t seed = 0; seed < 2000; ++seed) {
    ShuffleAt(seed * 7919 + 13);
    ASSERT_EQ(Board[16], 0);
    // Cell 1 is drawn from fourteen values, 1 to 14, so tile 15 can't come first.
    ASSERT_NE(Board[1], 15) << "seed " << seed;
    std::vector<Number> tiles(Board.begin() + 1, Board.begin() + 16);
    std::sort(tiles.begin(), tiles.end());
    for (std::size_t t = 0; t < tiles.size(); ++t) ASSERT_EQ(tiles[t], static_cast<Number>(t + 1));
    firstCells.insert(Board[1]);
  }
  EXPECT_EQ(firstCells, (std::set<Number>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

// Blank is put on cell 10 although the shuffle empties cell 16: whoever shuffles must set Blank
// before any slide.
TEST_F(ShuffleBoardTest, LeavesBlankAndCursorAlone) {
  Blank = {1, 2};
  Cursor = {0, 3};
  ShuffleAt(5);
  EXPECT_EQ(Blank, (CellPosition{1, 2}));
  EXPECT_EQ(Cursor, (CellPosition{0, 3}));
}

TEST_F(ShuffleBoardTest, DrawsCellOneFromFourteenThenRedrawsTakenValues) {
  // Cell 1: 13 % 14 + 1 = 14. Cell 2: 13 (14, taken), then 0 (1). Cell 3: 0 (1, taken), 1 (2).
  // The rest in order 2, 3, ... 12 gives 3..13; 29 % 15 + 1 = 15 fills cell 15.
  platform::seams::test::SetRandomSequence({13, 13, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 29});
  ShuffleAt(1);
  EXPECT_EQ(Board, MakeBoard({14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 0}));
}

TEST_F(ShuffleBoardTest, EveryShuffleFallsInTheClassOfAOrB) {
  // Were both classes equal, the count below could not tell the arrangements apart.
  ASSERT_NE(ClassOf(kArrangementA), ClassOf(kArrangementB));
  int toA = 0;
  int toB = 0;
  for (std::uint64_t seed = 0; seed < 500; ++seed) {
    ShuffleAt(seed * 104729 + 1);
    // Empty cell in row 3: even tile permutations lead to A, odd ones to B.
    (ClassOf(Board) == ClassOf(kArrangementA) ? toA : toB)++;
  }
  EXPECT_GT(toA, 0);
  EXPECT_GT(toB, 0);
}

// ---- A solver that plays shuffles to a win with the game's own slide --------------------

// Finds slides of the empty cell, never entering `fixed` cells, that bring each tile of
// `targets` (tile, cell) to its cell and, when blankTarget is not 0, the empty cell to it.
// Tracks only the named tiles and the empty cell, so each search stays small.
std::vector<int> PlanSlides(const Cells& cells, std::uint32_t fixed, const std::vector<std::pair<int, int>>& targets,
                            int blankTarget) {
  // Key: 4 bits a position (0..15), the empty cell first, then each target tile.
  auto encode = [](const std::vector<int>& pos) {
    std::uint64_t key = 0;
    // The shift binds tighter than the or: {15, 0} becomes 15 * 16 + 0 = 240. The longest list
    // here, the empty cell and eight tiles, takes 36 of the 64 bits.
    for (int p : pos) key = key << 4 | static_cast<std::uint64_t>(p);
    return key;
  };
  // Positions count from 0 here, since cell 16 would not fit in 4 bits. The tiles follow in the
  // order of `targets`, so pos[t + 1] belongs to targets[t].
  std::vector<int> start;
  for (int i = 1; i <= 16; ++i) {
    if (cells[static_cast<std::size_t>(i)] == 0) start.push_back(i - 1);
  }
  for (auto [tile, cell] : targets) {
    for (int i = 1; i <= 16; ++i) {
      if (cells[static_cast<std::size_t>(i)] == tile) start.push_back(i - 1);
    }
  }
  auto done = [&](const std::vector<int>& pos) {
    if (blankTarget != 0 && pos[0] != blankTarget - 1) return false;
    for (std::size_t t = 0; t < targets.size(); ++t) {
      if (pos[t + 1] != targets[t].second - 1) return false;
    }
    return true;
  };
  // Serves both as the record of states already seen and as the way back from the goal. The
  // start's -1 ends that walk.
  std::unordered_map<std::uint64_t, std::pair<std::uint64_t, int>> came;  // key -> (previous, new blank)
  std::deque<std::vector<int>> queue{start};
  came[encode(start)] = {0, -1};
  // A breadth-first search: states leave the queue in order of distance, so the first one that is
  // done gives a shortest path. If the start is already done, the path is empty.
  while (!queue.empty()) {
    std::vector<int> pos = queue.front();
    queue.pop_front();
    if (done(pos)) {
      std::vector<int> path;
      for (std::uint64_t key = encode(pos); came[key].second >= 0; key = came[key].first) {
        path.push_back(came[key].second);
      }
      std::reverse(path.begin(), path.end());
      return path;
    }
    const int blank = pos[0];
    // -1 marks a side beyond the edge: from position 3, the top right corner, only 2 and 7 remain.
    const int neighbours[] = {blank % 4 > 0 ? blank - 1 : -1, blank % 4 < 3 ? blank + 1 : -1,
                              blank >= 4 ? blank - 4 : -1, blank < 12 ? blank + 4 : -1};
    for (int next : neighbours) {
      // The sign is tested first, as a shift by a negative count is undefined. Bit 0 of `fixed`
      // stands for cell 1.
      if (next < 0 || (fixed >> next & 1U) != 0) continue;
      std::vector<int> moved = pos;
      moved[0] = next;
      for (std::size_t t = 1; t < moved.size(); ++t) {
        // A tracked tile in the cell being entered moves to where the empty cell was. Other tiles
        // need no record.
        if (moved[t] == next) moved[t] = blank;
      }
      const std::uint64_t key = encode(moved);
      if (came.contains(key)) continue;
      came[key] = {encode(pos), next};
      queue.push_back(std::move(moved));
    }
  }
  // Reached when every state within the free cells has been tried. The failure doesn't stop the
  // test; the empty path makes Play do nothing.
  ADD_FAILURE() << "no way found";
  return {};
}

// Plays each planned slide as the game does: cursor next to the empty cell, then SlideTile.
void Play(const std::vector<int>& path) {
  for (int cell : path) {
    // The path counts from 0 and PositionOf from 1. Each slide puts Blank on this cell, so the
    // next one is checked against it; Blank must match the board's empty cell from the start.
    Cursor = PositionOf(cell + 1);
    ASSERT_TRUE(IsNextToBlank());
    SlideTile();
  }
}

// Solves the board into `goal` in stages: cells 1-2, 3-4, 5, 9 and 13, then the lower right 3x3.
void SolveInto(const Cells& goal) {
  auto tileFor = [&](int cell) { return static_cast<int>(goal[static_cast<std::size_t>(cell)]); };
  auto bits = [](std::initializer_list<int> cells) {
    std::uint32_t mask = 0;
    for (int c : cells) mask |= 1U << (c - 1);
    return mask;
  };
  struct Stage {
    std::uint32_t fixed;
    std::vector<int> cells;
  };
  // Cells 3 and 4 go together, as do 9 and 13. With 3 already fixed, cell 4 could be entered only
  // from 8, and the tile pushed out to 8 would be the only one able to come back. None of these
  // cells is empty in A or B, so each has a tile to fetch.
  const Stage stages[] = {
      {0, {1, 2}},
      {bits({1, 2}), {3, 4}},
      {bits({1, 2, 3, 4}), {5}},
      {bits({1, 2, 3, 4, 5}), {9, 13}},
  };
  for (const Stage& s : stages) {
    std::vector<std::pair<int, int>> targets;
    for (int c : s.cells) targets.emplace_back(tileFor(c), c);
    // Planned from Board as the stage before left it, so each plan must be played before the next
    // is made.
    Play(PlanSlides(Board, s.fixed, targets, 0));
  }
  std::vector<std::pair<int, int>> rest;
  int blankCell = 0;
  for (int c : {6, 7, 8, 10, 11, 12, 14, 15, 16}) {
    // The goal's empty cell, 16 for A and 12 for B, is no tile to track and is passed as
    // blankTarget instead. With the other seven cells fixed, at most 9! / 2 = 181440 states can be
    // reached.
    if (tileFor(c) == 0) {
      blankCell = c;
    } else {
      rest.emplace_back(tileFor(c), c);
    }
  }
  Play(PlanSlides(Board, bits({1, 2, 3, 4, 5, 9, 13}), rest, blankCell));
}

TEST_F(ShuffleBoardTest, ShufflesAreWonBySlidingIntoTheArrangementOfTheirClass) {
  for (std::uint64_t seed : {3ULL, 1000003ULL, 55555555ULL, 86399999999ULL, 42ULL, 777ULL}) {
    ShuffleAt(seed);
    // The shuffle empties cell 16 but doesn't move Blank, and Play would fail its first check with
    // Blank elsewhere.
    Blank = {3, 3};
    // Slides keep the class, so only the arrangement of the same class can be reached; with the
    // other one the last search would find no way.
    const Cells& goal = ClassOf(Board) == ClassOf(kArrangementA) ? kArrangementA : kArrangementB;
    SolveInto(goal);
    EXPECT_EQ(Board, goal) << "seed " << seed;
    EXPECT_TRUE(IsWinningArrangement()) << "seed " << seed;
  }
}

}  // namespace
}  // namespace puzzle
