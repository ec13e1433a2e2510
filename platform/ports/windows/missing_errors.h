// The errno values POSIX has and Windows' C library does not, shared by the program's stand-in
// calls and the tests that give them as faults.
#pragma once

#include <cerrno>

// Over the disk quota: a full disk to the player, as ENOSPC.
#ifndef EDQUOT
#define EDQUOT 10069
#endif
