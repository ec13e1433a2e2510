// Tests of the text files: the line rules on reading, creating anew, the atomic replace on
// every injected fault, and the DOS error numbers of failed operations.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/files/text_file.h"
#include "platform/seams/test_seams.h"
#include "platform/system/dos_errors.h"
#include "platform/system/numbers.h"
#include "tests/support/play_folder.h"
#include "tests/support/platform_test.h"
#include "tests/support/stop_capture.h"
#include "tests/support/system_lacks.h"

namespace {

using platform::seams::test::FileStep;
using test_support::CatchStop;

class TextFileTest : public test_support::PlatformTest {
 protected:
  // The tests open files by relative names that lead into this folder, so it has to exist before
  // any file is opened.
  test_support::PlayFolder folder_;
};

// Reads `lines` times: up to `max` characters, then a skip to the next line.
std::vector<std::string> ReadLines(const std::string& name, int lines, std::size_t max) {
  TextFile file(name);
  file.Reset();
  std::vector<std::string> read;
  for (int i = 0; i < lines; ++i) {
    // Reading stops in front of the line end and does not pass it, even when the line fits.
    // Without the skip, the next read would stand at the same line end and give an empty string.
    read.push_back(file.ReadLineChars(max));
    file.SkipLine();
  }
  file.Close();
  return read;
}

struct LineCase {
  const char* what;
  // A std::string and not a C string, because one case contains a NUL byte and gives its length
  // explicitly.
  std::string bytes;
  std::size_t max;
  // The size also sets how many lines are read. Empty strings at the end of a list check that
  // reading past the end of the data gives empty lines and does not stop the program.
  std::vector<std::string> lines;
};

class LineRulesTest : public TextFileTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineRulesTest, ReadsLinesAsDos) {
  const LineCase& c = GetParam();
  folder_.WriteFile("lines.dat", c.bytes);
  EXPECT_EQ(ReadLines("lines.dat", static_cast<int>(c.lines.size()), c.max), c.lines) << c.what;
}

// A CR ends a line and takes a directly following LF with it. In "a\r\r\nb" the first CR ends "a",
// the second ends an empty line and takes the LF, and "b" follows. A lone LF is ordinary: of the
// 15 bytes in the LF-only case the first 10 are read, and the skip, finding no CR, runs to the
// end. Ctrl-Z ends the data wherever it is met, even in a part that is being skipped, so the "m"
// after it is not reached.
INSTANTIATE_TEST_SUITE_P(
    Table, LineRulesTest,
    ::testing::Values(
        LineCase{"CR LF", "ab\r\ncd\r\n", 10, {"ab", "cd", ""}},
        LineCase{"lone CR", "ab\rcd\r", 10, {"ab", "cd", ""}},
        LineCase{"CR then a non-LF byte", "ab\r\rcd", 10, {"ab", "", "cd"}},
        LineCase{"CR CR LF: the LF belongs to the second CR", "a\r\r\nb", 10, {"a", "", "b"}},
        LineCase{"lone LF is a byte of the line", "ab\ncd\r\nef", 10, {"ab\ncd", "ef"}},
        LineCase{"LF-only lines run to the end", "aaaa\nbbbb\ncccc\n", 10, {"aaaa\nbbbb\n", "", ""}},
        LineCase{"long line: first max bytes, rest skipped", "abcdefghijklmn\r\nxy\r\n", 10, {"abcdefghij", "xy"}},
        LineCase{"exactly max bytes", "abcdefghij\r\nk", 10, {"abcdefghij", "k"}},
        LineCase{"Ctrl-Z at a line start ends the data", "a\r\nb\r\n\x1A" "c\r\nd\r\n", 10, {"a", "b", "", "", ""}},
        LineCase{"Ctrl-Z inside a line", "a\r\nbc\x1A" "de\r\nf", 10, {"a", "bc", "", ""}},
        LineCase{"Ctrl-Z in the skipped part", "abcdefghijkl\x1A\r\nm", 10, {"abcdefghij", ""}},
        LineCase{"no line end at the end", "last", 10, {"last", "", ""}},
        LineCase{"empty file", "", 10, {"", ""}},
        LineCase{"bytes from 128 up, tabs and NUL kept", std::string("\x8D\xA0\t\0z\r\n", 6), 10,
                 {std::string("\x8D\xA0\t\0z", 5)}},
        LineCase{"max 0 reads nothing but skipping still works", "abc\r\ndef", 0, {"", ""}},
        LineCase{"a line longer than the read buffer", std::string(10000, 'q') + "\r\nend", 255,
                 {std::string(255, 'q'), "end"}}));

