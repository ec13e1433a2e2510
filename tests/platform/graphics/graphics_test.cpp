// Tests of the BGI-style calls on the real screen under the headless backend: opening and
// closing graphics, the driver and font search, the error codes and texts, the stop for a
// call while closed, and drawing through the calls as the game screens do.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/port/exits.h"
#include "platform/ports/headless/headless.h"
#include "platform/screen/display.h"
#include "platform/graphics/graphics.h"
#include "platform/files/paths.h"
#include "platform/system/stops.h"
#include "platform/screen/surface.h"
#include "platform/seams/test_seams.h"
#include "tests/support/golden.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"
#include "tests/support/system_lacks.h"

namespace {

namespace fs = std::filesystem;
using test_support::PlayFolder;

// Runs the BGI-style calls on the shared screen and checks the pixels, result codes and stop
// reports they leave. The fixture resets graphics before and after each test, because the screen
// and drawing state outlive a single test. Tests open through Open, which must succeed, or through
// TryOpen, which hands back the result code. They then read the screen, the drawing state or the
// captured terminal. The look tests at the end reuse the fixture and compare whole presented
// frames with stored goldens.
class GraphicsTest : public test_support::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    platform::graphics::ResetGraphics();
  }
  void TearDown() override {
    // The terminal seam lets go of the file before it is closed, so no later report can be written
    // to a closed stream.
    platform::seams::test::SetTerminal(nullptr, nullptr);
    // Null in tests that never captured the terminal. Closing a tmpfile also deletes it.
    if (terminal_ != nullptr) std::fclose(terminal_);
    platform::graphics::ResetGraphics();
    PlatformTest::TearDown();
  }

  static fs::path BuiltDriver() { return fs::path(platform::system::BuiltInDriverDirectory()) / "EGAVGA.BGI"; }

  // Opens graphics with the driver files of the build; fails the test if it cannot.
  static void Open() { test_support::OpenGraphics(); }

  // InitGraph(Detect, 0, directory); its GraphResult.
  static Number TryOpen(std::string_view directory) {
    // InitGraph takes both by reference and writes the driver and mode back on success, so they
    // have to be variables.
    Number driver = Detect;
    Number mode = 0;
    InitGraph(driver, mode, directory);
    // Reading the code resets it to grOk, so a caller must use this return value and not ask
    // GraphResult again.
    return GraphResult();
  }

  // Stop reports go to a file the test can read back.
  void CaptureTerminal() {
    terminal_ = std::tmpfile();
    platform::seams::test::SetTerminal(terminal_, nullptr);
  }
  // Returns everything reported since CaptureTerminal, which must have run first. Reading up to
  // the end of the file leaves the position there, so the next report is appended and later calls
  // return the older text too.
  std::string TerminalText() const {
    // A stream that was just written has to be flushed or repositioned before it may be read.
    std::fflush(terminal_);
    std::rewind(terminal_);
    std::string text;
    for (int c = std::fgetc(terminal_); c != EOF; c = std::fgetc(terminal_)) text += static_cast<char>(c);
    return text;
  }

  static std::uint8_t At(int x, int y) { return platform::screen::Screen().At(x, y); }

 private:
  std::FILE* terminal_ = nullptr;
};

