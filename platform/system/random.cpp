// Delay and the random generator: both take their time from the backend's clocks.
#include <algorithm>

#include "platform/backends/backend.h"
#include "platform/console/console.h"
#include "platform/screen/display.h"
#include "platform/system/stops.h"
#include "platform/system/services_internal.h"

namespace {

// A deadline further behind the clock than this is from an earlier, unrelated wait: start
// afresh instead of returning at once to catch up.
constexpr std::uint64_t kCatchUpMicros = 50'000;

std::uint64_t& DelayDeadline() {
  static std::uint64_t deadline = 0;
  return deadline;
}

// PCG32 (XSH RR): small, fast and statistically sound.
struct Pcg32 {
  std::uint64_t state = 0x853c49e6748fea9bULL;
  std::uint64_t increment = 0xda3e39cb94b95bdbULL;

  void Seed(std::uint64_t seed) {
    state = 0;
    Next();
    state += seed;
    Next();
  }

  std::uint32_t Next() {
    const std::uint64_t old = state;
    state = old * 6364136223846793005ULL + increment;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
};

Pcg32& Generator() {
  static Pcg32 generator;
  return generator;
}

}  // namespace

void Delay(unsigned ms) {
  if (ms == 0) return;
  display::PresentIfDue();
  std::uint64_t& deadline = DelayDeadline();
  const std::uint64_t now = backend::NowMicros();
  if (deadline + kCatchUpMicros < now) deadline = now;
  deadline += static_cast<std::uint64_t>(ms) * 1000u;
  // A quit request ends the program from inside a Delay as from inside ReadKey; typed keys
  // stay in the backend for the next read.
  if (deadline > now && !backend::SleepMicros(deadline - now)) platform::QuitProgram();
}

void Randomize() { Generator().Seed(backend::TimeOfDayMicros()); }

Number Random(Number n) {
  if (n <= 0) return 0;
  return platform::internal::DrawRandom(n);
}

namespace platform::internal {

Number GeneratorBelow(Number n) {
  // Rejecting the lowest (2^32 mod n) values leaves every remainder equally likely.
  const auto range = static_cast<std::uint32_t>(n);
  const std::uint32_t threshold = (0u - range) % range;
  std::uint32_t r = Generator().Next();
  while (r < threshold) r = Generator().Next();
  return static_cast<Number>(r % range);
}

void ResetTiming() { DelayDeadline() = 0; }

}  // namespace platform::internal
