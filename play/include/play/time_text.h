#pragma once
// Times and list lines as the play screens show them.
//
// Fields have fixed widths; a time of 100 hours or more does not fit the two hour columns and is
// shown as the largest time that does, 99 h 59 min 59.99 s (negative times show as 0).
#include <string>

#include "core/centiseconds.h"
#include "core/names.h"

namespace morvane {

constexpr Centiseconds kLargestShownTime = 100 * kCentisecondsPerHour - 1;

std::string PadLeft(const std::string& text, std::size_t width);

// The panel's two lines: "hh h, mm m" (10 columns, from column 31) and "ss.ss s" (7 columns, from
// column 34 of the next row).
struct TimeLines {
  std::string first;
  std::string second;
};
TimeLines TimeDisplay(Centiseconds t);

// A time in the lists: hours "h " minutes "min " seconds, e.g. " 1h  2min  3.04" (15 columns).
std::string ListTime(Centiseconds t);

// Completion notice: place, time, "s ", name right-aligned (31 columns).
std::string NoticeWorldLine(int place, const NameString& name, Centiseconds t);
// Best-time line, in the notice and in the viewer: place, time, "s" (22 columns).
std::string BestTimeLine(int place, Centiseconds t);
// Viewer: place, name right-aligned, time, "s" (31 columns).
std::string ViewerTopTenLine(int place, const NameString& name, Centiseconds t);

}  // namespace morvane
