/*
 * Types codes into text fields on a headless screen and checks three things together: the stored
 * text, the cells drawn and the cursor. A field is drawn and given its cursor by Ready before
 * codes go in one at a time through TypeIntoField, and FieldBackspace takes them out again. The
 * cases centre on the character filters and on the two ends of a field, empty and full.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/cp437.h"
#include "platform/console.h"
#include "screenkit/text_field.h"
#include "testing/headless.h"

namespace morvane {
namespace {

void TypeAll(TextField& field, std::string_view codes) {
  // Plain char may be signed, so the cast keeps codes from 128 up, such as 0x84, from turning
  // negative.
  for (char c : codes) TypeIntoField(field, static_cast<std::uint8_t>(c));
}

// A field after DrawField and PlaceFieldCursor, as the screens set it up.
TextField Ready(TextField field) {
  DrawField(field);
  PlaceFieldCursor(field);
  return field;
}

TEST(InputTextField, NameFieldTakesNameCharactersAsCapitals) {
  Headless h;
  TextField field = Ready(NameField(23, 4));
  // The umlaut, hyphen, full stop and space are dropped and the letters become capitals. The
  // literal is split because the "a" would otherwise be read as part of the hex escape.
  TypeAll(field,
          "m\x84"
          "a-x. _1~");
  EXPECT_EQ(field.text, "MAX_1~");
  EXPECT_EQ(h.Row(4, 23, 30), "MAX_1~  ");
  // Six characters were accepted, so the cursor stands at 23 + 6, the first free cell.
  EXPECT_EQ(h.CursorColumn(), 29);
  EXPECT_EQ(h.CursorRow(), 4);
  for (int col = 23; col <= 30; ++col) {
    EXPECT_EQ(h.Cell(col, 4).fg, kFieldText) << col;
    EXPECT_EQ(h.Cell(col, 4).bg, kFieldBackground) << col;
  }
  EXPECT_EQ(h.Cell(31, 4).bg, 0);
}

TEST(InputTextField, FullFieldKeepsItsLengthAndTheCursorOnTheLastCell) {
  struct Case {
    TextField field;
    std::string typed, text, shown;
  };
  // A character typed into a full field replaces the last one: the name field holds 8, so "I"
  // takes the place of "H".
  const Case cases[] = {
      {NameField(13, 4), "ABCDEFGHI", "ABCDEFGI", "ABCDEFGI"},
      {PasswordField(29, 4), "0123456789X", "012345678X", "**********"},
  };
  for (const Case& c : cases) {
    Headless h;
    TextField field = Ready(c.field);
    TypeAll(field, c.typed);
    // For the name field this is 13 + 8 - 1 = 20, the furthest column the cursor may reach.
    const int last = c.field.column + c.field.capacity - 1;
    EXPECT_EQ(field.text, c.text);
    EXPECT_EQ(h.Row(c.field.row, c.field.column, last + 1), c.shown + " ");
    EXPECT_EQ(h.CursorColumn(), last);

    // Backspace on a full field clears the last cell and leaves the cursor on it.
    FieldBackspace(field);
    EXPECT_EQ(field.text.size(), c.field.capacity - 1u);
    EXPECT_EQ(h.Cell(last, c.field.row).glyph, ' ');
    // The expected glyph comes from the shown text, not the stored one, since a password shows
    // asterisks.
    EXPECT_EQ(h.Cell(last - 1, c.field.row).glyph, static_cast<std::uint8_t>(c.shown[c.shown.size() - 2]));
    EXPECT_EQ(h.CursorColumn(), last);
    // A shorter field moves the cursor back onto the last character.
    FieldBackspace(field);
    EXPECT_EQ(h.Cell(last - 1, c.field.row).glyph, ' ');
    EXPECT_EQ(h.CursorColumn(), last - 1);
  }
}

TEST(InputTextField, BackspaceOnAnEmptyFieldDoesNothing) {
  Headless h;
  TextField field = Ready(NameField(13, 4));
  FieldBackspace(field);
  EXPECT_EQ(h.CursorColumn(), 13);
  EXPECT_EQ(h.Cell(12, 4).bg, 0);  // nothing written left of the field
  TypeAll(field, "A");
  FieldBackspace(field);
  EXPECT_TRUE(field.text.empty());
  EXPECT_EQ(h.Row(4, 13, 20), "        ");
  EXPECT_EQ(h.CursorColumn(), 13);
}

TEST(InputTextField, PasswordFilterTakesEveryCodeButTheControlKeys) {
  std::uint8_t stored = 0;
  // The counter is an int because an 8-bit one would wrap before reaching 256 and the loop would
  // not end.
  for (int code = 0; code < 256; ++code) {
    bool control = code == 0 || code == 8 || code == 13 || code == 27;
    EXPECT_EQ(FieldAccepts(FieldFilter::Password, static_cast<std::uint8_t>(code), stored), !control) << code;
  }
  Headless h;
  TextField field = Ready(PasswordField(12, 15));
  // Tab is code 9 and not among the four refused codes, so it is stored and masked like a letter.
  TypeAll(field, " \t\x84");
  EXPECT_EQ(field.text, " \t\x84");
  EXPECT_EQ(h.Row(15, 12, 15), "*** ");
}

}  // namespace
}  // namespace morvane