// Every call that needs open graphics.
const std::vector<std::pair<const char*, std::function<void()>>> kDrawingCalls = {
    {"ClearDevice", [] { ClearDevice(); }},
    {"SetColor", [] { SetColor(2); }},
    {"SetBkColor", [] { SetBkColor(11); }},
    {"SetLineStyle", [] { SetLineStyle(SolidLn, 0, ThickWidth); }},
    {"SetFillStyle", [] { SetFillStyle(SolidFill, 3); }},
    {"SetTextStyle", [] { SetTextStyle(DefaultFont, HorizDir, 1); }},
    {"OutTextXY", [] { OutTextXY(10, 10, "x"); }},
    {"Line", [] { Line(0, 0, 10, 10); }},
    {"Rectangle", [] { Rectangle(0, 0, 10, 10); }},
    {"Bar", [] { Bar(0, 0, 10, 10); }},
    {"Bar3D", [] { Bar3D(0, 10, 10, 20, 5, true); }},
    {"FillEllipse", [] { FillEllipse(50, 50, 10, 5); }},
    {"FloodFill", [] { FloodFill(50, 50, 13); }},
    {"ImageSize", [] { ImageSize(0, 0, 10, 10); }},
    {"GetImage", [] {
       // Corners 0 to 10 are inclusive, so the image is 11 by 11 pixels. The buffer only gives the
       // call a valid pointer, as a stop is expected instead of a copy.
       std::vector<std::uint8_t> buffer(4096);
       GetImage(0, 0, 10, 10, buffer.data());
     }},
    {"PutImage", [] {
       std::vector<std::uint8_t> buffer(4096);
       PutImage(0, 0, buffer.data(), NormalPut);
     }},
};

TEST_F(GraphicsTest, EveryDrawingCallWhileClosedStopsWithTheBgiError) {
  CaptureTerminal();
  for (const auto& [name, call] : kDrawingCalls) {
    SCOPED_TRACE(name);
    // The captured text grows with each stop, so its length before the call marks where this
    // call's own report begins.
    const std::size_t before = TerminalText().size();
    try {
      call();
      // Reached only if the call returned. The failure is not fatal, so the remaining calls are
      // still tried.
      ADD_FAILURE() << "no stop";
    } catch (const platform::system::ProgramExit& exit) {
      EXPECT_EQ(exit.code, 1);
      EXPECT_FALSE(exit.quitRequested);
    }
    EXPECT_EQ(TerminalText().substr(before), "BGI Error: Graphics not initialized (use InitGraph)\r\n");
  }
}

TEST_F(GraphicsTest, ACallAfterAFailedInitGraphOrAfterCloseGraphStops) {
  PlayFolder folder;
  CaptureTerminal();
  // The play folder holds no driver and an empty directory means the current one alone, so this
  // open fails.
  EXPECT_EQ(TryOpen(""), grFileNotFound);
  EXPECT_FALSE(platform::graphics::GraphicsOpen());
  EXPECT_THROW(SetBkColor(11), platform::system::ProgramExit);

  Open();
  SetBkColor(11);
  CloseGraph();
  EXPECT_FALSE(platform::graphics::GraphicsOpen());
  EXPECT_THROW(Bar(0, 0, 1, 1), platform::system::ProgramExit);
  // Exactly two reports, one for each stopped call. The failed InitGraph itself prints nothing and
  // is known only through GraphResult.
  EXPECT_EQ(TerminalText(), "BGI Error: Graphics not initialized (use InitGraph)\r\n"
                            "BGI Error: Graphics not initialized (use InitGraph)\r\n");
}

TEST_F(GraphicsTest, CloseGraphIsHarmlessWhenClosedAndReturnsToText) {
  CloseGraph();
  // Closing while closed does not switch modes: the screen stays in Terminal, where it was before
  // graphics was first opened. Only a close that ends open graphics leads to Text.
  EXPECT_EQ(platform::screen::CurrentMode(), platform::screen::Mode::Terminal);
  Open();
  EXPECT_EQ(platform::screen::CurrentMode(), platform::screen::Mode::Graphics);
  CloseGraph();
  EXPECT_EQ(platform::screen::CurrentMode(), platform::screen::Mode::Text);
  CloseGraph();
  EXPECT_EQ(platform::screen::CurrentMode(), platform::screen::Mode::Text);
}

TEST_F(GraphicsTest, GraphResultIsResetByReading) {
  PlayFolder folder;
  Number driver = Detect;
  Number mode = 0;
  InitGraph(driver, mode, "nowhere");
  EXPECT_EQ(GraphResult(), grFileNotFound);
  EXPECT_EQ(GraphResult(), grOk);
  // A failed open leaves the caller's driver at Detect, so the same variables can be used for
  // another try.
  EXPECT_EQ(driver, Detect);
}

