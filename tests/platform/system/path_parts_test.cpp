// Tests of the parts of a path that the saves and their locks are named by.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/path_parts.h"

namespace {

struct PathCase {
  std::string path;
  std::string directory;
  std::string baseName;
};

class PathPartsTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathPartsTest, SplitsAtTheLastSlash) {
  EXPECT_EQ(platform::system::DirectoryOf(GetParam().path), GetParam().directory);
  EXPECT_EQ(platform::system::BaseNameOf(GetParam().path), GetParam().baseName);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathPartsTest,
    ::testing::Values(PathCase{"rezult.dat", ".", "rezult.dat"}, PathCase{"games/rezult.dat", "games", "rezult.dat"},
                      PathCase{"/rezult.dat", "/", "rezult.dat"}, PathCase{"/home/ann/.rezult.dat", "/home/ann", ".rezult.dat"},
                      PathCase{"a/b/", "a/b", ""}));

}  // namespace
