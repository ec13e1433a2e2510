// Writing pixels of 1 to 4 bytes into a target's rows, for the blit and the shrink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/scaling/blit.h"

namespace platform::scaling {

// Target row `y`.
inline std::uint8_t* RowAt(const Target& target, int y) {
  return target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
}

template <int N>
inline void Store(std::uint8_t* p, std::uint32_t value) {
  if constexpr (N == 3) {
    // Three-byte pixels are laid out low byte first, as SDL does on little-endian machines.
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    p[2] = static_cast<std::uint8_t>(value >> 16);
  } else if constexpr (N == 4) {
    std::memcpy(p, &value, 4);
  } else if constexpr (N == 2) {
    const auto narrow = static_cast<std::uint16_t>(value);
    std::memcpy(p, &narrow, 2);
  } else {
    *p = static_cast<std::uint8_t>(value);
  }
}

template <int N>
void FillSpan(std::uint8_t* p, int count, std::uint32_t value) {
  if constexpr (N == 1) {
    if (count > 0) std::memset(p, static_cast<std::uint8_t>(value), static_cast<std::size_t>(count));
  } else {
    for (int i = 0; i < count; ++i) Store<N>(p + static_cast<std::ptrdiff_t>(i) * N, value);
  }
}

// The target outside the rectangle [x0, x1) x [y0, y1) filled with `black`.
template <int N>
void FillAround(const Target& target, int x0, int x1, int y0, int y1, std::uint32_t black) {
  for (int y = 0; y < target.height; ++y) {
    if (y < y0 || y >= y1) {
      FillSpan<N>(RowAt(target, y), target.width, black);
      continue;
    }
    FillSpan<N>(RowAt(target, y), x0, black);
    FillSpan<N>(RowAt(target, y) + static_cast<std::ptrdiff_t>(x1) * N, target.width - x1, black);
  }
}

}  // namespace platform::scaling