TEST_F(GraphicsTest, ErrorTextsForEveryCode) {
  EXPECT_EQ(GraphErrorMsg(grFileNotFound), "Device driver file not found (EGAVGA.BGI)");
  EXPECT_EQ(GraphErrorMsg(grNotDetected), "Graphics hardware not detected");
  EXPECT_EQ(GraphErrorMsg(grInvalidDriver), "Invalid device driver file (EGAVGA.BGI)");
  // For these codes only the presence of a text is required, not its wording. The plain numbers -7
  // and 42 show that a value passed without a named constant also gets one.
  for (const Number code : {grOk, grNoInitGraph, grNoLoadMem, grFontNotFound, grNoFontMem, grInvalidFont, Number{-7},
                            Number{42}}) {
    EXPECT_FALSE(GraphErrorMsg(code).empty()) << code;
  }
}

TEST_F(GraphicsTest, OpeningResetsTheStateClearsTheScreenAndNamesTheMode) {
  Open();
  // Each setting is moved off its opening value and the whole screen is painted in colour 2.
  // Otherwise the checks after the second opening would pass even if nothing were reset.
  SetColor(4);
  SetBkColor(9);
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetFillStyle(SolidFill, 2);
  SetTextStyle(DefaultFont, HorizDir, 7);
  Bar(0, 0, 639, 479);
  CloseGraph();

  Number driver = Detect;
  Number mode = 0;
  InitGraph(driver, mode, platform::system::BuiltInDriverDirectory());
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_TRUE(platform::graphics::GraphicsOpen());
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(mode, VGAHi);
  const platform::graphics::DrawingState& state = platform::graphics::State();
  EXPECT_EQ(state.color, 15);
  EXPECT_EQ(state.bkColor, 0);
  EXPECT_EQ(state.lineThickness, NormWidth);
  EXPECT_EQ(state.fillPattern, SolidFill);
  EXPECT_EQ(state.fillColor, 15);
  EXPECT_EQ(state.font, DefaultFont);
  EXPECT_EQ(state.charSize, 1);
  // ASSERT ends the test at the first wrong pixel instead of reporting up to 640 x 480 = 307,200
  // of them.
  for (const std::uint8_t pixel : platform::screen::Screen().pixels) ASSERT_EQ(pixel, 0);

  // The pair it wrote back opens it again, as the rules pager does.
  CloseGraph();
  InitGraph(driver, mode, platform::system::BuiltInDriverDirectory());
  EXPECT_EQ(GraphResult(), grOk);
}

TEST_F(GraphicsTest, NoDisplayMeansHardwareNotDetected) {
  headless::SetDisplayAvailable(false);
  // The directory holds a good driver, so the missing display is the only reason left for the
  // failure.
  EXPECT_EQ(TryOpen(platform::system::BuiltInDriverDirectory()), grNotDetected);
  EXPECT_FALSE(platform::graphics::GraphicsOpen());
}

// Where the driver file lies, and what InitGraph makes of it.
struct SearchCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // name -> "good", "bad", "dir", "fifo", "huge"
  // Passed to InitGraph as it stands, with or without a closing slash.
  std::string directory;
  // The expected GraphResult. grOk also means that graphics must be open afterwards, and any other
  // code that it must be closed.
  Number expected;
};

