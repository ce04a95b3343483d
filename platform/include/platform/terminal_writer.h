#pragma once
// The bytes that bring a terminal from the frame it shows to the next one: only cells that
// changed are sent, the cursor is moved only where a cell is not next to the last one written,
// and colours and attributes are sent only when they differ from what the terminal has set, also
// from one frame to the next. The control sequences come from the terminal's description; Ansi()
// gives those of an xterm (and of the tests).
//
// Blinking text is blinked here, never with the terminal's blink attribute (which terminals show
// in different ways, some as a bright background): in the phase the caller names, a blinking
// cell shows only its background.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/screen.h"
#include "platform/terminal.h"
#include "platform/terminal_charset.h"

namespace morvane {

// Blinking text is shown and hidden in turn, each phase 16 frames of the PC's 70 Hz screen.
using BlinkPhase = std::chrono::duration<std::int64_t, std::ratio<16, 70>>;
// Whether blinking text is hidden `sinceStart` after it appeared (it appears shown), and how long
// the phase of that moment lasts on.
bool BlinkHidden(std::chrono::nanoseconds sinceStart);
std::chrono::nanoseconds UntilBlinkChange(std::chrono::nanoseconds sinceStart);

struct TerminalSequences {
  std::function<std::string(int row, int column)> moveTo;  // 0-based terminal position
  std::function<std::string(int columns)> moveRight;       // may be empty: moveTo is used
  std::function<std::string(int colour)> foreground, background;
  std::string reset;  // all attributes off, the terminal's own colours
  std::string bold, reverse;
  std::string clear;  // the whole terminal blank, in the terminal's own colours
  std::string hideCursor, showCursor;
  bool lastCellScrolls = false;  // writing the bottom right cell scrolls the terminal
  static TerminalSequences Ansi();
};

// Where the 40 x 25 model stands in the terminal: rows x columns, the model's top left cell at
// (top, left), each model cell `width` (1 or 2) terminal columns wide.
struct TerminalLayout {
  int rows = kScreenRows, columns = kScreenColumns;
  int top = 0, left = 0, width = 1;
  friend bool operator==(const TerminalLayout&, const TerminalLayout&) = default;
};

class TerminalWriter {
 public:
  // `colours`: how many the terminal has (0: none; a background then shows as reverse video);
  // `glyphs`: the bytes of each glyph.
  TerminalWriter(TerminalSequences sequences, int colours, TerminalGlyphs glyphs = {});

  // The terminal's content, attributes and cursor are unknown (start, resize, resume, something
  // else drew): the next frame clears it and sends every cell.
  void Invalidate() { valid_ = false; }
  // The bytes for `model` with its blinking text hidden or shown (kept until the next frame, in a
  // buffer that is reused, so that a frame allocates nothing); afterwards the terminal is taken to
  // show it. A frame never ends inside the line-drawing set.
  const std::string& Frame(const TextScreen& model, const TerminalLayout& layout, bool blinkHidden = false);
  // The frame last sent holds blinking text: its phases need frames of their own.
  bool Blinking() const;

 private:
  struct Attributes {
    int fg = -1, bg = -1;  // terminal colour numbers; -1: the terminal's own
    bool bold = false, reverse = false;
    friend bool operator==(const Attributes&, const Attributes&) = default;
  };
  Attributes AttributesOf(const ScreenCell& cell) const;
  void SetAttributes(const Attributes& wanted, std::string& out);
  void MoveTo(int row, int column, std::string& out);
  void Put(const GlyphBytes& glyph, std::string& out);
  template <typename Make>  // std::string make(): no std::function, which would allocate per call
  const std::string& Sequence(std::unordered_map<int, std::string>& cache, int key, const Make& make);

  TerminalSequences seq_;
  int colours_;
  TerminalGlyphs glyphs_;
  bool resetLeavesLines_ = false;  // the reset sequence switches the line-drawing set off too
  std::string frame_;
  std::array<TerminalColour, 16> pcColours_{};  // the terminal colour of each PC colour
  // The sequences depend only on their parameters; building one through the terminal's
  // description costs more than all the rest of an idle frame, so each is built once.
  std::unordered_map<int, std::string> moves_, rights_, foregrounds_, backgrounds_;
  bool valid_ = false;
  TextScreen shown_{};
  bool shownHidden_ = false;                   // the blink phase of shown_
  std::array<bool, kScreenRows> rowBlinks_{};  // a row of shown_ holds blinking cells
  TerminalLayout shownLayout_{};
  bool attributesKnown_ = false;
  Attributes current_{};
  bool cursorKnown_ = false;  // the terminal's cursor is at (row_, column_)
  int row_ = 0, column_ = 0;
  int rows_ = 0, columns_ = 0;
  bool skipped_ = false;  // the second column of the last cell written was left as it was
  GlyphBytes skippedGlyph_{};
  bool linesOn_ = false;  // the line-drawing set is on
  int cursorShown_ = -1;  // -1 unknown, 0 hidden, 1 shown
};

}  // namespace morvane
