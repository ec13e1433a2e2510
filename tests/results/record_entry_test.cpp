// The record entry: where a won game's count goes, the shift, the name input, the name screen
// and the save, quits included.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ports/headless/headless.h"
#include "platform/base/keys.h"
#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "platform/seams/test_seams.h"
#include "platform/system/numbers.h"
#include "platform/system/stops.h"
#include "results/record_entry.h"
#include "results/results_table.h"
#include "tests/support/golden.h"
#include "tests/support/pictures.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"
#include "tests/support/stop_capture.h"

namespace results {
namespace {

namespace seams = platform::seams::test;
using headless::Picture;
using test_support::CatchStop;
using test_support::IndexAt;
using test_support::PlayFolder;

using Counts = std::array<std::string, 5>;

// Entries 1..12 as a list, to compare whole tables.
std::vector<std::string> Table() { return {ResultsTable.begin() + 1, ResultsTable.end()}; }

// ---- Placement ------------------------------------------------------------------------

struct PlaceCase {
  // Also becomes the test's name through PlaceCaseName, so it must be unique and hold only
  // characters gtest allows in names, such as letters and digits.
  const char* label;
  Counts counts;
  Number moveCount;
  Number expectedPlace;  // 6: no place
};

// Test names and failure messages show the case's label, not its bytes.
void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.label; }

// Rising counts with gaps of ten, so a count can fall between two places, equal one of them, or
// lie outside them all.
const Counts kTens = {"20", "30", "40", "50", "60"};
const Counts kNone = {"", "", "", "", ""};

class PlacementTest : public ::testing::TestWithParam<PlaceCase> {
 protected:
  // ResultsTable is shared by the whole process, so a case must not leave its counts behind for
  // the tests that follow.
  void TearDown() override { ClearResults(); }
};

TEST_P(PlacementTest, FindsTheFirstPlaceWithAGreaterCount) {
  const PlaceCase& c = GetParam();
  ClearResults();
  // Place k keeps its name in entry 2k-1 and its count in entry 2k, so place 3 is entries 5 and 6.
  for (std::size_t k = 1; k <= 5; ++k) {
    ResultsTable[2 * k - 1] = "N" + std::to_string(k);
    ResultsTable[2 * k] = c.counts[k - 1];
  }
  // Place 6 never counts, however small the count it holds.
  ResultsTable[12] = "32767";
  // With kTens and 35, the counts 20 and 30 are not greater and 40 is the first that is, which
  // gives place 3. An equal count is not greater either, so 20 passes the first place and gets
  // place 2.
  EXPECT_EQ(RecordPlace(c.moveCount), c.expectedPlace);
}

std::string PlaceCaseName(const ::testing::TestParamInfo<PlaceCase>& param) { return param.param.label; }

// The counts are texts, read as 32-bit numbers and then cut to a signed 16-bit Number. So 65538
// becomes 2 and is displaced by 1, 40000 becomes -25536 and is not, and $FFFF0005 becomes 5. A
// text that cannot be read counts as 0, which no won game's count is below.
INSTANTIATE_TEST_SUITE_P(
    Counts, PlacementTest,
    ::testing::Values(
        PlaceCase{"Between30And40", kTens, 35, 3}, PlaceCase{"EqualToTheLastIsNoPlace", kTens, 60, 6},
        PlaceCase{"EqualGoesBelow", kTens, 20, 2}, PlaceCase{"BelowAll", kTens, 19, 1},
        PlaceCase{"JustBelowTheLast", kTens, 59, 5}, PlaceCase{"AboveAll", kTens, 61, 6},
        PlaceCase{"AllEmpty", kNone, 1, 6},
        PlaceCase{"TrailingLetterReadsAsZero", {"12x", "", "", "", ""}, 5, 6},
        PlaceCase{"TrailingSpaceReadsAsZero", {"12 ", "", "", "", ""}, 5, 6},
        PlaceCase{"LeadingSpacesAreSkipped", {"  12", "", "", "", ""}, 5, 1},
        PlaceCase{"PlusSign", {"+12", "", "", "", ""}, 5, 1},
        PlaceCase{"SignAloneIsZero", {"+", "-", " ", "$", ""}, 1, 6},
        PlaceCase{"HexUpper", {"$1F", "", "", "", ""}, 30, 1},
        PlaceCase{"HexLower", {"$1f", "", "", "", ""}, 31, 6},
        PlaceCase{"CStyleHexIsZero", {"0x10", "", "", "", ""}, 1, 6},
        PlaceCase{"NegativeIsNeverDisplaced", {"-5", "", "", "", ""}, 1, 6},
        PlaceCase{"UnreadablePlaceIsPassed", {"abc", "20", "", "", ""}, 10, 2},
        PlaceCase{"Low16BitsOf65537IsOne", {"65537", "", "", "", ""}, 1, 6},
        PlaceCase{"Low16BitsOf65538IsTwo", {"65538", "", "", "", ""}, 1, 1},
        PlaceCase{"FortyThousandIsNegative", {"40000", "", "", "", ""}, 1, 6},
        PlaceCase{"LargestNumber", {"32767", "", "", "", ""}, 32766, 1},
        PlaceCase{"OverThirtyTwoBitsIsZero", {"2147483648", "", "", "", ""}, 1, 6},
        PlaceCase{"LowestThirtyTwoBitLow16IsZero", {"-2147483648", "", "", "", ""}, 1, 6},
        PlaceCase{"HexPatternLow16", {"$FFFF0005", "", "", "", ""}, 4, 1},
        PlaceCase{"HexOverThirtyTwoBitsIsZero", {"$100000005", "", "", "", ""}, 4, 6}),
    PlaceCaseName);

// ---- The record screen ----------------------------------------------------------------

const std::string kSample =
    "Anna\r\n20\r\nBoris\r\n30\r\nClara\r\n40\r\nDenis\r\n50\r\nElena\r\n60\r\n";

// Feeds `keys` to the headless script; a 0 byte and the byte after it are one extended key.
void AddScriptKeys(std::string_view keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // A 0 byte at the very end has no partner, so it goes to the other branch as a plain key. The
    // increment consumes the second byte, so it is not fed again as a letter: "\0Hi" gives
    // extended key H, then "i".
    if (keys[i] == '\0' && i + 1 < keys.size()) {
      headless::AddExtendedKey(static_cast<std::uint8_t>(keys[++i]));
    } else {
      headless::AddKeys(keys.substr(i, 1));
    }
  }
}

