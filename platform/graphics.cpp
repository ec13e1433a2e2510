// Placeholder: replaced by the rasterizer.
#include "platform/graphics.h"
#include "platform/raster.h"
#include "platform/surface.h"

namespace platform {
// Holds a surface, a drawing state and a 16-colour palette while graphics stays closed. InitGraph
// leaves its arguments alone, GraphResult answers grNotDetected on each call without clearing it,
// and the setters and shape calls change neither the surface nor the state. Only code that writes
// through the references from Screen and State alters what is kept here.
const std::array<backend::Rgb, 16> kStandardPalette = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                       0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// The static is built on the first call, and later calls hand out the same surface.
Surface& Screen() { static Surface s; return s; }
DrawingState& State() { static DrawingState s; return s; }
// Works on a copy, so the standard palette stays intact. The mask keeps the lookup within 16
// entries: a bkColor of 17 picks entry 1.
std::array<backend::Rgb, 16> ShownPalette() { auto p = kStandardPalette; p[0] = kStandardPalette[State().bkColor & 15]; return p; }
bool GraphicsOpen() { return false; }
void DrawThinLine(Surface&, int, int, int, int, std::uint8_t) {}
void DrawLine(Surface&, int, int, int, int, int, std::uint8_t) {}
void FillRect(Surface&, int, int, int, int, std::uint8_t) {}
}  // namespace platform

void InitGraph(Number&, Number&, std::string_view) {}
Number GraphResult() { return grNotDetected; }
std::string GraphErrorMsg(Number) { return "Graphics hardware not detected"; }
void CloseGraph() {}
void ClearDevice() {}
void SetColor(Number) {}
void SetBkColor(Number) {}
void SetLineStyle(Number, std::uint16_t, Number) {}
void SetFillStyle(Number, Number) {}
void SetTextStyle(Number, Number, Number) {}
void OutTextXY(Number, Number, std::string_view) {}
void Line(Number, Number, Number, Number) {}
void Rectangle(Number, Number, Number, Number) {}
void Bar(Number, Number, Number, Number) {}
void Bar3D(Number, Number, Number, Number, Number, bool) {}
void FillEllipse(Number, Number, Number, Number) {}
void FloodFill(Number, Number, Number) {}
std::uint32_t ImageSize(Number, Number, Number, Number) { return 0; }
void GetImage(Number, Number, Number, Number, void*) {}
void PutImage(Number, Number, const void*, Number) {}
