// The check the key translations' tests share: the bytes a key event carries, or none.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/port/backend.h"

namespace test_support {

// `event` carries `count` key bytes, `first` and (for two) `second`; for a count of 0 it is
// no event at all.
inline void ExpectKeyBytes(const platform::backends::Event& event, std::uint8_t count, std::uint8_t first,
                           std::uint8_t second) {
  if (count == 0) {
    EXPECT_EQ(event.kind, platform::backends::EventKind::None);
    return;
  }
  ASSERT_EQ(event.kind, platform::backends::EventKind::Key);
  ASSERT_EQ(event.count, count);
  EXPECT_EQ(event.bytes[0], first);
  if (count == 2) {
    EXPECT_EQ(event.bytes[1], second);
  }
}

}  // namespace test_support