// Where a case has two files, one is good and one is bad or a folder, so the result code tells
// which was used. With a good file in bgi and a bad one in the current directory, grOk proves that
// bgi was searched first; the swapped pair must give grInvalidDriver, as a bad first find does not
// send the search on.
const SearchCase kSearchCases[] = {
    {"in the directory", {{"bgi/EGAVGA.BGI", "good"}}, "bgi", grOk},
    {"in the directory given with its slash", {{"bgi/EGAVGA.BGI", "good"}}, "bgi/", grOk},
    {"in the current directory, the directory missing", {{"EGAVGA.BGI", "good"}}, "bgi", grOk},
    {"in the current directory, no directory given", {{"EGAVGA.BGI", "good"}}, "", grOk},
    {"the directory before the current one", {{"bgi/EGAVGA.BGI", "good"}, {"EGAVGA.BGI", "bad"}}, "bgi", grOk},
    {"the first one found is the one used", {{"bgi/EGAVGA.BGI", "bad"}, {"EGAVGA.BGI", "good"}}, "bgi", grInvalidDriver},
    {"an empty directory means the current one alone", {{"bgi/EGAVGA.BGI", "good"}}, "", grFileNotFound},
    {"a slash joins the directory and the name", {{"bgiEGAVGA.BGI", "good"}}, "bgi", grFileNotFound},
    {"a folder of that name is passed over", {{"bgi/EGAVGA.BGI", "dir"}, {"EGAVGA.BGI", "good"}}, "bgi", grOk},
    {"a FIFO of that name is passed over", {{"EGAVGA.BGI", "fifo"}}, "", grFileNotFound},
    {"an empty file", {{"EGAVGA.BGI", ""}}, "", grInvalidDriver},
    {"a damaged file", {{"EGAVGA.BGI", "bad"}}, "", grInvalidDriver},
    {"a file far too large", {{"EGAVGA.BGI", "huge"}}, "", grInvalidDriver},
    {"nowhere", {}, "bgi", grFileNotFound},
};

TEST_F(GraphicsTest, DriverSearch) {
  // One case needs mkfifo, and the skip covers the whole test rather than that case alone.
  FIFTEEN_SKIP_WITHOUT(Fifos);
  for (const SearchCase& c : kSearchCases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps the files of one case out of the search of the next.
    PlayFolder folder;
    // Made for every case, so bgi exists but is empty when the case puts no file into it.
    fs::create_directory(folder.Path() / "bgi");
    for (const auto& [name, kind] : c.files) {
      const fs::path path = folder.Path() / name;
      if (kind == "good") {
        folder.CopyFrom(BuiltDriver(), name);
      } else if (kind == "dir") {
        fs::create_directory(path);
      } else if (kind == "fifo") {
        // Opening a FIFO for reading normally blocks until a writer appears, so a search that
        // opened it that way would hang here instead of failing.
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      } else if (kind == "huge") {
        folder.CopyFrom(BuiltDriver(), name);
        // The file grows to 1,048,576 + 1 bytes, with zeros after the real driver. Its beginning
        // is therefore still that of a good file.
        fs::resize_file(path, (std::uintmax_t{1} << 20) + 1);
      } else if (kind == "bad") {
        folder.WriteFile(name, "This is not a driver file at all.\x1A");
      } else {
        // A kind that is none of the words above is itself the file's content, which is how ""
        // makes an empty file.
        folder.WriteFile(name, kind);
      }
    }
    EXPECT_EQ(TryOpen(c.directory), c.expected);
    EXPECT_EQ(platform::graphics::GraphicsOpen(), c.expected == grOk);
    // Lets the next case start closed. After a case that failed to open, the call changes nothing.
    CloseGraph();
  }
}

TEST_F(GraphicsTest, MissingOrDamagedStrokedFontFallsBackToTheDefaultFont) {
  PlayFolder folder;
  folder.CopyFrom(BuiltDriver(), "EGAVGA.BGI");
  // The script font is present but damaged while the triplex font is absent, which gives the two
  // failures different codes.
  folder.WriteFile("TSCR.CHR", "not a font");
  ASSERT_EQ(TryOpen(""), grOk);
  // A reference to the live state, so the checks below see the effect of each later call without
  // fetching it again.
  const platform::graphics::DrawingState& state = platform::graphics::State();

  SetTextStyle(TriplexFont, HorizDir, 5);
  EXPECT_EQ(state.font, DefaultFont);
  // The requested size 5 is dropped along with the font: the fallback is the default font at size
  // 1.
  EXPECT_EQ(state.charSize, 1);
  EXPECT_EQ(GraphResult(), grFontNotFound);
  // The text names the file of the font that was last asked for and failed, so it is checked
  // before the next request changes it.
  EXPECT_EQ(GraphErrorMsg(grFontNotFound), "Font file not found (TRIP.CHR)");

  // Moves the size away from 1, so that the second fallback has something visible to set back.
  SetTextStyle(DefaultFont, HorizDir, 4);
  EXPECT_EQ(state.charSize, 4);
  SetTextStyle(ScriptFont, HorizDir, 5);
  EXPECT_EQ(state.font, DefaultFont);
  EXPECT_EQ(state.charSize, 1);
  EXPECT_EQ(GraphResult(), grInvalidFont);
  EXPECT_EQ(GraphErrorMsg(grInvalidFont), "Invalid font file (TSCR.CHR)");
  // Text still draws, in the default font.
  OutTextXY(10, 10, "Exit");
}

