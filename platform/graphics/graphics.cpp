// The classic calls of graphics.h: whether graphics is open, the error code, the drawing state,
// the driver and font files, and the hand-over from each call to the rasterizer.
#include "platform/graphics/graphics.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/font_files.h"
#include "platform/graphics/image.h"
#include "platform/graphics/raster.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_renderer.h"
#include "platform/port/exits.h"
#include "platform/screen/display.h"
#include "platform/screen/surface.h"
#include "platform/files/small_file.h"
#include "platform/system/stops.h"

namespace platform::graphics {
namespace {

// The real files are a few kilobytes; anything far larger is not one of ours.
constexpr std::size_t kMaxDataFileBytes = std::size_t{1} << 20;
constexpr const char* kDriverFileName = "EGAVGA.BGI";
// The order must match the slots StrokedSlot returns, since one slot number indexes both this
// table and Graphics::strokedFonts.
constexpr std::array<const char*, 3> kStrokedFontFiles = {"TRIP.CHR", "TSCR.CHR", "LCOM.CHR"};

// What outlives a single call, apart from the DrawingState in State(). While open is true
// driverFont holds a font: InitGraph sets both together, and CloseGraph, ResetGraphics and a
// failed InitGraph clear both.
struct Graphics {
  bool open = false;
  // Kept until GraphResult reads it, or a later InitGraph or failing SetTextStyle overwrites it; a
  // successful SetTextStyle leaves it alone.
  Number lastResult = grOk;
  std::string directory;  // of the last InitGraph that succeeded; fonts are sought there
  std::optional<BitmapFont> driverFont;
  // Filled on demand by SetTextStyle; an empty slot means not loaded yet, or that the last attempt
  // failed.
  std::array<std::optional<StrokedFont>, 3> strokedFonts;
  std::string fontFileInError;  // named by the font error messages
};

Graphics& G() {
  static Graphics graphics;
  return graphics;
}

// Reads `name` from `directory` (joined with "/"), else from the current directory: the
// first place where it exists as a regular file.
system::SmallFile FindDataFile(std::string_view directory, const std::string& name) {
  std::vector<std::string> paths;
  if (!directory.empty()) {
    std::string path(directory);
    if (path.back() != '/') path += '/';
    paths.push_back(path + name);
  }
  paths.push_back(name);
  for (const std::string& path : paths) {
    system::SmallFile file = system::ReadSmallFile(path, kMaxDataFileBytes);
    // A damaged file also ends the search, so a good copy in the current directory does not hide a
    // bad one in the given directory.
    if (file.status != system::SmallFile::Status::Missing) return file;
  }
  // A default SmallFile has the status Missing, which the callers test for.
  return {};
}

// The drawing and state-setting calls below run this before they touch the screen or the drawing
// state; with graphics closed it reports the error and ends the program with code 1.
void RequireOpen() {
  if (G().open) return;
  system::WriteStopReport("BGI Error: Graphics not initialized (use InitGraph)");
  system::ExitProgram(1);
}

// Keeps the low four bits, so any number lands in the 16 colours: 17 becomes 1.
std::uint8_t ColorIndex(Number color) { return static_cast<std::uint8_t>(color & 15); }

std::uint8_t CurrentColor() { return ColorIndex(State().color); }

// An empty fill still paints, but with colour 0; the colour given to SetFillStyle stays stored and
// is ignored here.
std::uint8_t FillColor() {
  const DrawingState& state = State();
  return state.fillPattern == EmptyFill ? std::uint8_t{0} : ColorIndex(state.fillColor);
}

int Thickness() { return State().lineThickness == ThickWidth ? 3 : 1; }

// The slot of a stroked font in Graphics::strokedFonts; -1 for fonts this screen lacks.
int StrokedSlot(Number font) {
  switch (font) {
    case TriplexFont: return 0;
    case ScriptFont: return 1;
    case ComplexFont: return 2;
    default: return -1;
  }
}

void Changed() { screen::MarkChanged(); }

}  // namespace

DrawingState& State() {
  static DrawingState state;
  return state;
}

bool GraphicsOpen() { return G().open; }

// Puts all three pieces of state back to their start values, including the last result and the
// font directory that CloseGraph keeps. It does not switch the display to text.
void ResetGraphics() {
  G() = Graphics{};
  State() = DrawingState{};
  screen::ResetSurface();
}

}  // namespace platform::graphics

// The classic calls are the game's, outside the platform's namespaces.
using namespace platform::graphics;
using platform::screen::Screen;
using platform::system::SmallFile;

