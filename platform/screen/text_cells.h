// The 80x25 cells of the text mode: one code page 866 byte a cell and a 1-based cursor. The
// text console writes them; the display draws them with the text-mode font.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::screen {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

// The cells and the cursor of the text screen.
struct TextCells {
  std::array<std::uint8_t, kTextColumns * kTextRows> cells{};
  int column = 1;
  int row = 1;

  // The byte at 1-based column `col` and row `r`.
  std::uint8_t At(int col, int r) const { return cells[static_cast<std::size_t>((r - 1) * kTextColumns + (col - 1))]; }
  std::uint8_t& At(int col, int r) { return cells[static_cast<std::size_t>((r - 1) * kTextColumns + (col - 1))]; }
};

// The cells of the one text screen.
TextCells& Cells();
// Every cell blank and the cursor at (1, 1).
void ClearCells();

}  // namespace platform::screen
