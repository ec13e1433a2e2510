// Memory blocks for the game (the pause box's copy of the screen under it).
#pragma once

#include <cstddef>

// Obtains a block of `size` bytes; stops the program with error 203 when it cannot.
void* GetMem(std::size_t size);
// Gives back a block GetMem gave; a block it did not give stops the program with error 204.
void FreeMem(void* block, std::size_t size);

namespace platform::system {

// Frees every block GetMem still holds (a stop can leave some).
void ReleaseAllMemory();

}  // namespace platform::system
