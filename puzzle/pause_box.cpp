// The pause box: a copy of the game screen in four blocks, the Continue / Exit choice, the restore.
#include "puzzle/pause_box.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"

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

}  // namespace

PauseChoice RunPauseBox() {
  std::array<SavedImage, 4> SavedScreen;
  for (std::size_t q = 0; q < kQuarters.size(); ++q) SavedScreen[q].Take(kQuarters[q]);

  ClearDevice();
  SetBkColor(0);

  Number selection = 0;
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
