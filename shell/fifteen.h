// The whole program: start-up, the main loop and shutdown.
#pragma once

// Runs the program from start-up to shutdown and returns its exit code.
int RunFifteen();
