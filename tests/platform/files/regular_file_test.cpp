// Tests of opening only regular files: a plain file opens, and a missing file, a folder and
// a FIFO without a writer are refused at once, each saying why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/regular_file.h"
#include "tests/support/play_folder.h"
#include "tests/support/system_lacks.h"

namespace {

TEST(RegularFileTest, APlainFileOpensForReadingAndForWriting) {
  const test_support::PlayFolder folder;
  folder.WriteFile("plain.dat", "abc");
  const int reading = platform::system::OpenRegularFile("plain.dat", O_RDONLY);
  ASSERT_GE(reading, 0);
  char bytes[4] = {};
  EXPECT_EQ(::read(reading, bytes, sizeof bytes), 3);
  ::close(reading);
  const int created = platform::system::OpenRegularFile("new.dat", O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(created, 0);
  ::close(created);
  EXPECT_TRUE(folder.Exists("new.dat"));
}

TEST(RegularFileTest, AMissingFileIsRefusedWithItsErrno) {
  const test_support::PlayFolder folder;
  EXPECT_EQ(platform::system::OpenRegularFile("missing.dat", O_RDONLY), -1);
  EXPECT_EQ(errno, ENOENT);
}

TEST(RegularFileTest, AFolderAndAFifoAreRefusedWithErrnoZeroAndWithoutBlocking) {
  FIFTEEN_SKIP_WITHOUT(Fifos);
  const test_support::PlayFolder folder;
  ASSERT_EQ(::mkdir("folder", 0755), 0);
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  for (const char* name : {"folder", "fifo"}) {
    errno = EINVAL;
    EXPECT_EQ(platform::system::OpenRegularFile(name, O_RDONLY), -1) << name;
    EXPECT_EQ(errno, 0) << name;
  }
}

}  // namespace
