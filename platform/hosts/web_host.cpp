// The host in the browser: the calls of host.h and the save locks of host_storage.h, each a
// call of the page's script (web/page.js), which keeps the records of pages that went away
// and holds the play folder in the browser's storage, with the lock the pages share. A page
// without those calls is a host with nothing to keep and no storage of its own.
#include <emscripten.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hosts/host.h"
#include "platform/hosts/host_storage.h"

namespace {

// Room for the records of many closed pages; any past it wait for a later run.
constexpr int kLeftRecordsBytes = 4096;

// clang-format off
EM_JS(void, KeepRecordOnPage, (const char* name, const char* steps), {
  if (Module.fifteenHost) Module.fifteenHost.keepUnsavedRecord(UTF8ToString(name), UTF8ToString(steps));
});

EM_JS(void, ForgetRecordOnPage, (), {
  if (Module.fifteenHost) Module.fifteenHost.forgetUnsavedRecord();
});

// The records that pages which went away left, as whole "name TAB steps LF" lines that fit
// into `buffer`; the page forgets only those at ForgetLeftRecordsOfPage.
EM_ASYNC_JS(int, LeftRecordsOfPage, (char* buffer, int size), {
  if (!Module.fifteenHost) return 0;
  const text = await Module.fifteenHost.leftRecords(size - 1);
  return stringToUTF8(text, buffer, size);
});

EM_JS(void, ForgetLeftRecordsOfPage, (), {
  if (Module.fifteenHost) Module.fifteenHost.forgetLeftRecords();
});

EM_JS(void, ProgramEndedOnPage, (int exitCode), {
  if (Module.fifteenHost) Module.fifteenHost.programEnded(exitCode);
});

// 1 when the lock is held, 0 when it was not had in time; a page without storage of its
// own shares nothing, and its lock is always had.
EM_ASYNC_JS(int, LockStorageOfPage, (const char* path, int timeoutMs), {
  if (!Module.fifteenHost) return 1;
  return (await Module.fifteenHost.lockStorage(UTF8ToString(path), timeoutMs)) ? 1 : 0;
});

EM_JS(void, UnlockStorageOfPage, (), {
  if (Module.fifteenHost) Module.fifteenHost.unlockStorage();
});
// clang-format on

// Lines of "name TAB steps"; a line without a tab is passed over. Whether each is a record
// of the game is for the results table to judge.
std::vector<platform::host::KeptRecord> ParseRecords(std::string_view text) {
  std::vector<platform::host::KeptRecord> records;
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

std::string LeftRecordLines() {
  std::array<char, kLeftRecordsBytes> buffer{};
  const int length = LeftRecordsOfPage(buffer.data(), static_cast<int>(buffer.size()));
  if (length <= 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

namespace platform::host {

void KeepUnsavedRecord(const KeptRecord& record) { KeepRecordOnPage(record.name.c_str(), record.steps.c_str()); }

void ForgetUnsavedRecord() { ForgetRecordOnPage(); }

// Anything kept counts here, records or not, so that what is no record gets dropped too.
bool HasLeftRecords() { return !LeftRecordLines().empty(); }

std::vector<KeptRecord> LeftRecords() { return ParseRecords(LeftRecordLines()); }

void ForgetLeftRecords() { ForgetLeftRecordsOfPage(); }

void ProgramEnded(int exitCode) { ProgramEndedOnPage(exitCode); }

}  // namespace platform::host

namespace platform::internal {

// The browser's file system has no users, and its umask is a stub (all bits set) that would
// leave a new file with no permission at all.
mode_t NewFileUmask() { return 022; }

// The page's storage is what other pages share; its lock also reads the stored copy of
// `target` anew.
int LockSaves(const std::string& target, unsigned timeoutMs, std::string& failure) {
  if (LockStorageOfPage(target.c_str(), static_cast<int>(timeoutMs)) == 0) {
    failure = "the lock the browser's pages share was not had";
    return -1;
  }
  return 0;
}

void UnlockSaves(int /*lock*/) { UnlockStorageOfPage(); }

// A page's file system is its own, and it runs one save at a time: a save's temporary file
// is never taken from it, and every one found is dead.
bool MarkBeingWritten(int /*fd*/) { return true; }
bool IsDeadTemporary(int /*fd*/) { return true; }

}  // namespace platform::internal
