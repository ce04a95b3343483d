#pragma once
// The framed message box, the message catalogue and the password prompt.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/check.h"
#include "core/names.h"

namespace morvane {

constexpr int kMessageLinesMax = 23;
constexpr std::size_t kMessageLineWidth = 38;

struct MessageLines {
  std::array<std::string, kMessageLinesMax> lines;  // code page 437, at most 38 bytes each
  std::uint8_t count = 0;
  // The box holds at most 23 lines of 38 characters; the callers stay within that.
  void Add(std::string_view cp437) {
    MORVANE_CHECK(count < kMessageLinesMax);
    MORVANE_CHECK(cp437.size() <= kMessageLineWidth);
    lines[count++] = std::string(cp437);
  }
};

using Highlight = std::bitset<24>;  // line numbers 1..23 drawn blinking

void DrawMessageBox(MessageLines lines, bool clearFirst, bool placeCursor, const Highlight& highlight = {});
void AppendErrorLines(std::int16_t code, MessageLines& lines);
void WaitForEnter();  // reads keys until Enter; every other code is dropped
// A J/N question: the box with the cursor behind its last line; J or N (either case) is shown
// there and may be changed until Enter takes it. True for J. It reads the codes one by one (each
// code of an extended key on its own).
bool AskYesNo(const MessageLines& lines, bool clearFirst);

// The password prompt. Every code but Backspace and Enter is a character, Esc and both codes of
// an extended key as well, and pasted characters are typed; the prompt cannot be cancelled.
PasswordString AskPassword();

// The notice while the game waits for files that another player's game holds (a lock).
// ShowLockWait draws it over the screen at its first call in a wait, then reads the keys that have
// come, waiting at most a hundredth of a second: true when Esc came (every other key is dropped).
// HideLockWait puts the screen back as it was before the notice.
bool ShowLockWait();
void HideLockWait();

void ShowFileOpenError(std::int16_t code, std::string_view what);  // what: code page 437
void ShowInvalidPassword();
void ShowDeleteError(std::int16_t code, std::string_view what);
void ShowRenameError(std::int16_t code, std::string_view what);
void ShowInvalidName();
void ShowPasswordsDiffer();
void ShowNameExists(std::string_view what);
void ShowWorldInstalled();  // the world is played but not renamed, edited or given a new password
void ShowNoAreas();
void ShowInvalidArea();
void ShowWorldFull();  // a new area cannot be saved: the world holds 255 areas

}  // namespace morvane
