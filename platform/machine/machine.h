// The platform as one machine: every unit put back to its state at program start, and the
// machine shut down at the end of a run.
#pragma once

namespace platform::machine {

// Puts the whole platform back to its state at program start (graphics closed, no fonts,
// empty keyboard buffer, text console on the terminal, the random generator unseeded).
// Called at the start of every run.
void Reset();
// Closes the window and releases the platform at the end of a run.
void Shutdown();

}  // namespace platform::machine
