// The game in its window with every shuffle fixed to the mixed board of the game screen's
// golden pictures, so that the window tests can reach each of them by keys.
#include <cstdint>
#include <vector>

#include "platform/seams/test_seams.h"
#include "shell/fifteen.h"

int main() {
  // The same values as the scripted games' mixed shuffle: 5 10 3 14 / 1 8 12 6 / 2 15 9 4 / 13 11 7.
  const std::vector<std::int32_t> mixed = {4, 9, 2, 13, 0, 7, 11, 5, 1, 14, 8, 3, 12, 10, 6};
  std::vector<std::int32_t> games;
  for (int game = 0; game < 100; ++game) games.insert(games.end(), mixed.begin(), mixed.end());
  platform::seams::test::SetRandomSequence(std::move(games));
  return shell::RunFifteen();
}
