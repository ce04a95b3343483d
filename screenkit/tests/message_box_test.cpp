/*
 * Checks message boxes in text mode, from their geometry up to the complete texts and the password
 * prompt. Lines are gathered in a MessageLines, DrawMessageBox centres and frames them, and the
 * tests read the cells back by row and column. The messages that wait for keys run under
 * RunHeadless with a queued script, and a check placed before the closing Enter copies the box
 * while it is still waiting.
 */
#include "screenkit/message_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/cp437.h"
#include "platform/console.h"
#include "testing/headless.h"

namespace morvane {
namespace {

// "Zeile 1" to "Zeile 9" are seven characters long, which the blink and cursor tests use to work
// out columns.
MessageLines Numbered(int n) {
  MessageLines box;
  for (int i = 1; i <= n; ++i) box.Add("Zeile " + std::to_string(i));
  return box;
}

// Marks every cell so that the box's extent and a scroll show.
void FillScreen() {
  // Every cell gets a "#", so untouched rows can be told from rows the box has overwritten with
  // blanks.
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenColumns; ++col) MutableScreen().At(col, row) = ScreenCell{'#', 7, 0, false};
  }
}

std::string Rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The text of the lines of a box of n lines, UTF-8, blanks at the end removed.
std::vector<std::string> BoxText(const Headless& h, int n) {
  // The top frame row for n lines, rounded down: 5 lines give 10 and text on rows 11 to 15, while
  // 3 and 4 lines both give 11. A wrong n therefore reads the wrong rows.
  int top = (26 - n) / 2;
  std::vector<std::string> text;
  // Columns 2 to 39 are the 38 cells between the side frames.
  for (int row = top + 1; row <= top + n; ++row) text.push_back(Rtrim(h.RowUtf8(row, 2, 39)));
  return text;
}

TEST(MessageBox, GeometryFrameAndColours) {
  struct Case {
    // Here top is written out by hand instead of computed, so the formula in BoxText is checked
    // independently.
    int lines, top;
  } cases[] = {{3, 11}, {4, 11}, {5, 10}, {7, 9}, {8, 9}, {16, 5}, {22, 2}, {23, 1}};
  const std::string horizontal = std::string(38, '\xC4');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Headless h;
    FillScreen();
    DrawMessageBox(Numbered(c.lines), false, false);
    int bottom = c.top + c.lines + 1;
    // With 23 lines the frame starts on row 1 and there is no row above to compare.
    if (c.top > 1) {
      EXPECT_EQ(h.Row(c.top - 1), std::string(40, '#'));
    }
    EXPECT_EQ(h.Row(c.top), "\xDA" + horizontal + "\xBF");
    for (int i = 1; i <= c.lines; ++i) {
      std::string text = "Zeile " + std::to_string(i);
      EXPECT_EQ(h.Row(c.top + i), "\xB3" + text + std::string(38 - text.size(), ' ') + "\xB3");
    }
    // Boxes of 22 and 23 lines both end on row 25, since 2 + 22 + 1 and 1 + 23 + 1 are equal. The
    // "#" left in the corner cell shows it was not written.
    if (bottom < 25) {
      EXPECT_EQ(h.Row(bottom), "\xC0" + horizontal + "\xD9");
      EXPECT_EQ(h.Row(bottom + 1), std::string(40, '#'));
    } else {
      // The bottom frame on the last row has no right corner, and nothing scrolled.
      EXPECT_EQ(h.Row(25), "\xC0" + horizontal + "#");
    }
    // The columns cover the left frame, the text, the blanks after it and the right frame, which
    // must share one colour pair.
    for (int col : {1, 2, 20, 40}) {
      EXPECT_EQ(h.Cell(col, c.top + 1).fg, 9);
      EXPECT_EQ(h.Cell(col, c.top + 1).bg, 1);
      EXPECT_FALSE(h.Cell(col, c.top + 1).blink);
    }
    // The box's colours stay set after drawing, so text written next continues in them.
    EXPECT_EQ(Screen().fg, 9);
    EXPECT_EQ(Screen().bg, 1);
  }
}

