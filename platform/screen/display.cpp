// Which picture the screen shows (the terminal, the graphics screen or the 80x25 text mode)
// and when it is handed to the backend.
#include "platform/screen/display.h"

#include <array>
#include <vector>

#include "platform/port/backend.h"
#include "platform/screen/surface.h"
#include "platform/screen/text_cells.h"
#include "platform/screen/text_mode_font.h"

namespace platform::screen {
namespace {

// About one refresh of a 60 Hz display.
constexpr std::uint64_t kFrameMicros = 16'667;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kTextWidth = kTextColumns * kCellWidth;
constexpr int kTextHeight = kTextRows * kCellHeight;
constexpr std::uint8_t kTextColor = 7;
constexpr std::uint8_t kTextBackground = 0;
// The cursor is an underline on the last two glyph rows of its cell.
constexpr int kCursorFirstRow = 14;

struct DisplayState {
  Mode mode = Mode::Terminal;
  bool windowOpen = false;
  bool changed = true;
  std::uint64_t changeCount = 0;
  std::uint64_t lastPresentMicros = 0;
  std::uint64_t presentCount = 0;
  Palette lastPalette{};
  std::vector<std::uint8_t> textPicture;
};

DisplayState& State() {
  static DisplayState state;
  return state;
}

// Redraws the whole picture on each call: the fill lays down the background and wipes the old
// cursor, so the loops write only the set pixels.
void RenderText(std::vector<std::uint8_t>& picture) {
  const auto& font = TextModeFont();
  const TextCells& console = Cells();
  picture.assign(static_cast<std::size_t>(kTextWidth) * kTextHeight, kTextBackground);
  for (int row = 1; row <= kTextRows; ++row) {
    for (int col = 1; col <= kTextColumns; ++col) {
      const auto& glyph = font[console.At(col, row)];
      const bool cursorHere = col == console.column && row == console.row;
      for (int gy = 0; gy < kCellHeight; ++gy) {
        // In the cursor's cell the last two rows turn solid in place of the glyph's own bits; a
        // cursor outside the 80x25 cells matches none and is not drawn.
        const std::uint8_t bits = (cursorHere && gy >= kCursorFirstRow) ? 0xFF : glyph[static_cast<std::size_t>(gy)];
        const std::size_t line = static_cast<std::size_t>((row - 1) * kCellHeight + gy) * kTextWidth;
        for (int gx = 0; gx < kCellWidth; ++gx) {
          if ((bits & (0x80 >> gx)) != 0) picture[line + static_cast<std::size_t>((col - 1) * kCellWidth + gx)] = kTextColor;
        }
      }
    }
  }
}

}  // namespace

Mode CurrentMode() { return State().mode; }

// The window is opened once and kept across switches to text. When opening fails, the mode and the
// change count stay as they were, and a later call tries again.
bool EnterGraphics() {
  DisplayState& state = State();
  if (!state.windowOpen) {
    if (!backends::OpenWindow()) return false;
    state.windowOpen = true;
  }
  state.mode = Mode::Graphics;
  MarkChanged();
  return true;
}

void EnterText() {
  DisplayState& state = State();
  if (!state.windowOpen) return;
  state.mode = Mode::Text;
  MarkChanged();
}

void MarkChanged() {
  State().changed = true;
  ++State().changeCount;
}

std::uint64_t ChangeCount() { return State().changeCount; }

void PresentNow() {
  DisplayState& state = State();
  if (state.mode == Mode::Terminal) return;
  if (state.mode == Mode::Graphics) {
    // A palette change shows at once, like the hardware's, even when no pixel changed.
    const Palette palette = ShownPalette();
    if (!state.changed && palette == state.lastPalette) return;
    backends::PresentFrame(Screen().pixels.data(), kScreenWidth, kScreenHeight, palette);
    state.lastPalette = palette;
  } else {
    // Only the flag is tested here, so code that writes a cell or moves the cursor must call
    // MarkChanged for it to show.
    if (!state.changed) return;
    RenderText(state.textPicture);
    backends::PresentFrame(state.textPicture.data(), kTextWidth, kTextHeight, kStandardPalette);
  }
  state.changed = false;
  state.lastPresentMicros = backends::NowMicros();
  ++state.presentCount;
}

void PresentIfDue() {
  DisplayState& state = State();
  if (state.mode == Mode::Terminal) return;
  // The count lets the first picture through whatever the clock reads. PresentNow stores the time
  // only when it presents, so a change after a quiet spell need not wait.
  if (backends::NowMicros() - state.lastPresentMicros < kFrameMicros && state.presentCount > 0) return;
  PresentNow();
}

std::uint64_t PresentCount() { return State().presentCount; }

// Makes no backend call; with windowOpen false again, the next EnterGraphics calls OpenWindow. The
// change count restarts at 0, so counts taken earlier no longer compare.
void ResetDisplay() { State() = DisplayState{}; }

}  // namespace platform::screen
