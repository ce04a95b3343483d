#pragma once
// The 16 colours of the PC text screen by number (backgrounds use 0 to 7).

namespace morvane::colour {

constexpr int Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, LightGray = 7;
constexpr int DarkGray = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11, LightRed = 12, LightMagenta = 13;
constexpr int Yellow = 14, White = 15;

}  // namespace morvane::colour
