#pragma once
// Splitting a text into lines, for the readers of the sample worlds and of plain-text levels.
#include <string_view>

namespace morvane {

// Takes the next line off the front of text; the line comes without its "\n" and a trailing "\r".
inline std::string_view TakeLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace morvane
