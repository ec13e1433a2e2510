// The fresh start shared by the platform and screen tests.
#include "tests/support/platform_test.h"

#include "platform/ports/headless/headless.h"
#include "platform/words/words.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "platform/files/paths.h"
#include "platform/system/stops.h"
#include "platform/seams/test_seams.h"
#include "shell/fifteen.h"

namespace test_support {

// Undoes what a test may have set in the seams, the speech and the game, then shuts the machine
// down and resets the headless backend with the given clock. OpenGraphics builds on that state for
// tests that draw.
void ResetEverything(std::uint64_t clockMicros) {
  namespace seams = platform::seams::test;
  seams::SetRandomSequence({});
  seams::SetMemoryLimit(std::nullopt);
  seams::SetFileFault(nullptr);
  seams::SetTerminal(nullptr, nullptr);
  seams::SetBuiltInDriverDirectory(std::nullopt);
  headless::SetDisplayAvailable(true);
  words::SetSpeaking(false);
  shell::ResetProgram();
  platform::machine::Shutdown();
  headless::Reset(clockMicros);
}

void OpenGraphics() {
  Number driver = Detect;
  Number mode = 0;
  InitGraph(driver, mode, platform::system::BuiltInDriverDirectory());
  // ASSERT_EQ leaves only this function, so a caller that must not go on has to check for the
  // fatal failure itself.
  ASSERT_EQ(GraphResult(), grOk) << "the build's driver files in " << platform::system::BuiltInDriverDirectory();
}

}  // namespace test_support
