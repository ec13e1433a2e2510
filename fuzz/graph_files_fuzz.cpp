// Fuzzes the driver and stroked font files as the program meets them: InitGraph and
// SetTextStyle in a folder where one of the four files holds the input. A damaged driver
// fails the open with a graphics error; a damaged font falls back to DefaultFont size 1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/graphics/font_files.h"
#include "platform/graphics/graphics.h"
#include "platform/port/exits.h"
#include "platform/files/paths.h"
#include "platform/system/stops.h"
#include "platform/screen/surface.h"

namespace {

struct DataFile {
  const char* name;
  Number font;  // the font that loads it; DefaultFont for the driver
};
constexpr DataFile kFiles[] = {
    {"EGAVGA.BGI", DefaultFont}, {"TRIP.CHR", TriplexFont}, {"TSCR.CHR", ScriptFont}, {"LCOM.CHR", ComplexFont}};

std::string shipped[4];

void LoadShippedFiles() {
  static bool loaded = false;
  if (loaded) return;
  for (std::size_t i = 0; i < 4; ++i) {
    shipped[i] = fuzz_support::ReadWholeFile(platform::system::BuiltInDriverDirectory() + "/" + kFiles[i].name);
  }
  loaded = true;
}

void Run(std::size_t fuzzed, Number size, std::span<const std::uint8_t> bytes) {
  Number driver = Detect;
  Number mode = 0;
  InitGraph(driver, mode, "");
  const Number opened = GraphResult();
  if (fuzzed == 0) {
    const bool parses = platform::graphics::ParseDriverFile(bytes).has_value();
    if ((opened == grOk) != parses) std::abort();
    if (opened != grOk) {
      if (opened != grInvalidDriver) std::abort();
      return;
    }
  } else if (opened != grOk) {
    std::abort();
  }
  const bool fontParses = fuzzed == 0 || platform::graphics::ParseStrokedFontFile(bytes).has_value();
  for (std::size_t i = 1; i < 4; ++i) {
    SetTextStyle(kFiles[i].font, HorizDir, size);
    const Number result = GraphResult();
    const bool good = i != fuzzed || fontParses;
    if (good != (result == grOk)) std::abort();
    if (!good && (platform::graphics::State().font != DefaultFont || platform::graphics::State().charSize != 1)) std::abort();
    OutTextXY(-30, 200, "Victory \x8f\xe0\xa8");
    OutTextXY(500, 460, "Please, enter your name :");
  }
  SetTextStyle(DefaultFont, HorizDir, size);
  OutTextXY(630, 470, "15");
  CloseGraph();
}

}  // namespace

// The first byte picks the file that holds the rest (and, bit 2, whether its checksum is made
// right first), the second the text size.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  LoadShippedFiles();
  fuzz_support::EnterScratchDirectory();
  const std::size_t fuzzed = data[0] % 4;
  const auto textSize = static_cast<Number>(data[1] % 12);
  std::vector<std::uint8_t> input(data + 2, data + size);
  if ((data[0] & 4) != 0) {
    input = fuzzed == 0 ? fuzz_support::WithDriverChecksumFixed(input) : fuzz_support::WithStrokedChecksumFixed(input);
  }
  const std::span<const std::uint8_t> bytes(input);
  for (std::size_t i = 0; i < 4; ++i) {
    fuzz_support::WriteWholeFile(kFiles[i].name,
                                 i == fuzzed ? std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())
                                             : std::string_view(shipped[i]));
  }
  fuzz_support::ResetPlatformForInput();
  try {
    Run(fuzzed, textSize, bytes);
  } catch (const platform::system::ProgramExit&) {
    // Nothing here stops the program: the files' content only decides error or fallback.
    std::abort();
  }
  return 0;
}
