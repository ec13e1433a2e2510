// The 80x25 text console: cells in code page 866 with a cursor that wraps and scrolls, and,
// before any window exists, the terminal the program was started from.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/keys.h"
#include "platform/console/console.h"
#include "platform/screen/display.h"
#include "platform/screen/text_cells.h"
#include "platform/seams/seams.h"

namespace platform::console {
namespace {

using screen::Cells;
using screen::kTextColumns;
using screen::kTextRows;
using screen::TextCells;

constexpr std::uint8_t kBlank = ' ';
// The control bytes Write acts on.
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::size_t kMaxLineLength = 255;

bool OnTerminal() { return screen::CurrentMode() == screen::Mode::Terminal; }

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
  c.At(c.column, c.row) = byte;
  if (c.column == kTextColumns) {
    c.column = 1;
    NextRow();
  } else {
    ++c.column;
  }
}

void MarkIfShown() {
  if (screen::CurrentMode() == screen::Mode::Text) screen::MarkChanged();
}

}  // namespace

void ResetTextConsole() { screen::ClearCells(); }

}  // namespace platform::console

using namespace platform::console;

void ClrScr() {
  platform::screen::ClearCells();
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
    std::FILE* out = platform::seams::TerminalOut();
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
    std::FILE* in = platform::seams::TerminalIn();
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
