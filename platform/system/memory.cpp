// Memory blocks for the game (the pause box's screen copy).
#include "platform/system/memory.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/seams/seams.h"
#include "platform/system/dos_errors.h"
#include "platform/system/stops.h"

namespace platform::system {
namespace {

// No block of the program comes near this (the largest is a quarter of the screen); a
// bigger request is refused like one the heap cannot meet.
constexpr std::size_t kLargestBlock = std::size_t{1} << 24;

// A handful at most (the pause box holds four), so a list: a hash table's code alone would
// cost the browser build more than all of this.
struct Blocks {
  std::vector<std::pair<void*, std::size_t>> sizes;
  std::size_t held = 0;
};

Blocks& Held() {
  static Blocks blocks;
  return blocks;
}

}  // namespace

void ReleaseAllMemory() {
  Blocks& blocks = Held();
  for (const auto& [block, size] : blocks.sizes) std::free(block);
  blocks.sizes.clear();
  blocks.held = 0;
}

}  // namespace platform::system

using platform::system::Blocks;
using platform::system::Held;
using platform::system::kInvalidPointer;
using platform::system::kLargestBlock;
using platform::system::kOutOfMemory;

void* GetMem(std::size_t size) {
  Blocks& blocks = Held();
  if (size > kLargestBlock) RunError(kOutOfMemory);
  void* block = platform::seams::AllocateBlock(size, blocks.held);
  if (block == nullptr) RunError(kOutOfMemory);
  blocks.sizes.emplace_back(block, size);
  blocks.held += size;
  return block;
}

void FreeMem(void* block, std::size_t /*size*/) {
  if (block == nullptr) return;
  Blocks& blocks = Held();
  const auto found =
      std::find_if(blocks.sizes.begin(), blocks.sizes.end(), [block](const auto& held) { return held.first == block; });
  if (found == blocks.sizes.end()) RunError(kInvalidPointer);
  blocks.held -= found->second;
  blocks.sizes.erase(found);
  std::free(block);
}
