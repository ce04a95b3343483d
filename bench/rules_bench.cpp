// The rules and the screen-model work of the play screen: moves, counting, fingerprints of a grid,
// ranking a time, the panel's time text (into the model and as terminal bytes), a phase of blinking
// text as terminal bytes and drawing an area into the model.
#include <benchmark/benchmark.h>

#include "limits.h"
#include "platform/colours.h"
#include "platform/console.h"
#include "platform/terminal_writer.h"
#include "play/area_completion.h"
#include "play/time_text.h"
#include "rules/moves.h"
#include "screenkit/draw_area.h"
#include "screenkit/message_box.h"
#include "storage/fingerprints.h"

namespace morvane::bench {
namespace {

PlayState OpenField() {
  PlayState s;
  s.grid = LimitArea(1);
  s.grid.At(5, 5) = MakeCell(terrain::Floor, kind::Stable);
  s.playerColumn = 5;
  s.playerRow = 5;
  s.boxesOffTarget = CountBoxesOffTarget(s.grid);
  return s;
}

void BM_WalkOnFloor(benchmark::State& state) {
  PlayState s = OpenField();
  MoveKey key{false, 1, 0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(Press(s, key));
    key.dx = static_cast<std::int8_t>(-key.dx);
  }
}
BENCHMARK(BM_WalkOnFloor);

void BM_WalkPushingBox(benchmark::State& state) {
  const PlayState start = [] {
    PlayState s = OpenField();
    s.playerColumn = 18;
    s.playerRow = 20;
    return s;
  }();
  for (auto _ : state) {
    PlayState s = start;
    benchmark::DoNotOptimize(Press(s, {false, 1, 0}));
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_WalkPushingBox);

void BM_CarryPickUpAndPutDown(benchmark::State& state) {
  PlayState s = OpenField();
  s.playerColumn = 19;
  s.playerRow = 20;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Press(s, {true, 1, 0}));  // picks the box up, then puts it down again
  }
}
BENCHMARK(BM_CarryPickUpAndPutDown);

void BM_CountBoxesOffTarget(benchmark::State& state) {
  const AreaGrid grid = LimitArea(7);
  for (auto _ : state) benchmark::DoNotOptimize(CountBoxesOffTarget(grid));
}
BENCHMARK(BM_CountBoxesOffTarget);

void BM_GridFingerprint(benchmark::State& state) {
  const AreaGrid grid = LimitArea(7);
  for (auto _ : state) benchmark::DoNotOptimize(GridFingerprint(grid));
}
BENCHMARK(BM_GridFingerprint);

void BM_RankTimeIntoFullTopTen(benchmark::State& state) {
  AreaHighscores full;
  for (std::size_t i = 0; i < full.size(); ++i)
    full[i] = {"NAME" + std::to_string(i), static_cast<Centiseconds>(100 * (i + 1))};
  for (auto _ : state) {
    AreaHighscores list = full;
    benchmark::DoNotOptimize(RankTime(list, 550, "NEU"));
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_RankTimeIntoFullTopTen);

void BM_RankTimeIntoBestTimes(benchmark::State& state) {
  for (auto _ : state) {
    UserBestTimes times = {100, 200, 300, 0, 0};
    benchmark::DoNotOptimize(RankTime(times, 250));
    benchmark::DoNotOptimize(times);
  }
}
BENCHMARK(BM_RankTimeIntoBestTimes);

// One idle pass of the play loop in the model: the elapsed time as text, written to the panel.
void PanelPass(Centiseconds t) {
  const TimeLines lines = TimeDisplay(t);
  TextBackground(colour::LightGray);
  TextColor(colour::Black);
  GotoXY(31, 9);
  Write(lines.first);
  GotoXY(34, 10);
  Write(lines.second);
}

void BM_PanelTimeIntoModel(benchmark::State& state) {
  Centiseconds t = 360000 + 6000 + 1234;
  for (auto _ : state) PanelPass(t++);
  benchmark::ClobberMemory();
}
BENCHMARK(BM_PanelTimeIntoModel);

// The same pass as bytes for a 256-colour terminal, 80 columns wide: the model compared with the
// frame the terminal shows, and the sequences for the changed digits.
void BM_PanelTimeToTerminalBytes(benchmark::State& state) {
  TerminalWriter writer(TerminalSequences::Ansi(), 256);
  const TerminalLayout layout{kScreenRows, 2 * kScreenColumns, 0, 0, 2};
  benchmark::DoNotOptimize(writer.Frame(Screen(), layout));
  Centiseconds t = 360000 + 6000 + 1234;
  std::size_t bytes = 0;
  for (auto _ : state) {
    PanelPass(t++);
    bytes += writer.Frame(Screen(), layout).size();
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PanelTimeToTerminalBytes);

// A phase of blinking text as the bytes for the same terminal: the guest's completion notice (16
// lines, the new place blinking), hidden and shown in turn.
void BM_BlinkPhaseToTerminalBytes(benchmark::State& state) {
  MessageLines lines;
  for (int place = 1; place <= 16; ++place) lines.Add("   " + std::to_string(place) + "  0h  0min  0.01s     Gast");
  Highlight blinking;
  blinking.set(5);
  DrawMessageBox(lines, true, false, blinking);
  TerminalWriter writer(TerminalSequences::Ansi(), 256);
  const TerminalLayout layout{kScreenRows, 2 * kScreenColumns, 0, 0, 2};
  benchmark::DoNotOptimize(writer.Frame(Screen(), layout));
  bool hidden = false;
  std::size_t bytes = 0;
  for (auto _ : state) {
    hidden = !hidden;
    bytes += writer.Frame(Screen(), layout, hidden).size();
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BlinkPhaseToTerminalBytes);

void BM_DrawAreaIntoModel(benchmark::State& state) {
  const AreaGrid grid = LimitArea(7);
  for (auto _ : state) {
    DrawArea(grid, 255);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawAreaIntoModel);

}  // namespace
}  // namespace morvane::bench
