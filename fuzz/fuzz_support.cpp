// The scratch folder, file and reset services of the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ports/headless/headless.h"
#include "platform/graphics/font_format.h"
#include "platform/machine/machine.h"
#include "platform/system/stops.h"
#include "platform/seams/test_seams.h"

namespace fuzz_support {
namespace {

// Empty until EnterScratchDirectory fills it.
std::string& Scratch() {
  static std::string scratch;
  return scratch;
}

// The error_code overload reports failure without throwing, which matters in an exit handler; a
// folder that cannot be removed is left behind.
void RemoveScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(Scratch(), ignored);
}

// Opened once and shared by all inputs. Mode "w+" lets the same stream serve as terminal input,
// which ends at once, and as output.
std::FILE* Nowhere() {
  static std::FILE* sink = std::fopen("/dev/null", "w+");
  if (sink == nullptr) std::abort();
  return sink;
}

// Lowest byte first: 0x12345678 is stored as 78 56 34 12. The caller makes sure that four bytes
// exist from `at` on.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> WithDriverChecksumFixed(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  if (copy.size() < platform::graphics::font_format::kDriverHeaderSize) return copy;
  const std::span<const std::uint8_t> glyphs = std::span(copy).subspan(platform::graphics::font_format::kDriverHeaderSize);
  // The sum covers only what follows the header, so writing it into header bytes 28 to 31 does not
  // change it.
  PutU32(copy, 28, platform::graphics::font_format::Checksum(glyphs));
  return copy;
}

std::vector<std::uint8_t> WithStrokedChecksumFixed(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  if (copy.size() < platform::graphics::font_format::kStrokedHeaderSize) return copy;
  const std::span<const std::uint8_t> body = std::span(copy).subspan(platform::graphics::font_format::kStrokedHeaderSize);
  // The same scheme as for the driver, with the field at bytes 36 to 39.
  PutU32(copy, 36, platform::graphics::font_format::Checksum(body));
  return copy;
}

void EnterScratchDirectory() {
  static bool entered = false;
  if (entered) return;
  Scratch() = (std::filesystem::temp_directory_path() / "fifteen-fuzz-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so Scratch() holds the real name afterwards.
  if (mkdtemp(Scratch().data()) == nullptr || chdir(Scratch().c_str()) != 0) std::abort();
  // Registered after Scratch() first built its string, so at exit the handler runs before that
  // string is destroyed.
  std::atexit(RemoveScratchDirectory);
  entered = true;
}

void WriteWholeFile(const std::string& name, std::string_view bytes) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) std::abort();
  // An empty view may have a null pointer, so fwrite is skipped; the open has already left an
  // empty file.
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
  // Buffered bytes may reach the file only at the close, so its result counts as well.
  if (std::fclose(file) != 0) std::abort();
}

std::string ReadWholeFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) std::abort();
  std::string bytes;
  char buffer[4096];
  // A 5000-byte file arrives as 4096 and 904 bytes, then a count of 0 ends the loop.
  for (std::size_t n = std::fread(buffer, 1, sizeof buffer, file); n > 0; n = std::fread(buffer, 1, sizeof buffer, file)) {
    bytes.append(buffer, n);
  }
  std::fclose(file);
  return bytes;
}

// One process runs many inputs, and these settings outlive each of them. Without the reset, a
// random sequence set for one input could steer the next, and a failure would not repeat from its
// input alone.
void ResetPlatformForInput() {
  namespace seams = platform::seams::test;
  seams::SetRandomSequence({});
  seams::SetMemoryLimit(std::nullopt);
  seams::SetFileFault(nullptr);
  seams::SetBuiltInDriverDirectory(std::nullopt);
  seams::SetTerminal(Nowhere(), Nowhere());
  headless::SetDisplayAvailable(true);
  platform::machine::Reset();
  platform::machine::Shutdown();
  headless::Reset(0);
}

}  // namespace fuzz_support
