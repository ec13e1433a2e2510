// Benchmarks of the rasterizer: bars, 3-D bars, thick lines, ellipses, the flood fill, saved
// quarters, clearing, and text through the BGI-style calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/ports/headless/headless.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image.h"
#include "platform/machine/machine.h"
#include "platform/files/paths.h"
#include "platform/system/stops.h"
#include "platform/graphics/raster.h"
#include "platform/graphics/shapes.h"
#include "platform/screen/surface.h"

namespace {

using platform::screen::Surface;

// The surface is made once, outside the timed loop, so each round paints the same pixels over and
// the figure holds no allocation.
void BM_RasterBar(benchmark::State& state) {
  auto s = std::make_unique<Surface>();
  for (auto _ : state) {
    platform::graphics::FillRect(*s, 35, 145, 605, 195, 5);
    // Handing the pixel pointer to DoNotOptimize makes the compiler treat the result as used, so
    // the drawing cannot be dropped as dead work.
    benchmark::DoNotOptimize(s->pixels.data());
  }
}
BENCHMARK(BM_RasterBar);

void BM_RasterBar3DThick(benchmark::State& state) {
  auto s = std::make_unique<Surface>();
  for (auto _ : state) {
    platform::graphics::DrawBar3D(*s, 160, 100, 235, 175, 7, true, 3, 13, 11);
    benchmark::DoNotOptimize(s->pixels.data());
  }
}
BENCHMARK(BM_RasterBar3DThick);

void BM_RasterThickLine(benchmark::State& state) {
  auto s = std::make_unique<Surface>();
  for (auto _ : state) {
    platform::graphics::DrawLine(*s, 10, 470, 630, 37, 3, 14);
    benchmark::DoNotOptimize(s->pixels.data());
  }
}
BENCHMARK(BM_RasterThickLine);

void BM_RasterFillEllipse(benchmark::State& state) {
  auto s = std::make_unique<Surface>();
  for (auto _ : state) {
    platform::graphics::DrawFilledEllipse(*s, 298, 57, 210, 35, 3, 1, 1);
    benchmark::DoNotOptimize(s->pixels.data());
  }
}
BENCHMARK(BM_RasterFillEllipse);

// The best-players panel: the inside of a frame most of the screen in size.
void BM_RasterFloodFillPanel(benchmark::State& state) {
  auto s = std::make_unique<Surface>();
  for (auto _ : state) {
    // A fill leaves its colour behind, so a second one would not meet the same picture. The
    // surface is cleared and the frame redrawn each round with the clock stopped, which leaves the
    // fill alone in the figure.
    state.PauseTiming();
    s->pixels.fill(0);
    platform::graphics::DrawRectangleOutline(*s, 13, 138, 621, 434, 3, 13);
    state.ResumeTiming();
    // The start point must lie inside the frame: 24 is 11 pixels right of its left edge at 13, and
    // 140 is 2 below its top edge at 138.
    platform::graphics::FloodFillArea(*s, 24, 140, 13, 14);
    benchmark::DoNotOptimize(s->pixels.data());
  }
}
BENCHMARK(BM_RasterFloodFillPanel);

void BM_RasterQuarterRoundTrip(benchmark::State& state) {
  auto s = std::make_unique<Surface>();
  // The buffer is sized for the same corners that SaveImage gets below, so change both together or
  // the save may not fit.
  std::vector<std::uint8_t> image(platform::graphics::ImageBytes(0, 240, 320, 480));
  for (auto _ : state) {
    platform::graphics::SaveImage(*s, 0, 240, 320, 480, image.data());
    // Only the top left corner is passed; the width and height have to come from the saved bytes.
    platform::graphics::RestoreImage(*s, 0, 240, image.data());
    benchmark::DoNotOptimize(s->pixels.data());
  }
}
BENCHMARK(BM_RasterQuarterRoundTrip);

// The calls that need open graphics: cleared screen and text in each font.
class OpenGraphics {
 public:
  explicit OpenGraphics(benchmark::State& state) {
    headless::Reset();
    platform::machine::Reset();
    Number driver = Detect;
    Number mode = 0;
    InitGraph(driver, mode, platform::system::BuiltInDriverDirectory());
    // GraphResult clears the error code as it returns it, as in BGI, so it is read once and the
    // answer kept for ok().
    ok_ = GraphResult() == grOk;
    // SkipWithError only marks the run as failed and does not leave the caller, hence the ok()
    // check in each benchmark.
    if (!ok_) state.SkipWithError("graphics did not open");
  }
  // Runs on the early return too, so graphics and machine are shut down even when the open failed.
  ~OpenGraphics() {
    CloseGraph();
    platform::machine::Shutdown();
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

void BM_ClearDevice(benchmark::State& state) {
  OpenGraphics graphics(state);
  if (!graphics.ok()) return;
  for (auto _ : state) ClearDevice();
}
BENCHMARK(BM_ClearDevice);

void BM_OutTextXY(benchmark::State& state) {
  OpenGraphics graphics(state);
  if (!graphics.ok()) return;
  const Number font = static_cast<Number>(state.range(0));
  // Chosen before the loop, so loading a font is not timed. DefaultFont is drawn at size 1, the
  // other three at size 5.
  SetTextStyle(font, HorizDir, font == DefaultFont ? 1 : 5);
  // No return is needed here: after SkipWithError the loop below runs no rounds.
  if (GraphResult() != grOk) state.SkipWithError("font did not load");
  for (auto _ : state) OutTextXY(80, 450, "Najmite Esc for hotite vyyti v menu");
}
BENCHMARK(BM_OutTextXY)->Arg(DefaultFont)->Arg(TriplexFont)->Arg(ScriptFont)->Arg(ComplexFont);

}  // namespace
