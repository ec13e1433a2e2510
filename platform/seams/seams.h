// The seams where a test build reaches into the platform. Each has two definitions, chosen
// at link time the way a backend is: plain_seams.cpp, which the game links, is the plain
// behaviour and nothing else; test_seams.cpp, which tests link, lets test_seams.h change it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/base/base.h"

namespace platform::seams {

// Where the terminal console writes, and where the stop reports go.
std::FILE* TerminalOut();
// Where the terminal console reads.
std::FILE* TerminalIn();

// The value Random(n) gives instead of the generator's, for n > 0; none: the generator's.
std::optional<Number> ScriptedRandom(Number n);

// A block of `size` bytes from the heap while `held` bytes are taken; nullptr when refused.
void* AllocateBlock(std::size_t size, std::size_t held);

// The built-in driver directory, given the one beside the executable.
std::string DriverDirectory(std::string installed);

// The steps of a file save, in order; a new step takes the next value. Lock, the taking of
// the FileLock, comes before the others; FolderSync, the sync of the folder that brings a
// replacing save's rename to the disk, after them.
enum class FileStep { Create, Write, Flush, Close, Rename, Lock, FolderSync };
// How a step fails: `fail(context, error)` stops the program with what errno `error` means
// for that step; it does not return. At Lock it returns, and the lock is not to be had.
struct FileFailure {
  void* context;
  void (*fail)(void* context, int error);
};
// Reached before each step of a save: the game goes on at once; a test may fail the step.
void BeforeFileStep(FileStep step, FileFailure failure);

}  // namespace platform::seams
