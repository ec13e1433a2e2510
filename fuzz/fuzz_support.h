// What the fuzz targets share: a scratch play folder of their own, files written whole, and a
// platform put back to its start before every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz_support {

// Makes a fresh temporary directory the current one on the first call; it is removed with
// its files when the process ends. libFuzzer reads the corpus while the target runs, so
// the corpus folders must be given as absolute paths (scripts/fuzz.sh does).
void EnterScratchDirectory();
// Writes `bytes` as the file `name` in the current directory; aborts when it cannot.
void WriteWholeFile(const std::string& name, std::string_view bytes);
// The bytes of the file at `path`; aborts when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// The headless backend, the test seams and the platform as at program start; the stop
// reports go nowhere.
void ResetPlatformForInput();

// A copy of a driver or stroked font file with its checksum field made to match its bytes,
// so that mutations reach the checks behind the checksum; unchanged when too short.
std::vector<std::uint8_t> WithDriverChecksumFixed(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> WithStrokedChecksumFixed(std::span<const std::uint8_t> bytes);

}  // namespace fuzz_support
