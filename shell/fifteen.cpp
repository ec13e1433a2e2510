// Start-up, the main loop and shutdown.
#include "shell/fifteen.h"

#include <string>

#include "platform/console/console.h"
#include "platform/machine/machine.h"
#include "platform/port/exits.h"
#include "platform/words/words.h"
#include "platform/graphics/graphics.h"
#include "platform/port/host.h"
#include "platform/files/paths.h"
#include "platform/system/stops.h"
#include "puzzle/game_loop.h"
#include "puzzle/game_state.h"
#include "results/best_players.h"
#include "results/record_entry.h"
#include "results/results_table.h"
#include "rules/rules_pager.h"
#include "shell/main_menu.h"

namespace shell {

namespace {

enum MenuItem : Number { kGame = 0, kBestPlayers = 1, kAboutThisGame = 2, kExit = 3 };

// Returns false when graphics could not be opened; the report has then been made.
bool StartUp() {
  Number driver = Detect;
  Number mode = 0;
  InitGraph(driver, mode, platform::system::BuiltInDriverDirectory());
  const Number result = GraphResult();
  if (result != grOk) {
    const std::string report = "Graphics error:" + GraphErrorMsg(result);
    WriteLn(report);
    words::Say(report);
    platform::system::ShowStopBox(report);
    WriteLn("Press - <ENTER>");
    ReadLn();
    return false;
  }
  SetColor(2);
  SetLineStyle(SolidLn, 0, ThickWidth);
  results::LoadResults();
  // Records whose names a closed browser page was taking.
  results::SaveKeptRecords();
  return true;
}

void RunMainLoop() {
  Number MenuChoice = 0;
  do {
    RunMainMenu(MenuChoice);
    switch (MenuChoice) {
      case kGame: {
        const puzzle::GameResult game = puzzle::PlayGame();
        // Right after the key that ends the victory screen.
        if (game.won) results::EnterRecord(game);
        break;
      }
      case kBestPlayers: results::ShowBestPlayers(); break;
      case kAboutThisGame: rules::ShowRules(); break;
      default: break;
    }
  } while (MenuChoice != kExit);
}

void RunGame() {
  if (StartUp()) {
    RunMainLoop();
    CloseGraph();
  }
}

// Every end comes here, Exit and the stops alike; a browser page learns it from this.
void EndGame(int exitCode) {
  platform::machine::Shutdown();
  platform::hosts::ProgramEnded(exitCode);
}

}  // namespace

void ResetProgram() {
  platform::machine::Reset();
  puzzle::ResetGameState();
  results::ClearResults();
  rules::ResetRulesPager();
}

int RunFifteen() {
  ResetProgram();
  return platform::system::RunUntilExit(RunGame, EndGame);
}

}  // namespace shell
