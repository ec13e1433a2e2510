// One game: the key loop, the slide sequence and the counter, then the victory screen.
#include "puzzle/game_loop.h"

#include <cstdint>
#include <cstdlib>

#include "platform/base/keys.h"
#include "platform/console/actions.h"
#include "platform/console/console.h"
#include "platform/system/numbers.h"
#include "platform/words/words.h"
#include "platform/graphics/graphics.h"
#include "puzzle/board.h"
#include "puzzle/game_screen.h"
#include "puzzle/game_state.h"
#include "puzzle/game_words.h"
#include "puzzle/pause_box.h"
#include "puzzle/victory_screen.h"

using platform::console::ActionMap;
using platform::console::ExtendedKey;
using platform::console::Joined;
using platform::console::KeyBytes;
using platform::console::Repeated;
using platform::console::ScreenActions;

namespace puzzle {

namespace {

void SlideSequence() {
  const Number i = CellIndex(Cursor.col, Cursor.row);
  // LightCyan, the tile face, wipes the number from the cursor cell.
  SetColor(11);
  DrawTileNumber(Cursor.col, Cursor.row, i);
  SetColor(13);
  DrawTileNumber(Blank.col, Blank.row, i);
  SlideTile();

  MoveCount = CountAfterSlide(MoveCount);

  SetFillStyle(SolidFill, 7);
  Bar(30, 120, 80, 145);
  SetColor(4);
  const std::string counterText = NumberToText(MoveCount);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(40, 130, counterText);

  // Back to what MoveCursor draws with while the loop waits.
  SetColor(13);
  SetTextStyle(ScriptFont, HorizDir, 5);
  SetFillStyle(SolidFill, 11);

  if (IsWinningArrangement()) {
    GameWon = true;
    GameOverKey = keys::kEsc;
  }
}

// `count` arrow keys towards `more` (positive) or `less` (negative).
KeyBytes Arrows(int count, std::uint8_t more, std::uint8_t less) {
  return Repeated(ExtendedKey(count > 0 ? more : less), std::abs(count));
}

// A press on a tile walks the cursor there as the arrows would, one cell at a time, and
// slides the tile if it lies next to the empty cell; B and Start open the pause box.
ActionMap GameActions() {
  ActionMap map;
  map.press = [](int x, int y) {
    const std::optional<CellPosition> cell = CellAt(x, y);
    if (!cell) return KeyBytes{};
    KeyBytes bytes = Joined({Arrows(cell->col - Cursor.col, keys::scan::kRight, keys::scan::kLeft),
                                               Arrows(cell->row - Cursor.row, keys::scan::kDown, keys::scan::kUp)});
    if (std::abs(cell->col - Blank.col) + std::abs(cell->row - Blank.row) == 1) bytes.push_back(keys::kSpace);
    return bytes;
  };
  map.back = map.start = {keys::kEsc};
  map.confirm = {keys::kSpace};
  map.up = ExtendedKey(keys::scan::kUp);
  map.down = ExtendedKey(keys::scan::kDown);
  map.left = ExtendedKey(keys::scan::kLeft);
  map.right = ExtendedKey(keys::scan::kRight);
  return map;
}

bool IsArrow(Number key) {
  return key == keys::scan::kUp || key == keys::scan::kDown || key == keys::scan::kLeft || key == keys::scan::kRight;
}

// The key loop, until the game is won or left through the pause box.
void PlayMoves() {
  const ScreenActions waiting(GameActions());
  const words::ScreenWords spoken(GameShownWords, WholeBoardWords);
  bool leftThroughPause = false;
  do {
    const Number key = ReadKey();
    const CellPosition before = Cursor;
    // Every key redraws the cursor cell, Space, Esc and the 0 of an arrow key included.
    MoveCursor(Cursor.col, Cursor.row, key, Cursor.col, Cursor.row);
    if (IsArrow(key)) words::Say(Cursor == before ? EdgeWords() : CursorWords());
    if (key == keys::kSpace) {
      if (IsNextToBlank()) {
        words::Say(SlideWords());
        SlideSequence();
      } else {
        words::Say(NoSlideWords());
      }
    }
    if (key == keys::kEsc) {
      leftThroughPause = RunPauseBox() == PauseChoice::Exit;
      if (!leftThroughPause) words::SayScreen();
    }
  } while (!leftThroughPause && GameOverKey != keys::kEsc);
}

}  // namespace

GameResult PlayGame() {
  SetUpGameScreen();
  PlayMoves();

  if (!GameWon) return {};
  ShowVictoryScreen();
  return {true, MoveCount, MoveCountText};
}

}  // namespace puzzle