// Tests queue the whole script first and only then call Enter, because EnterRecord reads its keys
// until Enter or a quit ends it.
class RecordTest : public test_support::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // Loading fills entries 1 to 10 only, so without this an old place 6 pair would stay in
    // entries 11 and 12 and spoil comparisons of the whole table.
    ClearResults();
    folder_.WriteFile("rezult.dat", kSample);
    LoadResults();
    // A fatal assertion in a helper returns only from that helper; the macro makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(test_support::OpenGraphics());
    // What the victory screen leaves.
    SetColor(4);
    SetTextStyle(ScriptFont, HorizDir, 5);
    SetLineStyle(SolidLn, 0, ThickWidth);
    // Colour 0 now shows Yellow. The tests use this to tell whether the name screen was opened: it
    // turns colour 0 back to Black, while a game without a place leaves it Yellow.
    SetBkColor(14);
  }
  void TearDown() override {
    ClearResults();
    PlatformTest::TearDown();
  }

  // Runs EnterRecord after a game won in `count` slides.
  static std::optional<test_support::Stop> Enter(Number count) {
    // The result is empty when EnterRecord returns normally, and holds the stop when a quit or a
    // run-time error ends it.
    return CatchStop([count] { EnterRecord({true, count, NumberToText(count)}); });
  }

  // Constructed before SetUp and destroyed after TearDown, so the folder is there for every load
  // and save of a test.
  PlayFolder folder_;
};

