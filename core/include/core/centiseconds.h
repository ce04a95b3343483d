#pragma once
// Times in hundredths of a second, as the clock, the lists and the saved games count them.
#include <cstdint>

namespace morvane {

// A time in hundredths of a second; in every list 0 is an empty place.
using Centiseconds = std::int32_t;

constexpr Centiseconds kCentisecondsPerHour = 360000;
constexpr Centiseconds kCentisecondsPerMinute = 6000;

constexpr std::int32_t HoursOf(Centiseconds t) { return t / kCentisecondsPerHour; }
constexpr std::int32_t MinutesOf(Centiseconds t) { return (t % kCentisecondsPerHour) / kCentisecondsPerMinute; }
// Seconds with hundredths, as a number of hundredths (0..5999).
constexpr std::int32_t SecondHundredthsOf(Centiseconds t) {
  return (t % kCentisecondsPerHour) % kCentisecondsPerMinute;
}

}  // namespace morvane