TEST_F(TextFileTest, EofAtTheEndAndAtCtrlZ) {
  folder_.WriteFile("a.dat", "x\r\n");
  // The 'y' behind the Ctrl-Z must stay unseen, so both files have to behave alike in the loop.
  folder_.WriteFile("z.dat", "x\r\n\x1Ay");
  for (const char* name : {"a.dat", "z.dat"}) {
    TextFile file(name);
    file.Reset();
    EXPECT_FALSE(file.Eof()) << name;
    EXPECT_EQ(file.ReadLineChars(255), "x");
    EXPECT_FALSE(file.Eof()) << name << ": the line end is still to skip";
    file.SkipLine();
    EXPECT_TRUE(file.Eof()) << name;
    // Reading at the end is allowed: it gives an empty string, and the skip after it changes
    // nothing.
    EXPECT_EQ(file.ReadLineChars(255), "");
    file.SkipLine();
    EXPECT_TRUE(file.Eof()) << name;
    file.Close();
  }
}

TEST_F(TextFileTest, EmptyFileAndLeadingCtrlZAreAtEofAtOnce) {
  folder_.WriteFile("empty.dat", "");
  folder_.WriteFile("ctrlz.dat", "\x1A" "rules\r\n");
  for (const char* name : {"empty.dat", "ctrlz.dat"}) {
    TextFile file(name);
    file.Reset();
    // Must hold directly after opening, before any read, so that a loop that runs until Eof does
    // not take one empty line from such a file.
    EXPECT_TRUE(file.Eof()) << name;
    file.Close();
  }
}

TEST_F(TextFileTest, ResetAgainStartsFromTheFirstLine) {
  folder_.WriteFile("r.dat", "one\r\ntwo\r\n");
  TextFile file("r.dat");
  file.Reset();
  // Skipping without reading first passes over the whole of "one".
  file.SkipLine();
  EXPECT_EQ(file.ReadLineChars(10), "two");
  // The file is still open here. Opening it again must drop the old position and any bytes already
  // buffered, or "two" would be read on.
  file.Reset();
  EXPECT_EQ(file.ReadLineChars(10), "one");
  file.Close();
}

TEST_F(TextFileTest, RewriteCreatesAnewAndWritesCrLf) {
  // The old content is longer than the new, so a file that was overwritten but not emptied would
  // show its tail.
  folder_.WriteFile("out.dat", "an old and longer content\r\n");
  TextFile file("out.dat");
  file.Rewrite();
  file.Write("Ann");
  file.WriteLineEnd();
  // Writing an empty string adds no bytes, so the second line is a bare CR LF.
  file.Write("");
  file.WriteLineEnd();
  file.Close();
  EXPECT_EQ(folder_.ReadFile("out.dat"), "Ann\r\n\r\n");
}

TEST_F(TextFileTest, LargeOutputIsWrittenWhole) {
  std::string expected;
  TextFile file("big.dat");
  file.Rewrite();
  for (int i = 0; i < 3000; ++i) {
    const std::string line = NumberToText(i, 6);
    file.Write(line);
    file.WriteLineEnd();
    // Built beside the writes, so that a byte lost or doubled where a buffer is handed on shows in
    // the comparison.
    expected += line + "\r\n";
  }
  file.Close();
  EXPECT_EQ(folder_.ReadFile("big.dat"), expected);
}

TEST_F(TextFileTest, OpenFileIsClosedBeforeItIsOpenedAgain) {
  TextFile file("again.dat");
  file.Rewrite();
  file.Write("first");
  // Opening again closes first, so what was written reaches the file before reading.
  file.Reset();
  EXPECT_EQ(file.ReadLineChars(10), "first");
  file.Close();
}

