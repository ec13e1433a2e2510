// What a host whose window's close is a quit request is told: a quit saves the record being
// typed, so there is nothing to keep, and no one to tell of the end. The desktop's and
// Windows' hosts share it.
#include <string>
#include <vector>

#include "platform/port/host.h"

namespace platform::hosts {

void KeepRecord(const KeptRecord& /*record*/) {}
void ForgetKeptRecord() {}
bool HasKeptRecords() { return false; }
std::vector<KeptRecord> KeptRecords() { return {}; }
void ForgetKeptRecords() {}
void ProgramEnded(int /*exitCode*/) {}

}  // namespace platform::hosts
