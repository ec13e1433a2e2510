// The random numbers of the game: a generator seeded from the time of day.
#pragma once

#include "platform/base/base.h"

// Seeds the generator from the time of day.
void Randomize();
// A whole number 0..n-1, all equally likely; 0 when n <= 0.
Number Random(Number n);

namespace platform::system {

// The generator back to its state at program start (the same numbers as after a fresh start).
void ResetRandom();

}  // namespace platform::system
