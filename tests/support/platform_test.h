// A test fixture that starts every test from a fresh program state and headless backend.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

namespace test_support {

// Puts the headless backend, the test seams, the platform and the game back to their start
// state.
void ResetEverything(std::uint64_t clockMicros = 0);

// Opens graphics as start-up does, with the build's driver files; a fatal test failure when
// it cannot.
void OpenGraphics();

// Fixture: ResetEverything before and after each test.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEverything(); }
  void TearDown() override { ResetEverything(); }
};

}  // namespace test_support
