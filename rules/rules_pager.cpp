// The rules pager: "pravila.dat" page by page on the text console, then back to graphics.
#include "rules/rules_pager.h"

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/paths.h"

namespace {

constexpr std::uint8_t kEnterKey = 13;
constexpr std::uint8_t kEscKey = 27;
constexpr std::uint8_t kLineFeedKey = 10;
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

}  // namespace

void ShowRules() {
  TextFile rules("pravila.dat");
  rules.Reset();
  CloseGraph();
  ClrScr();
  std::uint8_t key = kStartKey;

  while (!rules.Eof() && key != kEscKey) {
    Number lineCount = 1;
    while (lineCount < kPageEndRow && !rules.Eof()) {
      ++lineCount;
      const std::string line = rules.ReadLineChars(kMaxLineChars);
      rules.SkipLine();
      Write(kLineIndent);
      WriteLn(line);
      key = rules.Eof() ? kEnterKey : kLineFeedKey;
    }
    GotoXY(12, 25);
    do {
      if (KeyPressed()) key = ReadKey();
    } while (key != kEnterKey && key != kEscKey);
  }
  rules.Close();

  ClrScr();
  GotoXY(21, 12);
  WriteLn(kClosingPrompt);
  while (!KeyPressed()) {
  }
  ReadKey();

  // The DOS original reopened with an empty directory, which looks in the current directory
  // only and so loses an installed game's driver, kept in the built-in directory alone.
  // Reopening with the start-up search keeps the game running there. Should the reopen fail
  // all the same, its result is not read: SetBkColor below finds graphics closed and stops
  // the program with the "BGI Error" report and exit code 1.
  InitGraph(ReopenDriver, ReopenMode, platform::BuiltInDriverDirectory());
  SetBkColor(11);
  SetColor(13);
  SetLineStyle(SolidLn, 0, ThickWidth);
}

void ResetRulesPager() {
  ReopenDriver = Detect;
  ReopenMode = 0;
}
