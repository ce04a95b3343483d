#pragma once
// A won area: its time is ranked into the area's top-ten list and the user's five best times,
// both are written back, and the completion notice shows them with the new places blinking.
#include <cstdint>

#include "core/centiseconds.h"
#include "core/names.h"
#include "screenkit/message_box.h"
#include "storage/highscores.h"

namespace morvane {

constexpr int kNoPlace = 0;

// Ranks t into a list whose empty places (time 0) follow the filled ones in ascending order.
// An equal time goes behind the entries it equals; in a full list a time not smaller than the
// last place's does not enter, nor does a time of 0 or below. Returns the place (1..length), or
// kNoPlace with the list unchanged.
// The top-ten list gives the new place the name.
int RankTime(UserBestTimes& times, Centiseconds t);
int RankTime(AreaHighscores& list, Centiseconds t, const NameString& name);

// The lines of the completion notice; bestTimes is null for the guest (no user part).
struct CompletionNotice {
  MessageLines lines;
  Highlight highlight;
};
CompletionNotice BuildCompletionNotice(const AreaHighscores& list, int worldPlace, const UserBestTimes* bestTimes,
                                       int userPlace);

// Enters the time, writes both lists and shows the notice until Enter. The time is ranked into the
// lists as they are on disk at completion (another instance may have written them meanwhile); for
// one player those are the lists the area started with.
void AreaCompleted(Centiseconds time, std::uint8_t areaNumber, const NameString& userName, const NameString& worldName);

}  // namespace morvane
