// The main menu: four bars on a LightBlue screen, a highlight moved by Up and Down.
#include "shell/main_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/base/keys.h"
#include "platform/console/actions.h"
#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "platform/system/numbers.h"
#include "platform/words/words.h"

using platform::console::ActionMap;
using platform::console::ExtendedKey;
using platform::console::Joined;
using platform::console::KeyBytes;
using platform::console::Repeated;
using platform::console::ScreenActions;

namespace shell {

namespace {

constexpr Number kItemCount = 4;
constexpr std::array<std::string_view, kItemCount> kItemTexts = {"Game", "Best players", "About this game", "Exit "};
constexpr std::string_view kCreditLine = "fifteen: the 15 puzzle, after the DOS original";

// Bars are 50 rows high at a pitch of 70: item 0 spans rows 145 to 195, item 3 rows 355 to 405.
Number ItemTop(Number item) { return static_cast<Number>(145 + 70 * item); }
Number ItemBottom(Number item) { return static_cast<Number>(195 + 70 * item); }

void DrawItemBar(Number item) { Bar(35, ItemTop(item), 605, ItemBottom(item)); }

// The item whose bar or text lies under (x, y), the text reaching 10 rows above its bar; -1
// for none.
Number ItemAt(int x, int y) {
  if (x < 35 || x > 605) return -1;
  for (Number item = 0; item < kItemCount; ++item) {
    // Item 1, for example, takes rows 205 to 265; rows 196 to 204, between it and item 0, belong
    // to no item.
    if (y >= ItemTop(item) - 10 && y <= ItemBottom(item)) return item;
  }
  return -1;
}

// A press on an item moves the highlight there as Up and Down would, then chooses it.
ActionMap MenuActions(const Number& MenuChoice) {
  ActionMap map;
  map.press = [&MenuChoice](int x, int y) {
    const Number item = ItemAt(x, y);
    if (item < 0) return KeyBytes{};
    const Number steps = static_cast<Number>(item - MenuChoice);
    const KeyBytes arrow = ExtendedKey(steps > 0 ? keys::scan::kDown : keys::scan::kUp);
    return Joined({Repeated(arrow, steps > 0 ? steps : -steps), {keys::kEnter}});
  };
  map.confirm = map.start = {keys::kEnter};
  map.up = ExtendedKey(keys::scan::kUp);
  map.down = ExtendedKey(keys::scan::kDown);
  return map;
}

constexpr std::string_view kTitle = "*** MENU ***";

// The item as it reads, without the blank after "Exit".
std::string_view ItemText(Number item) {
  std::string_view text = kItemTexts[static_cast<std::size_t>(item)];
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// "Best players, 2 of 4".
std::string ItemWords(Number item) {
  return std::string(ItemText(item)) + ", " + NumberToText(item + 1) + " of " + NumberToText(kItemCount);
}

// The title, said without its stars; the first menu of a run tells of F1 too.
std::string MenuShown(Number item) {
  return std::string(kTitle) + ". " + ItemWords(item) + "." + words::F1ToldOnce();
}

std::string WholeMenu(Number item) {
  std::string whole = std::string(kTitle) + ".";
  for (Number i = 0; i < kItemCount; ++i) {
    // Each item a sentence of its own, so that every voice pauses between them.
    whole += " ";
    whole += ItemText(i);
    whole += ".";
  }
  return whole + " " + ItemWords(item) + ".";
}

}  // namespace

void RunMainMenu(Number& MenuChoice) {
  MenuChoice = 0;
  ClearDevice();

  SetColor(1);
  SetFillStyle(SolidFill, 1);
  for (Number item = 0; item < kItemCount; ++item) DrawItemBar(item);
  FillEllipse(298, 57, 210, 35);

  SetColor(12);
  SetTextStyle(TriplexFont, HorizDir, 1);
  OutTextXY(20, 450, kCreditLine);
  SetColor(8);
  SetTextStyle(TriplexFont, HorizDir, 6);
  OutTextXY(142, 33, "*** MENU ***");
  SetColor(10);
  OutTextXY(140, 30, "*** MENU ***");
  SetBkColor(9);

  const ScreenActions waiting(MenuActions(MenuChoice));
  const words::ScreenWords spoken([&MenuChoice] { return MenuShown(MenuChoice); },
                                  [&MenuChoice] { return WholeMenu(MenuChoice); });
  Number key = 0;
  do {
    SetFillStyle(SolidFill, 5);
    DrawItemBar(MenuChoice);
    for (Number item = 0; item < kItemCount; ++item) {
      OutTextXY(50, static_cast<Number>(135 + 70 * item), kItemTexts[static_cast<std::size_t>(item)]);
    }
    key = ReadKey();
    SetFillStyle(SolidFill, 1);
    DrawItemBar(MenuChoice);
    if (key == keys::scan::kUp) --MenuChoice;
    if (key == keys::scan::kDown) ++MenuChoice;
    if (MenuChoice < 0) MenuChoice = kItemCount - 1;
    if (MenuChoice >= kItemCount) MenuChoice = 0;
    if (key == keys::scan::kUp || key == keys::scan::kDown) words::Say(ItemWords(MenuChoice));
    SetColor(10);
  } while (key != keys::kEnter);
}

}  // namespace shell
