/*
 * Turns times in hundredths of a second into fixed-width text for the time panel and the highscore
 * lists. TimeDisplay and ListTime clamp the time before splitting it, and the line builders put
 * place and name around ListTime, so their columns line up.
 */
#include "play/time_text.h"

#include <algorithm>

namespace morvane {
namespace {

Centiseconds Shown(Centiseconds t) { return std::clamp(t, Centiseconds{0}, kLargestShownTime); }

std::string Seconds(Centiseconds t) {
  const std::int32_t hundredths = SecondHundredthsOf(t);
  // The two decimals are added digit by digit to keep a leading zero: 705 gives "7.", then '0' and
  // '5', padded to " 7.05".
  std::string text = std::to_string(hundredths / 100) + ".";
  text += static_cast<char>('0' + hundredths % 100 / 10);
  text += static_cast<char>('0' + hundredths % 10);
  return PadLeft(text, 5);
}

std::string Number(std::int32_t value, std::size_t width) { return PadLeft(std::to_string(value), width); }

std::string Place(int place) { return Number(place, 5) + " "; }

std::string Name(const NameString& name) { return PadLeft(CutName(name), kNameMax); }

}  // namespace

std::string PadLeft(const std::string& text, std::size_t width) {
  // Longer text comes back uncut; returning here also keeps the unsigned subtraction below from
  // wrapping.
  if (text.size() >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

TimeLines TimeDisplay(Centiseconds t) {
  t = Shown(t);
  return {Number(HoursOf(t), 2) + " h, " + Number(MinutesOf(t), 2) + " m", Seconds(t) + " s"};
}

std::string ListTime(Centiseconds t) {
  t = Shown(t);
  return Number(HoursOf(t), 2) + "h " + Number(MinutesOf(t), 2) + "min " + Seconds(t);
}

std::string NoticeWorldLine(int place, const NameString& name, Centiseconds t) {
  return Place(place) + ListTime(t) + "s " + Name(name);
}

std::string BestTimeLine(int place, Centiseconds t) { return Place(place) + ListTime(t) + "s"; }

std::string ViewerTopTenLine(int place, const NameString& name, Centiseconds t) {
  return Place(place) + Name(name) + " " + ListTime(t) + "s";
}

}  // namespace morvane
