// What the tests of whole runs of the program start from: a fresh program state and a play
// folder with a known table and the shipped rules.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"

namespace test_support {

// Tiles 1..15 in order: the empty cell and the cursor in the bottom right corner.
inline const std::vector<std::int32_t> kOrderedShuffle = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
// The table of the play folder: five places that a short game beats.
inline const std::string kResults = "Anna\r\n20\r\nBoris\r\n30\r\nClara\r\n40\r\nDenis\r\n50\r\nElena\r\n60\r\n";

// Fixture: a fresh state, and the play folder as the current directory, for each test.
class ProgramTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    folder_ = std::make_unique<PlayFolder>();
    folder_->WriteFile("rezult.dat", kResults);
    folder_->CopyFromData("pravila.dat");
  }
  void TearDown() override {
    folder_.reset();
    PlatformTest::TearDown();
  }
  std::unique_ptr<PlayFolder> folder_;
};

}  // namespace test_support
