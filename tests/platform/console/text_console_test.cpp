// Tests of the text console: wrapping, line ends, scrolling, GotoXY, control bytes, ReadLn
// from keys in the window and from the terminal before it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/ports/headless/headless.h"
#include "platform/console/console.h"
#include "platform/screen/display.h"
#include "platform/base/keys.h"
#include "platform/screen/text_cells.h"
#include "platform/seams/test_seams.h"
#include "tests/support/platform_test.h"

namespace {

using platform::screen::Cells;

// The text of row `row`, trailing blanks removed.
std::string Row(int row) {
  // Columns and rows count from 1. In a blank row find_last_not_of returns npos, and npos + 1
  // wraps to 0, so the result is an empty string. Written blanks at the end of a row cannot be
  // told from untouched cells.
  std::string text;
  for (int col = 1; col <= 80; ++col) text.push_back(static_cast<char>(Cells().At(col, row)));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::pair<int, int> Cursor() { return {Cells().column, Cells().row}; }

// Puts the console in text mode by way of graphics; before that, writes would go to the terminal
// and not to the cells. The clearing at the end gives each test a blank screen with the cursor at
// column 1 of row 1.
class ConsoleTest : public test_support::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ASSERT_TRUE(platform::screen::EnterGraphics());
    platform::screen::EnterText();
    ClrScr();
  }
};

TEST_F(ConsoleTest, WriteLnGoesToTheNextRowStart) {
  WriteLn("first");
  Write("second");
  EXPECT_EQ(Row(1), "first");
  EXPECT_EQ(Row(2), "second");
  EXPECT_EQ(Cursor(), std::make_pair(7, 2));
}

TEST_F(ConsoleTest, LineOfExactlyEightyCharactersLeavesAnEmptyRow) {
  const std::string full(80, 'x');
  WriteLn(full);
  // The eightieth character already moves the cursor to row 2, and the line end then moves it on
  // to row 3.
  EXPECT_EQ(Cursor(), std::make_pair(1, 3));
  WriteLn("next");
  EXPECT_EQ(Row(1), full);
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "next");
}

TEST_F(ConsoleTest, LongTextRunsOnIntoTheNextRow) {
  // 9 + 75 + 2 = 86 characters: 80 fill the first row, with 71 of the letters 'a', and 6 run on,
  // which leaves the cursor in column 7.
  Write(std::string(9, ' ') + std::string(75, 'a') + "bc");
  EXPECT_EQ(Row(1), std::string(9, ' ') + std::string(71, 'a'));
  EXPECT_EQ(Row(2), "aaaabc");
  EXPECT_EQ(Cursor(), std::make_pair(7, 2));
}

TEST_F(ConsoleTest, GoingBelowRowTwentyFiveScrollsUpOneRow) {
  for (int i = 1; i <= 25; ++i) WriteLn("line " + std::to_string(i));
  EXPECT_EQ(Row(1), "line 2");
  EXPECT_EQ(Row(24), "line 25");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(Cursor(), std::make_pair(1, 25));
}

TEST_F(ConsoleTest, WritingColumnEightyOfTheLastRowScrollsAtOnce) {
  GotoXY(1, 1);
  Write("top");
  GotoXY(79, 25);
  Write("yz");
  // The string counts from 0, so index 78 is column 79, where the writing began.
  EXPECT_EQ(Row(24).substr(78), "yz");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Cursor(), std::make_pair(1, 25));
}

TEST_F(ConsoleTest, PagerFirstLineAtColumnTwelveOfRowTwentyFive) {
  GotoXY(12, 25);
  WriteLn(std::string(9, ' ') + "Rule");
  // The 11 columns left of the cursor and the 9 written blanks make 20. The line end then scrolls
  // the text from row 25 to row 24.
  EXPECT_EQ(Row(24), std::string(20, ' ') + "Rule");
  EXPECT_EQ(Cursor(), std::make_pair(1, 25));
}

TEST_F(ConsoleTest, GotoXYOutsideTheScreenIsIgnored) {
  // The start is away from the home position, so that a jump to column 1 of row 1 would be
  // noticed. A pair with one good coordinate, such as column 81 of row 1, must not move the cursor
  // in part.
  GotoXY(5, 6);
  const std::vector<std::pair<int, int>> outside = {{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-1, -1}, {100, 100}};
  for (const auto& [col, row] : outside) {
    GotoXY(static_cast<Number>(col), static_cast<Number>(row));
    EXPECT_EQ(Cursor(), std::make_pair(5, 6)) << col << "," << row;
  }
  GotoXY(80, 25);
  EXPECT_EQ(Cursor(), std::make_pair(80, 25));
}

