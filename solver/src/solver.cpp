#include "solver/solver.h"

#include <algorithm>
#include <memory>

#include "area_study.h"
#include "deadlocks.h"
#include "fill_pass.h"
#include "macros.h"
#include "pull_search.h"
#include "sealed_rooms.h"
#include "search.h"

namespace morvane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr MoveKey kAllKeys[8] = {{false, 0, -1}, {false, 0, 1}, {false, -1, 0}, {false, 1, 0},
                                 {true, 0, -1},  {true, 0, 1},  {true, -1, 0},  {true, 1, 0}};

// The weight of the bound in the first pass (g + w h), chosen on the benchmark's hard levels: 3 to 5
// found the most solutions, 2 hardly any, 10 fewer.
constexpr int kQuickWeight = 4;
// The passes that look for some solution, in turn, each from the start afresh (the deadlocks learnt
// are kept), and each until its share of the time is up. A pass that finds a solution at all finds
// most of them within a quarter of a second (the first pass alone on the medium levels: 35 within
// 0.25 s, 37 within 1 s, 40 within 7 s), and which levels it solves depends far more on what leads
// it than on its time: passes of weight 4 and 3, the pull pass, the greedy pass, and each of them
// with its successors shuffled by another seed, solve levels the others do not. So the time goes
// to many passes led differently: the medium levels at 10 s 56 of 100 against 50 with four passes
// (the first to 45 %, the pull pass to 55 %, weight 3 to 80 %, the greedy pass), none lost; the
// hard levels at 1 s 143 of 240 against 138.
struct FirstPass {
  int weight;             // kPull: the pull pass
  double share;           // of the time, by which it stops
  std::uint32_t shuffle;  // the seed its successors are shuffled by; 0: in their order
};
constexpr int kPull = -1;
// Areas of many boxes: first the goal rooms filled a few targets at a time (fill_pass.h), to this
// share of the time, taken from the passes below where it runs to its end (with it, before the
// passes below were eight, 81 of the 100 medium levels at 10 s against 50, and 201 of the 240 hard
// levels at 1 s against 135).
constexpr double kFillShare = 0.45;
constexpr FirstPass kFirstPasses[] = {{kQuickWeight, 0.25, 0},
                                      {kPull, 0.3, 0},
                                      {kQuickWeight, 0.45, 1},
                                      {3, 0.6, 0},
                                      {3, 0.75, 1},
                                      {kQuickWeight, 0.85, 2},
                                      {0, 0.92, 1},
                                      {0, 1.0, 0}};
// Memory the process holds beside the study and the passes' tables: the macros, the program's
// code, its libraries, stacks and the heap's own overhead (some 5 MB in the benchmark at 60 s).
constexpr std::uint64_t kAroundBytes = std::uint64_t{8} << 20;

// One key as the play screen makes it; false when it meets a hazard.
bool Harmless(PlayState& s, MoveKey key) { return Press(s, key).HazardCount() == 0; }

}  // namespace

bool KeysWin(const AreaGrid& grid, const std::vector<MoveKey>& keys) {
  solver::PreparedArea p = solver::PrepareArea(grid);
  if (!p.hasStart || keys.empty()) return false;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!Harmless(p.state, keys[i])) return false;
    if (p.state.boxesOffTarget == 0) return i + 1 == keys.size();
  }
  return false;
}

