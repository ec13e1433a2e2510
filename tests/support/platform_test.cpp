// The fresh start shared by the platform and screen tests.
#include "tests/support/platform_test.h"

#include "platform/backends/headless/headless.h"
#include "platform/console/words.h"
#include "platform/graphics.h"
#include "platform/paths.h"
#include "platform/program_exit.h"
#include "platform/test_hooks.h"
#include "shell/fifteen.h"

namespace test_support {

void ResetEverything(std::uint64_t clockMicros) {
  namespace hooks = platform::test_hooks;
  hooks::SetRandomSequence({});
  hooks::SetMemoryLimit(std::nullopt);
  hooks::SetFileFault(nullptr);
  hooks::SetTerminal(nullptr, nullptr);
  hooks::SetBuiltInDriverDirectory(std::nullopt);
  headless::SetDisplayAvailable(true);
  words::SetSpeaking(false);
  shell::ResetProgram();
  platform::ShutdownPlatform();
  headless::Reset(clockMicros);
}

void OpenGraphics() {
  Number driver = Detect;
  Number mode = 0;
  InitGraph(driver, mode, platform::BuiltInDriverDirectory());
  ASSERT_EQ(GraphResult(), grOk) << "the build's driver files in " << platform::BuiltInDriverDirectory();
}

}  // namespace test_support