TEST_F(GraphicsTest, StrokedFontsAreSoughtInTheDriverDirectoryThenTheCurrentOne) {
  PlayFolder folder;
  fs::create_directory(folder.Path() / "bgi");
  const fs::path built(platform::system::BuiltInDriverDirectory());
  folder.CopyFrom(built / "EGAVGA.BGI", "bgi/EGAVGA.BGI");
  folder.CopyFrom(built / "TRIP.CHR", "bgi/TRIP.CHR");
  // Only the current directory has this font and only bgi has the triplex one, so both places must
  // be searched for both requests to succeed. The script font is in neither.
  folder.CopyFrom(built / "LCOM.CHR", "LCOM.CHR");
  ASSERT_EQ(TryOpen("bgi"), grOk);
  SetTextStyle(TriplexFont, HorizDir, 6);
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(platform::graphics::State().font, TriplexFont);
  EXPECT_EQ(platform::graphics::State().charSize, 6);
  SetTextStyle(ComplexFont, HorizDir, 1);
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(platform::graphics::State().font, ComplexFont);
  SetTextStyle(ScriptFont, HorizDir, 5);
  EXPECT_EQ(GraphResult(), grFontNotFound);

  // A loaded font stays loaded while graphics is open, even when its file goes away.
  fs::remove(folder.Path() / "bgi/TRIP.CHR");
  // The file is gone, so success here can only come from the copy kept in memory. Size 3 instead
  // of 6 shows that a kept font can still be scaled anew.
  SetTextStyle(TriplexFont, HorizDir, 3);
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(platform::graphics::State().font, TriplexFont);
  // Closing graphics frees it; the next opening has to find the file again.
  CloseGraph();
  ASSERT_EQ(TryOpen("bgi"), grOk);
  SetTextStyle(TriplexFont, HorizDir, 3);
  EXPECT_EQ(GraphResult(), grFontNotFound);
  EXPECT_EQ(platform::graphics::State().font, DefaultFont);
}

TEST_F(GraphicsTest, TextIsDrawnInTheCurrentColourFromItsTopLeftCorner) {
  Open();
  for (const Number font : {DefaultFont, TriplexFont, ScriptFont, ComplexFont}) {
    SCOPED_TRACE(font);
    // Removes the text of the previous font, so each pixel found below belongs to the font under
    // test.
    ClearDevice();
    SetColor(12);
    SetTextStyle(font, HorizDir, font == DefaultFont ? 2 : 4);
    // Without this check a font that failed to load would fall back to the default one, and the
    // loop would test that font again unnoticed.
    ASSERT_EQ(GraphResult(), grOk);
    OutTextXY(100, 200, "Best");
    int inked = 0;
    for (int y = 0; y < platform::base::kScreenHeight; ++y) {
      for (int x = 0; x < platform::base::kScreenWidth; ++x) {
        const std::uint8_t c = At(x, y);
        if (c == 0) continue;
        ASSERT_EQ(c, 12);
        ASSERT_GE(x, 100);
        ASSERT_GE(y, 200);
        ++inked;
      }
    }
    // The pixel checks in the loop pass on an empty screen, so this makes sure that text was
    // really drawn.
    EXPECT_GT(inked, 20);
  }
}

