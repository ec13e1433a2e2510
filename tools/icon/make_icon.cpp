// The program's icon: four cells of the board (tiles 1, 2, 3 and the empty cell) drawn by the
// game's own graphics layer in the game's colours, written as a PNG, as a scalable SVG, as a
// Windows icon (.ico, holding the PNG), or as a C++ source that builds it into the window. A
// PNG may be opaque (black where the icon has no ink, as a phone's home screen wants) or
// maskable (the board in the middle of a black square, inside the circle that any mask a
// launcher cuts keeps).
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ports/headless/headless.h"
#include "platform/graphics/graphics.h"
#include "platform/screen/surface.h"

namespace {

constexpr Number kLightCyan = 11;
constexpr Number kLightMagenta = 13;
constexpr Number kDarkGray = 8;
constexpr Number kCyan = 3;
constexpr Number kYellow = 14;

struct Box {
  int x1 = 0;
  int y1 = 0;
  int x2 = -1;
  int y2 = -1;
  bool Empty() const { return x2 < x1 || y2 < y1; }
};

// The ink of everything drawn since the screen was cleared, within the square [0, size).
Box InkBounds(int size) {
  Box box{size, size, -1, -1};
  const platform::screen::Surface& screen = platform::screen::Screen();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (screen.At(x, y) == 0) continue;
      box.x1 = std::min(box.x1, x);
      box.y1 = std::min(box.y1, y);
      box.x2 = std::max(box.x2, x);
      box.y2 = std::max(box.y2, y);
    }
  }
  return box;
}

Number N(int value) { return static_cast<Number>(value); }

// The ink of `text` drawn at (0, 0) in the font and size given, on a cleared screen.
Box InkOf(Number font, int size, std::string_view text) {
  ClearDevice();
  SetColor(15);
  SetTextStyle(font, HorizDir, N(size));
  OutTextXY(0, 0, text);
  const Box box = InkBounds(platform::base::kScreenHeight);
  ClearDevice();
  return box;
}

// The largest text size at which each of the digits 1, 2 and 3 fits in `limit` pixels each way.
int DigitSize(Number font, int limit) {
  int best = 1;
  for (int size = 1; size <= 10; ++size) {
    bool fits = true;
    for (const char* digit : {"1", "2", "3"}) {
      const Box box = InkOf(font, size, digit);
      fits = fits && !box.Empty() && box.x2 - box.x1 + 1 <= limit && box.y2 - box.y1 + 1 <= limit;
    }
    if (!fits) break;
    best = size;
  }
  return best;
}

// Draws the icon into the top-left size x size corner of the screen; index 0 is transparent.
bool DrawIcon(int size) {
  // Proportions of the game's board: tiles 75 pixels across, 86 apart, boxes 7 deep.
  const int margin = std::max(1, size / 16);
  const int thick = size >= 96 ? ThickWidth : NormWidth;
  const int frameDepth = std::max(2, size / 14);
  const int frameX1 = margin;
  const int frameY1 = margin + frameDepth * 3 / 4;
  const int frameX2 = size - 1 - margin - frameDepth;
  const int frameY2 = size - 1 - margin;
  const int inner = frameX2 - frameX1 + 1;
  const int gap = std::max(2, inner * 11 / 183);
  const int tile = (inner - 3 * gap) / 2;
  const int tileDepth = std::max(1, tile * 7 / 75);
  // Bar3D draws the top face (3 x depth) / 4 above the front; the tile with its faces fills the cell.
  const int tileLift = tileDepth * 3 / 4;

  // The game's script face, but the sturdier triplex where the script's thin strokes would break up.
  const Number font = size >= 96 ? ScriptFont : TriplexFont;
  const int digitSize = DigitSize(font, tile * 7 / 10);
  if (GraphResult() != grOk) return false;
  // Measuring clears the screen, so every digit is measured before the board is drawn.
  std::array<Box, 3> digitInk;
  for (int cell = 0; cell < 3; ++cell) digitInk[static_cast<std::size_t>(cell)] = InkOf(font, digitSize, std::to_string(cell + 1));

  ClearDevice();
  SetLineStyle(SolidLn, 0, N(thick));
  SetColor(kLightMagenta);
  SetFillStyle(SolidFill, kYellow);
  Bar3D(N(frameX1), N(frameY1), N(frameX2), N(frameY2), N(frameDepth), true);
  SetFillStyle(SolidFill, kLightCyan);
  for (int cell = 0; cell < 4; ++cell) {
    const int x = frameX1 + gap + (cell % 2) * (tile + gap);
    const int y = frameY1 + gap + (cell / 2) * (tile + gap);
    // The empty cell has no box: the board's face shows through it.
    if (cell < 3) Bar3D(N(x), N(y + tileLift), N(x + tile - 1 - tileDepth), N(y + tile - 1), N(tileDepth), true);
  }
  // The same three fills as the game screen: the face around the tiles, then the frame's sides.
  SetFillStyle(SolidFill, kDarkGray);
  FloodFill(N(frameX1 + thick + 1), N(frameY2 - thick - 1), kLightMagenta);
  SetFillStyle(SolidFill, kCyan);
  FloodFill(N((frameX1 + frameX2) / 2), N(frameY1 - std::max(1, frameDepth * 3 / 8)), kLightMagenta);
  FloodFill(N(frameX2 + std::max(1, frameDepth / 2)), N((frameY1 + frameY2) / 2), kLightMagenta);

  SetColor(kLightMagenta);
  SetTextStyle(font, HorizDir, N(digitSize));
  for (int cell = 0; cell < 3; ++cell) {
    const int x = frameX1 + gap + (cell % 2) * (tile + gap);
    const int y = frameY1 + gap + (cell / 2) * (tile + gap);
    const int faceWidth = tile - tileDepth;
    const int faceHeight = tile - tileLift;
    // Each digit's ink, not its advance, is centred on the tile's front face.
    const Box& ink = digitInk[static_cast<std::size_t>(cell)];
    const int inkX = x + (faceWidth - (ink.x2 - ink.x1 + 1)) / 2 - ink.x1;
    const int inkY = y + tileLift + (faceHeight - (ink.y2 - ink.y1 + 1)) / 2 - ink.y1;
    OutTextXY(N(inkX), N(inkY), std::to_string(cell + 1));
  }
  return true;
}

