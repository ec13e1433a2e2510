// The 80x25 text console: cells in code page 866 with a cursor that wraps and scrolls, and,
// before any window exists, the terminal the program was started from.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/console/console.h"
#include "platform/screen/display.h"
#include "platform/base/keys.h"
#include "platform/system/services_internal.h"

namespace {

using platform::internal::kTextColumns;
using platform::internal::kTextRows;
using platform::internal::TextCells;

constexpr std::uint8_t kBlank = ' ';
// The control bytes Write acts on.
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::size_t kMaxLineLength = 255;

TextCells& Cells() {
  static TextCells cells = [] {
    TextCells fresh;
    fresh.cells.fill(kBlank);
    return fresh;
  }();
  return cells;
}

bool OnTerminal() { return display::CurrentMode() == display::Mode::Terminal; }

void ScrollUp() {
  TextCells& c = Cells();
  std::copy(c.cells.begin() + kTextColumns, c.cells.end(), c.cells.begin());
  std::fill(c.cells.end() - kTextColumns, c.cells.end(), kBlank);
}

void NextRow() {
  TextCells& c = Cells();
  if (c.row == kTextRows) {
    ScrollUp();
  } else {
    ++c.row;
  }
}

void PutByte(std::uint8_t byte) {
  TextCells& c = Cells();
  switch (byte) {
    case kBell:
      return;
    case kBackspace:
      if (c.column > 1) --c.column;
      return;
    case kCarriageReturn:
      c.column = 1;
      return;
    case kLineFeed:
      NextRow();
      return;
    default:
      break;
  }
  c.cells[static_cast<std::size_t>((c.row - 1) * kTextColumns + (c.column - 1))] = byte;
  if (c.column == kTextColumns) {
    c.column = 1;
    NextRow();
  } else {
    ++c.column;
  }
}

void MarkIfShown() {
  if (display::CurrentMode() == display::Mode::Text) display::MarkChanged();
}

}  // namespace

void ClrScr() {
  TextCells& c = Cells();
  c.cells.fill(kBlank);
  c.column = 1;
  c.row = 1;
  MarkIfShown();
}

void GotoXY(Number column, Number row) {
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return;
  Cells().column = column;
  Cells().row = row;
  MarkIfShown();
}

void Write(std::string_view bytes) {
  if (OnTerminal()) {
    std::FILE* out = platform::internal::TerminalOut();
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fflush(out);
    return;
  }
  for (const char byte : bytes) PutByte(static_cast<std::uint8_t>(byte));
  MarkIfShown();
}

void WriteLn(std::string_view bytes) {
  Write(bytes);
  Write("\r\n");
}

std::string ReadLn() {
  std::string line;
  if (OnTerminal()) {
    std::FILE* in = platform::internal::TerminalIn();
    // The rest of an over-long line is read and dropped: the input may never end a line.
    for (int c = std::fgetc(in); c != EOF && c != '\n'; c = std::fgetc(in)) {
      if (line.size() < kMaxLineLength) line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  for (;;) {
    const std::uint8_t key = ReadKey();
    if (key == keys::kEnter) break;
    if (key == keys::kExtended) {
      ReadKey();  // the scan code of a key without a character
    } else if (key == keys::kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        Write("\b \b");
      }
    } else if (key >= ' ' && line.size() < kMaxLineLength) {
      line.push_back(static_cast<char>(key));
      Write(std::string_view(reinterpret_cast<const char*>(&key), 1));
    }
  }
  WriteLn();
  return line;
}

namespace platform::internal {

const TextCells& ConsoleCells() { return Cells(); }

void ResetConsole() {
  TextCells& c = Cells();
  c.cells.fill(kBlank);
  c.column = 1;
  c.row = 1;
}

}  // namespace platform::internal