struct ShiftCase {
  // The test's name is built from this number, so no two cases may share a count.
  Number count;
  std::vector<std::string> table;  // entries 1..12 after the name "New"
};

void PrintTo(const ShiftCase& c, std::ostream* out) { *out << "count " << c.count; }

class ShiftTest : public RecordTest, public ::testing::WithParamInterface<ShiftCase> {};

// The old fifth place moves to entries 11 and 12: still in memory, but no longer in the file.
TEST_P(ShiftTest, MakesRoomAndSavesTheFirstFivePlaces) {
  const ShiftCase& c = GetParam();
  AddScriptKeys("New");
  headless::AddKeys({keys::kEnter});
  ASSERT_EQ(Enter(c.count), std::nullopt);
  EXPECT_EQ(Table(), c.table);
  std::string file;
  // Stops after ten of the twelve entries, so the expected file lacks the pair pushed to place 6.
  for (std::size_t n = 0; n < 10; ++n) file += c.table[n] + "\r\n";
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), file);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ShiftTest,
    ::testing::Values(
        ShiftCase{19, {"New", "19", "Anna", "20", "Boris", "30", "Clara", "40", "Denis", "50", "Elena", "60"}},
        ShiftCase{20, {"Anna", "20", "New", "20", "Boris", "30", "Clara", "40", "Denis", "50", "Elena", "60"}},
        ShiftCase{35, {"Anna", "20", "Boris", "30", "New", "35", "Clara", "40", "Denis", "50", "Elena", "60"}},
        ShiftCase{59, {"Anna", "20", "Boris", "30", "Clara", "40", "Denis", "50", "New", "59", "Elena", "60"}}),
    [](const ::testing::TestParamInfo<ShiftCase>& param) { return "Count" + std::to_string(param.param.count); });

// 60 only equals Elena's count, the last one, so the game gets no place and EnterRecord must
// return without touching the script.
TEST_F(RecordTest, NoPlaceDrawsNothingSavesNothingAndReadsNoKey) {
  const auto before = Table();
  headless::AddSnapshot();
  AddScriptKeys("Q");
  ASSERT_EQ(Enter(60), std::nullopt);
  EXPECT_EQ(Table(), before);
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), kSample);
  // Getting Q back shows that EnterRecord took nothing from the script.
  EXPECT_EQ(ReadKey(), 'Q') << "the key is left for the main menu";
  ASSERT_EQ(headless::Snapshots().size(), 1U);
  EXPECT_EQ(headless::Snapshots()[0].palette[0], 0xFFFF55U) << "colour 0 still shows Yellow";
}

struct NameCase {
  const char* label;
  std::string keys;  // typed before Enter; a 0 byte and the next one are an extended key
  std::string name;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.label; }

class NameInputTest : public RecordTest, public ::testing::WithParamInterface<NameCase> {};

// A count of 7 beats Anna's 20, so the record always lands in place 1, entries 1 and 2.
TEST_P(NameInputTest, StoresTheAcceptedCharacters) {
  const NameCase& c = GetParam();
  AddScriptKeys(c.keys);
  headless::AddKeys({keys::kEnter});
  ASSERT_EQ(Enter(7), std::nullopt);
  EXPECT_EQ(ResultsTable[1], c.name);
  EXPECT_EQ(ResultsTable[2], "7");
  // The 5 covers the line end after the name, the digit 7 and its own line end: 2 + 1 + 2 bytes.
  EXPECT_EQ(folder_.ReadFile("rezult.dat").substr(0, c.name.size() + 5), c.name + "\r\n7\r\n");
}

std::string NameCaseName(const ::testing::TestParamInfo<NameCase>& param) { return param.param.label; }