SolveResult SolveArea(const AreaGrid& grid, const SolveLimits& limits) {
  const auto begin = Clock::now();
  SolveResult result;
  const solver::PreparedArea prepared = solver::PrepareArea(grid);
  if (!prepared.hasStart) {
    result.outcome = SolveOutcome::NoSolution;  // the game does not play an area without a start
    return result;
  }
  if (prepared.state.boxesOffTarget == 0) {
    // Won at the first key the game makes, if one is harmless.
    result.outcome = SolveOutcome::NoSolution;
    for (const MoveKey& key : kAllKeys) {
      PlayState s = prepared.state;
      // The first harmless key whose first cell lies inside the field.
      if (!InField(s.playerColumn + key.dx, s.playerRow + key.dy) || !Harmless(s, key)) continue;
      result.outcome = SolveOutcome::Fewest;
      result.keys = {key};
      break;
    }
    return result;
  }

  const auto study = std::make_unique<solver::AreaStudy>();
  solver::StudyArea(prepared, *study);

  // No limit for 0, and none either for a time past what the clock can count.
  const auto deadlineAfter = [&](double share) {
    const double left = std::chrono::duration<double>(Clock::time_point::max() - begin).count() / 2;
    if (!(limits.seconds > 0) || !(limits.seconds * share < left)) return Clock::time_point::max();
    return begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits.seconds * share));
  };
  solver::Effort effort;
  solver::PassLimits pass;
  pass.effort = &effort;
  // The limit holds for the whole process: the study and what is around the search come off what
  // the passes keep.
  pass.memoryBytes = limits.memoryBytes == 0 ? UINT64_MAX
                                             : limits.memoryBytes - std::min(limits.memoryBytes / 2,
                                                                             solver::StudyBytes(*study) + kAroundBytes);
  pass.maxStates = limits.maxStates;
  pass.progress = &limits.progress;
  // Deadlocks learnt in one pass hold in the others: the same area, the same rules. Where the
  // count passes over some codes, every box need not reach a target, and nothing is learnt.
  const auto deadlocks = std::make_unique<solver::Deadlocks>(*study);
  if (study->prune) pass.deadlocks = deadlocks.get();

  // Some solution first: a pass led by the keys so far plus four times the bound, which in rooms
  // with few ways through finds one far sooner than the bound alone; where it does not (wide rooms
  // crowded with boxes), a greedy pass led by the bound alone; between them the pull pass, which
  // unpacks goal rooms from the targets backwards (it pushes only, its answers are played through
  // Press before they are taken, and its end says nothing of the area). Both forward passes push boxes through tunnels
  // and into goal rooms in steps of many keys; a pass that played such a step and ran out of states has not seen every
  // state, and the next one goes without them. A pass without them, run out of states without a solution, has seen
  // every state there is, but for the moves a corral showed needless (from a state that has a solution, one of the
  // moves it keeps leads to a state that has one).
  const auto macros = std::make_unique<solver::Macros>();
  solver::StudyMacros(*study, *macros, effort.work);
  solver::LeadByPackingOrders(*macros, *study);
  solver::SealRooms(*study, prepared.state, *macros);
  pass.macros = macros->any ? macros.get() : nullptr;
  solver::PassResult quick;
  // A pass beside the forward ones (filling, pulling): only a solution it finds is taken on.
  const auto takeFound = [&](solver::PassResult other) {
    result.states += other.states;
    result.peakBytes = std::max(result.peakBytes, other.bytes);
    if (other.found) {
      quick.found = true;
      quick.keys = std::move(other.keys);
    }
  };
  if (solver::FillPassFits(*study, prepared.state)) {
    pass.deadline = deadlineAfter(kFillShare);
    pass.statesBefore = result.states;
    takeFound(solver::RunFillPass(*study, prepared.state, pass));
  }
  bool first = true;
  for (const FirstPass& step : kFirstPasses) {
    if (quick.found || (!first && quick.end != solver::PassResult::Stopped)) break;
    pass.deadline = deadlineAfter(step.share);
    pass.statesBefore = result.states;
    pass.lead.shuffle = step.shuffle;
    if (step.weight == kPull) {
      if (!solver::PullPassFits(*study, prepared.state)) continue;
      takeFound(solver::RunPullPass(*study, prepared.state, pass));
      continue;
    }
    quick = solver::RunPass(*study, prepared.state, step.weight, UINT32_MAX, pass);
    first = false;
    result.states += quick.states;
    result.peakBytes = std::max(result.peakBytes, quick.bytes);
  }
  // A pass that played steps of many keys and ran out of states goes again without them, to the
  // end of the time: the proof from nothing known finds hardly ever a solution where they found none.
  pass.lead = solver::PassLead{};
  const auto runOn = [&](int weight) {
    pass.deadline = deadlineAfter(1.0);
    pass.statesBefore = result.states;
    quick = solver::RunPass(*study, prepared.state, weight, UINT32_MAX, pass);
    result.states += quick.states;
    result.peakBytes = std::max(result.peakBytes, quick.bytes);
  };
  const auto lost = [&] { return !quick.found && quick.end == solver::PassResult::Exhausted && !quick.complete; };
  if (lost()) {
    pass.macros = nullptr;
    runOn(kQuickWeight);
  }
  if (lost()) {
    pass.macros = nullptr;
    runOn(0);
  }
  if (!quick.found && quick.end == solver::PassResult::Exhausted && quick.complete) {
    result.outcome = SolveOutcome::NoSolution;
    return result;
  }
  pass.macros = nullptr;
  // ...then the proof: A* for anything shorter.
  pass.deadline = deadlineAfter(1.0);
  pass.statesBefore = result.states;
  const std::uint32_t bound = quick.found ? static_cast<std::uint32_t>(quick.keys.size()) : UINT32_MAX;
  solver::PassResult proof = solver::RunPass(*study, prepared.state, 1, bound, pass);
  result.states += proof.states;
  result.peakBytes = std::max(result.peakBytes, proof.bytes);
  if (proof.end == solver::PassResult::Exhausted) {
    if (proof.found) {
      result.outcome = SolveOutcome::Fewest;
      result.keys = std::move(proof.keys);
    } else if (quick.found) {
      result.outcome = SolveOutcome::Fewest;
      result.keys = std::move(quick.keys);
    } else {
      result.outcome = SolveOutcome::NoSolution;
    }
    return result;
  }
  if (proof.found) {
    result.outcome = SolveOutcome::Solved;
    result.keys = std::move(proof.keys);
  } else if (quick.found) {
    result.outcome = SolveOutcome::Solved;
    result.keys = std::move(quick.keys);
  }
  return result;
}

std::string KeysText(const std::vector<MoveKey>& keys) {
  auto letter = [](const MoveKey& k) {
    if (k.dy < 0) return k.carry ? 'W' : '^';
    if (k.dy > 0) return k.carry ? 'S' : 'v';
    if (k.dx < 0) return k.carry ? 'A' : '<';
    return k.carry ? 'D' : '>';
  };
  std::string text;
  for (std::size_t i = 0; i < keys.size();) {
    std::size_t run = 1;
    while (i + run < keys.size() && keys[i + run] == keys[i]) ++run;
    if (run > 1) text += std::to_string(run);
    text += letter(keys[i]);
    i += run;
  }
  return text;
}

}  // namespace morvane
