// Benchmarks of the game on the headless screen: set-up, slides, the pause box and the victory screen.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ports/headless/headless.h"
#include "platform/base/keys.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "platform/seams/test_seams.h"
#include "platform/files/paths.h"
#include "platform/system/stops.h"
#include "puzzle/board.h"
#include "puzzle/game_loop.h"
#include "puzzle/game_screen.h"
#include "puzzle/game_state.h"
#include "puzzle/pause_box.h"
#include "puzzle/victory_screen.h"
#include "shell/fifteen.h"

namespace {

void OpenScreen(benchmark::State& state) {
  headless::Reset();
  shell::ResetProgram();
  Number driver = Detect;
  Number mode = 0;
  InitGraph(driver, mode, platform::system::BuiltInDriverDirectory());
  if (GraphResult() != grOk) state.SkipWithError("graphics did not open");
}

void CloseScreen() {
  CloseGraph();
  platform::machine::Shutdown();
}

void BM_SetUpGameScreen(benchmark::State& state) {
  OpenScreen(state);
  for (auto _ : state) puzzle::SetUpGameScreen();
  CloseScreen();
}
BENCHMARK(BM_SetUpGameScreen);

// One game of many slides (the tile left of the empty cell right and back), left through the
// pause box; the figure is per slide.
void BM_Slide(benchmark::State& state) {
  OpenScreen(state);
  constexpr int kRoundTrips = 500;
  std::string keys;
  for (int i = 0; i < kRoundTrips; ++i) keys += "K M ";
  for (auto _ : state) {
    // A fixed shuffle that no round trip can win.
    platform::seams::test::SetRandomSequence({4, 9, 2, 13, 0, 7, 11, 5, 1, 14, 8, 3, 12, 10, 6});
    headless::AddKeys(keys);
    headless::AddKeys({keys::kEsc, 'P', keys::kEnter});
    puzzle::PlayGame();
  }
  state.SetItemsProcessed(state.iterations() * kRoundTrips * 2);
  CloseScreen();
}
BENCHMARK(BM_Slide);

// Esc, then Enter: the screen saved, the box drawn once, the screen put back.
void BM_PauseBoxRoundTrip(benchmark::State& state) {
  OpenScreen(state);
  puzzle::SetUpGameScreen();
  for (auto _ : state) {
    headless::AddKeys({keys::kEnter});
    benchmark::DoNotOptimize(puzzle::RunPauseBox());
  }
  CloseScreen();
}
BENCHMARK(BM_PauseBoxRoundTrip);

// The whole victory screen: 7 letters of 261 positions, the two lines, the texts, the key.
// The headless clock makes every Delay free, so this is the drawing alone.
void BM_VictoryScreen(benchmark::State& state) {
  OpenScreen(state);
  puzzle::MoveCount = 137;
  for (auto _ : state) {
    headless::AddKeys("x");
    puzzle::ShowVictoryScreen();
  }
  CloseScreen();
}
BENCHMARK(BM_VictoryScreen)->Unit(benchmark::kMillisecond);

}  // namespace
