// Tests of the memory blocks: the limit a test sets, and blocks too large for any heap.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "platform/seams/test_seams.h"
#include "platform/system/memory.h"
#include "tests/support/platform_test.h"
#include "tests/support/stop_capture.h"

namespace {

using test_support::CatchStop;
using MemoryTest = test_support::PlatformTest;

TEST_F(MemoryTest, MemoryLimitRefusesWithError203) {
  platform::seams::test::SetMemoryLimit(1000);
  void* a = GetMem(600);
  ASSERT_NE(a, nullptr);
  const auto stop = CatchStop([] { GetMem(401); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 203);
  EXPECT_EQ(stop->terminalOutput.rfind("Runtime error 203 at ", 0), 0u);
  void* b = GetMem(400);  // exactly up to the limit
  FreeMem(a, 600);
  void* c = GetMem(600);  // freed memory counts no more
  FreeMem(b, 400);
  FreeMem(c, 600);
}

TEST_F(MemoryTest, BlocksAreUsableAndHugeRequestsFail) {
  auto* block = static_cast<std::uint8_t*>(GetMem(65536));
  for (std::size_t i = 0; i < 65536; ++i) block[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(block[65535], 0xFF);
  FreeMem(block, 65536);
  platform::seams::test::SetMemoryLimit(std::nullopt);
  const auto stop = CatchStop([] { GetMem(SIZE_MAX / 2); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 203);
}

}  // namespace
