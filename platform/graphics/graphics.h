// The graphics surface the game draws on: a 640x480 screen of 16 colours with the
// classic BGI calls. A thin facade over the rasterizer in this folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A 16-bit signed integer: every coordinate, counter and index of the game.
using Number = std::int16_t;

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

void ClearDevice();
void SetColor(Number color);
void SetBkColor(Number color);
void SetLineStyle(Number style, std::uint16_t pattern, Number thickness);
void SetFillStyle(Number pattern, Number color);
void SetTextStyle(Number font, Number direction, Number size);
void OutTextXY(Number x, Number y, std::string_view text);

void Line(Number x1, Number y1, Number x2, Number y2);
void Rectangle(Number x1, Number y1, Number x2, Number y2);
void Bar(Number x1, Number y1, Number x2, Number y2);
void Bar3D(Number x1, Number y1, Number x2, Number y2, Number depth, bool top);
void FillEllipse(Number x, Number y, Number xRadius, Number yRadius);
void FloodFill(Number x, Number y, Number border);

// Bytes needed to save the rectangle with GetImage.
std::uint32_t ImageSize(Number x1, Number y1, Number x2, Number y2);
void GetImage(Number x1, Number y1, Number x2, Number y2, void* buffer);
void PutImage(Number x, Number y, const void* buffer, Number mode);
