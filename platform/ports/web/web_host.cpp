// The host in the browser: the calls of host.h, each a call of the page's script
// (web/page.js), which keeps the records of pages that went away. A page without those calls
// is a host with nothing to keep.
#include <emscripten.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/port/host.h"

namespace platform::hosts {
namespace {

// Room for the records of many closed pages; any past it wait for a later run.
constexpr int kKeptRecordsBytes = 4096;

// clang-format off
EM_JS(void, KeepRecordOnPage, (const char* name, const char* steps), {
  if (Module.fifteenHost) Module.fifteenHost.keepRecord(UTF8ToString(name), UTF8ToString(steps));
});

EM_JS(void, ForgetRecordOnPage, (), {
  if (Module.fifteenHost) Module.fifteenHost.forgetKeptRecord();
});

// Whether any page left a record, living or gone: without one, the page need not be waited
// for (which costs the first screen a turn of the browser's loop).
EM_JS(bool, AnyRecordKeptOnPage, (), {
  return !!Module.fifteenHost && !!Module.fifteenHost.anyRecordKept && Module.fifteenHost.anyRecordKept();
});

// The records that pages which went away left, as whole "name TAB steps LF" lines that fit
// into `buffer`; the page forgets only those at ForgetKeptRecordsOfPage.
EM_ASYNC_JS(int, KeptRecordsOfPage, (char* buffer, int size), {
  if (!Module.fifteenHost) return 0;
  const text = await Module.fifteenHost.keptRecords(size - 1);
  return stringToUTF8(text, buffer, size);
});

EM_JS(void, ForgetKeptRecordsOfPage, (), {
  if (Module.fifteenHost) Module.fifteenHost.forgetKeptRecords();
});

EM_JS(void, NameEnteredOnPage, (const char* name), {
  if (Module.fifteenHost && Module.fifteenHost.nameEntered) Module.fifteenHost.nameEntered(UTF8ToString(name));
});

// The last name entered on the page, in `buffer`; its length in bytes.
EM_JS(int, LastNameOnPage, (char* buffer, int size), {
  const name = Module.fifteenHost && Module.fifteenHost.lastName ? Module.fifteenHost.lastName() : "";
  return stringToUTF8(name, buffer, size);
});

EM_JS(void, ProgramEndedOnPage, (int exitCode), {
  if (Module.fifteenHost) Module.fifteenHost.programEnded(exitCode);
});

// clang-format on

// Lines of "name TAB steps"; a line without a tab is passed over. Whether each is a record
// of the game is for the results table to judge.
std::vector<KeptRecord> ParseRecords(std::string_view text) {
  std::vector<KeptRecord> records;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const std::size_t tab = line.find('\t');
    if (tab != std::string_view::npos) {
      records.push_back({std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))});
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return records;
}

std::string KeptRecordLines() {
  if (!AnyRecordKeptOnPage()) return {};
  std::array<char, kKeptRecordsBytes> buffer{};
  const int length = KeptRecordsOfPage(buffer.data(), static_cast<int>(buffer.size()));
  if (length <= 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace


void KeepRecord(const KeptRecord& record) { KeepRecordOnPage(record.name.c_str(), record.steps.c_str()); }

void ForgetKeptRecord() { ForgetRecordOnPage(); }

// Anything kept counts here, records or not, so that what is no record gets dropped too.
bool HasKeptRecords() { return !KeptRecordLines().empty(); }

std::vector<KeptRecord> KeptRecords() { return ParseRecords(KeptRecordLines()); }

void ForgetKeptRecords() { ForgetKeptRecordsOfPage(); }

std::vector<std::string> PlayerNames() {
  std::array<char, 256> buffer{};
  const int length = LastNameOnPage(buffer.data(), static_cast<int>(buffer.size()));
  return {std::string(buffer.data(), static_cast<std::size_t>(length > 0 ? length : 0))};
}

bool ScreenReaderRunning() { return false; }

void NameEntered(const std::string& name) { NameEnteredOnPage(name.c_str()); }

void ProgramEnded(int exitCode) { ProgramEndedOnPage(exitCode); }

}  // namespace platform::hosts
