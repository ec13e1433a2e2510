// What the platform's own parts share with each other and no game code sees: the text
// cells, the points a test build reaches into (hook_points.h) and the reset of each part.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/console/actions.h"
#include "platform/backends/backend.h"
#include "platform/seams/seams.h"

namespace platform::internal {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

// The 80x25 text console: one code page 866 byte a cell, the cursor 1-based.
struct TextCells {
  std::array<std::uint8_t, kTextColumns * kTextRows> cells{};
  int column = 1;
  int row = 1;

  std::uint8_t At(int col, int r) const { return cells[static_cast<std::size_t>((r - 1) * kTextColumns + (col - 1))]; }
};

// The console as it stands.
const TextCells& ConsoleCells();

// The key bytes a pointer or controller event gives through the action map in force; none
// for any other event.
actions::KeyBytes ActionBytes(const backend::Event& event);

// True for F1 while speech is on: the whole of the waiting screen has been said, and the
// key goes no further.
bool TakenAsWords(const backend::Event& event);

// The folder of `path` ("." for a bare name) and its last part.
std::string DirectoryOf(const std::string& path);
std::string BaseNameOf(const std::string& path);

// The DOS error number for an errno of a failed file operation.
int DosErrorFromErrno(int error);

// Back to the state at program start, part by part.
void ResetKeyboard();
void ResetConsole();
void ResetDisplay();
void ResetTiming();
void ResetWords();
// Frees every block GetMem still holds (a stop can leave some).
void ReleaseAllMemory();

}  // namespace platform::internal
