// The record entry: the place of a won game, the shift of the table, the name screen and input.
#include "results/record_entry.h"

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/code_page_866.h"
#include "platform/base/keys.h"
#include "platform/console/actions.h"
#include "platform/console/console.h"
#include "platform/port/exits.h"
#include "platform/system/numbers.h"
#include "platform/words/words.h"
#include "platform/graphics/graphics.h"
#include "platform/port/host.h"
#include "platform/system/stops.h"
#include "puzzle/game_result.h"
#include "results/results_table.h"

using platform::console::ActionMap;
using platform::console::KeyBytes;
using platform::console::ScreenActions;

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

void StoreRecord(const TablePlace& place, const std::string& typed, const std::string& steps, LockWait wait) {
  place.name = NameOf(typed);
  place.steps = steps;
  SaveRecord(place.name, place.steps, wait);
}

// Whether (x, y) lies inside the name's frame, its outer line included.
bool InNameFrame(int x, int y) { return x >= 98 && x <= 527 && y >= 223 && y <= 292; }

// The name as a player without a keyboard types it: the first of the host's names that keeps
// any character, as keys.
KeyBytes PlayerNameKeys() {
  for (const std::string& name : platform::hosts::PlayerNames()) {
    const std::string typed = NameTypedFor(name);
    if (!typed.empty()) return {typed.begin(), typed.end()};
  }
  return {};
}

// The name comes from the keyboard (on a device without one, from the one it offers), or
// the controller's X or a press in the frame types the player's name; A and Start are Enter,
// the name as typed. Only the first X or press in the frame types it: another would type it
// again behind the first ("rootroot").
ActionMap NameEntryActions() {
  ActionMap map;
  const auto nameOnce = [name = PlayerNameKeys(), typed = std::make_shared<bool>(false)] {
    if (*typed) return KeyBytes{};
    *typed = true;
    return name;
  };
  map.press = [nameOnce](int x, int y) { return InNameFrame(x, y) ? nameOnce() : KeyBytes{}; };
  map.x = nameOnce;
  map.confirm = {keys::kEnter};
  map.start = {keys::kEnter};
  map.wantsText = true;
  return map;
}

// Reads the name into `typed` up to Enter, drawing each accepted character in its box.
void ReadName(std::string& typed, const std::string& steps) {
  const ScreenActions waiting(NameEntryActions());
  typed.clear();
  // The prompt is heard whole, with what keys typed ahead (an arrow's second byte that ended
  // the victory screen) have put into the name.
  const auto prompt = [&typed] { return typed.empty() ? std::string(kPrompt) : std::string(kPrompt) + " " + typed; };
  const words::ScreenWords spoken(prompt, prompt, words::Hearing::WholeWhenWaiting);
  std::uint8_t key = ReadKey();
  Number c = 1;
  // Characters taken one after another with no wait between (a name typed by one click). A
  // character alone is said by its name; a run of them, once it is all in, as the name so
  // far, rather than each cutting off the one before.
  std::size_t run = 0;
  const auto sayRunWhenIn = [&typed, &run] {
    if (run == 0 || KeysTypedAhead() > 0) return;
    words::Say(run == 1 ? typed.substr(typed.size() - 1) : typed);
    run = 0;
  };
  while (key != keys::kEnter) {
    // At most ten characters, from "!" to "y"; everything else is passed over.
    if (IsNameCharacter(key) && c < 11) {
      const char ch = static_cast<char>(key);
      typed.push_back(ch);
      OutTextXY(static_cast<Number>(40 * c + 80), 230, std::string_view(&ch, 1));
      ++c;
      ++run;
      platform::hosts::KeepRecord({typed, steps});
    }
    sayRunWhenIn();
    key = ReadKey();
  }
}

// The place the saved record now holds in the table; 0 when another game's records, merged
// in, have pushed it out.
Number SavedPlace(const std::string& name, const std::string& steps) {
  for (Number p = 1; p < kNoPlace; ++p) {
    const TablePlace place = Place(p);
    if (place.name == name && place.steps == steps) return p;
  }
  return 0;
}

// Tells the player who cannot see the table that the record is in it, and where.
void SaySaved(const std::string& name, const std::string& steps) {
  if (!words::Speaking()) return;
  const Number p = SavedPlace(name, steps);
  words::SayWhole("Saved: " + name + (p == 0 ? std::string(".") : ", place " + NumberToText(p) + "."));
}

}  // namespace

std::string NameTypedFor(std::string_view utf8) {
  std::string typed;
  for (const char c : platform::base::Utf8ToCp866(utf8)) {
    if (typed.size() < 10 && IsNameCharacter(static_cast<std::uint8_t>(c))) typed.push_back(c);
  }
  return typed;
}

Number RecordPlace(Number moves) { return PlaceFor(moves); }

void EnterRecord(const puzzle::GameResult& game) {
  const Number p = RecordPlace(game.moves);
  if (p == kNoPlace) return;
  ShiftDownFrom(p);
  DrawNameScreen();

  const TablePlace place = Place(p);
  std::string typed;
  // A host that can go away without a quit request (a browser page) keeps the record until
  // its save is over, however that ends.
  platform::hosts::KeepRecord({NameOf(typed), game.movesText});
  struct ForgetWhenDone {
    ~ForgetWhenDone() { platform::hosts::ForgetKeptRecord(); }
  } forget;
  try {
    ReadName(typed, game.movesText);
  } catch (const platform::system::ProgramExit& exit) {
    // A player who closes the window mid-name keeps the record with what was typed.
    // The game is ending: a lock held elsewhere leaves the record kept for the next game.
    if (exit.quitRequested) StoreRecord(place, typed, game.movesText, LockWait::OneTry);
    throw;
  }
  StoreRecord(place, typed, game.movesText, LockWait::AsLongAsHeld);
  SaySaved(NameOf(typed), game.movesText);
  if (!typed.empty()) platform::hosts::NameEntered(typed);
}

}  // namespace results