TEST_F(GraphicsTest, BoardFrameSeedsFillTheirFacesThroughTheCalls) {
  Open();
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(13);
  SetFillStyle(SolidFill, 14);
  Bar3D(152, 86, 509, 445, 10, true);
  SetFillStyle(SolidFill, 11);
  for (Number row = 0; row < 4; ++row) {
    for (Number col = 0; col < 4; ++col) {
      // Tiles lie 86 apart and are 75 wide: column 3 runs from 3 * 86 + 160 = 418 to 493. The sums
      // are of type int, hence the casts back to Number.
      Bar3D(static_cast<Number>(col * 86 + 160), static_cast<Number>(row * 86 + 100),
            static_cast<Number>(col * 86 + 235), static_cast<Number>(row * 86 + 175), 7, true);
    }
  }
  // The outlines are 3 pixels thick: the frame's left edge covers x 151 to 153.
  EXPECT_EQ(At(150, 200), 0);
  EXPECT_EQ(At(151, 200), 13);
  EXPECT_EQ(At(153, 200), 13);
  EXPECT_EQ(At(154, 200), 14);
  SetFillStyle(SolidFill, 8);
  // The fill stops only at colour 13, not at a change of colour, so it replaces the 14 of the
  // front face. The seed lies between the frame's left outline, x 151 to 153, and the first
  // tile's, which starts at x 159.
  FloodFill(157, 90, 13);
  SetFillStyle(SolidFill, 3);
  // The top face is a narrow strip: the front edge covers y 85 to 87 and the back edge lies 7
  // higher, three quarters of the depth 10, covering y 78 to 80. Row 82 is between them.
  FloodFill(168, 82, 13);
  // Still empty after the top face was filled, which shows that the outline separates the two
  // faces. It has to be checked before the right face gets the same colour 3.
  EXPECT_EQ(At(513, 90), 0);
  FloodFill(513, 90, 13);
  EXPECT_EQ(At(157, 90), 8);
  EXPECT_EQ(At(168, 82), 3);
  EXPECT_EQ(At(513, 90), 3);
  EXPECT_EQ(At(200, 140), 11);
  // The last two points lie outside the frame and would be coloured if a fill had leaked through
  // an outline.
  EXPECT_EQ(At(100, 300), 0);
  EXPECT_EQ(At(600, 60), 0);
}

TEST_F(GraphicsTest, PauseBoxQuartersComeBackUnchanged) {
  Open();
  // Covers the screen with overlapping bars and lines of changing colours, so a shifted or swapped
  // quarter would not match. The outline colour i % 15 + 1 runs from 1 to 15 and is never the
  // background.
  for (Number i = 0; i < 40; ++i) {
    SetColor(static_cast<Number>(i % 15 + 1));
    SetFillStyle(SolidFill, static_cast<Number>((i + 5) % 16));
    Bar3D(static_cast<Number>(i * 16), static_cast<Number>(i * 11 + 20), static_cast<Number>(i * 16 + 30),
          static_cast<Number>(i * 11 + 60), 6, true);
    Line(0, static_cast<Number>(479 - i), 639, static_cast<Number>(i * 12));
  }
  SetFillStyle(SolidFill, 14);
  Bar(0, 450, 639, 480);
  // A copy, not a reference, so it keeps the picture through the ClearDevice below.
  const auto screen = platform::screen::Screen().pixels;
  // The quarters share column 320 and row 240, and the lower ones end at row 480, one past the
  // last row of the screen. Saving and putting back must both cope with that extra row.
  const Number quarters[4][4] = {{0, 0, 320, 240}, {320, 0, 639, 240}, {0, 240, 320, 480}, {320, 240, 639, 480}};
  std::vector<std::vector<std::uint8_t>> saved;
  for (const auto& q : quarters) {
    // The caller owns the buffer, and ImageSize says how many bytes GetImage needs for the same
    // corners.
    saved.emplace_back(ImageSize(q[0], q[1], q[2], q[3]));
    GetImage(q[0], q[1], q[2], q[3], saved.back().data());
  }
  ClearDevice();
  SetBkColor(0);
  // Only the top left corner is given, so the width and height have to come from the saved data.
  for (int i = 0; i < 4; ++i) PutImage(quarters[i][0], quarters[i][1], saved[i].data(), NormalPut);
  EXPECT_EQ(platform::screen::Screen().pixels, screen);
}

