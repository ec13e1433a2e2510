// Tests of the action maps: pointer and controller events turned into key bytes through the
// map in force when the program takes input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/actions.h"
#include "platform/port/exits.h"
#include "platform/ports/headless/headless.h"
#include "platform/console/console.h"
#include "platform/base/keys.h"
#include "platform/system/stops.h"
#include "tests/support/platform_test.h"

using platform::console::ActionMap;
using platform::console::ExtendedKey;
using platform::console::Joined;
using platform::console::KeyBytes;
using platform::console::Repeated;
using platform::console::ScreenActions;

namespace {

using platform::backends::ControlAction;
using platform::backends::PointerButton;
using ActionsTest = test_support::PlatformTest;
using keys::kEnter;
using keys::kExtended;
using keys::scan::kDown;
using keys::scan::kLeft;
using keys::scan::kRight;
using keys::scan::kUp;

// Reads `count` bytes.
std::vector<int> ReadBytes(int count) {
  std::vector<int> read;
  // The script must hold enough input for the count: when it is used up, ReadKey throws
  // ProgramExit instead of returning.
  for (int i = 0; i < count; ++i) read.push_back(ReadKey());
  return read;
}

// A map that names every action by a letter of its own, and a press by its point.
ActionMap LetterMap() {
  ActionMap map;
  // The point is narrowed to bytes, so tests that compare it must keep both coordinates below 256.
  map.press = [](int x, int y) { return KeyBytes{'p', static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)}; };
  map.back = {'b'};
  map.confirm = {'a'};
  map.start = {'s'};
  map.up = ExtendedKey(keys::scan::kUp);
  map.down = ExtendedKey(keys::scan::kDown);
  map.left = ExtendedKey(keys::scan::kLeft);
  map.right = ExtendedKey(keys::scan::kRight);
  return map;
}

TEST_F(ActionsTest, WithNoMapEveryActionIsOneEnter) {
  // Two presses and seven controls make nine Enters. The arrows give one byte here too, not the
  // two bytes of an extended key.
  headless::AddPointer(10, 20);
  headless::AddPointer(600, 400, PointerButton::Secondary);
  for (const ControlAction action : {ControlAction::Up, ControlAction::Down, ControlAction::Left, ControlAction::Right,
                                     ControlAction::Confirm, ControlAction::Back, ControlAction::Start}) {
    headless::AddControl(action);
  }
  // The plain key marks the end: a surplus byte from one of the actions would push it out of the
  // tenth place.
  headless::AddKeys("x");
  EXPECT_EQ(ReadBytes(10), (std::vector<int>{kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, 'x'}));
}

TEST_F(ActionsTest, EachActionGivesTheBytesOfTheMapInForce) {
  // The map is in force for as long as this object lives, so it needs a name; a temporary would be
  // gone before the first event is read.
  const ScreenActions screen(LetterMap());
  headless::AddPointer(40, 50);
  // The secondary button acts as Back: it gives 'b', and its point is not reported.
  headless::AddPointer(1, 2, PointerButton::Secondary);
  headless::AddControl(ControlAction::Confirm);
  headless::AddControl(ControlAction::Back);
  headless::AddControl(ControlAction::Start);
  headless::AddControl(ControlAction::Up);
  headless::AddControl(ControlAction::Down);
  headless::AddControl(ControlAction::Left);
  headless::AddControl(ControlAction::Right);
  // The count is 3 bytes for the press, 4 single letters and 4 arrows of 2 bytes each: 3 + 4 + 8 =
  // 15.
  EXPECT_EQ(ReadBytes(15), (std::vector<int>{'p', 40, 50, 'b', 'a', 'b', 's', kExtended, kUp, kExtended, kDown,
                                             kExtended, kLeft, kExtended, kRight}));
}