TEST(MessageBox, FullLineEmptyLineAndClearFirst) {
  Headless h;
  FillScreen();
  MessageLines box;
  box.Add(std::string(38, 'x'));
  box.Add("");
  box.Add("Ende");
  // Three lines put the frame on row 11 and the text on rows 12 to 14. The second argument asks
  // for the whole screen to be cleared first.
  DrawMessageBox(box, true, false);
  // A line of exactly 38 characters fills the inside without wrapping or pushing the right frame
  // away.
  EXPECT_EQ(h.Row(12), "\xB3" + std::string(38, 'x') + "\xB3");
  EXPECT_EQ(h.Row(13), "\xB3" + std::string(38, ' ') + "\xB3");
  EXPECT_EQ(h.Row(1), std::string(40, ' '));
  // The clear uses background 7 and not the box's 1, and reaches both the first and the last cell
  // of the screen.
  EXPECT_EQ(h.Cell(1, 1).bg, 7);
  EXPECT_EQ(h.Cell(40, 25).bg, 7);
}

TEST(MessageBox, ControlBytesOfANameAreDrawnAsGlyphsInsideTheFrame) {
  Headless h;
  MessageLines box;
  box.Add("Name \x07\r\n\x08\tX");
  box.Add("Ende");
  DrawMessageBox(box, false, false);
  // The text has 11 characters, control bytes included, so 27 blanks complete the 38 cells. Acting
  // on the backspace or the line feed would shift the frame.
  EXPECT_EQ(h.Row(13), "\xB3Name \x07\r\n\x08\tX" + std::string(27, ' ') + "\xB3");
  EXPECT_EQ(h.Row(14),
            "\xB3"
            "Ende" +
                std::string(34, ' ') + "\xB3");
  EXPECT_EQ(h.Row(15), "\xC0" + std::string(38, '\xC4') + "\xD9");
}

TEST(MessageBox, HighlightedLinesBlink) {
  Headless h;
  Highlight highlight;
  // Bits are numbered like the lines, from 1, so bit 2 lights "Zeile 2".
  highlight.set(2);
  highlight.set(7);
  DrawMessageBox(Numbered(7), false, false, highlight);
  for (int line = 1; line <= 7; ++line) {
    bool lit = line == 2 || line == 7;
    int row = 9 + line;
    EXPECT_EQ(h.Cell(2, row).blink, lit) << line;
    // Column 8 is the last character of a seven-character text that starts in column 2, and
    // blinking must stop right after it.
    EXPECT_EQ(h.Cell(8, row).blink, lit) << line;
    EXPECT_EQ(h.Cell(2, row).fg, 9);
    EXPECT_FALSE(h.Cell(1, row).blink);  // the frame
    EXPECT_FALSE(h.Cell(9, row).blink);  // the blanks after the text
    EXPECT_FALSE(h.Cell(40, row).blink);
  }
}

TEST(MessageBox, PlaceCursorShowsItTwoColumnsAfterTheLastLine) {
  Headless h;
  // The cursor starts hidden, so the first drawing proves that the box leaves it alone unless
  // asked.
  SetCursorShape(CursorHidden);
  DrawMessageBox(Numbered(3), false, false);
  EXPECT_FALSE(h.CursorVisible());
  DrawMessageBox(Numbered(4), false, true);  // last line "Zeile 4", row 11 + 4
  EXPECT_TRUE(h.CursorVisible());
  // The text ends in column 8, column 9 stays blank and the cursor waits in column 10.
  EXPECT_EQ(h.CursorColumn(), 10);
  EXPECT_EQ(h.CursorRow(), 15);
}

TEST(MessageBox, ErrorTextsAreCutIntoLinesOf38) {
  MessageLines box;
  box.Add("vorher");
  AppendErrorLines(6, box);
  // An ASSERT and not an EXPECT, because the lines indexed below must exist.
  ASSERT_EQ(box.count, 3);
  // The cut falls after 38 characters even inside a word, and the rest goes to the next line. The
  // lines already in the box stay in front.
  EXPECT_EQ(box.lines[1], "DOS-Fehler 6: Datei-Handle nicht defin");
  EXPECT_EQ(box.lines[2], Cp437("iert / ungültig."));
  AppendErrorLines(211, box);
  ASSERT_EQ(box.count, 6);
  // The full middle piece is measured in CP437 bytes, one for each cell, so an umlaut counts as
  // one.
  EXPECT_EQ(box.lines[3].size(), 38u);
  EXPECT_EQ(box.lines[5], Cp437("führen."));
  AppendErrorLines(2, box);
  // This message fits into one line, so the count grows by one only, from 6 to 7.
  EXPECT_EQ(box.count, 7);
}

