// The victory screen: the word Victory rising letter by letter, two growing Red lines, the count.
#include "puzzle/victory_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "platform/system/numbers.h"
#include "platform/words/words.h"
#include "puzzle/game_state.h"

namespace puzzle {

namespace {

struct BannerLetter {
  char letter;
  Number x;
};

constexpr std::array<BannerLetter, 7> kBanner{{
    {'V', 100},
    {'i', 170},
    {'c', 205},
    {'t', 255},
    {'o', 300},
    {'r', 359},
    {'y', 410},
}};

void DrawLetter(Number color, Number x, Number y, char ch) {
  SetColor(color);
  SetTextStyle(TriplexFont, HorizDir, 10);
  OutTextXY(x, y, std::string_view(&ch, 1));
}

}  // namespace

void RaiseLetter(Number fromY, Number toY, Number x, char ch) {
  if (fromY >= toY) {
    for (int y = fromY; y >= toY; --y) {
      DrawLetter(1, x, static_cast<Number>(y), ch);
      // The drawing itself takes next to no time; a millisecond here lets the display show the
      // letter at each height, about 0.3 s a letter, without changing what is drawn.
      Delay(1);
      // Yellow over Yellow: the wipe works only because colour 0 shows Yellow by now.
      DrawLetter(14, x, static_cast<Number>(y), ch);
    }
  }
  DrawLetter(1, x, toY, ch);
}

void ShowVictoryBanner() {
  SetBkColor(14);
  for (const BannerLetter& b : kBanner) RaiseLetter(480, 220, b.x, b.letter);

  SetColor(4);
  SetLineStyle(SolidLn, 0, ThickWidth);
  for (Number x = 115; x <= 405; ++x) {
    Delay(3);
    Line(x, 355, static_cast<Number>(x + 20), 355);
    Line(x, 240, x, 240);
  }
  for (Number x = 455; x <= 470; ++x) {
    Delay(3);
    Line(x, 355, static_cast<Number>(x + 5), 355);
  }
}

void ShowVictoryScreen() {
  ClearDevice();
  ShowVictoryBanner();
  SetColor(4);
  SetTextStyle(ScriptFont, HorizDir, 5);
  OutTextXY(100, 50, "You are win ! ! !");
  MoveCountText = NumberToText(MoveCount);
  OutTextXY(100, 100, "You made");
  OutTextXY(150, 150, MoveCountText);
  OutTextXY(250, 150, "steps.");

  // Any key ends the screen, and so does any click or button. Its words are heard whole, even
  // when a key typed during the banner ends it at once.
  WaitForAnyKey([] { return "You are win ! ! ! You made " + MoveCountText + " steps."; }, words::Hearing::Whole);
}

}  // namespace puzzle
