// The random generator: PCG32, seeded from the backend's time of day.
#include "platform/system/random.h"

#include <cstdint>
#include <optional>

#include "platform/port/backend.h"
#include "platform/seams/seams.h"

namespace platform::system {
namespace {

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

// The generator's next value below n (n > 0). Rejecting the lowest (2^32 mod n) values leaves
// every remainder equally likely.
Number GeneratorBelow(Number n) {
  const auto range = static_cast<std::uint32_t>(n);
  const std::uint32_t threshold = (0u - range) % range;
  std::uint32_t r = Generator().Next();
  while (r < threshold) r = Generator().Next();
  return static_cast<Number>(r % range);
}

}  // namespace

void ResetRandom() { Generator() = Pcg32{}; }

}  // namespace platform::system

void Randomize() { platform::system::Generator().Seed(platform::backends::TimeOfDayMicros()); }

Number Random(Number n) {
  if (n <= 0) return 0;
  // A test build may give a fixed sequence instead.
  if (const std::optional<Number> scripted = platform::seams::ScriptedRandom(n)) return *scripted;
  return platform::system::GeneratorBelow(n);
}