TEST_F(TextFileTest, ResetFailuresGiveDosNumbers) {
  FIFTEEN_SKIP_WITHOUT(Fifos);
  folder_.WriteFile("plain", "x");
  ASSERT_EQ(::mkdir("folder", 0755), 0);
  ASSERT_EQ(::mkfifo("pipe", 0644), 0);
  // A missing file and a missing folder both give 2, a plain file used as a folder gives 3, and
  // whatever exists but is no regular file gives 5. The FIFO has no writer, so opening it must
  // fail and not wait.
  const std::vector<std::pair<std::string, int>> cases = {
      {"missing.dat", 2}, {"nodir/file.dat", 2}, {"plain/file.dat", 3}, {"folder", 5}, {"pipe", 5}, {"/dev/null", 5}};
  for (const auto& entry : cases) {
    // Plain references, because a lambda cannot capture structured bindings before C++20.
    const std::string& name = entry.first;
    const int code = entry.second;
    const auto stop = CatchStop([&] {
      TextFile file(name);
      file.Reset();
    });
    ASSERT_TRUE(stop.has_value()) << name;
    EXPECT_EQ(stop->code, code) << name;
    // Searching backwards from position 0 tests for a prefix. The number has three digits: code 2
    // must appear as "Runtime error 002".
    EXPECT_EQ(stop->terminalOutput.rfind("Runtime error " + std::string(code < 10 ? "00" : "") + std::to_string(code), 0),
              0u)
        << name << ": " << stop->terminalOutput;
  }
}

TEST_F(TextFileTest, RewriteRefusesReadOnlyFilesAndFolders) {
  folder_.WriteFile("ro.dat", "keep\r\n");
  ASSERT_EQ(::chmod("ro.dat", 0444), 0);
  ASSERT_EQ(::mkdir("folder", 0755), 0);
  for (const char* name : {"ro.dat", "folder"}) {
    // Replacing needs its own refusal: a rename asks for write permission on the folder, not on
    // the file it replaces, so the system alone would let a read-only file be replaced.
    for (const bool replacing : {false, true}) {
      const auto stop = CatchStop([&] {
        TextFile file(name);
        if (replacing) {
          file.RewriteReplacing();
        } else {
          file.Rewrite();
        }
      });
      ASSERT_TRUE(stop.has_value()) << name;
      EXPECT_EQ(stop->code, 5) << name << (replacing ? " replacing" : "");
    }
  }
  EXPECT_EQ(folder_.ReadFile("ro.dat"), "keep\r\n");
}

TEST_F(TextFileTest, ReadOnlyFileStillReads) {
  folder_.WriteFile("ro.dat", "Ann\r\n");
  ASSERT_EQ(::chmod("ro.dat", 0444), 0);
  EXPECT_EQ(ReadLines("ro.dat", 1, 10), std::vector<std::string>{"Ann"});
}

TEST_F(TextFileTest, ReplaceWritesNewContentKeepsPermissionsAndLeavesNoTemporary) {
  FIFTEEN_SKIP_WITHOUT(UnixPermissions);
  folder_.WriteFile("rezult.dat", "old\r\n");
  // A mode that a newly made file would hardly have by default, so keeping it shows that the mode
  // was carried over to the replacement.
  ASSERT_EQ(::chmod("rezult.dat", 0640), 0);
  TextFile file("rezult.dat");
  file.RewriteReplacing();
  file.Write("new");
  file.WriteLineEnd();
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), "old\r\n") << "the old file stays until the close";
  file.Close();
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), "new\r\n");
  struct stat info {};
  ASSERT_EQ(::stat("rezult.dat", &info), 0);
  // The mask removes the file type bits and leaves the permission bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_.Path())) ++entries;
  // The folder holds the result file alone, so the temporary is gone once the close has succeeded.
  EXPECT_EQ(entries, 1);
}

TEST_F(TextFileTest, ReplaceCreatesAMissingFile) {
  TextFile file("fresh.dat");
  file.RewriteReplacing();
  file.Write("x");
  file.Close();
  // There is no old file to take permissions from, and the close adds no line end of its own.
  EXPECT_EQ(folder_.ReadFile("fresh.dat"), "x");
}

struct FaultCase {
  // The step at which the fault is injected, the errno it reports there, and the DOS number the
  // program must stop with.
  FileStep step;
  int error;
  int code;
};

