// Placeholder: replaced by the font file parsers.
#include "platform/font_files.h"
#include "platform/text_renderer.h"

namespace platform {
// Yields no font from either parser and draws no text; callers get only an all-zero glyph table
// and a cell size.
std::optional<BitmapFont> ParseDriverFile(std::span<const std::uint8_t>) { return std::nullopt; }
std::optional<StrokedFont> ParseStrokedFontFile(std::span<const std::uint8_t>) { return std::nullopt; }
const std::array<std::array<std::uint8_t, 16>, 256>& TextModeFont() { static std::array<std::array<std::uint8_t, 16>, 256> f{}; return f; }
// Eight per size step, so 3 gives 24 and 10 gives 80, while 11 and above give 32.
int BitmapCellSize(int size) { return size > 10 ? 32 : 8 * size; }
void DrawBitmapText(Surface&, const BitmapFont&, int, int, int, std::string_view, std::uint8_t) {}
void DrawStrokedText(Surface&, const StrokedFont&, int, int, int, std::string_view, std::uint8_t) {}
}  // namespace platform
