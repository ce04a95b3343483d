#pragma once
// The codes of the keys the game knows: ordinary keys by their code, extended keys by their scan
// code (an extended key arrives as 0, then the scan code).
#include <cstdint>

namespace morvane::key {

constexpr std::uint8_t Backspace = 8, Tab = 9, Enter = 13, Esc = 27;
constexpr std::uint8_t Up = 72, Down = 80, Left = 75, Right = 77;
constexpr std::uint8_t F1 = 59, F2 = 60, F10 = 68, Home = 71, End = 79, PgUp = 73, PgDn = 81, Ins = 82, Del = 83;

// A scan code that no key has: a character the terminal marked as pasted, which follows it as a
// third code (0, Pasted, the character). Only text fields take it; other screens ignore it as
// the extended key it looks like.
constexpr std::uint8_t Pasted = 255;

}  // namespace morvane::key
