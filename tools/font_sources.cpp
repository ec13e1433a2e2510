// Reads console PSF fonts and Hershey stroke fonts, and maps code page 866 onto Unicode.
#include "tools/font_sources.h"

#include <iconv.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <sstream>

namespace font_tools {
namespace {

// Turns font packages into bitmap glyphs in code page 866 order and into stroked fonts. For
// bitmaps, ReadMaybeGzipped loads a file, ParsePsf chooses a parser by the leading bytes, and
// Cp866Glyphs picks a glyph for each code page byte from the parsed fonts. For strokes,
// ParseHershey reads the records and StrokedFontFromHershey moves them to a common origin. The
// parsers answer malformed input with nullopt.
constexpr std::size_t kMaxFontFile = 8u << 20;
constexpr int kSideBearing = 3;  // font units beside the ink of a roman capital

// Reads the lowest byte first, so 20 00 00 00 in hex gives 32. The caller makes sure that four
// bytes are there.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Decodes one UTF-8 character at `at`; 0 when the bytes are not one.
char32_t DecodeUtf8(const std::vector<std::uint8_t>& b, std::size_t& at, std::size_t end) {
  // At least one byte is consumed even when decoding fails, so a caller looping over bad bytes
  // still reaches the end.
  const std::uint8_t lead = b[at++];
  int more = 0;
  char32_t c = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    more = 1;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3;
    c = lead & 0x07;
  } else {
    return 0;
  }
  for (; more > 0; --more) {
    if (at >= end || (b[at] & 0xC0) != 0x80) return 0;
    // Each further byte adds six bits: E2 96 B6 starts as 2, becomes 0x96 and ends as 0x25B6.
    c = c << 6 | (b[at++] & 0x3F);
  }
  return c;
}

// Reads the four-byte header, the glyphs and then the character table. A row is one byte, so a
// glyph takes as many bytes as it has rows.
std::optional<ConsoleFont> ParsePsf1(const std::vector<std::uint8_t>& b) {
  if (b.size() < 4) return std::nullopt;
  const std::uint8_t mode = b[2];
  ConsoleFont font;
  font.height = b[3];
  const std::size_t count = (mode & 1) ? 512 : 256;
  const std::size_t glyphBytes = static_cast<std::size_t>(font.height);
  // With 256 glyphs of 16 rows the file must hold at least 4 + 4096 = 4100 bytes.
  if (font.height == 0 || b.size() < 4 + count * glyphBytes) return std::nullopt;
  for (std::size_t g = 0; g < count; ++g) {
    const auto start = b.begin() + static_cast<std::ptrdiff_t>(4 + g * glyphBytes);
    font.glyphs.emplace_back(start, start + static_cast<std::ptrdiff_t>(glyphBytes));
  }
  // Without a character table the glyphs are kept but no character leads to them, so Cp866Glyphs
  // finds nothing in such a font.
  if ((mode & 6) == 0) return font;
  std::size_t at = 4 + count * glyphBytes;
  for (std::size_t g = 0; g < count; ++g) {
    bool inSequence = false;
    while (true) {
      if (at + 2 > b.size()) return std::nullopt;
      const auto value = static_cast<char32_t>(b[at] | b[at + 1] << 8);
      at += 2;
      if (value == 0xFFFF) break;
      // What follows 0xFFFE are sequences of several characters. The flag holds until the glyph's
      // entry ends, so their parts are not taken for characters the glyph shows alone.
      if (value == 0xFFFE) inSequence = true;
      // emplace keeps the first glyph given for a character and ignores later ones.
      if (!inSequence) font.glyphOfCharacter.emplace(value, g);
    }
  }
  return font;
}

// Works like ParsePsf1, but takes the sizes and the start of the glyphs from the header and reads
// the character table as UTF-8.
std::optional<ConsoleFont> ParsePsf2(const std::vector<std::uint8_t>& b) {
  if (b.size() < 32) return std::nullopt;
  const std::size_t headerSize = U32At(b, 8);
  const std::uint32_t flags = U32At(b, 12);
  const std::size_t count = U32At(b, 16);
  const std::size_t glyphBytes = U32At(b, 20);
  const std::uint32_t height = U32At(b, 24);
  const std::uint32_t width = U32At(b, 28);
  // A width of 8 makes a row one byte, hence glyphBytes must equal the height. The height is
  // tested for zero before the division, and dividing the space left, instead of multiplying count
  // by glyphBytes, leaves no product to overflow.
  if (width != 8 || height == 0 || height > 64 || glyphBytes != height || count == 0 || count > 65536 ||
      headerSize < 32 || headerSize > b.size() || (b.size() - headerSize) / glyphBytes < count) {
    return std::nullopt;
  }
  ConsoleFont font;
  font.height = static_cast<int>(height);
  for (std::size_t g = 0; g < count; ++g) {
    const auto start = b.begin() + static_cast<std::ptrdiff_t>(headerSize + g * glyphBytes);
    font.glyphs.emplace_back(start, start + static_cast<std::ptrdiff_t>(glyphBytes));
  }
  if ((flags & 1) == 0) return font;
  std::size_t at = headerSize + count * glyphBytes;
  for (std::size_t g = 0; g < count; ++g) {
    bool inSequence = false;
    while (true) {
      if (at >= b.size()) return std::nullopt;
      // 0xFF and 0xFE do not occur in UTF-8, so these marks can be told from characters before
      // decoding.
      if (b[at] == 0xFF) {
        ++at;
        break;
      }
      if (b[at] == 0xFE) {
        inSequence = true;
        ++at;
        continue;
      }
      const char32_t c = DecodeUtf8(b, at, b.size());
      // Bytes that do not decode come back as 0 and are passed over without refusing the font.
      if (!inSequence && c != 0) font.glyphOfCharacter.emplace(c, g);
    }
  }
  return font;
}

// Characters a console font may carry under a neighbouring code point instead.
char32_t Alternative(char32_t c) {
  switch (c) {
    case 0x25BA: return 0x25B6;  // right-pointing pointer / triangle
    case 0x25C4: return 0x25C0;  // left-pointing pointer / triangle
    case 0x25AC: return 0x25AE;  // black rectangle
    case 0x2022: return 0x00B7;  // bullet / middle dot
    default: return 0;
  }
}

}  // namespace

