// Placeholder: replaced by the headless backend.
#include "platform/backend.h"
#include "platform/backends/headless/headless.h"

namespace backend {
// With no window to show, each call returns at once: opening fails, waiting reports Quit, and both
// clocks stand still at 0.
bool OpenWindow() { return false; }
void PresentFrame(const std::uint8_t*, int, int, const std::array<Rgb, 16>&) {}
Event WaitEvent(int) { return Event{EventKind::Quit}; }
std::uint64_t NowMicros() { return 0; }
std::uint64_t TimeOfDayMicros() { return 0; }
void SleepMicros(std::uint64_t) {}
void CloseWindow() {}
}  // namespace backend
