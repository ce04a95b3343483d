// The play screen: a world's areas one after another, with the panel, the clock and the moves.
#include "play/play_game.h"

#include <algorithm>

#include "core/cp437.h"
#include "platform/colours.h"
#include "platform/console.h"
#include "play/area_completion.h"
#include "play/move_screen.h"
#include "play/time_text.h"
#include "screenkit/draw_area.h"
#include "screenkit/message_box.h"
#include "storage/end_on_failure.h"
#include "storage/highscores.h"
#include "storage/user_files.h"
#include "storage/world_file.h"

namespace morvane {
namespace {

void WriteAt(int x, int y, std::string_view text) {
  GotoXY(x, y);
  Write(text);
}

void WriteTime(int row, Centiseconds t) {
  const TimeLines lines = TimeDisplay(t);
  WriteAt(31, row, lines.first);
  WriteAt(34, row + 1, lines.second);
}

// The best of the list's times, 0 when it has none. The list holds only played times, but an older
// file may hold them out of order.
Centiseconds BestTime(const AreaHighscores& list) {
  Centiseconds best = 0;
  for (const HighscoreEntry& e : list)
    if (e.time > 0 && (best == 0 || e.time < best)) best = e.time;
  return best;
}

void DrawPanel(Centiseconds bestTime, bool holdsBox, bool saving) {
  TextBackground(colour::LightGray);
  TextColor(colour::Black);
  WriteAt(31, 3, "beste Zeit");
  if (bestTime == 0) {
    WriteAt(37, 4, "---");
  } else {
    WriteTime(4, bestTime);
  }
  WriteAt(31, 7, "vergangene");
  WriteAt(31, 8, "Zeit:");
  WriteAt(31, 12, "↑,↓,→,←:"_cp);
  WriteAt(32, 13, "bewegen");
  WriteAt(31, 15, "W,S,D,A:");
  WriteAt(32, 16, "Kiste");
  DrawCarryLabel(holdsBox);
  WriteAt(31, 19, "F1: Level");
  WriteAt(31, 20, "neustarten");
  WriteAt(31, 22, "Esc: ");
  if (saving) {
    WriteAt(36, 22, "spei-");
    WriteAt(32, 23, "chern und");
    WriteAt(32, 24, "beenden");
  } else {
    WriteAt(36, 22, "auf-");
    WriteAt(36, 23, "geben");
  }
}

void ShowWorldFinished() {
  MessageLines lines;
  lines.Add("Glückwunsch!"_cp);
  lines.Add("Sie haben alle Areas gemeistert!");
  lines.Add("");
  lines.Add("Mit Enter zurück zum Hauptmenü."_cp);
  DrawMessageBox(lines, false, false);
  WaitForEnter();
}

// How one area ended.
enum class AreaEnd { Won, Left, GaveUp, Invalid };

struct AreaRun {
  const NameString& user;
  const NameString& world;
  std::uint8_t areaNumber;
  bool saving;
  PlayState state;
  Centiseconds accumulated = 0;  // time counted before the clock's current stretch
  Centiseconds clockStart = 0;
};

// The move key of a key read on the play screen: the arrows walk, W, S, A, D (either case) carry.
bool MoveKeyOf(const KeyEvent& k, MoveKey& move) {
  if (k.extended) {
    switch (k.code) {
      case key::Up: move = {false, 0, -1}; return true;
      case key::Down: move = {false, 0, 1}; return true;
      case key::Left: move = {false, -1, 0}; return true;
      case key::Right: move = {false, 1, 0}; return true;
      default: return false;
    }
  }
  switch (k.code) {
    case 'W':
    case 'w': move = {true, 0, -1}; return true;
    case 'S':
    case 's': move = {true, 0, 1}; return true;
    case 'A':
    case 'a': move = {true, -1, 0}; return true;
    case 'D':
    case 'd': move = {true, 1, 0}; return true;
    default: return false;
  }
}

// Reads one key of the loop and acts on it. Returns true when the area has to start again.
bool HandleKey(AreaRun& run, bool& areaOver, bool& gaveUp) {
  const KeyEvent k = ReadCommandKeyEvent();
  if (k.extended && k.code == key::F1) {
    run.accumulated = ClockNow() - run.clockStart;
    return true;
  }
  if (!k.extended && k.code == key::Esc) {
    areaOver = true;
    return false;
  }
  MoveKey move;
  if (!MoveKeyOf(k, move)) return false;
  run.accumulated = ClockNow() - run.clockStart;  // a retry starts again from the time before the key
  switch (PlayMove(run.state, move)) {
    case MoveOutcome::Retry: return true;
    case MoveOutcome::GiveUp:
      areaOver = true;
      gaveUp = true;
      return false;
    case MoveOutcome::Continue: return false;
  }
  return false;
}

// Plays one area from its loaded grid (the world's, or a saved game's) until it is won, left or
// given up; F1 and a retry start it again from its stored layout with the time counted so far.
AreaEnd PlayArea(AreaRun& run, AreaGrid grid) {
  PlayState& s = run.state;
  for (;;) {
    const Centiseconds bestTime = BestTime(EndOnFailure(ReadAreaHighscores(run.areaNumber)));
    DrawArea(grid, run.areaNumber);
    if (!StartPlay(grid, s)) {
      ShowInvalidArea();
      return AreaEnd::Invalid;
    }
    DrawPanel(bestTime, s.holdsBox, run.saving);
    run.clockStart = ClockNow() - run.accumulated;

    bool areaOver = false, gaveUp = false, restart = false;
    while (!areaOver && !restart) {
      const Centiseconds elapsed = ClockNow() - run.clockStart;
      TextBackground(colour::LightGray);
      TextColor(colour::Black);
      WriteTime(9, elapsed);
      if (!KeyPressed(kPanelTickMs)) continue;
      restart = HandleKey(run, areaOver, gaveUp);
      if (restart) break;
      if (gaveUp) return AreaEnd::GaveUp;
      if (areaOver) return AreaEnd::Left;
      if (s.boxesOffTarget == 0) {
        // A time of 0 marks an empty place in the lists: a win within the first hundredth (a key
        // typed ahead) counts one hundredth.
        AreaCompleted(std::max(elapsed, Centiseconds{1}), run.areaNumber, run.user, run.world);
        return AreaEnd::Won;
      }
    }
    grid = EndOnFailure(ReadArea(run.areaNumber));
  }
}

}  // namespace

void PlayGame(const NameString& userName, const NameString& worldName, bool continueSaved, bool saving) {
  const NameString user = CutName(userName);
  const NameString world = CutName(worldName);
  const std::uint8_t areaCount = EndOnFailure(AreaCount());
  std::uint8_t areaNumber = 0;
  SavedState saved{};

  for (;;) {
    if (areaNumber >= areaCount) {
      if (saving) {
        saved.areaNumber = 0;
        EndOnFailure(WriteSavedGame(world, saved));
      }
      SetCursorShape(CursorHidden);
      ShowWorldFinished();
      return;
    }
    ++areaNumber;
    AreaRun run{user, world, areaNumber, saving, {}, 0, 0};
    AreaGrid grid;
    if (continueSaved) {
      continueSaved = false;
      saved = EndOnFailure(ReadSavedGame(world));
      areaNumber = saved.areaNumber;
      // A game saved right after a win goes on with the next area; the win is entered already.
      if (CountBoxesOffTarget(saved.grid) == 0) continue;
      run.areaNumber = areaNumber;
      grid = saved.grid;
      // A stored time from elsewhere: within what the panel shows, so that the clock cannot overflow.
      run.accumulated = std::clamp(saved.time, Centiseconds{0}, kLargestShownTime);
    } else {
      grid = EndOnFailure(ReadArea(areaNumber));
    }

    const AreaEnd end = PlayArea(run, grid);
    if (end == AreaEnd::Invalid) return;
    if (saving) {
      saved.areaNumber = areaNumber;
      if (end == AreaEnd::GaveUp) {
        // The fatal step is done already; the area starts afresh, at the time before that key.
        saved.grid = EndOnFailure(ReadArea(areaNumber));
        saved.time = run.accumulated;
      } else {
        const PlayState& s = run.state;
        saved.grid = s.grid;
        saved.time = ClockNow() - run.clockStart;
        const int here = KindOf(s.grid.At(s.playerColumn, s.playerRow));
        saved.grid.At(s.playerColumn, s.playerRow) =
            MakeCell(s.holdsBox ? terrain::StartWithBox : terrain::Start, here);
      }
      EndOnFailure(WriteSavedGame(world, saved));
    }
    if (end != AreaEnd::Won) return;
  }
}

}  // namespace morvane