std::optional<ConsoleFont> ParsePsf(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04) return ParsePsf1(bytes);
  if (bytes.size() >= 4 && bytes[0] == 0x72 && bytes[1] == 0xB5 && bytes[2] == 0x4A && bytes[3] == 0x86) {
    return ParsePsf2(bytes);
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ReadMaybeGzipped(const std::string& path) {
  // gzopen also reads files that are not compressed, handing their bytes over unchanged.
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  while (true) {
    const int got = gzread(file, chunk, sizeof chunk);
    // The limit counts unpacked bytes, so a small gzip file cannot swell beyond 8 MiB. A negative
    // count is tested first because the cast would make it huge.
    if (got < 0 || bytes.size() + static_cast<std::size_t>(got) > kMaxFontFile) {
      gzclose(file);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  gzclose(file);
  return bytes;
}

// Converts each byte on its own, then lays the screen symbols over the control codes. A byte that
// iconv cannot convert stays 0, which Cp866Glyphs lists as missing.
std::array<char32_t, 256> Cp866Characters() {
  // What the PC screen shows for the control codes 1..31 (code page 437 glyphs).
  static constexpr std::array<char32_t, 32> kControlSymbols{
      0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
      0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
      0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  std::array<char32_t, 256> map{};
  // Naming the byte order keeps iconv from writing a byte order mark, which would take up the four
  // output bytes.
  iconv_t cd = iconv_open("UTF-32LE", "CP866");
  for (int byte = 0; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    std::uint8_t out[4] = {};
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    if (cd != reinterpret_cast<iconv_t>(-1) && iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == 0 && outLeft == 0) {
      // Byte 0x80 arrives as 10 04 00 00 and becomes 0x0410.
      map[static_cast<std::size_t>(byte)] = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    }
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  // Has to follow the loop, which has filled these places with plain control codes.
  std::copy(kControlSymbols.begin(), kControlSymbols.end(), map.begin());
  map[0x7F] = 0x2302;  // the house
  return map;
}

std::vector<std::vector<std::uint8_t>> Cp866Glyphs(const std::vector<ConsoleFont>& fonts, int height,
                                                   std::vector<int>* missing) {
  const std::array<char32_t, 256> characters = Cp866Characters();
  std::vector<std::vector<std::uint8_t>> glyphs(256, std::vector<std::uint8_t>(static_cast<std::size_t>(height), 0));
  for (std::size_t byte = 0; byte < 256; ++byte) {
    bool found = false;
    // The exact character is sought in all fonts before its neighbour is tried in any, so a true
    // glyph in a later font wins over a substitute in an earlier one.
    for (const char32_t wanted : {characters[byte], Alternative(characters[byte])}) {
      if (wanted == 0) continue;
      for (const ConsoleFont& font : fonts) {
        // Skipping other heights keeps every returned glyph at `height` rows.
        if (font.height != height) continue;
        const auto it = font.glyphOfCharacter.find(wanted);
        if (it == font.glyphOfCharacter.end()) continue;
        glyphs[byte] = font.glyphs[it->second];
        found = true;
        break;
      }
      if (found) break;
    }
    if (!found && missing != nullptr) missing->push_back(static_cast<int>(byte));
  }
  return glyphs;
}

// A record has eight header columns, the last three holding the number of pairs, and then the
// pairs themselves. Each character stands for its distance from 'R', so 'R' is 0 and 'T' is 2.
std::optional<std::vector<HersheyGlyph>> ParseHershey(const std::string& text) {
  // Drop line breaks: a long record continues on the next line.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::vector<HersheyGlyph> glyphs;
  std::size_t li = 0;
  while (li < lines.size()) {
    const std::string& head = lines[li];
    if (head.find_first_not_of(' ') == std::string::npos) {
      ++li;
      continue;
    }
    if (head.size() < 8) return std::nullopt;
    int vertices = 0;
    try {
      // Leading spaces are skipped, so "  9" gives 9; a field without a number throws.
      vertices = std::stoi(head.substr(5, 3));
    } catch (...) {
      return std::nullopt;
    }
    if (vertices < 1) return std::nullopt;
    std::string pairs = head.substr(8);
    ++li;
    // The count includes the pair of bounds: 9 means 18 characters, the bounds and eight points. A
    // count of 1 gives a glyph with bounds and no points.
    const auto wanted = static_cast<std::size_t>(vertices) * 2;
    while (pairs.size() < wanted && li < lines.size()) pairs += lines[li++];
    if (pairs.size() < wanted) return std::nullopt;
    HersheyGlyph glyph;
    glyph.left = pairs[0] - 'R';
    glyph.right = pairs[1] - 'R';
    for (std::size_t i = 2; i + 1 < wanted; i += 2) {
      // A space and 'R' mark a pen lift. Read as a coordinate, the pair would be the point (-50,
      // 0).
      if (pairs[i] == ' ' && pairs[i + 1] == 'R') {
        glyph.points.push_back({kHersheyPenUp, kHersheyPenUp});
      } else {
        glyph.points.push_back({pairs[i] - 'R', pairs[i + 1] - 'R'});
      }
    }
    glyphs.push_back(std::move(glyph));
  }
  return glyphs;
}

// Measures the ink of "H" first, because its top becomes y = 0 for all glyphs and its height the
// font's cap height. Each glyph is then shifted to its own left bound.
std::optional<platform::graphics::StrokedFont> StrokedFontFromHershey(const std::vector<HersheyGlyph>& glyphs, int firstChar) {
  // With firstChar 32 the "H" is glyph 40. A firstChar beyond "H" wraps to a huge index here and
  // is refused by the next line.
  const auto capIndex = static_cast<std::size_t>('H' - firstChar);
  if (firstChar < 0 || firstChar > 'H' || capIndex >= glyphs.size()) return std::nullopt;
  int capTop = INT_MAX;
  int baseline = INT_MIN;
  for (const auto& p : glyphs[capIndex].points) {
    if (p[0] == kHersheyPenUp) continue;
    capTop = std::min(capTop, p[1]);
    baseline = std::max(baseline, p[1]);
  }
  // Also catches an "H" without points, whose limits still hold their starting values.
  if (capTop >= baseline) return std::nullopt;

  platform::graphics::StrokedFont font;
  font.capHeight = static_cast<std::uint8_t>(baseline - capTop);
  // Starting at the baseline keeps the descent from going negative.
  int lowest = baseline;
  auto fits = [](int v) { return v >= -128 && v <= 127; };
  for (std::size_t i = 0; i < glyphs.size() && firstChar + static_cast<int>(i) < 256; ++i) {
    const HersheyGlyph& h = glyphs[i];
    platform::graphics::StrokedGlyph& glyph = font.glyphs[static_cast<std::size_t>(firstChar) + i];
    int left = h.left;
    int right = h.right;
    int inkLeft = INT_MAX;
    int inkRight = INT_MIN;
    for (const auto& p : h.points) {
      if (p[0] == kHersheyPenUp) continue;
      inkLeft = std::min(inkLeft, p[0]);
      inkRight = std::max(inkRight, p[0]);
    }
    // The triplex "J" comes with no width at all; such a glyph gets its ink's width plus
    // the usual side bearings.
    if (right <= left && inkLeft <= inkRight) {
      // Ink from -5 to 4 gives bounds -8 and 7, and so an advance of 15.
      left = inkLeft - kSideBearing;
      right = inkRight + kSideBearing;
    }
    if (right - left < 0 || right - left > 255) return std::nullopt;
    glyph.advance = static_cast<std::uint8_t>(right - left);
    bool penDown = false;
    for (const auto& p : h.points) {
      if (p[0] == kHersheyPenUp) {
        penDown = false;
        continue;
      }
      const int x = p[0] - left;
      const int y = p[1] - capTop;
      if (!fits(x) || !fits(y)) return std::nullopt;
      // The first point and each point after a pen lift are stored with the pen up, as moves; the
      // others draw a line from the point before.
      glyph.points.push_back({static_cast<std::int8_t>(x), static_cast<std::int8_t>(y), penDown});
      penDown = true;
      lowest = std::max(lowest, p[1]);
    }
  }
  font.descent = static_cast<std::uint8_t>(std::min(lowest - baseline, 255));
  return font;
}

}  // namespace font_tools