// Each message shows its lines, ignores other keys and returns on Enter.
TEST(MessageBox, Catalogue) {
  // The first three cases surround the line width: the sentence is 34 characters with "Welt",
  // exactly 38 with "TemporΣr" and still one line, but 44 with "Welt-Highscore", where it takes
  // two.
  struct Case {
    const char* name;
    std::function<void()> show;
    std::vector<std::string> lines;  // UTF-8
  } cases[] = {
      {"FileOpenError Welt",
       [] { ShowFileOpenError(2, "Welt"); },
       {"Fehler beim Öffnen der Welt-Datei.", "", "DOS-Fehler 2: Datei nicht gefunden.", "", "Weiter mit Enter ..."}},
      {"FileOpenError Welt-Highscore",
       [] { ShowFileOpenError(5, "Welt-Highscore"); },
       {"Fehler beim Öffnen der", "Welt-Highscore-Datei.", "", "DOS-Fehler 5: Dateizugriff verweigert.", "",
        "Weiter mit Enter ..."}},
      {"FileOpenError TemporΣr",
       [] { ShowFileOpenError(211, Cp437("TemporΣr")); },
       {"Fehler beim Öffnen der TemporΣr-Datei.", "", "Laufzeitfehler 211: Es wurde versucht",
        "eine abstrakte virtuelle Methode auszu", "führen.", "", "Weiter mit Enter ..."}},
      {"InvalidPassword",
       [] { ShowInvalidPassword(); },
       {"Das eingegebene Passwort ist ungültig.", "Der Vorgang konnte nicht ausgeführt", "werden.",
        "Es wurden keine Änderungen durch-", "geführt.", "", "Weiter mit Enter ..."}},
      {"DeleteError",
       [] { ShowDeleteError(6, "alte User-Index"); },
       {"Fehler beim Löschen der temporären", "alte User-Index-Datei.", "", "DOS-Fehler 6: Datei-Handle nicht defin",
        "iert / ungültig.", "", "Weiter mit Enter ..."}},
      {"RenameError",
       [] { ShowRenameError(5, "User-TOC"); },
       {"Fehler beim Umbenennen der temporären", "User-TOC-Datei.", "", "DOS-Fehler 5: Dateizugriff verweigert.", "",
        "Weiter mit Enter ..."}},
      {"InvalidName",
       [] { ShowInvalidName(); },
       {"Der eingegebene Name ist ungültig.", "Namen müssen aus mindestens einem", "Zeichen bestehen.", "",
        "Weiter mit Enter ..."}},
      {"PasswordsDiffer",
       [] { ShowPasswordsDiffer(); },
       {"Die beiden eingegebene Passwörter", "stimmen nicht überein.", "Bitte Eingabe wiederholen.", "",
        "Weiter mit Enter ..."}},
      {"NameExists",
       [] { ShowNameExists("Benutzer"); },
       {"Der eingegebene Benutzer-Name", "existiert bereits.", "Namen müssen eindeutig sein und",
        "dürfen nicht mehrfach vorkommen.", "", "Weiter mit Enter ..."}},
      {"NoAreas", [] { ShowNoAreas(); }, {"Keine Areas in Welt vorhanden", "", "Weiter mit Enter ..."}},
      {"InvalidArea",
       [] { ShowInvalidArea(); },
       {"Die Area ist ungültig.", "", "Eine are muss genau einen Start haben", "und die Anzahl der Kisten und Ziele",
        "muss gleich und über 0 sein.", "", "Weiter mit Enter ..."}},
      {"WorldFull",
       [] { ShowWorldFull(); },
       {"Die Welt ist voll.", "", "Eine Welt kann höchstens 255 Areas", "enthalten. Die neue Area wurde nicht",
        "gespeichert.", "", "Weiter mit Enter ..."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headless h;
    SetCursorShape(CursorHidden);
    // The number of expected lines also tells BoxText where to look, so a message with a line more
    // or less shows up as shifted text.
    int n = static_cast<int>(c.lines.size());
    std::vector<std::string> shown;
    // The pair 0 and 13 ends in Enter's code but must not close the box. The text is copied before
    // the real Enter, while the message is still waiting.
    h.Esc().Up().Keys("a").Key(0).Key(13).Check([&] { shown = BoxText(h, n); }).Enter();
    RunResult result = RunHeadless(c.show);
    EXPECT_EQ(result.end, RunEnd::Returned);
    // If an earlier key had closed the message, the check and the last Enter would still be
    // queued.
    EXPECT_TRUE(h.Exhausted());  // only the last Enter ended it
    EXPECT_EQ(shown, c.lines) << h.Dump();
    EXPECT_FALSE(h.CursorVisible());
  }
}

TEST(AskPassword, TypingEditingAndTheTenthCell) {
  struct Case {
    const char* name;
    std::function<void(Headless&)> keys;
    // Holds the raw codes expected back. The arrow case gives its length as 2 because a plain
    // literal would end at the leading zero byte.
    std::string text;
    int stars;
  } cases[] = {
      {"plain", [](Headless& h) { h.Keys("abc"); }, "abc", 3},
      {"empty", [](Headless&) {}, "", 0},
      {"backspace on empty does nothing", [](Headless& h) { h.Backspace().Keys("ab").Backspace(); }, "a", 1},
      {"eleventh replaces tenth", [](Headless& h) { h.Keys("abcdefghijk"); }, "abcdefghik", 10},
      {"backspace from ten", [](Headless& h) { h.Keys("abcdefghij").Backspace(); }, "abcdefghi", 9},
      {"Esc and Tab are characters", [](Headless& h) { h.Esc().Tab(); }, "\x1b\t", 2},
      {"an arrow is two characters", [](Headless& h) { h.Up(); }, std::string("\0H", 2), 2},
      {"a paste is typed", [](Headless& h) { h.Keys("a").Paste("b c").Keys("d"); }, "ab cd", 5},
      {"\xB1 and \xB2 (Alt+1 and Alt+2 inside a multiplexer) are characters",
       [](Headless& h) { h.Key(0xF1).Key(0xFD); }, "\xF1\xFD", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headless h;
    // The case's keys are queued first, then the check and then Enter, so the check sees the field
    // after the last edit.
    c.keys(h);
    std::string field;
    int cursorColumn = 0;
    bool cursorShown = false;
    h.Check([&] {
      field = h.Row(15, 12, 21);
      cursorColumn = h.CursorColumn();
      cursorShown = h.CursorVisible();
    });
    h.Enter();
    PasswordString typed;
    EXPECT_EQ(RunHeadless([&] { typed = AskPassword(); }).end, RunEnd::Returned);
    EXPECT_EQ(typed, c.text);
    // The field is ten cells wide. An eleventh character replaces the tenth, so "abcdefghijk"
    // gives "abcdefghik" and still ten asterisks.
    EXPECT_EQ(field, std::string(static_cast<std::size_t>(c.stars), '*') + std::string(10 - c.stars, ' '));
    // The cursor stands after the last asterisk, at 12 + 3 = 15 for "abc", but stops at column 21
    // when the field is full.
    EXPECT_EQ(cursorColumn, 12 + (c.stars < 10 ? c.stars : 9));
    EXPECT_TRUE(cursorShown);
    EXPECT_FALSE(h.CursorVisible());
    // The box is still on the screen after AskPassword returns, so its text can be read here.
    std::vector<std::string> shown = BoxText(h, 5);
    // The fifth line shares its row with the field, so the asterisks behind the nine characters of
    // "Passwort:" are cut off before comparing.
    shown[4].resize(9);
    EXPECT_EQ(shown, (std::vector<std::string>{"Die ausgewählte Aktion ist passwort-", "geschützt.",
                                               "Bitte Passwort eingeben.", "", "Passwort:"}));
    for (int col = 12; col <= 21; ++col) {
      EXPECT_EQ(h.Cell(col, 15).bg, 7);
      EXPECT_EQ(h.Cell(col, 15).fg, 6);
    }
    // The first cell after the field has the box's background again, which fixes the field's width
    // at ten.
    EXPECT_EQ(h.Cell(22, 15).bg, 1);
  }
}

// The box's capacity is the callers' to keep; the test builds stop at a line too many or too long.
TEST(MessageLinesDeathTest, ALineBeyondTheBoxStopsTheTestBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "checks are compiled out";
#endif
  // Filling the box to its maximum must pass; only the line after that stops the program.
  // EXPECT_DEATH runs its statement in a child process, so the test itself goes on.
  MessageLines full = Numbered(kMessageLinesMax);
  EXPECT_EQ(full.count, kMessageLinesMax);
  EXPECT_DEATH(full.Add("Zeile 24"), "check failed");
  MessageLines box;
  // A line of exactly the full width is accepted, and one character more is not.
  box.Add(std::string(kMessageLineWidth, 'x'));
  EXPECT_DEATH(box.Add(std::string(kMessageLineWidth + 1, 'x')), "check failed");
}

}  // namespace
}  // namespace morvane
