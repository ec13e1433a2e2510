// The words as they are passed on: the marks that only decorate the screen are left out, and
// a text to be heard whole is not cut off by what comes before the keyboard waits again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ports/headless/headless.h"
#include "platform/words/words.h"
#include "tests/support/platform_test.h"

namespace {

using platform::backends::SpeechTurn;

struct DecorationCase {
  const char* shown;
  const char* said;
};

class DecorationTest : public ::testing::TestWithParam<DecorationCase> {};

TEST_P(DecorationTest, LeavesOutTheMarksThatOnlyDecorate) {
  EXPECT_EQ(words::WithoutDecoration(GetParam().shown), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DecorationTest,
    ::testing::Values(DecorationCase{"*** MENU ***", "MENU"},
                      DecorationCase{"*** MENU ***. Game, 1 of 4.", "MENU. Game, 1 of 4."},
                      DecorationCase{"Continue . . .", "Continue"},
                      DecorationCase{"Continue . . ., 1 of 2", "Continue, 1 of 2"},
                      DecorationCase{"You are win ! ! ! You made 44 steps.", "You are win! You made 44 steps."},
                      DecorationCase{"Wait...", "Wait"},
                      DecorationCase{"Rules\n=====\n\nMoves\n-----\nEnter - next page", "Rules\n\n\nMoves\n\nEnter - next page"},
                      DecorationCase{"\"Continue . . .\" or \"Exit\"", "\"Continue\" or \"Exit\""},
                      // One mark is a word's own: a dot, a dash, a lone cell of the board.
                      DecorationCase{"9 10 11  .", "9 10 11 ."},
                      DecorationCase{"Runtime error 002 at 0000:0010.", "Runtime error 002 at 0000:0010."},
                      DecorationCase{"***", ""}));

class HeardWholeTest : public test_support::PlatformTest {
 protected:
  void TearDown() override {
    words::SetSpeaking(false);
    PlatformTest::TearDown();
  }
};

// A text to be heard whole makes every text after it wait its turn, until the keyboard has
// waited for the player; then a text cuts off what is being said again.
TEST_F(HeardWholeTest, TextsAfterAWholeOneWaitTheirTurnUntilTheKeyboardWaits) {
  words::SetSpeaking(true);
  words::Say("before");
  words::SayWhole("Saved: Ann, place 2.");
  words::Say("MENU. Game, 1 of 4.");
  words::KeyboardWaits();
  words::Say("Best players, 2 of 4");
  const std::vector<headless::SpokenText> expected{{"before", "en", SpeechTurn::Interrupt},
                                                   {"Saved: Ann, place 2.", "en", SpeechTurn::Interrupt},
                                                   {"MENU. Game, 1 of 4.", "en", SpeechTurn::After},
                                                   {"Best players, 2 of 4", "en", SpeechTurn::Interrupt}};
  EXPECT_EQ(headless::Spoken(), expected);
}

// A screen whose words wait for the keyboard says no change before them, and says them as it
// stands then; one left before it ever waited says them as it goes.
TEST_F(HeardWholeTest, AScreenSaidWhenWaitingSaysHowItStandsThen) {
  words::SetSpeaking(true);
  std::string name;
  {
    const words::ScreenWords spoken([&name] { return "Name: " + name; }, {}, words::Hearing::WholeWhenWaiting);
    EXPECT_TRUE(headless::Spoken().empty());
    name = "K";
    words::Say("K");
    EXPECT_TRUE(headless::Spoken().empty()) << "a change before the screen's words";
    words::KeyboardWaits();
    words::Say("e");
  }
  {
    const words::ScreenWords spoken([&name] { return "Name: " + name; }, {}, words::Hearing::WholeWhenWaiting);
    name = "Ke";
  }
  const std::vector<headless::SpokenText> expected{{"Name: K", "en", SpeechTurn::Interrupt},
                                                   {"e", "en", SpeechTurn::Interrupt},
                                                   {"Name: Ke", "en", SpeechTurn::Interrupt}};
  EXPECT_EQ(headless::Spoken(), expected);
}

}  // namespace