TEST_F(ConsoleTest, ControlBytes) {
  // The literal is split because 'c' is a hex digit and would otherwise be read as part of the
  // escape.
  Write("ab\x07" "c");  // BEL shows nothing
  EXPECT_EQ(Row(1), "abc");
  // From column 4 two steps back lead to column 2, where 'X' replaces 'b'. Moving back erases
  // nothing, so 'c' stays.
  Write("\b\bX");  // BS moves back
  EXPECT_EQ(Row(1), "aXc");
  Write("\rY");  // CR: column 1 of the same row
  EXPECT_EQ(Row(1), "YXc");
  Write("\nZ");  // LF: the next row, same column
  EXPECT_EQ(Row(2), " Z");
  GotoXY(1, 3);
  Write("\b\x01\x1A\x1B");  // BS stops at column 1; other control bytes are glyphs
  EXPECT_EQ(Row(3), "\x01\x1A\x1B");
}

TEST_F(ConsoleTest, BytesAreStoredAsTheyAre) {
  Write("\x8D\xA0\xA6\xAC\xA8\xE2\xA5\xFF");
  // Row strips plain blanks only, so the closing 0xFF is kept and compared.
  EXPECT_EQ(Row(1), "\x8D\xA0\xA6\xAC\xA8\xE2\xA5\xFF");
}

TEST_F(ConsoleTest, ClrScrBlanksAndHomes) {
  WriteLn("text");
  GotoXY(40, 20);
  ClrScr();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

TEST_F(ConsoleTest, ReadLnEchoesAndHonoursBackspace) {
  // The backspace removes the 'x', and the Left key's two bytes must both be swallowed, or its
  // scan code would end up in the name.
  headless::AddKeys({'A', 'n', 'x', keys::kBackspace, 'n'});
  headless::AddExtendedKey(keys::scan::kLeft);  // a key without a character adds nothing
  headless::AddKeys({'a', keys::kEnter});
  EXPECT_EQ(ReadLn(), "Anna");
  EXPECT_EQ(Row(1), "Anna");
  EXPECT_EQ(Cursor(), std::make_pair(1, 2));
}

TEST_F(ConsoleTest, BackspaceOnAnEmptyLineDoesNothing) {
  // The prompt is not part of the line being read, so the backspaces must leave it on the screen.
  Write(">");
  headless::AddKeys({keys::kBackspace, keys::kBackspace, 'o', 'k', keys::kEnter});
  EXPECT_EQ(ReadLn(), "ok");
  EXPECT_EQ(Row(1), ">ok");
}

TEST_F(ConsoleTest, WritingInTextModeMarksTheScreenChanged) {
  // Shows what the set-up left pending, so that the count taken next changes only through this
  // test's own writes.
  platform::screen::PresentNow();
  const auto before = platform::screen::PresentCount();
  platform::screen::PresentNow();
  EXPECT_EQ(platform::screen::PresentCount(), before) << "nothing changed";
  Write("x");
  platform::screen::PresentNow();
  EXPECT_EQ(platform::screen::PresentCount(), before + 1);
}

// Puts two temporary files in the place of the terminal: one collects what is written, the other
// supplies the input lines.
class TerminalConsoleTest : public test_support::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    out_ = std::tmpfile();
    in_ = std::tmpfile();
    platform::seams::test::SetTerminal(out_, in_);
  }
  void TearDown() override {
    // The console must let go of the files before they are closed, or it would keep pointers to
    // closed streams.
    platform::seams::test::SetTerminal(nullptr, nullptr);
    std::fclose(out_);
    std::fclose(in_);
    PlatformTest::TearDown();
  }
  void Type(const std::string& text) {
    std::fputs(text.c_str(), in_);
    // C requires a repositioning between writing and reading one stream. This also clears an
    // end-of-file mark left by an earlier read.
    std::rewind(in_);
  }
  std::string Output() {
    std::rewind(out_);
    std::string text;
    // An int keeps EOF apart from the byte 0xFF, which a char could not do.
    for (int c = std::fgetc(out_); c != EOF; c = std::fgetc(out_)) text.push_back(static_cast<char>(c));
    return text;
  }
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
};

TEST_F(TerminalConsoleTest, BeforeAWindowWritesGoToTheTerminal) {
  ASSERT_EQ(platform::screen::CurrentMode(), platform::screen::Mode::Terminal);
  WriteLn("Graphics error:Graphics hardware not detected");
  Write("Press - <ENTER>");
  EXPECT_EQ(Output(), "Graphics error:Graphics hardware not detected\r\nPress - <ENTER>");
  EXPECT_EQ(Row(1), "") << "the cells are not written";
}

TEST_F(TerminalConsoleTest, ReadLnReadsATerminalLine) {
  Type("hello\r\nrest\n");
  EXPECT_EQ(ReadLn(), "hello");
  EXPECT_EQ(ReadLn(), "rest");
}

TEST_F(TerminalConsoleTest, EndOfInputCountsAsEnter) {
  Type("");
  EXPECT_EQ(ReadLn(), "");
  // The earlier read met the end of the input at position 0, so this text is written from the
  // start of the file. It has no line end and still counts as a whole line.
  Type("partial");
  EXPECT_EQ(ReadLn(), "partial");
}

}  // namespace
