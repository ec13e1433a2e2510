// The host on the desktop: a window close is a quit request, which saves the record being
// typed, so there is nothing to keep and nothing to tell.
#include "platform/hosts/host.h"

namespace platform::hosts {

void KeepRecord(const KeptRecord& /*record*/) {}
void ForgetKeptRecord() {}
bool HasKeptRecords() { return false; }
std::vector<KeptRecord> KeptRecords() { return {}; }
void ForgetKeptRecords() {}
void ProgramEnded(int /*exitCode*/) {}

}  // namespace platform::hosts
