// The time of day on the machine's own clock, for the backends that have one.
#pragma once

#include <cstdint>
#include <ctime>

namespace platform::backends {

// Microseconds since local midnight: the seed Randomize takes.
inline std::uint64_t LocalTimeOfDayMicros() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const auto seconds = static_cast<std::uint64_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  return seconds * 1000000 + static_cast<std::uint64_t>(now.tv_nsec / 1000);
}

}  // namespace platform::backends
