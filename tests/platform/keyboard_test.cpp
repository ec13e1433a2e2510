// Tests of the keyboard buffer: order, two-byte keys, KeyPressed and quit requests.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backends/headless/headless.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/program_exit.h"
#include "tests/support/platform_test.h"

namespace {

using KeyboardTest = test_support::PlatformTest;

// Puts keys into the headless script and reads them back through ReadKey and KeyPressed. An
// extended key takes two reads, so its scan code can still be waiting between calls, and several
// tests start from that state. A script that runs out or reaches a quit ends the read with a
// ProgramExit instead of waiting.
TEST_F(KeyboardTest, KeysComeInTypedOrderWithExtendedKeysAsZeroThenScanCode) {
  headless::AddKeys("ab");
  headless::AddExtendedKey(keys::scan::kUp);
  headless::AddKeys({keys::kEnter});
  headless::AddExtendedKey(keys::scan::kDown);
  std::vector<int> read;
  // Five keys, two of them extended, make seven reads; an eighth would find the script used up.
  for (int i = 0; i < 7; ++i) read.push_back(ReadKey());
  EXPECT_EQ(read, (std::vector<int>{'a', 'b', keys::kExtended, keys::scan::kUp, keys::kEnter, keys::kExtended,
                                    keys::scan::kDown}));
}

TEST_F(KeyboardTest, PendingScanCodeCountsAsPressed) {
  headless::AddExtendedKey(keys::scan::kLeft);
  EXPECT_EQ(ReadKey(), keys::kExtended);
  // The scan code waits in the buffer: KeyPressed must not consult the (empty) script.
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), keys::scan::kLeft);
}

TEST_F(KeyboardTest, KeyPressedTakesNoKey) {
  headless::AddKeys("x");
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'x');
}

TEST_F(KeyboardTest, UsedUpScriptIsAQuitRequest) {
  headless::AddKeys("q");
  EXPECT_EQ(ReadKey(), 'q');
  // Caught by hand, not with EXPECT_THROW, so that the exit's fields can be checked.
  try {
    ReadKey();
    FAIL() << "ReadKey returned without a key";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0);
    EXPECT_TRUE(exit.quitRequested);
  }
}

TEST_F(KeyboardTest, QuitInScriptStopsAKeyPressedLoop) {
  headless::AddQuit();
  headless::AddKeys("never");
  EXPECT_THROW(KeyPressed(), platform::ProgramExit);
}

TEST_F(KeyboardTest, ResetEmptiesTheBuffer) {
  headless::AddExtendedKey(keys::scan::kRight);
  EXPECT_EQ(ReadKey(), keys::kExtended);
  // Drops the waiting scan code, which would otherwise be read before the "z".
  platform::ResetPlatform();
  headless::AddKeys("z");
  EXPECT_EQ(ReadKey(), 'z');
}

}  // namespace