class ReplaceFaultTest : public TextFileTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ReplaceFaultTest, OldFileStaysByteForByteAndNoTemporaryIsLeft) {
  const FaultCase& c = GetParam();
  const std::string old = "Ann\r\n12\r\nBob\r\n\x8D\r\n";
  folder_.WriteFile("rezult.dat", old);
  // The hook is asked at the file steps and answers 0 to let one go on or an errno to make it
  // fail. It holds a reference to the local case, so it must be removed before this test ends.
  platform::seams::test::SetFileFault([&](FileStep step) { return step == c.step ? c.error : 0; });
  const auto stop = CatchStop([] {
    // Which call stops depends on the step: a failed creation can stop the opening, while a failed
    // rename shows up no earlier than the close.
    TextFile file("rezult.dat");
    file.RewriteReplacing();
    for (int i = 0; i < 10; ++i) {
      file.Write("Zed");
      file.WriteLineEnd();
    }
    file.Close();
  });
  // Removed before the first ASSERT, which would leave the function on failure and carry the fault
  // into later tests.
  platform::seams::test::SetFileFault(nullptr);
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, c.code);
  // The old content includes a byte above 127 and must come back unchanged, whichever step failed.
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), old);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_.Path())) ++entries;
  EXPECT_EQ(entries, 1) << "a temporary file was left behind";
}

// The DOS number follows the errno and not the step: EIO gives 5 both on writing and on closing,
// and ENOSPC gives 101 both on writing and on flushing. A used-up quota counts as a full disk, so
// EDQUOT gives 101 too.
INSTANTIATE_TEST_SUITE_P(Table, ReplaceFaultTest,
                         ::testing::Values(FaultCase{FileStep::Create, EACCES, 5}, FaultCase{FileStep::Create, EMFILE, 4},
                                           FaultCase{FileStep::Write, ENOSPC, 101}, FaultCase{FileStep::Write, EIO, 5},
                                           FaultCase{FileStep::Flush, ENOSPC, 101}, FaultCase{FileStep::Flush, EDQUOT, 101},
                                           FaultCase{FileStep::Close, EIO, 5}, FaultCase{FileStep::Rename, EACCES, 5},
                                           FaultCase{FileStep::Rename, EROFS, 5}));

// The new file has replaced the old one when the folder's sync fails, but a crash could still
// bring the old one back: the save is reported as failed all the same.
TEST_F(TextFileTest, AFailedSyncOfTheFolderAfterTheRenameStopsTheSave) {
  folder_.WriteFile("rezult.dat", "Ann\r\n12\r\n");
  platform::seams::test::SetFileFault([](FileStep step) { return step == FileStep::FolderSync ? EIO : 0; });
  const auto stop = CatchStop([] {
    TextFile file("rezult.dat");
    file.RewriteReplacing();
    file.Write("Zed");
    file.WriteLineEnd();
    file.Close();
  });
  platform::seams::test::SetFileFault(nullptr);
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 5);
  // Unlike the faults before the rename, this one leaves the new content in place, and a caller
  // that sees the stop must not conclude that the old file is still there.
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), "Zed\r\n");
  EXPECT_EQ(folder_.EntryNames(), std::vector<std::string>{"rezult.dat"});
}

TEST_F(TextFileTest, PlainRewriteFailingLateKeepsWhatReachedTheDisk) {
  folder_.WriteFile("out.dat", "old content\r\n");
  // Opening has already emptied the file when the flush fails, and "new" is still in the buffer.
  // So neither the old nor the new text is in the file, which is the risk that RewriteReplacing
  // avoids.
  platform::seams::test::SetFileFault([](FileStep step) { return step == FileStep::Flush ? ENOSPC : 0; });
  const auto stop = CatchStop([] {
    TextFile file("out.dat");
    file.Rewrite();
    file.Write("new");
    file.Close();
  });
  platform::seams::test::SetFileFault(nullptr);
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 101);
  EXPECT_EQ(folder_.ReadFile("out.dat"), "") << "created anew, nothing flushed";
}

TEST_F(TextFileTest, OperationsOnAClosedFileStop) {
  const auto stop = CatchStop([] {
    TextFile file("never.dat");
    // Neither Reset nor Rewrite was called, so this stops with 103. The file does not exist
    // either, but that would be 2: the open state is checked before the disk is asked.
    file.ReadLineChars(5);
  });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 103);
}

}  // namespace
