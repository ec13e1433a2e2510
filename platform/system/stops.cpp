// The stops: the run-time error report and its message box.
#include "platform/system/stops.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/port/backend.h"
#include "platform/port/exits.h"
#include "platform/seams/seams.h"
#include "platform/system/stop_causes.h"
#include "platform/words/words.h"

// The linker's symbol for the start of the executable's image: the failing place is told
// relative to it, so it is the same for every run of one build.
extern "C" const char __executable_start;

namespace {

// Set by the launcher of the desktop menu, where standard output is seen by no one.
constexpr const char* kStopBoxVariable = "FIFTEEN_STOP_BOX";

bool StopBoxWanted() {
  const char* value = std::getenv(kStopBoxVariable);
  return value != nullptr && std::strcmp(value, "1") == 0;
}

// `value` in base `base` with at least `width` digits, zero-padded. By hand rather
// than by printf, whose floating-point half the browser build would otherwise carry.
std::string Digits(unsigned value, unsigned base, std::size_t width) {
  std::string text;
  do {
    text.insert(text.begin(), "0123456789ABCDEF"[value % base]);
    value /= base;
  } while (value != 0);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// "%03d" of the code (its sign within the three places) and "%04X:%04X" of the place.
std::string FormatRunError(int code, std::uintptr_t place) {
  const unsigned segment = static_cast<unsigned>((place >> 16) & 0xFFFFu);
  const unsigned offset = static_cast<unsigned>(place & 0xFFFFu);
  const int shown = code % 1000;
  std::string line = "Runtime error ";
  if (shown < 0) {
    line += '-';
    line += Digits(static_cast<unsigned>(-shown), 10, 2);
  } else {
    line += Digits(static_cast<unsigned>(shown), 10, 3);
  }
  line += " at ";
  line += Digits(segment, 16, 4);
  line += ':';
  line += Digits(offset, 16, 4);
  line += '.';
  return line;
}

}  // namespace

namespace platform::system {
namespace {

// The line goes to standard output as it is; the box adds the words of its cause, if any.
void ReportStop(std::string_view line, const std::string& cause) {
  std::FILE* out = seams::TerminalOut();
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputs("\r\n", out);
  std::fflush(out);
  // Said with its cause in words, as the box shows it.
  words::Say(cause.empty() ? std::string(line) : std::string(line) + "\n" + cause);
  if (cause.empty()) {
    ShowStopBox(line);
  } else {
    ShowStopBox(std::string(line) + "\n\n" + cause);
  }
}

}  // namespace

void WriteStopReport(std::string_view line) { ReportStop(line, {}); }

void ShowStopBox(std::string_view report) {
  if (StopBoxWanted()) backends::ShowStopReport(report);
}

}  // namespace platform::system

[[gnu::noinline]] void RunError(int code) {
  const auto caller = reinterpret_cast<std::uintptr_t>(__builtin_extract_return_addr(__builtin_return_address(0)));
  const auto base = reinterpret_cast<std::uintptr_t>(&__executable_start);
  platform::system::ReportStop(FormatRunError(code, caller - base), platform::system::StopCauseWords(code));
  platform::system::ExitProgram(code);
}
