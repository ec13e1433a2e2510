// The record entry: the place of a won game, the shift of the table, the name screen and input.
#include "results/record_entry.h"

#include <cstdint>
#include <string>

#include "platform/base/keys.h"
#include "platform/console/actions.h"
#include "platform/console/console.h"
#include "platform/console/words.h"
#include "platform/graphics/graphics.h"
#include "platform/hosts/host.h"
#include "platform/system/stops.h"
#include "puzzle/game_state.h"
#include "results/results_table.h"

namespace results {

namespace {

constexpr std::string_view kPrompt = "Please, enter your name :";

void DrawNameScreen() {
  ClearDevice();
  SetBkColor(0);
  // Colour and text style are those the victory screen left: Red script at size 5.
  OutTextXY(10, 130, kPrompt);
  SetColor(10);
  // The line thickness, too, is the victory screen's.
  Rectangle(100, 225, 525, 290);
  Rectangle(98, 223, 527, 292);
}

std::string NameOf(const std::string& typed) { return typed.empty() ? "Noname" : typed; }

void StoreRecord(const TablePlace& place, const std::string& typed) {
  place.name = NameOf(typed);
  place.steps = puzzle::MoveCountText;
  SaveRecord(place.name, place.steps);
}

// The name comes from the keyboard (on a device without one, from the one it offers); of
// the other actions only a controller's A and Start mean anything: Enter, the name as typed.
actions::ActionMap NameEntryActions() {
  actions::ActionMap map;
  map.confirm = {keys::kEnter};
  map.start = {keys::kEnter};
  map.wantsText = true;
  return map;
}

// Reads the name into `typed` up to Enter, drawing each accepted character in its box.
void ReadName(std::string& typed) {
  const actions::ScreenActions waiting(NameEntryActions());
  typed.clear();
  const words::ScreenWords spoken([] { return std::string(kPrompt); },
                                  [&typed] { return std::string(kPrompt) + " " + typed; });
  std::uint8_t key = ReadKey();
  Number c = 1;
  while (key != keys::kEnter) {
    // At most ten characters, from "!" to "y"; everything else is passed over.
    if (IsNameCharacter(key) && c < 11) {
      const char ch = static_cast<char>(key);
      typed.push_back(ch);
      OutTextXY(static_cast<Number>(40 * c + 80), 230, std::string_view(&ch, 1));
      words::Say(std::string_view(&ch, 1));
      ++c;
      platform::host::KeepUnsavedRecord({typed, puzzle::MoveCountText});
    }
    key = ReadKey();
  }
}

}  // namespace

Number RecordPlace() { return PlaceFor(puzzle::MoveCount); }

void EnterRecord() {
  const Number p = RecordPlace();
  if (p == kNoPlace) return;
  ShiftDownFrom(p);
  DrawNameScreen();

  const TablePlace place = Place(p);
  std::string typed;
  // A host that can go away without a quit request (a browser page) keeps the record until
  // its save is over, however that ends.
  platform::host::KeepUnsavedRecord({NameOf(typed), puzzle::MoveCountText});
  struct ForgetWhenDone {
    ~ForgetWhenDone() { platform::host::ForgetUnsavedRecord(); }
  } forget;
  try {
    ReadName(typed);
  } catch (const platform::ProgramExit& exit) {
    // A player who closes the window mid-name keeps the record with what was typed.
    if (exit.quitRequested) StoreRecord(place, typed);
    throw;
  }
  StoreRecord(place, typed);
}

}  // namespace results
