// Tests of the test support: PNG round trips, golden comparison reports, play folders and
// in-process program runs.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <filesystem>

#include "platform/ports/headless/headless.h"
#include "platform/screen/surface.h"
#include "tests/support/golden.h"
#include "tests/support/play_folder.h"
#include "tests/support/platform_test.h"
#include "tests/support/png_io.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using SupportTest = test_support::PlatformTest;

headless::Picture SmallPicture() {
  headless::Picture picture;
  picture.width = 4;
  picture.height = 3;
  picture.palette = platform::screen::kStandardPalette;
  // Twelve indices fill the 4 x 3 picture row by row; the jump from 9 to 14 and 15 reaches the
  // palette's last entry.
  picture.indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15};
  return picture;
}

TEST_F(SupportTest, PngRoundTripKeepsEveryPixel) {
  test_support::PlayFolder folder;
  const test_support::RgbImage image = test_support::ToRgb(SmallPicture());
  // Pixel 3 ends the top row and has index 3, cyan; at three bytes a pixel its red, green and blue
  // are bytes 9, 10 and 11.
  EXPECT_EQ(image.rgb[3 * 3 + 0], 0x00);
  EXPECT_EQ(image.rgb[3 * 3 + 1], 0xAA);
  EXPECT_EQ(image.rgb[3 * 3 + 2], 0xAA);
  ASSERT_TRUE(test_support::WritePng("p.png", image));
  const auto read = test_support::ReadPng("p.png");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, image);
}

TEST_F(SupportTest, ReadPngRefusesDamagedFiles) {
  test_support::PlayFolder folder;
  // The eight signature bytes are those of a real PNG, so the damage lies in what follows them.
  folder.WriteFile("bad.png", "\x89PNG\r\n\x1A\nnot really");
  EXPECT_FALSE(test_support::ReadPng("bad.png").has_value());
  EXPECT_FALSE(test_support::ReadPng("missing.png").has_value());
}

TEST_F(SupportTest, GoldenMismatchIsReportedWithTheFirstDifferingPixel) {
  // The golden directory is the source tree's; a name that cannot exist there reports a
  // missing golden and leaves the actual picture beside the binary.
  const std::string actual = test_support::BinaryDirectory() + "/no-such-golden.actual.png";
  // A picture left by an earlier run would satisfy the existence check below even if this run
  // wrote none.
  fs::remove(actual);
  // The macro absorbs the failure it expects, and fails this test unless exactly one nonfatal
  // failure containing the text occurs.
  EXPECT_NONFATAL_FAILURE(test_support::ExpectMatchesGolden(SmallPicture(), "platform/no-such-golden"),
                          "no golden picture");
  EXPECT_TRUE(fs::exists(actual));
  fs::remove(actual);
}

TEST_F(SupportTest, PlayFolderIsTheCurrentDirectoryAndGoesAway) {
  const fs::path before = fs::current_path();
  fs::path inside;
  {
    // The inner block ends the folder's life before the last two checks, which look at what its
    // destructor did.
    test_support::PlayFolder folder;
    inside = folder.Path();
    EXPECT_EQ(fs::current_path(), inside);
    folder.WriteFile("rezult.dat", "Ann\r\n");
    EXPECT_TRUE(folder.Exists("rezult.dat"));
    EXPECT_EQ(folder.ReadFile("rezult.dat"), "Ann\r\n");
    // The folder is left holding a read-only file, so its removal has to cope with one.
    fs::permissions("rezult.dat", fs::perms::owner_read);
  }
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_FALSE(fs::exists(inside));
}

TEST_F(SupportTest, RunProgramWithoutADisplayReportsOnTheTerminal) {
  headless::SetDisplayAvailable(false);
  // With no window, the newline is the ENTER that the report's prompt waits for on the terminal.
  const test_support::ProgramRun run = test_support::RunProgram("\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.terminalOutput, "Graphics error:Graphics hardware not detected\r\nPress - <ENTER>\r\n");
}

}  // namespace
