// The seams of seams.h as the game has them: the plain behaviour.
#include <cstdlib>

#include "platform/seams/seams.h"

namespace platform::seams {

std::FILE* TerminalOut() { return stdout; }
std::FILE* TerminalIn() { return stdin; }

std::optional<Number> ScriptedRandom(Number /*n*/) { return std::nullopt; }

void* AllocateBlock(std::size_t size, std::size_t /*held*/) { return std::malloc(size == 0 ? 1 : size); }

std::string DriverDirectory(std::string installed) { return installed; }

void BeforeFileStep(FileStep /*step*/, FileFailure /*failure*/) {}

}  // namespace platform::seams
