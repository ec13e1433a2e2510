// The host calls of host.h on the desktop, where they have nothing to do; the browser's are
// with its backend.
#include "platform/host.h"

#ifndef __EMSCRIPTEN__

namespace platform::host {

void KeepUnsavedRecord(const KeptRecord& /*record*/) {}
void ForgetUnsavedRecord() {}
bool HasLeftRecords() { return false; }
std::vector<KeptRecord> LeftRecords() { return {}; }
void ForgetLeftRecords() {}
void ProgramEnded(int /*exitCode*/) {}

}  // namespace platform::host

#endif
