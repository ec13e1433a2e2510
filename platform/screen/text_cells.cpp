// The one text screen's cells.
#include "platform/screen/text_cells.h"

namespace platform::screen {
namespace {

constexpr std::uint8_t kBlank = ' ';

}  // namespace

TextCells& Cells() {
  static TextCells cells = [] {
    TextCells fresh;
    fresh.cells.fill(kBlank);
    return fresh;
  }();
  return cells;
}

void ClearCells() {
  TextCells& c = Cells();
  c.cells.fill(kBlank);
  c.column = 1;
  c.row = 1;
}

}  // namespace platform::screen
