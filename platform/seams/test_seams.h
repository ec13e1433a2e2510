// Controls that tests use to reach the failure paths and fixed sequences of the platform.
// They live in the test build's definition of the seams (test_seams.cpp); the game links the
// plain one and has none of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/seams/seams.h"

namespace platform::seams::test {

// Random(n) returns these values in turn (each taken modulo n) until the list runs out,
// then the generator goes on as usual.
void SetRandomSequence(std::vector<std::int32_t> values);
// GetMem refuses once the blocks it holds would pass `limit` bytes; nullopt: no limit.
void SetMemoryLimit(std::optional<std::size_t> limit);
// Where the terminal console writes and reads before a window exists, and where the stop
// reports go. nullptr restores stdout / stdin.
void SetTerminal(std::FILE* out, std::FILE* in);

// A step of a file save, for fault injection.
using FileStep = platform::seams::FileStep;
// Called before each step; a non-zero result makes the step fail with that errno.
void SetFileFault(std::function<int(FileStep)> fault);

// Replaces the built-in driver directory (to test a game whose driver files are missing);
// nullopt restores it.
void SetBuiltInDriverDirectory(std::optional<std::string> directory);

}  // namespace platform::seams::test