// Reads and parses the driver file before it resets any drawing state or switches the display. On
// failure driver and mode keep the caller's values, and graphics that was open before ends up
// closed.
void InitGraph(Number& driver, Number& mode, std::string_view directory) {
  Graphics& g = G();
  const bool wasOpen = g.open;
  // Undoes an earlier successful InitGraph too: the fonts go, and the display returns to text only
  // if graphics was open when the call began.
  auto fail = [&](Number code) {
    g.open = false;
    g.lastResult = code;
    g.driverFont.reset();
    g.strokedFonts = {};
    if (wasOpen) platform::screen::EnterText();
  };
  const SmallFile file = FindDataFile(directory, kDriverFileName);
  if (file.status == SmallFile::Status::Missing) return fail(grFileNotFound);
  std::optional<BitmapFont> font;
  if (file.status == SmallFile::Status::Ok) font = ParseDriverFile(file.bytes);
  // Reached with no font both when the file was damaged on reading and when the parser refused its
  // bytes; both count as an invalid driver.
  if (!font) return fail(grInvalidDriver);

  // The first picture the window shows is the cleared screen on black.
  State() = DrawingState{};
  platform::screen::ResetSurface();
  if (!platform::screen::EnterGraphics()) return fail(grNotDetected);

  g.open = true;
  g.lastResult = grOk;
  // Copied because the caller's view may not outlive this call, while SetTextStyle needs the
  // directory later.
  g.directory = std::string(directory);
  g.driverFont = std::move(font);
  // Fonts cached from an earlier directory would otherwise be used without a look in the new one.
  g.strokedFonts = {};
  g.fontFileInError.clear();
  // This screen has one driver and one mode, whatever was asked for.
  driver = VGA;
  mode = VGAHi;
  Changed();
}

// Reading the result clears it, so a second call in a row returns grOk; a caller that needs the
// code twice must keep it.
Number GraphResult() {
  const Number result = G().lastResult;
  G().lastResult = grOk;
  return result;
}

std::string GraphErrorMsg(Number code) {
  // This is the file of the latest font failure, not one tied to code, so the message should be
  // asked for before another SetTextStyle fails. After a missing TRIP.CHR it reads "Font file not
  // found (TRIP.CHR)".
  const std::string& font = G().fontFileInError;
  const std::string named = font.empty() ? std::string() : " (" + font + ")";
  switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "Graphics not initialized (use InitGraph)";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return std::string("Device driver file not found (") + kDriverFileName + ")";
    case grInvalidDriver: return std::string("Invalid device driver file (") + kDriverFileName + ")";
    case grNoLoadMem: return "Not enough memory to load driver";
    case grFontNotFound: return "Font file not found" + named;
    case grNoFontMem: return "Not enough memory to load font";
    case grInvalidFont: return "Invalid font file" + named;
    default: return "Unknown graphics error";
  }
}

// May be called when graphics is closed: the fonts are dropped either way, but the display is
// switched to text only if it was open. The drawing state and last result stay.
void CloseGraph() {
  Graphics& g = G();
  g.driverFont.reset();
  g.strokedFonts = {};
  if (!g.open) return;
  g.open = false;
  platform::screen::EnterText();
}

void ClearDevice() {
  RequireOpen();
  Screen().pixels.fill(0);
  Changed();
}

void SetColor(Number color) {
  RequireOpen();
  State().color = ColorIndex(color);
}

void SetBkColor(Number color) {
  RequireOpen();
  State().bkColor = ColorIndex(color);
  // No pixel is rewritten here; the screen module is told the new background, and Changed marks
  // the picture as altered.
  platform::screen::SetBackground(ColorIndex(color));
  Changed();
}

void SetLineStyle(Number /*style*/, std::uint16_t /*pattern*/, Number thickness) {
  RequireOpen();
  // Every line is solid; only the thickness is kept.
  State().lineThickness = thickness == ThickWidth ? ThickWidth : NormWidth;
}

void SetFillStyle(Number pattern, Number color) {
  RequireOpen();
  // Every pattern other than EmptyFill is drawn solid.
  State().fillPattern = pattern == EmptyFill ? EmptyFill : SolidFill;
  State().fillColor = ColorIndex(color);
}

