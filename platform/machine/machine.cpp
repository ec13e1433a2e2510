// The reset and the shutdown of the whole platform, unit by unit.
#include "platform/machine/machine.h"

#include "platform/port/backend.h"
#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "platform/screen/display.h"
#include "platform/system/memory.h"
#include "platform/system/random.h"
#include "platform/words/words.h"

namespace platform::machine {

void Reset() {
  CloseGraph();
  graphics::ResetGraphics();
  system::ReleaseAllMemory();
  system::ResetRandom();
  console::ResetKeyboard();
  console::ResetTextConsole();
  console::ResetDelay();
  screen::ResetDisplay();
  words::ResetWords();
}

void Shutdown() {
  backends::CloseWindow();
  system::ReleaseAllMemory();
  screen::ResetDisplay();
}

}  // namespace platform::machine