// Accepted characters run from "!" to "y". Refused ones do not use up the ten: in RefusedKeys "b"
// is the sixteenth byte and is still stored. Backspace is refused too and erases nothing. The
// literal is split before "b" because "\x01b" would be read as one hex escape, and the arrow case
// needs its length of 9 because its text contains NUL bytes.
INSTANTIATE_TEST_SUITE_P(
    Keys, NameInputTest,
    ::testing::Values(NameCase{"EnterFirstIsNoname", "", "Noname"},
                      NameCase{"TwelveLettersKeepTen", "ABCDEFGHIJKL", "ABCDEFGHIJ"},
                      NameCase{"RefusedKeys", std::string("A z\b\x1b\t\x7f{|}~\x80\xE0\xFF\x01" "b"), "Ab"},
                      NameCase{"OnlyRefusedKeysIsNoname", " z\x1b\b", "Noname"},
                      NameCase{"BangAndSmallYAreTheEnds", "!y\x20\x7a", "!y"},
                      NameCase{"ArrowScanCodesAreLetters", std::string("\0Hi\0P\0K\0M", 9), "HiPKM"},
                      NameCase{"DigitsAndPunctuation", "R2-D2.#", "R2-D2.#"},
                      NameCase{"AfterTheTenthOnlyEnterCounts", "0123456789abc\x1b", "0123456789"}),
    NameCaseName);

// The player's name that a controller's X or a press in the frame types: what the entry would
// take of it typed.
TEST(NameTypedForTest, KeepsWhatTheEntryTakesUpToTen) {
  const struct {
    const char* utf8;
    const char* typed;
  } cases[] = {
      {"Anna", "Anna"},
      {"John Smith", "JohnSmith"},
      {"Maximilian Alexander", "Maximilian"},
      {"", ""},
      {"Анна", ""},
      {"Zoë-Ann", "Zo-Ann"},
      {"x_{y}|z~", "x_y"},
      {"R2-D2.#!", "R2-D2.#!"},
  };
  // "ë" is two UTF-8 bytes, both above "y", so both are dropped and "Zo-Ann" remains; a name
  // wholly in Cyrillic leaves nothing.
  for (const auto& c : cases) EXPECT_EQ(NameTypedFor(c.utf8), c.typed) << c.utf8;
}

TEST_F(RecordTest, NameScreenPartWayThroughTyping) {
  AddScriptKeys("Pet");
  headless::AddSnapshot();
  // All three keys are refused, so the second picture must equal the first, and the backspace must
  // not remove the "t" of the final "Petya".
  AddScriptKeys("z \b");
  headless::AddSnapshot();
  AddScriptKeys("ya");
  headless::AddKeys({keys::kEnter});
  ASSERT_EQ(Enter(35), std::nullopt);
  // 35 goes before Clara's 40 into place 3, whose name is entry 5.
  EXPECT_EQ(ResultsTable[5], "Petya");
  ASSERT_EQ(headless::Snapshots().size(), 2U);
  const Picture& typed = headless::Snapshots()[0];
  EXPECT_EQ(typed, headless::Snapshots()[1]) << "refused keys draw nothing";
  EXPECT_EQ(typed.palette[0], 0x000000U) << "colour 0 shows Black again";
  // Both frames in LightGreen, three pixels thick; the input box inside them is empty.
  for (const auto& [x, y] : {std::pair{300, 225}, {300, 290}, {100, 250}, {525, 250}, {300, 223}, {98, 260}}) {
    EXPECT_EQ(IndexAt(typed, x, y), 10) << x << "," << y;
  }
  EXPECT_EQ(IndexAt(typed, 300, 280), 0);
  test_support::ExpectMatchesGolden(typed, "results/name_screen_partway");
}

TEST_F(RecordTest, EachCharacterStandsInItsOwnCell) {
  // "i" and "W" differ in width, and still start 40 pixels apart.
  AddScriptKeys("W");
  headless::AddSnapshot();
  AddScriptKeys("i");
  headless::AddSnapshot();
  headless::AddKeys({keys::kEnter});
  ASSERT_EQ(Enter(35), std::nullopt);
  const auto& shots = headless::Snapshots();
  ASSERT_EQ(shots.size(), 2U);
  int firstChanged = -1;
  int lastChanged = -1;
  for (int x = 0; x < 640; ++x) {
    // These rows lie between the frame lines checked above at y 225 and 290, so only the inside of
    // the input box is compared.
    for (int y = 227; y < 289; ++y) {
      if (IndexAt(shots[0], x, y) != IndexAt(shots[1], x, y)) {
        // Columns are scanned from left to right, so the first hit is the left edge of the change
        // and the last hit its right edge. If nothing changed, both stay -1 and the check against
        // 160 fails.
        if (firstChanged < 0) firstChanged = x;
        lastChanged = x;
      }
    }
  }
  EXPECT_GE(firstChanged, 160) << "the second character starts at x 160";
  EXPECT_LT(lastChanged, 200);
}

