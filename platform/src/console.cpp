/*
 * Keeps one in-memory text screen and one queue of key codes, and joins both to a replaceable
 * backend. Writing and cursor calls change just the model; it reaches the terminal when
 * PresentScreen runs or when a key call has to ask the backend for input. Key calls take codes
 * from the front of the queue, which the backend refills. A backend has to be installed before a
 * key is waited for, and ConsoleStart and ConsoleStop bracket its use of the terminal.
 */
#include "platform/console.h"

#include <cstdio>
#include <string>

#include "core/cp437.h"
#include "internal.h"
#include "platform/process.h"

namespace morvane {
namespace {

TextScreen gScreen;
std::unique_ptr<Backend> gBackend;
std::string gPendingCodes;  // key codes read from the backend, not yet taken
bool gStarted = false;
bool gGivenBack = false;  // the screen was taken over and given back again

void TakeSignal() {
  if (int sig = PendingTerminationSignal()) EndOnSignal(sig);
}

}  // namespace

void DiscardPendingKeys() { gPendingCodes.clear(); }

void Window(int x1, int y1, int x2, int y2) { ScreenSetWindow(gScreen, x1, y1, x2, y2); }
// Once the screen has been given back, clearing the model alone would not show, so the backend is
// told to clear its output too.
void ClrScr() {
  ScreenClearWindow(gScreen);
  if (gBackend && gGivenBack) gBackend->ClearOutput();
}
void ClrEol() { ScreenClearToEol(gScreen); }
void InsLine() { ScreenInsertRow(gScreen); }
void GotoXY(int x, int y) { ScreenGotoXY(gScreen, x, y); }
int WhereX() { return ScreenWhereX(gScreen); }
int WhereY() { return ScreenWhereY(gScreen); }
void TextColor(int colour) { ScreenTextColor(gScreen, colour); }
void TextBackground(int colour) { ScreenTextBackground(gScreen, colour); }
void Write(std::string_view cp437) { ScreenWrite(gScreen, cp437); }
void WriteChar(std::uint8_t byte) { ScreenWriteByte(gScreen, byte); }
void WriteGlyphs(std::string_view cp437) {
  for (char b : cp437) ScreenWriteGlyph(gScreen, static_cast<std::uint8_t>(b));
}
void WriteNumber(long value) { ScreenWrite(gScreen, std::to_string(value)); }
void WriteLn(std::string_view cp437) {
  ScreenWrite(gScreen, cp437);
  ScreenWrite(gScreen, "\r\n");
}
void SetCursorShape(std::uint16_t shape) { gScreen.cursorShape = shape; }
std::uint16_t ReadCursorShape() { return gScreen.cursorShape; }
const TextScreen& Screen() { return gScreen; }
TextScreen& MutableScreen() { return gScreen; }

namespace {

// Loops because NextKey may return without adding a code, for instance after a dropped sequence.
// Each round looks for a termination signal first and presents the model, so the player sees the
// latest writes before the wait.
void WaitForCodes() {
  while (gPendingCodes.empty()) {
    TakeSignal();
    if (!gBackend) MORVANE_ABNORMAL_END(162);
    gBackend->Present(gScreen);
    gBackend->NextKey(-1, gPendingCodes);
  }
}

std::uint8_t TakeCode() {
  WaitForCodes();
  auto code = static_cast<std::uint8_t>(gPendingCodes.front());
  gPendingCodes.erase(0, 1);
  return code;
}

// A backend gives the three codes of a pasted character at once.
bool PasteAhead() {
  // A pasted "A" is queued as 0, 255, 65. Without the size check, indexing could run past a
  // shorter queue.
  return gPendingCodes.size() >= 3 && gPendingCodes[0] == 0 &&
         static_cast<std::uint8_t>(gPendingCodes[1]) == key::Pasted;
}

// Code page 437's "±" and "²".
constexpr std::uint8_t kPlusMinus = 0xF1, kSuperscriptTwo = 0xFD;

}  // namespace

// Waits first because PasteAhead looks only at codes already queued. For a paste the two marker
// codes go, and TakeCode then returns the character itself.
std::uint8_t ReadKeyOrPaste(bool& pasted) {
  WaitForCodes();
  pasted = PasteAhead();
  if (pasted) gPendingCodes.erase(0, 2);
  return TakeCode();
}

// Pasted characters are skipped. An extended key takes two calls: Up gives 0, then 72.
std::uint8_t ReadKey() {
  for (;;) {
    bool pasted = false;
    const std::uint8_t code = ReadKeyOrPaste(pasted);
    if (!pasted) return code;
  }
}

KeyEvent ReadKeyEvent() {
  KeyEvent event;
  bool pasted = false;
  event.code = ReadKeyOrPaste(pasted);
  if (pasted) return KeyEvent{true, key::Pasted, event.code};
  if (event.code == 0) {
    event.extended = true;
    event.code = TakeCode();
  }
  return event;
}

KeyEvent ReadCommandKeyEvent() {
  const KeyEvent event = ReadKeyEvent();
  if (event.IsPlain(kPlusMinus)) return KeyEvent{true, key::F1};
  if (event.IsPlain(kSuperscriptTwo)) return KeyEvent{true, key::F2};
  return event;
}

// Leaves the codes queued for the next read. When some are already there, it returns without
// presenting the screen or checking for signals.
bool KeyPressed(int maxWaitMs) {
  if (!gPendingCodes.empty()) return true;
  TakeSignal();
  if (!gBackend) return false;
  gBackend->Present(gScreen);
  gBackend->NextKey(maxWaitMs, gPendingCodes);
  return !gPendingCodes.empty();
}

void PresentScreen() {
  if (gBackend) gBackend->Present(gScreen);
}

Centiseconds ClockNow() { return gBackend ? gBackend->Now() : 0; }

int ConsoleColours() { return gBackend ? gBackend->Colours() : 16; }

void Backend::WriteOutputLine(std::string_view cp437) {
  std::string line = Cp437ToUtf8(cp437);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

// The caller receives the previous backend without it being stopped. Queued codes belong to that
// one, so they are discarded, and the cleared flags let ConsoleStart start the new one.
std::unique_ptr<Backend> InstallBackend(std::unique_ptr<Backend> backend) {
  std::unique_ptr<Backend> previous = std::move(gBackend);
  gBackend = std::move(backend);
  gPendingCodes.clear();
  gStarted = false;
  gGivenBack = false;
  return previous;
}

Backend* CurrentBackend() { return gBackend.get(); }

void ConsoleStart() {
  if (gBackend && !gStarted) gBackend->Start();
  gStarted = true;
  gGivenBack = false;
}

// A repeated call does not stop the backend twice, since the first clears gStarted.
void ConsoleStop() {
  if (gBackend && gStarted) {
    gBackend->Stop();
    gGivenBack = true;
  }
  gStarted = false;
}

bool ConsoleStarted() { return gStarted; }

}  // namespace morvane
