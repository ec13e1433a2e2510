// The build-time converter: makes the driver file, the stroked font files and the source of
// the built-in text-mode font from the font packages.
//   fontconv driver OUT.BGI FONT.psf.gz...       the 8x8 code page 866 DefaultFont
//   fontconv stroked OUT.CHR FONT.jhf            Hershey glyphs of ASCII 32..126
//   fontconv textmode OUT.cpp FONT.psf.gz...     the 8x16 code page 866 text-mode font
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/font_sources.h"
#include "tools/font_writer.h"

namespace {

// Testing the stream after the write also covers a failed open, because a stream that never opened
// stays in its failed state.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Appends the fonts in the order of `paths` and stops at the first bad one, so on false `fonts`
// may already hold the earlier ones.
bool LoadConsoleFonts(const std::vector<std::string>& paths, std::vector<font_tools::ConsoleFont>& fonts) {
  for (const std::string& path : paths) {
    const auto bytes = font_tools::ReadMaybeGzipped(path);
    std::optional<font_tools::ConsoleFont> font;
    // An unreadable file leaves `font` empty just as a failed parse does, so both cases end in the
    // one message below.
    if (bytes) font = font_tools::ParsePsf(*bytes);
    if (!font) {
      std::fprintf(stderr, "fontconv: %s is not a readable 8-pixel-wide PSF font\n", path.c_str());
      return false;
    }
    fonts.push_back(std::move(*font));
  }
  return true;
}

// Collects the code page 866 glyphs of `height` rows, telling which ones stay blank.
bool Cp866FromFonts(const std::vector<std::string>& paths, int height, std::vector<std::vector<std::uint8_t>>& out) {
  std::vector<font_tools::ConsoleFont> fonts;
  if (!LoadConsoleFonts(paths, fonts)) return false;
  std::vector<int> missing;
  out = font_tools::Cp866Glyphs(fonts, height, &missing);
  // A missing glyph is only a warning and the build goes on. Bytes 0 and 0x20 are passed over
  // because NUL and space are expected to be blank.
  for (const int byte : missing) {
    if (byte != 0 && byte != 0x20) std::fprintf(stderr, "fontconv: no %d-row glyph for byte 0x%02X\n", height, byte);
  }
  return true;
}

int MakeDriver(const std::string& outPath, const std::vector<std::string>& fontPaths) {
  std::vector<std::vector<std::uint8_t>> glyphs;
  if (!Cp866FromFonts(fontPaths, 8, glyphs)) return 1;
  platform::graphics::BitmapFont font;
  // The indexing is unchecked, so this relies on Cp866Glyphs giving 256 glyphs of at least the 8
  // rows asked for.
  for (std::size_t g = 0; g < 256; ++g) {
    for (std::size_t row = 0; row < 8; ++row) font.glyphs[g][row] = glyphs[g][row];
  }
  return WriteFile(outPath, font_tools::DriverFileBytes(font)) ? 0 : 1;
}

int MakeStroked(const std::string& outPath, const std::string& jhfPath) {
  std::ifstream in(jhfPath, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. The iterators
  // read the stream buffer directly, so reaching the end does not fail `in`, and the test of `in`
  // below still tells whether the file opened.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto glyphs = font_tools::ParseHershey(text);
  std::optional<platform::graphics::StrokedFont> font;
  if (in && glyphs) font = font_tools::StrokedFontFromHershey(*glyphs, ' ');
  // Each step runs only if the one before it gave a value, so an empty `bytes` stands for a
  // failure anywhere in the chain.
  std::optional<std::vector<std::uint8_t>> bytes;
  if (font) bytes = font_tools::StrokedFontFileBytes(*font, ' ', '~');
  if (!bytes) {
    std::fprintf(stderr, "fontconv: %s is not a usable Hershey font\n", jhfPath.c_str());
    return 1;
  }
  return WriteFile(outPath, *bytes) ? 0 : 1;
}

int MakeTextMode(const std::string& outPath, const std::vector<std::string>& fontPaths) {
  std::vector<std::vector<std::uint8_t>> glyphs;
  if (!Cp866FromFonts(fontPaths, 16, glyphs)) return 1;
  std::ostringstream src;
  src << "// Generated at build time from console fonts: the 8x16 code page 866 text-mode font.\n"
         "#include \"platform/screen/text_mode_font.h\"\n\n"
         "namespace platform::screen {\n\n"
         "const std::array<std::array<std::uint8_t, 16>, 256>& TextModeFont() {\n"
         "  static constexpr std::array<std::array<std::uint8_t, 16>, 256> kFont{{\n";
  char hex[8];
  for (const auto& glyph : glyphs) {
    // The doubled braces open the std::array and the plain array inside it; with single ones the
    // first glyph would be taken as the initializer of the whole table.
    src << "      {{";
    for (std::size_t row = 0; row < 16; ++row) {
      std::snprintf(hex, sizeof hex, "0x%02X", glyph[row]);
      src << (row ? ", " : "") << hex;
    }
    src << "}},\n";
  }
  src << "  }};\n  return kFont;\n}\n\n}  // namespace platform::screen\n";
  const std::string text = src.str();
  return WriteFile(outPath, std::vector<std::uint8_t>(text.begin(), text.end())) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The mode and output path take two arguments, so three is the least that names a font: `driver
  // OUT A B` gives four and passes on A and B.
  if (args.size() >= 3 && args[0] == "driver") return MakeDriver(args[1], {args.begin() + 2, args.end()});
  if (args.size() == 3 && args[0] == "stroked") return MakeStroked(args[1], args[2]);
  if (args.size() >= 3 && args[0] == "textmode") return MakeTextMode(args[1], {args.begin() + 2, args.end()});
  std::fprintf(stderr, "usage: fontconv driver|textmode OUT FONT.psf.gz... | fontconv stroked OUT FONT.jhf\n");
  // Status 2 marks a wrong command line, while a failed conversion returns 1.
  return 2;
}