// The shift happens before the save even when the name is cut short: "Pe" takes place 3 and Elena
// drops out of the file.
TEST_F(RecordTest, QuitWhileTypingSavesThePartialName) {
  AddScriptKeys("Pe");
  headless::AddQuit();
  const auto stop = Enter(35);
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 0);
  EXPECT_TRUE(stop->quitRequested);
  EXPECT_EQ(folder_.ReadFile("rezult.dat"),
            "Anna\r\n20\r\nBoris\r\n30\r\nPe\r\n35\r\nClara\r\n40\r\nDenis\r\n50\r\n");
}

// An empty name becomes Noname at a quit just as it does when Enter is the first key.
TEST_F(RecordTest, QuitBeforeTheFirstKeySavesNoname) {
  headless::AddQuit();
  const auto stop = Enter(19);
  ASSERT_TRUE(stop.has_value());
  EXPECT_TRUE(stop->quitRequested);
  EXPECT_EQ(folder_.ReadFile("rezult.dat"),
            "Noname\r\n19\r\nAnna\r\n20\r\nBoris\r\n30\r\nClara\r\n40\r\nDenis\r\n50\r\n");
}

TEST_F(RecordTest, AFailedSaveAtTheQuitStopsWithTheErrorAndKeepsTheOldFile) {
  AddScriptKeys("Pe");
  headless::AddQuit();
  // Only the flush fails; returning 0 lets every other step go ahead.
  seams::SetFileFault([](seams::FileStep step) { return step == seams::FileStep::Flush ? ENOSPC : 0; });
  const auto stop = Enter(35);
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 101);
  // The save's error replaces the quit: the stop carries code 101 instead of 0 and is no longer
  // marked as requested.
  EXPECT_FALSE(stop->quitRequested);
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), kSample);
}

TEST_F(RecordTest, AFailedSaveAfterEnterStopsWithTheOldFileWhole) {
  AddScriptKeys("Petya");
  headless::AddKeys({keys::kEnter});
  // The rename is the step that would replace the old file, so failing it must leave the old bytes
  // in place.
  seams::SetFileFault([](seams::FileStep step) { return step == seams::FileStep::Rename ? EACCES : 0; });
  const auto stop = Enter(35);
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 5);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the text after "at" open.
  EXPECT_EQ(stop->terminalOutput.rfind("Runtime error 005 at ", 0), 0U) << stop->terminalOutput;
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), kSample);
}

TEST_F(RecordTest, RecordsOfOneRunFollowEachOther) {
  AddScriptKeys("Ivan");
  headless::AddKeys({keys::kEnter});
  ASSERT_EQ(Enter(25), std::nullopt);
  AddScriptKeys("Olga");
  headless::AddKeys({keys::kEnter});
  // The table is not reloaded between the two games. Olga's 25 meets Ivan's 25, which is not
  // greater, so she goes below him into place 3.
  ASSERT_EQ(Enter(25), std::nullopt);
  EXPECT_EQ(folder_.ReadFile("rezult.dat"),
            "Anna\r\n20\r\nIvan\r\n25\r\nOlga\r\n25\r\nBoris\r\n30\r\nClara\r\n40\r\n");
  // The first record moved Elena to place 6; the second moved Denis there, and Elena left the
  // table altogether.
  EXPECT_EQ(ResultsTable[11], "Denis") << "the last one pushed out";
}

}  // namespace
}  // namespace results
