#pragma once
// The colours every screen uses alike: titles, key legends, highlighted and other items, box frames.
#include "platform/colours.h"

namespace morvane {

constexpr int kTitleColour = colour::LightGreen;
constexpr int kLegendColour = colour::Cyan;
constexpr int kHighlightColour = colour::LightBlue;
constexpr int kItemColour = colour::LightGray;
constexpr int kActiveFrame = colour::White;
constexpr int kIdleFrame = colour::DarkGray;

}  // namespace morvane
