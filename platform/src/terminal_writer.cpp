/*
 * Turns each text screen into the bytes that bring a terminal from the previous frame to the new
 * one, and returns them instead of sending them. Frame compares the model with the copy kept from
 * the last call and, for a changed cell, moves the cursor, sets the attributes and puts the glyph,
 * in that order. These steps leave out what the tracked cursor, attribute and line-set state says
 * the terminal already has, so frames must reach it whole and in order. Blinking is done by
 * redrawing, with the cells blank in every second phase.
 */
#include "platform/terminal_writer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/terminal.h"

namespace morvane {
namespace {

// Cells are four plain bytes: a row compares as one block of memory (most rows of most frames
// are unchanged, and this runs on every pass of the key loop).
static_assert(sizeof(ScreenCell) == 4 && std::is_trivially_copyable_v<ScreenCell>);
// Relies on the cells of a row lying side by side in memory, starting at column 1.
bool SameRow(const TextScreen& a, const TextScreen& b, int row) {
  return std::memcmp(&a.At(1, row), &b.At(1, row), sizeof(ScreenCell) * kScreenColumns) == 0;
}

std::string Csi(int n, char final) { return "\x1b[" + std::to_string(n) + final; }

bool RowBlinks(const TextScreen& s, int row) {
  for (int col = 1; col <= kScreenColumns; ++col) {
    if (s.At(col, row).blink) return true;
  }
  return false;
}

// The glyph a cell shows: a blinking one is blank while blinking text is hidden.
std::uint8_t Visible(const ScreenCell& cell, bool blinkHidden) { return cell.blink && blinkHidden ? ' ' : cell.glyph; }

}  // namespace

// Phases count from 0: even ones show blinking text, odd ones hide it.
bool BlinkHidden(std::chrono::nanoseconds sinceStart) {
  return std::chrono::floor<BlinkPhase>(sinceStart).count() % 2 == 1;
}

// The result is above zero: exactly on a boundary it is one whole phase. Rounding up keeps a wait
// of this length from ending just before the change.
std::chrono::nanoseconds UntilBlinkChange(std::chrono::nanoseconds sinceStart) {
  const BlinkPhase next = std::chrono::floor<BlinkPhase>(sinceStart) + BlinkPhase(1);
  return std::chrono::ceil<std::chrono::nanoseconds>(next) - sinceStart;
}

// Callers count rows and columns from 0, the terminal from 1, hence the added ones. Colours 0-7
// and 8-15 have short codes (foreground 9 gives 90 + 9 - 8 = 91); higher ones use the indexed
// form.
TerminalSequences TerminalSequences::Ansi() {
  TerminalSequences s;
  s.moveTo = [](int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
  };
  s.moveRight = [](int columns) { return Csi(columns, 'C'); };
  s.foreground = [](int colour) {
    return colour < 8    ? Csi(30 + colour, 'm')
           : colour < 16 ? Csi(90 + colour - 8, 'm')
                         : "\x1b[38;5;" + std::to_string(colour) + "m";
  };
  s.background = [](int colour) {
    return colour < 8    ? Csi(40 + colour, 'm')
           : colour < 16 ? Csi(100 + colour - 8, 'm')
                         : "\x1b[48;5;" + std::to_string(colour) + "m";
  };
  s.reset = "\x1b[m";
  s.bold = "\x1b[1m";
  s.reverse = "\x1b[7m";
  s.clear = "\x1b[H\x1b[2J";
  s.hideCursor = "\x1b[?25l";
  s.showCursor = "\x1b[?25h";
  return s;
}

TerminalWriter::TerminalWriter(TerminalSequences sequences, int colours, TerminalGlyphs glyphs)
    : seq_(std::move(sequences)), colours_(colours), glyphs_(std::move(glyphs)) {
  for (int pc = 0; pc < 16; ++pc) pcColours_[static_cast<std::size_t>(pc)] = MapPcColour(pc, colours_);
  // When the reset sequence contains the one that leaves the line set, a reset also ends line
  // drawing, and SetAttributes must record that.
  resetLeavesLines_ = !glyphs_.ExitLines().empty() && seq_.reset.find(glyphs_.ExitLines()) != std::string::npos;
}

bool TerminalWriter::Blinking() const {
  return valid_ && std::find(rowBlinks_.begin(), rowBlinks_.end(), true) != rowBlinks_.end();
}

// Builds a sequence once per key, so the key must cover everything `make` depends on. The
// reference holds only until a later call on the same cache, which may clear it; MoveTo can hold
// two at once because they come from different caches.
template <typename Make>
const std::string& TerminalWriter::Sequence(std::unordered_map<int, std::string>& cache, int key, const Make& make) {
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  if (cache.size() >= 4096) cache.clear();  // scattered moves on a huge terminal: keep it small
  return cache.emplace(key, make()).first->second;
}

// Without colours, any background other than black becomes reverse video. On 8 colours a bright
// foreground becomes bold: PC colour 12 gives index 1 with bold. Bit 3 of the background is
// ignored.
TerminalWriter::Attributes TerminalWriter::AttributesOf(const ScreenCell& cell) const {
  Attributes a;
  const TerminalColour text = pcColours_[cell.fg & 0x0F];
  a.bold = text.bold;
  if (colours_ == 0) {
    a.reverse = (cell.bg & 7) != 0;
  } else {
    a.fg = text.index;
    a.bg = pcColours_[cell.bg & 7].index;
  }
  return a;
}

void TerminalWriter::SetAttributes(const Attributes& wanted, std::string& out) {
  if (attributesKnown_ && wanted == current_) return;
  // Attributes and the terminal's own colours come back only through a reset.
  const bool needReset = !attributesKnown_ || (current_.bold && !wanted.bold) ||
                         (current_.reverse && !wanted.reverse) || (wanted.fg < 0 && current_.fg >= 0) ||
                         (wanted.bg < 0 && current_.bg >= 0);
  if (needReset) {
    out += seq_.reset;
    // The reset drops colours as well, so starting again from the defaults makes the lines below
    // send every wanted attribute anew.
    current_ = Attributes{};
    attributesKnown_ = true;
    if (resetLeavesLines_) linesOn_ = false;
  }
  if (wanted.bold && !current_.bold) out += seq_.bold;
  if (wanted.reverse && !current_.reverse) out += seq_.reverse;
  if (wanted.fg >= 0 && wanted.fg != current_.fg) {
    out += Sequence(foregrounds_, wanted.fg, [&] { return seq_.foreground(wanted.fg); });
  }
  if (wanted.bg >= 0 && wanted.bg != current_.bg) {
    out += Sequence(backgrounds_, wanted.bg, [&] { return seq_.background(wanted.bg); });
  }
  current_ = wanted;
}

// Takes zero-based positions. The skipped glyph can be rewritten as it is because the attributes
// of its cell are still in force, which holds only while callers move before they set new
// attributes.
void TerminalWriter::MoveTo(int row, int column, std::string& out) {
  if (cursorKnown_ && row == row_ && column == column_) return;
  // One column left out is cheaper to write again than to move over.
  if (skipped_ && cursorKnown_ && row == row_ && column == column_ + 1) {
    Put(skippedGlyph_, out);
    skipped_ = false;
    return;
  }
  skipped_ = false;
  // Keys stay distinct while columns are below 65536.
  const std::string& absolute = Sequence(moves_, row * 65536 + column, [&] { return seq_.moveTo(row, column); });
  if (cursorKnown_ && row == row_ && column > column_ && seq_.moveRight) {
    const int n = column - column_;
    const std::string& right = Sequence(rights_, n, [&] { return seq_.moveRight(n); });
    // Moving right by 3 takes 4 bytes in the ANSI form, less than an absolute move; on a tie the
    // absolute one goes out.
    out += right.size() < absolute.size() ? right : absolute;
  } else {
    out += absolute;
  }
  cursorKnown_ = true;
  row_ = row;
  column_ = column;
}

// Counts one column per glyph, however many bytes it has.
void TerminalWriter::Put(const GlyphBytes& glyph, std::string& out) {
  if (glyph.lineSet != linesOn_) {
    out += glyph.lineSet ? glyphs_.EnterLines() : glyphs_.ExitLines();
    linesOn_ = glyph.lineSet;
  }
  out.append(glyph.bytes.data(), glyph.size);
  // In the last column the terminal waits to wrap; where the cursor then is differs between them.
  if (++column_ >= columns_) cursorKnown_ = false;
}

// The returned string is reused, so it is valid only until the next call.
const std::string& TerminalWriter::Frame(const TextScreen& model, const TerminalLayout& layout, bool blinkHidden) {
  std::string& out = frame_;
  out.clear();
  rows_ = layout.rows;
  columns_ = layout.columns;
  const bool all = !valid_ || layout != shownLayout_;
  const bool phaseChanged = blinkHidden != shownHidden_;
  if (all) {
    // Forgetting the attributes forces a reset ahead of the clear, since many terminals erase with
    // the current background. A cursor state of -1 matches neither shown nor hidden, so that
    // sequence is sent too.
    attributesKnown_ = false;
    SetAttributes(Attributes{}, out);
    out += seq_.clear;
    out += glyphs_.EnableLines();
    linesOn_ = false;
    cursorKnown_ = false;
    cursorShown_ = -1;
  }
  skipped_ = false;
  for (int row = 1; row <= kScreenRows; ++row) {
    // An unchanged row still needs a pass when the phase flips and it holds blinking cells.
    const bool blinkRow = phaseChanged && rowBlinks_[static_cast<std::size_t>(row - 1)];
    if (!all && !blinkRow && SameRow(model, shown_, row)) continue;
    for (int col = 1; col <= kScreenColumns; ++col) {
      const ScreenCell& cell = model.At(col, row);
      const ScreenCell& was = shown_.At(col, row);
      if (!all && cell == was && !(phaseChanged && cell.blink)) continue;
      const int y = layout.top + row - 1;
      int x = layout.left + (col - 1) * layout.width;
      const std::uint8_t glyph = Visible(cell, blinkHidden);
      const GlyphBytes* glyphs[2] = {layout.width == 2 ? &glyphs_.WideFirst(glyph) : &glyphs_.Narrow(glyph),
                                     &glyphs_.WideSecond(glyph)};
      const Attributes attributes = AttributesOf(cell);
      // The second column of a wide cell goes out only when it changes too.
      const bool sameSecond = !all && layout.width == 2 &&
                              glyphs_.WideSecond(Visible(was, shownHidden_)) == *glyphs[1] &&
                              AttributesOf(was) == attributes;
      for (int i = 0; i < layout.width; ++i, ++x) {
        // Where writing the bottom right cell would scroll the screen, it is left out.
        if (seq_.lastCellScrolls && y == rows_ - 1 && x == columns_ - 1) break;
        if (i == 1 && sameSecond) {
          skipped_ = true;
          skippedGlyph_ = *glyphs[1];
          break;
        }
        MoveTo(y, x, out);
        SetAttributes(attributes, out);
        Put(*glyphs[i], out);
      }
    }
    // Rows passed over above keep their flag, as their cells are the same.
    rowBlinks_[static_cast<std::size_t>(row - 1)] = RowBlinks(model, row);
  }
  if (linesOn_) {
    out += glyphs_.ExitLines();
    linesOn_ = false;
  }
  const bool visible = IsCursorVisible(model.cursorShape);
  // Otherwise the cursor move could put a skipped line glyph and switch the line set on again
  // after it was left.
  skipped_ = false;
  if (visible) MoveTo(layout.top + model.cursorY - 1, layout.left + (model.cursorX - 1) * layout.width, out);
  if (cursorShown_ != (visible ? 1 : 0)) {
    out += visible ? seq_.showCursor : seq_.hideCursor;
    cursorShown_ = visible ? 1 : 0;
  }
  // From here on the frame counts as shown, and the next call sends only differences from it.
  shown_ = model;
  shownHidden_ = blinkHidden;
  shownLayout_ = layout;
  valid_ = true;
  return out;
}

}  // namespace morvane
