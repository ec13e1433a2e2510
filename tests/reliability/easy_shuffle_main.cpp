// The game in its window with every shuffle fixed to a board that two slides win (15 left
// and back), so that end-to-end tests of the real window can reach the record entry.
#include <cstdint>
#include <vector>

#include "platform/seams/test_seams.h"
#include "shell/fifteen.h"

int main() {
  std::vector<std::int32_t> solved;
  for (int game = 0; game < 100; ++game) {
    for (std::int32_t cell = 0; cell < 15; ++cell) solved.push_back(cell);
  }
  platform::seams::test::SetRandomSequence(std::move(solved));
  return shell::RunFifteen();
}
