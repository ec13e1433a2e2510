// The graphics the game draws with: the classic BGI calls on a 640x480 screen of 16 colours.
// They keep the drawing state (its record is at the end, for the platform's reset and the
// tests), load and check the driver and font files, fall back to DefaultFont when a font
// cannot be had, and hand each shape to the rasterizer in this folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/base.h"

// Driver and mode.
inline constexpr Number Detect = 0;
inline constexpr Number VGA = 9;
inline constexpr Number VGAHi = 2;

// Line styles and thicknesses.
inline constexpr Number SolidLn = 0;
inline constexpr Number NormWidth = 1;
inline constexpr Number ThickWidth = 3;

// Fill patterns.
inline constexpr Number EmptyFill = 0;
inline constexpr Number SolidFill = 1;

// Fonts and text direction.
inline constexpr Number DefaultFont = 0;
inline constexpr Number TriplexFont = 1;
inline constexpr Number ScriptFont = 7;   // triplex script, "TSCR.CHR"
inline constexpr Number ComplexFont = 8;  // "LCOM.CHR"
inline constexpr Number HorizDir = 0;

// PutImage modes.
inline constexpr Number NormalPut = 0;

// GraphResult codes.
inline constexpr Number grOk = 0;
inline constexpr Number grNoInitGraph = -1;
inline constexpr Number grNotDetected = -2;
inline constexpr Number grFileNotFound = -3;
inline constexpr Number grInvalidDriver = -4;
inline constexpr Number grNoLoadMem = -5;
inline constexpr Number grFontNotFound = -8;
inline constexpr Number grNoFontMem = -9;
inline constexpr Number grInvalidFont = -13;

// Opens the screen in graphics mode. The driver file is sought in `directory` (a "/" is
// added unless it is empty or ends in "/"), then in the current directory. On success
// the drawing state is reset and driver/mode receive the choice made.
void InitGraph(Number& driver, Number& mode, std::string_view directory);
// The last error code, 0 for none; reading it resets it to 0.
Number GraphResult();
// The text for an error code.
std::string GraphErrorMsg(Number code);
// Back to the text screen; frees loaded fonts. Harmless when graphics is closed.
void CloseGraph();

// Every call below stops the program with "BGI Error: Graphics not initialized (use
// InitGraph)" while graphics is closed. Colours are taken modulo 16.

// Fills the whole screen with colour 0.
void ClearDevice();
// The colour of lines, outlines and text.
void SetColor(Number color);
// The colour that index 0 shows as, at once.
void SetBkColor(Number color);
// The line thickness (NormWidth or ThickWidth); every line is solid.
void SetLineStyle(Number style, std::uint16_t pattern, Number thickness);
// The fill of bars, ellipses and flood fills: SolidFill in `color`, or EmptyFill (colour 0).
void SetFillStyle(Number pattern, Number color);
// The font and size of OutTextXY; a stroked font that cannot be loaded gives DefaultFont size 1
// and sets GraphResult.
void SetTextStyle(Number font, Number direction, Number size);
// Draws text with its top-left corner at (x, y) in the current colour, font and size.
void OutTextXY(Number x, Number y, std::string_view text);

// A line in the current colour and thickness, both ends included.
void Line(Number x1, Number y1, Number x2, Number y2);
// The outline of a rectangle in the current colour and thickness.
void Rectangle(Number x1, Number y1, Number x2, Number y2);
// A filled rectangle in the fill colour, without outline.
void Bar(Number x1, Number y1, Number x2, Number y2);
// A 3-D bar: the front filled and outlined, the side and (when `top`) the top face `depth` deep.
void Bar3D(Number x1, Number y1, Number x2, Number y2, Number depth, bool top);
// An ellipse filled in the fill colour and outlined in the current colour.
void FillEllipse(Number x, Number y, Number xRadius, Number yRadius);
// Fills the area around (x, y) bounded by the colour `border`.
void FloodFill(Number x, Number y, Number border);

// Bytes needed to save the rectangle with GetImage.
std::uint32_t ImageSize(Number x1, Number y1, Number x2, Number y2);
// Saves the rectangle into `buffer`, which holds ImageSize bytes.
void GetImage(Number x1, Number y1, Number x2, Number y2, void* buffer);
// Puts an image saved by GetImage back with its top-left corner at (x, y); NormalPut only.
void PutImage(Number x, Number y, const void* buffer, Number mode);

// ---- The unit's own state beneath the calls, for the platform's reset and the tests ------

namespace platform::graphics {

// What SetColor, SetBkColor, SetLineStyle, SetFillStyle and SetTextStyle set.
struct DrawingState {
  Number color = 15;
  Number bkColor = 0;  // the colour index 0 shows as
  Number lineThickness = NormWidth;
  Number fillPattern = SolidFill;
  Number fillColor = 15;
  Number font = DefaultFont;
  Number direction = HorizDir;
  Number charSize = 1;
};

// The drawing state in force.
DrawingState& State();
// True while graphics is open.
bool GraphicsOpen();
// Graphics closed, no driver or fonts loaded, error code 0, default drawing state, screen
// cleared. Touches no display; the platform's reset calls it.
void ResetGraphics();

}  // namespace platform::graphics