// How a PNG's pixels without ink are written, and how much of it the board takes.
enum class Backdrop { kTransparent, kOpaque, kMaskable };

// The board of a maskable icon fits a circle of 0.4 of its side around the middle (the part
// every launcher's mask keeps): 9/16 of the side is just inside it.
int DrawnSize(int size, Backdrop backdrop) { return backdrop == Backdrop::kMaskable ? size * 9 / 16 : size; }

// Icons larger than the screen are drawn at a whole fraction of their size and enlarged pixel
// for pixel, which keeps the strokes as sharp as the smaller icons'.
int Enlargement(int drawn) { return (drawn + platform::base::kScreenHeight - 1) / platform::base::kScreenHeight; }

// The icon's pixels as RGBA: the drawn board (in the top-left `drawn` x `drawn` corner of the
// screen, each pixel `scale` times each way) in the middle of a size x size square.
std::vector<std::uint8_t> IconPixels(int size, int drawn, int scale, Backdrop backdrop) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  const platform::screen::Surface& screen = platform::screen::Screen();
  const int offset = (size - drawn * scale) / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int sourceX = x - offset;
      const int sourceY = y - offset;
      const bool onBoard = sourceX >= 0 && sourceY >= 0 && sourceX < drawn * scale && sourceY < drawn * scale;
      const std::uint8_t index = onBoard ? screen.At(sourceX / scale, sourceY / scale) & 15u : 0;
      const platform::backends::Rgb color = platform::screen::kStandardPalette[index];
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
      out[0] = static_cast<std::uint8_t>(color >> 16);
      out[1] = static_cast<std::uint8_t>(color >> 8);
      out[2] = static_cast<std::uint8_t>(color);
      out[3] = index == 0 && backdrop == Backdrop::kTransparent ? 0 : 255;
    }
  }
  return rgba;
}

bool WritePng(const std::string& path, int size, int drawn, int scale, Backdrop backdrop) {
  const std::vector<std::uint8_t> rgba = IconPixels(size, drawn, scale, backdrop);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(size);
  png.height = static_cast<png_uint_32>(size);
  png.format = PNG_FORMAT_RGBA;
  const int ok = png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr);
  png_image_free(&png);
  return ok != 0;
}

// A Windows icon file with the one picture in it, kept as PNG (as Windows takes it since Vista);
// its directory names 256 pixels as 0.
bool WriteIco(const std::string& path, int size) {
  if (size > 256) return false;
  const std::vector<std::uint8_t> rgba = IconPixels(size, size, 1, Backdrop::kTransparent);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(size);
  png.height = static_cast<png_uint_32>(size);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t length = 0;
  if (png_image_write_to_memory(&png, nullptr, &length, 0, rgba.data(), 0, nullptr) == 0) return false;
  std::vector<std::uint8_t> bytes(length);
  const int ok = png_image_write_to_memory(&png, bytes.data(), &length, 0, rgba.data(), 0, nullptr);
  png_image_free(&png);
  if (ok == 0) return false;
  const auto side = static_cast<std::uint8_t>(size == 256 ? 0 : size);
  const auto u32 = [](std::uint32_t v) {
    return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                       static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  };
  const auto bytesLength = u32(static_cast<std::uint32_t>(length));
  const auto offset = u32(22);
  const std::uint8_t header[22] = {0, 0, 1, 0, 1, 0,  // an icon file with one picture
                                   side, side, 0, 0, 1, 0, 32, 0,
                                   bytesLength[0], bytesLength[1], bytesLength[2], bytesLength[3],
                                   offset[0], offset[1], offset[2], offset[3]};
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(length));
  return out.good();
}

