// The whole program: start-up, the main loop and shutdown.
#pragma once

namespace shell {

// Puts the platform and the state of the game, the results table and the rules pager back
// as at program start.
void ResetProgram();
// Runs the program from start-up to shutdown and returns its exit code.
int RunFifteen();

}  // namespace shell
