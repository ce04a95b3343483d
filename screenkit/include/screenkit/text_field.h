#pragma once
// One line of typed input with echo: a name field (8 cells, the characters themselves) or a
// password field (10 cells, stars). Positions are whole-screen; the field is drawn Brown on
// LightGray.
#include <cstdint>
#include <string>

#include "platform/colours.h"
#include "rules/name_filters.h"  // NameCharacters

namespace morvane {

constexpr int kFieldBackground = colour::LightGray;
constexpr int kFieldText = colour::Brown;

// Sets the colours every input field is drawn in.
void FieldColours();

enum class FieldFilter {
  Name,      // digits, letters (made capitals), '_' and '~'
  Password,  // every code but 0, 8, 13 and 27
  AnyKey,    // every code but 8 and 13: the password prompt, which takes Esc, Tab and both codes
             // of an extended key as characters
};

struct TextField {
  std::string text;           // code page 437
  std::uint8_t capacity = 8;  // cells
  int column = 1, row = 1;    // first cell
  FieldFilter filter = FieldFilter::Name;
};

TextField NameField(int column, int row);      // 8 cells, echoes the character
TextField PasswordField(int column, int row);  // 10 cells, echoes '*'

// Whether a field with this filter takes the code, and what it then stores.
bool FieldAccepts(FieldFilter filter, std::uint8_t code, std::uint8_t& stored);

// Writes the echo of the text followed by blanks over all cells, in the field colours.
void DrawField(const TextField& field);
// The cursor on the next free cell, or on the last cell of a full field.
void PlaceFieldCursor(const TextField& field);
// Takes the key if the filter does: echo at the cursor, append (or replace the last character of a
// full field). Returns whether the key was taken. The cursor must stand where PlaceFieldCursor put it.
bool TypeIntoField(TextField& field, std::uint8_t code);
// Clears the last character's cell and drops it; nothing on an empty field.
void FieldBackspace(TextField& field);

}  // namespace morvane