// One rectangle per run of equal pixels in a row keeps the file small; crisp edges keep the
// pixels square at any scale.
bool WriteSvg(const std::string& path, int size) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
      << "\" viewBox=\"0 0 " << size << ' ' << size << "\" shape-rendering=\"crispEdges\">\n";
  const platform::screen::Surface& screen = platform::screen::Screen();
  char color[8];
  for (int y = 0; y < size; ++y) {
    int x = 0;
    while (x < size) {
      const std::uint8_t index = screen.At(x, y) & 15u;
      int end = x + 1;
      while (end < size && (screen.At(end, y) & 15u) == index) ++end;
      if (index != 0) {
        std::snprintf(color, sizeof color, "#%06X", static_cast<unsigned>(platform::screen::kStandardPalette[index] & 0xFFFFFFu));
        out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x << "\" height=\"1\" fill=\"" << color
            << "\"/>\n";
      }
      x = end;
    }
  }
  out << "</svg>\n";
  return static_cast<bool>(out.flush());
}

// The definition of WindowIcon (platform/ports/desktop/window_icon.h), for the window's icon.
bool WriteSource(const std::string& path, int size) {
  const std::vector<std::uint8_t> rgba = IconPixels(size, size, 1, Backdrop::kTransparent);
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  out << "// The window's icon, drawn at build time by make_icon; not edited by hand.\n"
      << "#include \"platform/ports/desktop/window_icon.h\"\n\n"
      << "namespace platform::backends::sdl {\nnamespace {\n\nconstexpr std::uint32_t kPixels[] = {\n";
  char value[16];
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    const auto argb = static_cast<unsigned>(rgba[i + 3]) << 24 | static_cast<unsigned>(rgba[i]) << 16 |
                      static_cast<unsigned>(rgba[i + 1]) << 8 | static_cast<unsigned>(rgba[i + 2]);
    std::snprintf(value, sizeof value, "0x%08X,", argb);
    out << value << ((i / 4 + 1) % static_cast<std::size_t>(size) == 0 ? "\n" : " ");
  }
  out << "};\n\n}  // namespace\n\nIcon WindowIcon() { return {kPixels, " << size << "}; }\n\n}  // namespace platform::backends::sdl\n";
  return static_cast<bool>(out.flush());
}

int Usage() {
  std::fprintf(stderr, "usage: make_icon DRIVER-DIR SIZE OUTPUT.png [opaque|maskable]\n"
                       "       make_icon DRIVER-DIR SIZE OUTPUT.svg|OUTPUT.ico|OUTPUT.cpp\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) return Usage();
  const std::string directory = argv[1];
  const std::string output = argv[3];
  const auto endsWith = [&](std::string_view suffix) {
    return output.size() > suffix.size() && output.compare(output.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  const bool png = !endsWith(".svg") && !endsWith(".ico") && !endsWith(".cpp");
  Backdrop backdrop = Backdrop::kTransparent;
  if (argc == 5) {
    const std::string_view kind = argv[4];
    if (!png || (kind != "opaque" && kind != "maskable")) return Usage();
    backdrop = kind == "opaque" ? Backdrop::kOpaque : Backdrop::kMaskable;
  }
  char* end = nullptr;
  const long size = std::strtol(argv[2], &end, 10);
  // Only a PNG is enlarged past the screen's height.
  const long largest = png ? 4L * platform::base::kScreenHeight : platform::base::kScreenHeight;
  if (end == argv[2] || *end != '\0' || size < 16 || size > largest) return Usage();
  const int side = static_cast<int>(size);
  const int scale = Enlargement(DrawnSize(side, backdrop));
  const int drawn = DrawnSize(side, backdrop) / scale;

  // The in-memory screen stands in for the window; nothing is shown.
  headless::Reset();
  Number driver = Detect;
  Number mode = 0;
  InitGraph(driver, mode, directory);
  if (const Number result = GraphResult(); result != grOk) {
    std::fprintf(stderr, "make_icon: %s\n", GraphErrorMsg(result).c_str());
    return 1;
  }
  if (!DrawIcon(drawn)) {
    std::fprintf(stderr, "make_icon: the script font did not load from %s\n", directory.c_str());
    return 1;
  }
  const bool written = endsWith(".svg")   ? WriteSvg(output, side)
                       : endsWith(".cpp") ? WriteSource(output, side)
                       : endsWith(".ico") ? WriteIco(output, side)
                                          : WritePng(output, side, drawn, scale, backdrop);
  CloseGraph();
  if (!written) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