TEST_F(GraphicsTest, EmptyFillFillsWithColourZero) {
  Open();
  SetFillStyle(SolidFill, 6);
  Bar(0, 0, 639, 479);
  SetFillStyle(EmptyFill, 6);
  Bar(10, 10, 20, 20);
  // The fill colour 6 is ignored by EmptyFill, yet the bar is not skipped: it overwrites the old 6
  // with 0.
  EXPECT_EQ(At(15, 15), 0);
  EXPECT_EQ(At(21, 21), 6);
}

TEST_F(GraphicsTest, BackgroundColourShowsAtOnce) {
  Open();
  // Sends out whatever the opening left pending, so the count taken next can grow only through the
  // colour change.
  platform::screen::PresentNow();
  const std::uint64_t presented = headless::PresentCount();
  SetBkColor(9);
  platform::screen::PresentNow();
  EXPECT_GT(headless::PresentCount(), presented);
  // The change is made in the palette: entry 0 now shows the RGB value of colour 9, while the
  // pixels keep the number 0 and need no redrawing.
  EXPECT_EQ(headless::LastPresented().palette[0], 0x5555FFu);
  EXPECT_EQ(platform::screen::ShownPalette()[0], 0x5555FFu);
  EXPECT_EQ(platform::screen::ShownPalette()[9], 0x5555FFu);
}

TEST_F(GraphicsTest, ShapesPastTheEdgesAreCutThere) {
  Open();
  SetFillStyle(SolidFill, 5);
  // The extreme corners are 65,535 apart, more than a signed 16-bit number holds, so the clipping
  // must not compute the width in that type.
  Bar(-32768, -32768, 32767, 32767);
  for (const std::uint8_t pixel : platform::screen::Screen().pixels) ASSERT_EQ(pixel, 5);
  ClearDevice();
  SetColor(2);
  SetLineStyle(SolidLn, 0, ThickWidth);
  FillEllipse(0, 0, 32767, 10);
  // The thick outline of the screen's own border: only its inner row and column show.
  Rectangle(-1, -1, 640, 480);
  Line(-32768, -32768, 32767, 32767);
  // Seeds off the screen must do nothing. A fill that started anyway would use colour 5, and (1,
  // 300) below must still be 0.
  FloodFill(-1, 0, 2);
  FloodFill(700, 100, 2);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 479}, {639, 0}, {320, 479}, {639, 240}, {300, 300}}) {
    EXPECT_EQ(At(x, y), 2) << x << "," << y;
  }
  EXPECT_EQ(At(100, 5), 5);
  EXPECT_EQ(At(1, 300), 0);
  // The ellipse's outline is centred on row 10 near x 100 and reaches one row further, to 11, so
  // row 12 is the first clear one with a margin of none.
  EXPECT_EQ(At(100, 12), 0);
}

// The primitives, each kind on a screen of its own so that a failure names the one that
// changed: in both widths where they have one, shown on a grey background, the rasterizer's
// look pinned pixel for pixel.
struct PrimitiveCase {
  // Names the test instance and, after "platform/raster_", the golden as well, so a rename here
  // needs the golden renamed too.
  const char* name;
  // Runs on freshly opened graphics, so it can rely on the opening defaults for whatever it does
  // not set.
  void (*draw)();
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PrimitiveCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const PrimitiveCase& c, std::ostream* out) { *out << c.name; }

// x of the left edge of the NormWidth half and of the ThickWidth half.
Number HalfLeft(Number width) { return width == NormWidth ? Number{0} : Number{320}; }

void DrawBars3D() {
  for (const Number width : {NormWidth, ThickWidth}) {
    const Number dx = HalfLeft(width);
    SetLineStyle(SolidLn, 0, width);
    SetColor(13);
    SetFillStyle(SolidFill, 14);
    Bar3D(static_cast<Number>(dx + 20), 40, static_cast<Number>(dx + 140), 120, 10, true);
    // The second bar has no top, so its back top edge and left slanted edge are missing.
    Bar3D(static_cast<Number>(dx + 180), 40, static_cast<Number>(dx + 260), 120, 7, false);
  }
}