TEST_F(ActionsTest, AnActionThatMeansNothingIsPassedOverLikeNoEvent) {
  // A map with unset actions differs from having no map: here the press and Back give no bytes,
  // while without a map they would be Enters.
  ActionMap map;
  map.confirm = {keys::kEnter};
  const ScreenActions screen(map);
  headless::AddPointer(5, 5);
  headless::AddControl(ControlAction::Back);
  headless::AddControl(ControlAction::Confirm);
  EXPECT_EQ(ReadKey(), kEnter);
  headless::AddPointer(5, 5, PointerButton::Secondary);
  // The secondary press means the unset Back, so the poll that meets it answers false and leaves
  // no byte behind.
  EXPECT_FALSE(KeyPressed());
}

TEST_F(ActionsTest, AnEventIsTranslatedWhenTakenWithTheStateOfThatMoment) {
  std::uint8_t highlight = 1;
  ActionMap map;
  // The reference makes the press read the variable when it is called, so the variable has to
  // outlive the map.
  map.press = [&highlight](int, int) { return KeyBytes{highlight}; };
  const ScreenActions screen(map);
  headless::AddKeys("k");
  headless::AddPointer(0, 0);
  EXPECT_EQ(ReadKey(), 'k');
  // The press was queued while the value was 1 but is still untranslated, so it must give 7.
  // Translating at queueing time would give 1.
  highlight = 7;
  EXPECT_EQ(ReadKey(), 7);
}

TEST_F(ActionsTest, AllBytesOfOneActionAreTypedAheadBeforeTheNextEvent) {
  const ScreenActions screen(LetterMap());
  headless::AddPointer(3, 4);
  headless::AddKeys("z");
  EXPECT_EQ(ReadKey(), 'p');
  // The bytes 3 and 4 of the press are already waiting, and they must come out before 'z'.
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadBytes(3), (std::vector<int>{3, 4, 'z'}));
}

TEST_F(ActionsTest, AnInnerScreenMapGivesWayToTheOuterOneWhenItEnds) {
  const ScreenActions outer(LetterMap());
  {
    ActionMap inner;
    inner.confirm = {'i'};
    const ScreenActions screen(inner);
    headless::AddControl(ControlAction::Confirm);
    EXPECT_EQ(ReadKey(), 'i');
  }
  // The event is read after the inner object is destroyed, so the outer map answers with 'a' and
  // not 'i'.
  headless::AddControl(ControlAction::Confirm);
  EXPECT_EQ(ReadKey(), 'a');
}

TEST_F(ActionsTest, AStopInsideAScreenRestoresThePlainMap) {
  try {
    const ScreenActions screen(LetterMap());
    headless::AddQuit();
    // The quit request makes ReadKey throw, and unwinding destroys the screen's map on the way to
    // the handler. Back then gives Enter again instead of the map's 'b'.
    ReadKey();
  } catch (const platform::system::ProgramExit&) {
  }
  headless::AddControl(ControlAction::Back);
  EXPECT_EQ(ReadKey(), kEnter);
}

TEST_F(ActionsTest, TheBackendLearnsWhileAScreenWantsText) {
  EXPECT_FALSE(headless::TextWanted());
  {
    ActionMap nameEntry;
    nameEntry.wantsText = true;
    const ScreenActions screen(nameEntry);
    EXPECT_TRUE(headless::TextWanted());
    {
      // A screen inside that reads no text takes the wish away while it waits.
      const ScreenActions inner(LetterMap());
      // LetterMap leaves wantsText at its default of false, and the innermost map decides.
      EXPECT_FALSE(headless::TextWanted());
    }
    EXPECT_TRUE(headless::TextWanted());
  }
  EXPECT_FALSE(headless::TextWanted());
}

TEST(ActionBytesTest, JoinedAndRepeatedKeepTheOrder) {
  EXPECT_EQ(Joined({ExtendedKey(kDown), {kEnter}}), (KeyBytes{kExtended, kDown, kEnter}));
  EXPECT_EQ(Repeated(ExtendedKey(kUp), 3),
            (KeyBytes{kExtended, kUp, kExtended, kUp, kExtended, kUp}));
  // Zero repeats give no bytes at all, not one copy.
  EXPECT_TRUE(Repeated({32}, 0).empty());
}

}  // namespace
