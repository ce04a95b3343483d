#include "platform/terminal_writer.h"

#include <gtest/gtest.h>

#include "core/cp437.h"

namespace morvane {
namespace {

// The model with `text` written at (column, row) in `fg` on `bg`.
TextScreen With(TextScreen screen, int column, int row, std::string_view text, int fg = 0, int bg = 7) {
  ScreenTextColor(screen, fg);
  ScreenTextBackground(screen, bg);
  ScreenGotoXY(screen, column, row);
  ScreenWrite(screen, text);
  return screen;
}

TextScreen Hidden() {
  TextScreen screen;
  screen.cursorShape = CursorHidden;
  return screen;
}

constexpr TerminalLayout kWide{25, 80, 0, 0, 2};

TEST(TerminalWriter, FirstFrameDrawsAllAndAnUnchangedOneSendsNothing) {
  TerminalWriter writer(TerminalSequences::Ansi(), 256);
  const TextScreen screen = With(Hidden(), 31, 9, "vergangene");
  const std::string first = writer.Frame(screen, kWide);
  EXPECT_EQ(first.find("\x1b[m\x1b[H\x1b[2J"), 0u);
  EXPECT_NE(first.find("v e r g a n g e n e "), std::string::npos);
  EXPECT_EQ(writer.Frame(screen, kWide), "");
  writer.Invalidate();
  EXPECT_EQ(writer.Frame(screen, kWide), first);
}

// The running clock: only the changed digit goes out, and the colours only when they differ from
// what the last frame left set.
TEST(TerminalWriter, ChangedDigitsOnlyWithColoursKeptAcrossFrames) {
  TerminalWriter writer(TerminalSequences::Ansi(), 256);
  writer.Frame(With(Hidden(), 34, 10, " 7.05 s"), kWide);
  EXPECT_EQ(writer.Frame(With(Hidden(), 34, 10, " 7.06 s"), kWide), "\x1b[10;75H\x1b[38;5;16m\x1b[48;5;248m6");
  EXPECT_EQ(writer.Frame(With(Hidden(), 34, 10, " 7.07 s"), kWide), "\x1b[10;75H7");
  // Two changed cells with an unchanged second column between them: the blank is written again.
  EXPECT_EQ(writer.Frame(With(Hidden(), 34, 10, " 7.18 s"), kWide), "\x1b[10;73H1 8");
}

TEST(TerminalWriter, VisibleCursorEndsOnItsCellAndAttributesComeBackThroughReset) {
  TerminalWriter writer(TerminalSequences::Ansi(), 8);
  TextScreen screen;
  screen.cursorX = 5;
  screen.cursorY = 3;
  writer.Frame(screen, TerminalLayout{});
  screen = With(screen, 1, 1, "A", 15, 0);  // white: bold on 8 colours
  screen.cursorX = 5;
  screen.cursorY = 3;
  EXPECT_EQ(writer.Frame(screen, TerminalLayout{}), "\x1b[1;1H\x1b[1mA\x1b[3;5H");
  screen = With(screen, 2, 1, "B", 7, 0);
  screen.cursorX = 5;
  screen.cursorY = 3;
  EXPECT_EQ(writer.Frame(screen, TerminalLayout{}), "\x1b[1;2H\x1b[m\x1b[37m\x1b[40mB\x1b[3;5H");
}

// Blinking text is hidden and shown by the frames, over its background, and never with the
// terminal's blink attribute; a phase change sends only the blinking cells.
TEST(TerminalWriter, BlinkingTextIsHiddenAndShownByTheFrames) {
  for (const TerminalLayout& layout : {TerminalLayout{}, kWide}) {
    SCOPED_TRACE(layout.width);
    TerminalWriter writer(TerminalSequences::Ansi(), 16);
    TextScreen screen = With(With(Hidden(), 2, 5, "Gast", 9 + 16, 1), 6, 5, "  1.00", 9, 1);
    const std::string shown = writer.Frame(screen, layout, false);
    EXPECT_EQ(shown.find("\x1b[5m"), std::string::npos);
    EXPECT_TRUE(writer.Blinking());
    EXPECT_EQ(writer.Frame(screen, layout, false), "");
    // LightBlue on Blue; at two columns a cell's blank second column stays as it is.
    const std::string at = layout.width == 1 ? "\x1b[5;2H" : "\x1b[5;3H";
    const std::string text = layout.width == 1 ? "Gast" : "G a s t";
    EXPECT_EQ(writer.Frame(screen, layout, true), at + "\x1b[94m\x1b[44m" + std::string(text.size(), ' '));
    EXPECT_EQ(writer.Frame(screen, layout, true), "");
    EXPECT_EQ(writer.Frame(screen, layout, false), at + text);
    // Text that stops blinking shows in either phase.
    screen = With(screen, 2, 5, "Gast", 9, 1);
    EXPECT_EQ(writer.Frame(screen, layout, true), at + text);
    EXPECT_FALSE(writer.Blinking());
    EXPECT_EQ(writer.Frame(screen, layout, false), "");
  }
}

TEST(TerminalWriter, BlinkPhasesLastSixteenFramesOfSeventyHertz) {
  using std::chrono::milliseconds;
  EXPECT_FALSE(BlinkHidden(milliseconds(0)));
  EXPECT_FALSE(BlinkHidden(milliseconds(228)));
  EXPECT_TRUE(BlinkHidden(milliseconds(229)));
  EXPECT_TRUE(BlinkHidden(milliseconds(457)));
  EXPECT_FALSE(BlinkHidden(milliseconds(458)));
  EXPECT_EQ(UntilBlinkChange(milliseconds(0)).count(), 228571429);
  EXPECT_EQ(UntilBlinkChange(milliseconds(400)).count(), 457142858 - 400000000);
}

// Lines through the terminal's line-drawing set in an 8-bit character set; no frame ends inside
// it, and a reset that leaves it is taken into account.
TEST(TerminalWriter, LinesGoThroughTheLineDrawingSet) {
  const LineDrawingSet xterm{"``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B", ""};
  TerminalSequences sequences = TerminalSequences::Ansi();
  sequences.reset = "\x1b(B\x1b[m";
  TerminalWriter writer(sequences, 16, TerminalGlyphs::EightBit(Charset::Latin1, xterm));
  writer.Frame(Hidden(), TerminalLayout{});
  EXPECT_EQ(writer.Frame(With(Hidden(), 1, 1, "╔═╗ä┌"_cp, 7, 0), TerminalLayout{}),
            "\x1b[1;1H\x1b(0lqk\x1b(B\xe4\x1b(0l\x1b(B");
  // Bold (white on 8 colours) and back: the reset in between leaves the set.
  TerminalWriter eight(sequences, 8, TerminalGlyphs::EightBit(Charset::Latin1, xterm));
  eight.Frame(Hidden(), TerminalLayout{});
  EXPECT_EQ(eight.Frame(With(With(Hidden(), 1, 1, "─"_cp, 15, 0), 2, 1, "─"_cp, 7, 0), TerminalLayout{}),
            "\x1b[1;1H\x1b[1m\x1b(0q\x1b(B\x1b[m\x1b[37m\x1b[40m\x1b(0q\x1b(B");
}

}  // namespace
}  // namespace morvane