void DrawFilledEllipses() {
  for (const Number width : {NormWidth, ThickWidth}) {
    const Number dx = HalfLeft(width);
    SetLineStyle(SolidLn, 0, width);
    SetColor(1);
    SetFillStyle(SolidFill, 11);
    // One ellipse wider than high and one higher than wide, so both the flat and the steep parts
    // of the curve are pinned.
    FillEllipse(static_cast<Number>(dx + 80), 200, 60, 35);
    FillEllipse(static_cast<Number>(dx + 220), 200, 25, 50);
  }
}

void DrawRectangles() {
  for (const Number width : {NormWidth, ThickWidth}) {
    const Number dx = HalfLeft(width);
    SetLineStyle(SolidLn, 0, width);
    SetColor(4);
    Rectangle(static_cast<Number>(dx + 20), 270, static_cast<Number>(dx + 290), 330);
  }
}

// Sets no line style, so the outline has the NormWidth of a fresh opening. The border passed to
// FloodFill must equal the outline colour 4, or the fill would run out over the screen.
void DrawFloodFill() {
  SetColor(4);
  Rectangle(20, 270, 290, 330);
  SetFillStyle(SolidFill, 3);
  FloodFill(25, 275, 4);
}

void DrawLines() {
  for (const Number width : {NormWidth, ThickWidth}) {
    const Number dx = HalfLeft(width);
    SetLineStyle(SolidLn, 0, width);
    SetColor(4);
    for (Number i = 0; i < 8; ++i) {
      // A fan from upright to flat: the line moves 26 * i pixels sideways over a height of 80. At
      // i = 3 that is 78, still steep, and at i = 4 it is 104, so the major axis changes between
      // them.
      Line(static_cast<Number>(dx + 30 + i * 30), 340, static_cast<Number>(dx + 30 + i * 4), 420);
      Line(static_cast<Number>(dx + 20), static_cast<Number>(345 + i * 9), static_cast<Number>(dx + 290), 430);
    }
  }
}

void DrawShapesCutAtTheEdges() {
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(10);
  SetFillStyle(SolidFill, 3);
  FillEllipse(0, 479, 60, 30);
  FillEllipse(639, 0, 40, 25);
  // Enters the screen at (0, 470) and leaves through the bottom edge near x 30, so one line is cut
  // at two edges.
  Line(-100, 440, 100, 500);
  Line(560, -20, 700, 60);
  SetFillStyle(SolidFill, 12);
  Bar(600, 440, 700, 500);
  Bar(-10, -10, 30, 10);
}

// Keeps the set-up and helpers of GraphicsTest and adds GetParam.
class PrimitivesLookTest : public GraphicsTest, public ::testing::WithParamInterface<PrimitiveCase> {};

TEST_P(PrimitivesLookTest, MatchesItsGolden) {
  Open();
  // Has to follow Open, which sets the background back to 0.
  SetBkColor(7);
  GetParam().draw();
  // LastPresented holds a frame already sent out, so the drawing must be presented before it is
  // compared.
  platform::screen::PresentNow();
  test_support::ExpectMatchesGolden(headless::LastPresented(), std::string("platform/raster_") + GetParam().name);
}

// The lambda supplies the test name suffix. GoogleTest wants these unique and made of letters,
// digits and underscores only, which limits the names used in the cases.
INSTANTIATE_TEST_SUITE_P(Primitives, PrimitivesLookTest,
                         ::testing::Values(PrimitiveCase{"bar3d", DrawBars3D},
                                           PrimitiveCase{"fill_ellipse", DrawFilledEllipses},
                                           PrimitiveCase{"rectangle", DrawRectangles},
                                           PrimitiveCase{"flood_fill", DrawFloodFill},
                                           PrimitiveCase{"line", DrawLines},
                                           PrimitiveCase{"cut_at_the_edges", DrawShapesCutAtTheEdges}),
                         [](const ::testing::TestParamInfo<PrimitiveCase>& param) { return std::string(param.param.name); });

}  // namespace
