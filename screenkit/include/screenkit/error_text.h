#pragma once
// The German texts of error numbers, and numbers formatted as the messages show them.
#include <cstdint>
#include <string>

namespace morvane {

// German text of an error number (code page 437).
std::string ErrorText(std::int16_t code);

// value in fixed point with `decimals` digits, padded with blanks on the left to `width`.
std::string FormatNumber(double value, int width, int decimals);

}  // namespace morvane
