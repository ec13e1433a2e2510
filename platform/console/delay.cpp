// Delay: a wait paced by the backend's clock, which presents the screen first.
#include <cstdint>

#include "platform/port/backend.h"
#include "platform/console/console.h"
#include "platform/port/exits.h"
#include "platform/screen/display.h"
#include "platform/system/stops.h"

namespace platform::console {
namespace {

// A deadline further behind the clock than this is from an earlier, unrelated wait: start
// afresh instead of returning at once to catch up.
constexpr std::uint64_t kCatchUpMicros = 50'000;

std::uint64_t& DelayDeadline() {
  static std::uint64_t deadline = 0;
  return deadline;
}

}  // namespace

void ResetDelay() { DelayDeadline() = 0; }

}  // namespace platform::console

void Delay(unsigned ms) {
  if (ms == 0) return;
  platform::screen::PresentIfDue();
  std::uint64_t& deadline = platform::console::DelayDeadline();
  const std::uint64_t now = platform::backends::NowMicros();
  if (deadline + platform::console::kCatchUpMicros < now) deadline = now;
  deadline += static_cast<std::uint64_t>(ms) * 1000u;
  // A quit request ends the program from inside a Delay as from inside ReadKey; typed keys
  // stay in the backend for the next read.
  if (deadline > now && !platform::backends::SleepMicros(deadline - now)) platform::system::QuitProgram();
}
