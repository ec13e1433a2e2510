// The pause box: a copy of the game screen in four blocks, the Continue / Exit choice, the restore.
#include "puzzle/pause_box.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/keys.h"
#include "platform/console/actions.h"
#include "platform/console/console.h"
#include "platform/system/memory.h"
#include "platform/words/words.h"
#include "platform/graphics/graphics.h"

using platform::console::ActionMap;
using platform::console::ExtendedKey;
using platform::console::Joined;
using platform::console::KeyBytes;
using platform::console::ScreenActions;

namespace puzzle {

namespace {

struct Quarter {
  Number x1, y1, x2, y2;
};

// The lower quarters reach row 480, one below the screen; the graphics layer cuts it.
constexpr std::array<Quarter, 4> kQuarters{{
    {0, 0, 320, 240},
    {320, 0, 639, 240},
    {0, 240, 320, 480},
    {320, 240, 639, 480},
}};

// One quarter's image in a block from GetMem. The destructor hands the block back, so a stop
// while the box is open (a closed window, a failed GetMem for a later quarter) leaks nothing.
class SavedImage {
 public:
  SavedImage() = default;
  SavedImage(const SavedImage&) = delete;
  SavedImage& operator=(const SavedImage&) = delete;
  ~SavedImage() { Release(); }

  // GetMem stops the program with error 203 when the block cannot be had.
  void Take(const Quarter& q) {
    size_ = ImageSize(q.x1, q.y1, q.x2, q.y2);
    block_ = GetMem(size_);
    GetImage(q.x1, q.y1, q.x2, q.y2, block_);
  }
  void PutBack(const Quarter& q) const {
    if (block_ != nullptr) PutImage(q.x1, q.y1, block_, NormalPut);
  }
  void Release() {
    if (block_ == nullptr) return;
    FreeMem(block_, size_);
    block_ = nullptr;
  }

 private:
  void* block_ = nullptr;
  std::size_t size_ = 0;
};

void DrawSelectionBar(Number selection) {
  Bar(250, static_cast<Number>(selection * 30 + 190), 410, static_cast<Number>(selection * 30 + 220));
}

// The item whose bar lies under (x, y): 0 "Continue . . .", 1 "Exit ", -1 none.
Number ItemAt(int x, int y) {
  if (x < 250 || x > 410 || y < 190 || y > 250) return -1;
  return y < 220 ? 0 : 1;
}

// Up and Down pick an item outright, so an item is chosen by its arrow and Enter whatever
// the highlight; B and Start choose Continue.
ActionMap PauseBoxActions() {
  const KeyBytes up = ExtendedKey(keys::scan::kUp);
  const KeyBytes down = ExtendedKey(keys::scan::kDown);
  const KeyBytes chooseContinue = Joined({up, {keys::kEnter}});
  const KeyBytes chooseExit = Joined({down, {keys::kEnter}});
  ActionMap map;
  map.press = [chooseContinue, chooseExit](int x, int y) {
    switch (ItemAt(x, y)) {
      case 0: return chooseContinue;
      case 1: return chooseExit;
      default: return KeyBytes{};
    }
  };
  map.back = map.start = chooseContinue;
  map.confirm = {keys::kEnter};
  map.up = up;
  map.down = down;
  return map;
}

// "Exit, 2 of 2".
std::string ItemWords(Number selection) { return selection == 0 ? "Continue, 1 of 2" : "Exit, 2 of 2"; }

// The items as sentences, so that every voice pauses between them.
std::string PauseBoxWords(Number selection) { return "Continue. Exit. " + ItemWords(selection) + "."; }

}  // namespace

PauseChoice RunPauseBox() {
  std::array<SavedImage, 4> SavedScreen;
  for (std::size_t q = 0; q < kQuarters.size(); ++q) SavedScreen[q].Take(kQuarters[q]);

  ClearDevice();
  SetBkColor(0);

  const ScreenActions waiting(PauseBoxActions());
  Number selection = 0;
  const words::ScreenWords spoken([&selection] { return PauseBoxWords(selection); });
  Number k = 0;
  do {
    SetColor(1);
    SetLineStyle(SolidLn, 0, NormWidth);
    Rectangle(243, 183, 417, 257);
    Rectangle(248, 188, 412, 252);
    SetFillStyle(SolidFill, 14);
    DrawSelectionBar(selection);
    SetColor(13);
    SetTextStyle(ComplexFont, HorizDir, 1);
    OutTextXY(275, 195, "Continue . . .");
    OutTextXY(275, 220, "Exit ");

    k = ReadKey();

    // Wiping the bar also wipes the text inside it; the next pass draws both again.
    SetFillStyle(SolidFill, 0);
    DrawSelectionBar(selection);
    if (k == keys::scan::kUp) selection = 0;
    if (k == keys::scan::kDown) selection = 1;
    if (k == keys::scan::kUp || k == keys::scan::kDown) words::Say(ItemWords(selection));
  } while (k != keys::kEnter);

  const PauseChoice answer = selection == 0 ? PauseChoice::Continue : PauseChoice::Exit;
  if (answer == PauseChoice::Continue) {
    ClearDevice();
    SetBkColor(7);
    for (std::size_t q = 0; q < kQuarters.size(); ++q) {
      SavedScreen[q].PutBack(kQuarters[q]);
      SavedScreen[q].Release();
    }
    SetTextStyle(ScriptFont, HorizDir, 5);
    SetFillStyle(SolidFill, 11);
  } else {
    for (auto& image : SavedScreen) image.Release();
  }
  return answer;
}

}  // namespace puzzle
