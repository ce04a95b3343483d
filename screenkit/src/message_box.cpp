#include "screenkit/message_box.h"

#include <initializer_list>

#include "core/cp437.h"
#include "platform/console.h"
#include "screenkit/error_text.h"

namespace morvane {
namespace {

constexpr int kBoxColour = 9;
constexpr int kBoxBackground = 1;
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
void AddSentence(MessageLines& box, std::initializer_list<std::string> sentence) {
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

void AddClosing(MessageLines& box) {
  box.Add("");
  box.Add("Weiter mit Enter ...");
}

void ShowAndWait(const MessageLines& box) {
  DrawMessageBox(box, false, false);
  WaitForEnter();
}

// Fixed lines, the text of the error, then the closing lines.
void ShowFileError(std::initializer_list<std::string> sentence, std::int16_t code) {
  MessageLines box;
  AddSentence(box, sentence);
  box.Add("");
  AppendErrorLines(code, box);
  AddClosing(box);
  ShowAndWait(box);
}

}  // namespace

void DrawMessageBox(MessageLines lines, bool clearFirst, bool placeCursor, const Highlight& highlight) {
  if (clearFirst) {
    TextBackground(7);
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
  for (;;) {
    std::uint8_t code = ReadKey();
    if (code == key::Enter) return;
    if (code == 0) ReadKey();  // the scan code of an extended key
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
  box.Add("Die ausgewählte Aktion ist passwort-"_cp);
  box.Add("geschützt."_cp);
  box.Add("Bitte Passwort eingeben.");
  box.Add("");
  box.Add("Passwort:");
  DrawMessageBox(box, false, true);
  TextBackground(7);
  TextColor(6);
  Write(std::string(kPasswordMax, ' '));
  Write(std::string(kPasswordMax, '\b'));
  PasswordString text;
  for (;;) {
    auto code = static_cast<char>(ReadKey());
    if (code == key::Enter) break;
    if (code == key::Backspace) {
      if (text.empty()) continue;
      if (text.size() < kPasswordMax) Write("\b");
      Write(" \b");
      text.pop_back();
    } else if (text.size() < kPasswordMax) {
      text.push_back(code);
      Write("*");
      if (text.size() == kPasswordMax) Write("\b");
    } else {
      text.back() = code;
    }
  }
  SetCursorShape(CursorHidden);
  return text;
}

void ShowFileOpenError(std::int16_t code, std::string_view what) {
  ShowFileError({"Fehler beim Öffnen der "_cp + std::string(what) + "-Datei."}, code);
}

void ShowInvalidPassword() {
  MessageLines box;
  box.Add("Das eingegebene Passwort ist ungültig."_cp);
  box.Add("Der Vorgang konnte nicht ausgeführt"_cp);
  box.Add("werden.");
  box.Add("Es wurden keine Änderungen durch-"_cp);
  box.Add("geführt."_cp);
  AddClosing(box);
  ShowAndWait(box);
}

void ShowDeleteError(std::int16_t code, std::string_view what) {
  ShowFileError({"Fehler beim Löschen der temporären"_cp, std::string(what) + "-Datei."}, code);
}

void ShowRenameError(std::int16_t code, std::string_view what) {
  ShowFileError({"Fehler beim Umbenennen der temporären"_cp, std::string(what) + "-Datei."}, code);
}

void ShowInvalidName() {
  MessageLines box;
  box.Add("Der eingegebene Name ist ungültig."_cp);
  box.Add("Namen müssen aus mindestens einem"_cp);
  box.Add("Zeichen bestehen.");
  AddClosing(box);
  ShowAndWait(box);
}

void ShowPasswordsDiffer() {
  MessageLines box;
  box.Add("Die beiden eingegebene Passwörter"_cp);
  box.Add("stimmen nicht überein."_cp);
  box.Add("Bitte Eingabe wiederholen.");
  AddClosing(box);
  ShowAndWait(box);
}

void ShowNameExists(std::string_view what) {
  MessageLines box;
  AddSentence(box, {"Der eingegebene " + std::string(what) + "-Name", "existiert bereits."});
  box.Add("Namen müssen eindeutig sein und"_cp);
  box.Add("dürfen nicht mehrfach vorkommen."_cp);
  AddClosing(box);
  ShowAndWait(box);
}

void ShowNoAreas() {
  MessageLines box;
  box.Add("Keine Areas in Welt vorhanden");
  AddClosing(box);
  ShowAndWait(box);
}

void ShowInvalidArea() {
  MessageLines box;
  box.Add("Die Area ist ungültig."_cp);
  box.Add("");
  AddSentence(box, {"Eine are muss genau einen Start haben", "und die Anzahl der Kisten und Ziele muss",
                    "gleich und über 0 sein."_cp});
  AddClosing(box);
  ShowAndWait(box);
}

}  // namespace morvane
