#include "screenkit/message_box.h"

#include <vector>

#include "core/cp437.h"
#include "platform/colours.h"
#include "platform/console.h"
#include "screenkit/error_text.h"
#include "screenkit/text_field.h"

namespace morvane {
namespace {

constexpr int kBoxColour = colour::LightBlue;
constexpr int kBoxBackground = colour::Blue;
constexpr int kBlink = 128;
constexpr std::uint8_t kHorizontal = 0xC4, kVertical = 0xB3;

std::string Frame(std::uint8_t left, std::uint8_t right) {
  std::string frame(kMessageLineWidth + 2, static_cast<char>(kHorizontal));
  frame.front() = static_cast<char>(left);
  frame.back() = static_cast<char>(right);
  return frame;
}

// Adds the lines of one sentence. A line too long for the box is broken at its last blank that
// fits; the rest moves in front of the sentence's next line when it fits there, else onto a line
// of its own.
void AddSentence(MessageLines& box, const std::vector<std::string>& sentence) {
  std::string carry;
  auto line = sentence.begin();
  while (line != sentence.end() || !carry.empty()) {
    std::string text;
    if (line != sentence.end()) {
      text = carry.empty() ? *line : carry + " " + *line;
      if (!carry.empty() && text.size() > kMessageLineWidth) {
        text = carry;  // the rest keeps a line of its own; the next line comes after it
      } else {
        ++line;
      }
    } else {
      text = carry;
    }
    carry.clear();
    if (text.size() > kMessageLineWidth) {
      std::size_t cut = text.rfind(' ', kMessageLineWidth);
      if (cut == std::string::npos || cut == 0) cut = kMessageLineWidth;
      carry = text.substr(text[cut] == ' ' ? cut + 1 : cut);
      text.resize(cut);
    }
    box.Add(text);
  }
}

// The catalogue: the lines of each message, top to bottom, in UTF-8. "@" in a line stands for the
// caller's `what`; the line "#" stands for the lines of the error text. The lines up to one that
// ends a sentence (with a full stop) are laid out together by AddSentence; an empty line and the
// error text stand alone. Every message but the password prompt closes with an empty line and
// "Weiter mit Enter ...".
struct MessageText {
  std::uint8_t count;
  std::array<std::string_view, 5> lines;
};

constexpr std::string_view kWhat = "@";
constexpr std::string_view kErrorLines = "#";

constexpr MessageText kFileOpenError{3, {"Fehler beim Öffnen der @-Datei.", "", "#"}};
constexpr MessageText kInvalidPassword{5,
                                       {"Das eingegebene Passwort ist ungültig.", "Der Vorgang konnte nicht ausgeführt",
                                        "werden.", "Es wurden keine Änderungen durch-", "geführt."}};
constexpr MessageText kDeleteError{4, {"Fehler beim Löschen der temporären", "@-Datei.", "", "#"}};
constexpr MessageText kRenameError{4, {"Fehler beim Umbenennen der temporären", "@-Datei.", "", "#"}};
constexpr MessageText kInvalidName{
    3, {"Der eingegebene Name ist ungültig.", "Namen müssen aus mindestens einem", "Zeichen bestehen."}};
constexpr MessageText kPasswordsDiffer{
    3, {"Die beiden eingegebene Passwörter", "stimmen nicht überein.", "Bitte Eingabe wiederholen."}};
constexpr MessageText kNameExists{4,
                                  {"Der eingegebene @-Name", "existiert bereits.", "Namen müssen eindeutig sein und",
                                   "dürfen nicht mehrfach vorkommen."}};
constexpr MessageText kWorldInstalled{
    5,
    {"Diese Welt ist vom Administrator", "installiert.", "Sie kann gespielt, aber nicht",
     "umbenannt, bearbeitet oder mit einem", "neuen Passwort versehen werden."}};
constexpr MessageText kNoAreas{1, {"Keine Areas in Welt vorhanden"}};
constexpr MessageText kInvalidArea{5,
                                   {"Die Area ist ungültig.", "", "Eine are muss genau einen Start haben",
                                    "und die Anzahl der Kisten und Ziele muss", "gleich und über 0 sein."}};
constexpr MessageText kWorldFull{5,
                                 {"Die Welt ist voll.", "", "Eine Welt kann höchstens 255 Areas",
                                  "enthalten. Die neue Area wurde nicht", "gespeichert."}};
constexpr MessageText kPasswordPrompt{
    5, {"Die ausgewählte Aktion ist passwort-", "geschützt.", "Bitte Passwort eingeben.", "", "Passwort:"}};
constexpr MessageText kLockWait{
    4, {"Ein anderer Spieler benutzt gerade diese Dateien.", "Bitte warten ...", "", "[Esc]: Spiel beenden"}};

// The screen under the lock-wait notice while it is shown.
struct UnderLockWait {
  bool shown = false;
  TextScreen screen;
};
UnderLockWait gUnderLockWait;

// One line of the table in code page 437, `what` (already code page 437) put in for "@".
std::string LineOf(std::string_view line, std::string_view what) {
  std::string text = Cp437(line);
  const std::size_t at = text.find(kWhat);
  if (at != std::string::npos) text.replace(at, kWhat.size(), what);
  return text;
}

void AddText(MessageLines& box, const MessageText& message, std::string_view what, std::int16_t code = 0) {
  std::vector<std::string> sentence;
  auto endSentence = [&] {
    if (!sentence.empty()) AddSentence(box, sentence);
    sentence.clear();
  };
  for (std::size_t i = 0; i < message.count; ++i) {
    const std::string_view line = message.lines[i];
    if (line == kErrorLines) {
      endSentence();
      AppendErrorLines(code, box);
    } else if (line.empty()) {
      endSentence();
      box.Add("");
    } else {
      sentence.push_back(LineOf(line, what));
      if (line.back() == '.') endSentence();
    }
  }
  endSentence();
}

void ShowMessage(const MessageText& message, std::string_view what = {}, std::int16_t code = 0) {
  MessageLines box;
  AddText(box, message, what, code);
  box.Add("");
  box.Add("Weiter mit Enter ...");
  DrawMessageBox(box, false, false);
  WaitForEnter();
}

}  // namespace

void DrawMessageBox(MessageLines lines, bool clearFirst, bool placeCursor, const Highlight& highlight) {
  if (clearFirst) {
    TextBackground(colour::LightGray);
    ClrScr();
  }
  int n = lines.count;
  int top = (26 - n) / 2;
  int bottom = top + n + 1;
  TextBackground(kBoxBackground);
  TextColor(kBoxColour);
  GotoXY(1, top);
  Write(Frame(0xDA, 0xBF));
  for (int i = 1; i <= n; ++i) {
    const std::string& text = lines.lines[static_cast<std::size_t>(i - 1)];
    WriteChar(kVertical);
    if (highlight.test(static_cast<std::size_t>(i))) TextColor(kBoxColour + kBlink);
    WriteGlyphs(text);  // a name from a file may hold any byte
    if (highlight.test(static_cast<std::size_t>(i))) TextColor(kBoxColour);
    if (text.size() < kMessageLineWidth) Write(std::string(kMessageLineWidth - text.size(), ' '));
    WriteChar(kVertical);
  }
  // The corner of a bottom frame on the last row would scroll the screen: it is left out there.
  std::string bottomFrame = Frame(0xC0, 0xD9);
  if (bottom >= kScreenRows) bottomFrame.pop_back();
  Write(bottomFrame);
  if (placeCursor) {
    GotoXY(static_cast<int>(lines.lines[static_cast<std::size_t>(n - 1)].size()) + 3, top + n);
    SetCursorShape(CursorShown);
  }
}

void AppendErrorLines(std::int16_t code, MessageLines& lines) {
  std::string text = ErrorText(code);
  while (text.size() > kMessageLineWidth) {
    lines.Add(std::string_view(text).substr(0, kMessageLineWidth));
    text.erase(0, kMessageLineWidth);
  }
  lines.Add(text);
}

void WaitForEnter() {
  while (!ReadKeyEvent().IsPlain(key::Enter)) {
  }
}

bool AskYesNo(const MessageLines& lines, bool clearFirst) {
  DrawMessageBox(lines, clearFirst, true);
  char answer = 0;
  for (;;) {
    const std::uint8_t code = ReadKey();
    if (code == key::Enter && answer != 0) break;
    const char given = (code == 'J' || code == 'j') ? 'J' : (code == 'N' || code == 'n') ? 'N' : 0;
    if (given != 0 && given != answer) {
      answer = given;
      WriteChar(static_cast<std::uint8_t>(answer));
      WriteChar('\b');
    }
  }
  SetCursorShape(CursorHidden);
  return answer == 'J';
}

PasswordString AskPassword() {
  MessageLines box;
  AddText(box, kPasswordPrompt, {});
  DrawMessageBox(box, false, true);
  // The field starts where the box put the cursor: two columns behind "Passwort:".
  TextField field = PasswordField(WhereX(), WhereY());
  field.filter = FieldFilter::AnyKey;
  DrawField(field);
  PlaceFieldCursor(field);
  for (;;) {
    bool pasted = false;
    const std::uint8_t code = ReadKeyOrPaste(pasted);
    if (pasted) {
      TypeIntoField(field, code);
      continue;
    }
    if (code == key::Enter) break;
    if (code == key::Backspace) {
      FieldBackspace(field);
    } else {
      TypeIntoField(field, code);
    }
  }
  SetCursorShape(CursorHidden);
  return field.text;
}

bool ShowLockWait() {
  if (!gUnderLockWait.shown) {
    gUnderLockWait.screen = Screen();
    gUnderLockWait.shown = true;
    Window(1, 1, kScreenColumns, kScreenRows);
    MessageLines box;
    AddText(box, kLockWait, {});
    DrawMessageBox(box, false, false);
    SetCursorShape(CursorHidden);
  }
  while (KeyPressed()) {
    if (ReadKeyEvent().IsPlain(key::Esc)) {
      gUnderLockWait.shown = false;  // the game ends over the notice
      return true;
    }
  }
  return false;
}

void HideLockWait() {
  if (!gUnderLockWait.shown) return;
  gUnderLockWait.shown = false;
  MutableScreen() = gUnderLockWait.screen;
  PresentScreen();
}

void ShowFileOpenError(std::int16_t code, std::string_view what) { ShowMessage(kFileOpenError, what, code); }
void ShowInvalidPassword() { ShowMessage(kInvalidPassword); }
void ShowDeleteError(std::int16_t code, std::string_view what) { ShowMessage(kDeleteError, what, code); }
void ShowRenameError(std::int16_t code, std::string_view what) { ShowMessage(kRenameError, what, code); }
void ShowInvalidName() { ShowMessage(kInvalidName); }
void ShowPasswordsDiffer() { ShowMessage(kPasswordsDiffer); }
void ShowNameExists(std::string_view what) { ShowMessage(kNameExists, what); }
void ShowWorldInstalled() { ShowMessage(kWorldInstalled); }
void ShowNoAreas() { ShowMessage(kNoAreas); }
void ShowInvalidArea() { ShowMessage(kInvalidArea); }
void ShowWorldFull() { ShowMessage(kWorldFull); }

}  // namespace morvane
