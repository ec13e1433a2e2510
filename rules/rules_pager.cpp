// The rules pager: "pravila.dat" page by page on the text console, then back to graphics.
#include "rules/rules_pager.h"

#include <string>
#include <string_view>

#include "platform/base/keys.h"
#include "platform/console/actions.h"
#include "platform/console/console.h"
#include "platform/files/text_file.h"
#include "platform/words/words.h"
#include "platform/graphics/graphics.h"
#include "platform/files/paths.h"

using platform::console::ActionMap;
using platform::console::KeyBytes;
using platform::console::ScreenActions;

namespace rules {

namespace {

// Not a key: what the page loop holds after a page that is not the last, so that it waits
// for Enter or Esc (after the last page it holds Enter and goes straight on).
constexpr std::uint8_t kNextPageMark = 10;
// Not a key either: any first value but Esc lets the page loop start.
constexpr std::uint8_t kStartKey = 'n';
constexpr std::size_t kMaxLineChars = 255;
constexpr Number kPageEndRow = 25;
constexpr std::string_view kLineIndent = "         ";  // nine blanks

// "Нажмите любую клавишу для выхода в меню" in code page 866.
constexpr std::string_view kClosingPrompt =
    "\x8D\xA0\xA6\xAC\xA8\xE2\xA5 \xAB\xEE\xA1\xE3\xEE \xAA\xAB\xA0\xA2\xA8\xE8\xE3 "
    "\xA4\xAB\xEF \xA2\xEB\xE5\xAE\xA4\xA0 \xA2 \xAC\xA5\xAD\xEE";

// The driver and mode that InitGraph chose at the last reopen; 0 (Detect) at program start.
Number ReopenDriver = Detect;
Number ReopenMode = 0;

// On a page, a press or A turns it (Enter) and B or Start leaves the rules (Esc); a
// direction turns the page too.
ActionMap PageActions() {
  const KeyBytes next{keys::kEnter};
  ActionMap map;
  map.press = [next](int, int) { return next; };
  map.confirm = map.up = map.down = map.left = map.right = next;
  map.back = map.start = {keys::kEsc};
  return map;
}

}  // namespace

void ShowRules() {
  TextFile rules("pravila.dat");
  rules.Reset();
  CloseGraph();
  ClrScr();
  std::uint8_t key = kStartKey;
  const ScreenActions paging(PageActions());

  while (!rules.Eof() && key != keys::kEsc) {
    Number lineCount = 1;
    // The page's lines as they read, one a line.
    std::string page;
    while (lineCount < kPageEndRow && !rules.Eof()) {
      ++lineCount;
      const std::string line = rules.ReadLineChars(kMaxLineChars);
      rules.SkipLine();
      Write(kLineIndent);
      WriteLn(line);
      if (words::Speaking()) page += (lineCount > 2 ? "\n" : "") + line;
      key = rules.Eof() ? keys::kEnter : kNextPageMark;
    }
    GotoXY(12, 25);
    // The last page goes straight on to the closing prompt: it is never seen, nor said.
    const words::ScreenWords spoken([&page, key] { return key == kNextPageMark ? page : std::string(); });
    do {
      if (KeyPressed()) key = ReadKey();
    } while (key != keys::kEnter && key != keys::kEsc);
  }
  rules.Close();

  ClrScr();
  GotoXY(21, 12);
  WriteLn(kClosingPrompt);
  WaitForAnyKey([] { return std::string(kClosingPrompt); });

  // The DOS original reopened with an empty directory, which looks in the current directory
  // only and so loses an installed game's driver, kept in the built-in directory alone.
  // Reopening with the start-up search keeps the game running there. Should the reopen fail
  // all the same, its result is not read: SetBkColor below finds graphics closed and stops
  // the program with the "BGI Error" report and exit code 1.
  InitGraph(ReopenDriver, ReopenMode, platform::system::BuiltInDriverDirectory());
  SetBkColor(11);
  SetColor(13);
  SetLineStyle(SolidLn, 0, ThickWidth);
}

void ResetRulesPager() {
  ReopenDriver = Detect;
  ReopenMode = 0;
}

}  // namespace rules
