// Draws text in DefaultFont (8x8 cells scaled by whole pixels) and in the stroked fonts
// (pen paths scaled by the text size, drawn as 1-pixel lines).
#include "platform/graphics/text_renderer.h"

#include <algorithm>

#include "platform/graphics/raster.h"

namespace platform::graphics {
namespace {

// Stroked text grows by 29/100 pixel per font unit for each size step.
constexpr int kScalePerSizeNum = 29;
constexpr int kScaleDen = 100;
// The top of the text box lies this many font units above the top of the capitals, so
// that text placed by its top-left corner sits a little below that corner.
constexpr int kUnitsAboveCapitals = 6;

// a / b rounded to the nearest whole number, halves away from zero; b > 0.
int RoundDiv(long a, long b) { return static_cast<int>(a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b)); }

}  // namespace

int BitmapCellSize(int size) {
  if (size > 10) return 32;
  return 8 * std::max(size, 1);
}

void DrawBitmapText(Surface& surface, const BitmapFont& font, int x, int y, int size, std::string_view text,
                    std::uint8_t color) {
  const int cell = BitmapCellSize(size);
  const int block = cell / 8;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const long cellX = x + static_cast<long>(i) * cell;
    if (cellX >= kScreenWidth) break;
    if (cellX + cell <= 0) continue;
    const auto& glyph = font.glyphs[static_cast<std::uint8_t>(text[i])];
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if ((glyph[static_cast<std::size_t>(row)] & (0x80 >> col)) == 0) continue;
        const int px = static_cast<int>(cellX) + col * block;
        const int py = y + row * block;
        FillRect(surface, px, py, px + block - 1, py + block - 1, color);
      }
    }
  }
}

void DrawStrokedText(Surface& surface, const StrokedFont& font, int x, int y, int size, std::string_view text,
                     std::uint8_t color) {
  const long num = static_cast<long>(std::clamp(size, 1, 10)) * kScalePerSizeNum;
  auto toX = [&](long units) { return x + RoundDiv(units * num, kScaleDen); };
  auto toY = [&](long units) { return y + RoundDiv((units + kUnitsAboveCapitals) * num, kScaleDen); };
  long pen = 0;  // font units from x to the current glyph's origin
  for (const char ch : text) {
    const StrokedGlyph& glyph = font.glyphs[static_cast<std::uint8_t>(ch)];
    // A glyph may reach left of its origin by up to 128 units (script swashes).
    if (toX(pen - 128) >= kScreenWidth) break;
    int lastX = 0;
    int lastY = 0;
    for (const StrokePoint& p : glyph.points) {
      const int px = toX(pen + p.x);
      const int py = toY(p.y);
      if (p.penDown) DrawThinLine(surface, lastX, lastY, px, py, color);
      lastX = px;
      lastY = py;
    }
    pen += glyph.advance;
  }
}

}  // namespace platform::graphics