// Loads a stroked font on first use and takes it from its slot afterwards. A failure does not stop
// the program: it is left for GraphResult, and text goes on in the default font at size 1.
void SetTextStyle(Number font, Number /*direction*/, Number size) {
  RequireOpen();
  Graphics& g = G();
  DrawingState& state = State();
  state.direction = HorizDir;
  auto fallBack = [&](Number code, std::string file) {
    g.lastResult = code;
    g.fontFileInError = std::move(file);
    state.font = DefaultFont;
    state.charSize = 1;
  };
  if (font == DefaultFont) {
    state.font = DefaultFont;
    // Sizes below 1 become 1; unlike the stroked fonts, there is no upper limit here.
    state.charSize = std::max<Number>(size, 1);
    return;
  }
  const int slot = StrokedSlot(font);
  // The empty name clears one left by an earlier failure, so the message does not blame the wrong
  // file.
  if (slot < 0) return fallBack(grFontNotFound, {});
  // A reference, so that the parsed font lands in the cache itself.
  std::optional<StrokedFont>& loaded = g.strokedFonts[static_cast<std::size_t>(slot)];
  if (!loaded) {
    const std::string name = kStrokedFontFiles[static_cast<std::size_t>(slot)];
    const SmallFile file = FindDataFile(g.directory, name);
    if (file.status == SmallFile::Status::Missing) return fallBack(grFontNotFound, name);
    if (file.status == SmallFile::Status::Ok) loaded = ParseStrokedFontFile(file.bytes);
    // The slot stays empty after a failure, so the next request for this font reads the file
    // again.
    if (!loaded) return fallBack(grInvalidFont, name);
  }
  state.font = font;
  // Stroked fonts come in sizes 1 to 10.
  state.charSize = std::clamp<Number>(size, 1, 10);
}

void OutTextXY(Number x, Number y, std::string_view text) {
  RequireOpen();
  const Graphics& g = G();
  const DrawingState& state = State();
  if (state.font == DefaultFont) {
    if (g.driverFont) DrawBitmapText(Screen(), *g.driverFont, x, y, state.charSize, text, CurrentColor());
  } else {
    const int slot = StrokedSlot(state.font);
    // The slot is tested for -1 first, since the cast would turn it into a huge index.
    if (slot >= 0 && g.strokedFonts[static_cast<std::size_t>(slot)]) {
      DrawStrokedText(Screen(), *g.strokedFonts[static_cast<std::size_t>(slot)], x, y,
                                state.charSize, text, CurrentColor());
    }
  }
  Changed();
}

void Line(Number x1, Number y1, Number x2, Number y2) {
  RequireOpen();
  DrawLine(Screen(), x1, y1, x2, y2, Thickness(), CurrentColor());
  Changed();
}

void Rectangle(Number x1, Number y1, Number x2, Number y2) {
  RequireOpen();
  DrawRectangleOutline(Screen(), x1, y1, x2, y2, Thickness(), CurrentColor());
  Changed();
}

void Bar(Number x1, Number y1, Number x2, Number y2) {
  RequireOpen();
  // Only the fill colour is used: a bar has no outline, so the line colour and thickness do not
  // matter.
  FillRect(Screen(), x1, y1, x2, y2, FillColor());
  Changed();
}

void Bar3D(Number x1, Number y1, Number x2, Number y2, Number depth, bool top) {
  RequireOpen();
  DrawBar3D(Screen(), x1, y1, x2, y2, depth, top, Thickness(), CurrentColor(), FillColor());
  Changed();
}

void FillEllipse(Number x, Number y, Number xRadius, Number yRadius) {
  RequireOpen();
  DrawFilledEllipse(Screen(), x, y, xRadius, yRadius, Thickness(), CurrentColor(), FillColor());
  Changed();
}

void FloodFill(Number x, Number y, Number border) {
  RequireOpen();
  // The border is masked like every other colour, so 17 stops the fill at colour 1.
  FloodFillArea(Screen(), x, y, ColorIndex(border), FillColor());
  Changed();
}

std::uint32_t ImageSize(Number x1, Number y1, Number x2, Number y2) {
  RequireOpen();
  return ImageBytes(x1, y1, x2, y2);
}

// The buffer comes without a length, so the caller must make it large enough for the rectangle;
// ImageSize with the same corners gives the size. The screen is only read, hence no Changed.
void GetImage(Number x1, Number y1, Number x2, Number y2, void* buffer) {
  RequireOpen();
  SaveImage(Screen(), x1, y1, x2, y2, static_cast<std::uint8_t*>(buffer));
}

void PutImage(Number x, Number y, const void* buffer, Number mode) {
  RequireOpen();
  // Any other mode leaves the screen untouched and reports no error.
  if (mode != NormalPut) return;
  RestoreImage(Screen(), x, y, static_cast<const std::uint8_t*>(buffer));
  Changed();
}
