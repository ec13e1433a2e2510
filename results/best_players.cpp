// The best-players screen: the five stored results as dotted rows in a double frame.
#include "results/best_players.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "platform/system/numbers.h"
#include "results/results_table.h"

namespace results {

namespace {

constexpr std::size_t kRowChars = 20;

// Appends to a Short text of 20 characters, which keeps only its first 20.
void AppendCut(std::string& row, std::string_view text) {
  row.append(text);
  if (row.size() > kRowChars) row.resize(kRowChars);
}

constexpr std::string_view kHeading = "Best players are:";

// The heading, then each row's place, name and count without the dots between them.
std::string BestPlayersWords() {
  std::string spoken(kHeading);
  for (Number place = 1; place <= 5; ++place) {
    spoken += " " + NumberToText(place);
    const TablePlace entries = Place(place);
    for (const std::string* part : {&entries.name, &entries.steps}) {
      if (!part->empty()) spoken += " " + *part;
    }
    spoken += ".";
  }
  return spoken;
}

}  // namespace

std::string BestPlayersRowText(Number place) {
  const std::string& name = Place(place).name;
  const std::string& steps = Place(place).steps;
  std::string row;
  AppendCut(row, NumberToText(place));
  AppendCut(row, " ");
  AppendCut(row, name);
  // The dots pad the name to 10 characters plus one, so a full name still gets one.
  if (name.size() < 11) AppendCut(row, std::string(11 - name.size(), '.'));
  if (steps.size() < 5) AppendCut(row, std::string(5 - steps.size(), '.'));
  AppendCut(row, steps);
  return row;
}

void ShowBestPlayers() {
  // The background stays the colour the main menu set.
  ClearDevice();
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(13);
  Rectangle(13, 138, 621, 434);
  Rectangle(9, 132, 625, 440);

  SetLineStyle(SolidLn, 0, NormWidth);
  SetFillStyle(SolidFill, 14);
  // Just inside the inner frame's top edge: the whole panel inside it turns Yellow.
  FloodFill(24, 140, 13);

  SetColor(10);
  SetTextStyle(ScriptFont, HorizDir, 7);
  OutTextXY(30, 45, kHeading);

  SetColor(13);
  SetTextStyle(DefaultFont, HorizDir, 100);
  for (Number r = 1; r <= 5; ++r) {
    OutTextXY(40, static_cast<Number>(50 * r + 100), BestPlayersRowText(r));
    // Only the first row is LightMagenta; the rest are LightBlue.
    SetColor(9);
  }

  // Any key ends the screen, and so does any click or button.
  WaitForAnyKey(BestPlayersWords);
  SetColor(13);
}

}  // namespace results
