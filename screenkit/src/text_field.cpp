/*
 * Edits short text in a fixed row of cells: a filter decides which codes are stored, and names are
 * echoed while other input shows as asterisks. Typing and backspace rewrite just the cells they
 * touch and rely on the cursor being where PlaceFieldCursor puts it.
 */
#include "screenkit/text_field.h"

#include "platform/console.h"

namespace morvane {
void FieldColours() {
  TextBackground(kFieldBackground);
  TextColor(kFieldText);
}

namespace {

std::uint8_t Echo(const TextField& field, std::uint8_t stored) {
  return field.filter == FieldFilter::Name ? stored : static_cast<std::uint8_t>('*');
}

}  // namespace

TextField NameField(int column, int row) { return TextField{{}, 8, column, row, FieldFilter::Name}; }

TextField PasswordField(int column, int row) { return TextField{{}, 10, column, row, FieldFilter::Password}; }

bool FieldAccepts(FieldFilter filter, std::uint8_t code, std::uint8_t& stored) {
  if (filter == FieldFilter::Name) return NameCharacters(code, stored);
  // With AnyKey just Backspace and Enter are refused; with Password, whatever IsPasswordCharacter
  // rejects.
  if (filter == FieldFilter::AnyKey ? code == key::Backspace || code == key::Enter : !IsPasswordCharacter(code)) {
    return false;
  }
  stored = code;
  return true;
}

void DrawField(const TextField& field) {
  FieldColours();
  GotoXY(field.column, field.row);
  std::string cells;
  for (char c : field.text) cells.push_back(static_cast<char>(Echo(field, static_cast<std::uint8_t>(c))));
  cells.resize(field.capacity, ' ');
  Write(cells);
}

void PlaceFieldCursor(const TextField& field) {
  int length = static_cast<int>(field.text.size());
  int capacity = field.capacity;
  // A full field keeps the cursor on its last cell: 8 characters from column 23 give column 30,
  // not 31.
  GotoXY(field.column + (length < capacity ? length : capacity - 1), field.row);
}

bool TypeIntoField(TextField& field, std::uint8_t code) {
  std::uint8_t stored = 0;
  if (!FieldAccepts(field.filter, code, stored)) return false;
  FieldColours();
  WriteChar(Echo(field, stored));
  if (field.text.size() < field.capacity) {
    field.text.push_back(static_cast<char>(stored));
  } else {
    // A further character replaces the last one, which is why the cursor rests on it.
    field.text.back() = static_cast<char>(stored);
  }
  if (field.text.size() == field.capacity) WriteChar(8);
  return true;
}

void FieldBackspace(TextField& field) {
  if (field.text.empty()) return;
  FieldColours();
  // In a full field the cursor already stands on the last character, so there is no step back.
  if (field.text.size() < field.capacity) WriteChar(8);
  Write(" \b");
  field.text.pop_back();
}

}  // namespace morvane
