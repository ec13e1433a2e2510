// The whole program: start-up, the main loop and shutdown. Returns the exit code.
#pragma once

int RunFifteen();
