// The game with its options, every shuffle fixed to one board that a walk of the empty cell
// made from the order: one a test's player can solve, without knowing it, from what it hears.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/words/words.h"
#include "platform/seams/test_seams.h"
#include "shell/fifteen.h"
#include "shell/options.h"

namespace {

// The tiles of cells 1..16 after a walk of 60 steps of the empty cell from the order, and
// back to the corner at its end.
std::array<int, 16> Walk(std::uint32_t state) {
  std::array<int, 16> cells{};
  for (int i = 0; i < 15; ++i) cells[static_cast<std::size_t>(i)] = i + 1;
  int blank = 15;
  const auto step = [&cells, &blank](int to) {
    std::swap(cells[static_cast<std::size_t>(blank)], cells[static_cast<std::size_t>(to)]);
    blank = to;
  };
  int previous = -1;
  for (int moves = 0; moves < 60;) {
    state = state * 1103515245u + 12345u;
    const int direction = static_cast<int>((state >> 16) % 4);
    const int col = blank % 4;
    const int row = blank / 4;
    const int to = direction == 0 ? (col > 0 ? blank - 1 : -1)
                   : direction == 1 ? (col < 3 ? blank + 1 : -1)
                   : direction == 2 ? (row > 0 ? blank - 4 : -1)
                                    : (row < 3 ? blank + 4 : -1);
    if (to < 0 || to == previous) continue;
    previous = blank;
    step(to);
    ++moves;
  }
  while (blank % 4 < 3) step(blank + 1);
  while (blank / 4 < 3) step(blank + 4);
  return cells;
}

std::vector<std::int32_t> WalkedShuffle() {
  // The shuffle never puts 15 in the first cell.
  std::uint32_t seed = 20261224;
  std::array<int, 16> cells = Walk(seed);
  while (cells[0] == 15) cells = Walk(++seed);
  // Random(14) + 1 and then Random(15) + 1 give the tiles of cells 1..15.
  std::vector<std::int32_t> values;
  for (int game = 0; game < 10; ++game) {
    for (int i = 0; i < 15; ++i) values.push_back(cells[static_cast<std::size_t>(i)] - 1);
  }
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  shell::Options options;
  if (const std::optional<int> exitCode = shell::ReadMainOptions(argc, argv, options)) return *exitCode;
  words::SetSpeaking(options.speak);
  platform::seams::test::SetRandomSequence(WalkedShuffle());
  return shell::RunFifteen();
}
