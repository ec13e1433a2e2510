// Tests of the DOS error numbers a failed file operation gives.
#include <gtest/gtest.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/system/dos_errors.h"

namespace {

TEST(DosErrorTest, MapsErrnoToDosNumbers) {
  const std::vector<std::pair<int, int>> table = {
      {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4}, {ENFILE, 4}, {EACCES, 5}, {EPERM, 5},
      {EROFS, 5},  {EISDIR, 5},  {EIO, 5},    {ENOSPC, 28}, {EBUSY, EBUSY}, {ENAMETOOLONG, ENAMETOOLONG}, {300, 5}, {0, 5}};
  for (const auto& [error, code] : table) {
    EXPECT_EQ(platform::system::DosErrorFromErrno(error), code) << "errno " << error;
  }
}

}  // namespace
