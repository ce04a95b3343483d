#include "play/area_completion.h"

#include "core/cp437.h"
#include "platform/console.h"
#include "play/time_text.h"
#include "storage/end_on_failure.h"

namespace morvane {
namespace {

Centiseconds& TimeOf(Centiseconds& t) { return t; }
Centiseconds& TimeOf(HighscoreEntry& e) { return e.time; }

template <typename List>
int RankInto(List& list, Centiseconds t) {
  const int n = static_cast<int>(list.size());
  auto at = [&](int place) -> auto& { return list[static_cast<std::size_t>(place - 1)]; };
  if (t <= 0) return kNoPlace;  // 0 is an empty place; a time below 0 was never played
  const Centiseconds last = TimeOf(at(n));
  if (last != 0 && t >= last) return kNoPlace;
  int p = n;
  while (p > 1) {
    const Centiseconds before = TimeOf(at(p - 1));
    if (before != 0 && before <= t) break;
    at(p) = at(p - 1);
    --p;
  }
  TimeOf(at(p)) = t;
  return p;
}

}  // namespace

int RankTime(UserBestTimes& times, Centiseconds t) { return RankInto(times, t); }

int RankTime(AreaHighscores& list, Centiseconds t, const NameString& name) {
  const int place = RankInto(list, t);
  if (place != kNoPlace) list[static_cast<std::size_t>(place - 1)].name = CutName(name);
  return place;
}

CompletionNotice BuildCompletionNotice(const AreaHighscores& list, int worldPlace, const UserBestTimes* bestTimes,
                                       int userPlace) {
  CompletionNotice notice;
  MessageLines& lines = notice.lines;
  lines.Add("Glückwunsch! Sie haben diese Area"_cp);
  lines.Add("erfolgreich beendet.");
  lines.Add("Highscores - Area:");
  lines.Add("Platz             Zeit     Name");
  for (int i = 1; i <= 10; ++i) {
    const HighscoreEntry& e = list[static_cast<std::size_t>(i - 1)];
    lines.Add(NoticeWorldLine(i, e.name, e.time));
  }
  if (worldPlace != kNoPlace) notice.highlight.set(static_cast<std::size_t>(worldPlace + 4));
  if (bestTimes != nullptr) {
    lines.Add("Highscores - Benutzer:");
    lines.Add("Platz             Zeit");
    for (int i = 1; i <= 5; ++i) lines.Add(BestTimeLine(i, (*bestTimes)[static_cast<std::size_t>(i - 1)]));
    if (userPlace != kNoPlace) notice.highlight.set(static_cast<std::size_t>(userPlace + 16));
  }
  lines.Add("");
  lines.Add("Weiter mit Enter ...");
  return notice;
}

// The time is ranked into both lists as they are on disk now, each read and written back under
// the lock of its files: for one player that is the list the area started with, and a second
// player who finished the same area in the meantime keeps the entry.
void AreaCompleted(Centiseconds time, std::uint8_t areaNumber, const NameString& userName,
                   const NameString& worldName) {
  AreaHighscores topTen{};
  const NameString user = CutName(userName);
  const NameString world = CutName(worldName);
  const bool registered = !IsGuest(user);

  UserBestTimes times{};
  int userPlace = kNoPlace;
  if (registered) {
    EndOnFailure(UpdateUserBestTimes(world, areaNumber, [&](UserBestTimes& onDisk) {
      userPlace = RankTime(onDisk, time);
      times = onDisk;
    }));
  }
  int worldPlace = kNoPlace;
  EndOnFailure(UpdateAreaHighscores(areaNumber, [&](AreaHighscores& onDisk) {
    worldPlace = RankTime(onDisk, time, user);
    topTen = onDisk;
  }));

  const CompletionNotice notice = BuildCompletionNotice(topTen, worldPlace, registered ? &times : nullptr, userPlace);
  DrawMessageBox(notice.lines, false, false, notice.highlight);
  WaitForEnter();
}

}  // namespace morvane
