// The events the page reports, queued until the program looks, and the waits that hand the
// browser its thread back meanwhile (Asyncify).
#pragma once

#include "platform/port/backend.h"

namespace platform::backends::web {

// Queues `event` for WaitEvent and ends a wait for one.
void QueueEvent(const Event& event);
// Whether a Delay sleeps now.
bool DelaySleeping();
// Empties the queue and forgets every wait, as at the start: the window has closed.
void ForgetEvents();

}  // namespace platform::backends::web
