#pragma once
// The console as the game sees it: one screen model, the keyboard and the clock, presented by
// whichever backend is installed (the terminal, or the headless one in tests).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/centiseconds.h"
#include "platform/keys.h"
#include "platform/screen.h"

namespace morvane {

// Screen. Positions are (column, row) relative to the current window.
void Window(int x1, int y1, int x2, int y2);
void ClrScr();
void ClrEol();
void InsLine();
void GotoXY(int x, int y);
int WhereX();
int WhereY();
void TextColor(int colour);
void TextBackground(int colour);
void Write(std::string_view cp437);  // bytes as they stand; use "..."_cp for literals with umlauts
void WriteChar(std::uint8_t byte);
// Text read from a file (a name): every byte is drawn as its glyph, none moves the cursor as a
// control byte would.
void WriteGlyphs(std::string_view cp437);
void WriteNumber(long value);
void WriteLn(std::string_view cp437 = {});  // text, then CR LF
void SetCursorShape(std::uint16_t shape);
std::uint16_t ReadCursorShape();
const TextScreen& Screen();
TextScreen& MutableScreen();

// Keyboard. ReadKeyEvent waits for one key: an ordinary key with its code, or an extended key
// with its scan code; a pasted character is the extended key key::Pasted with the character
// beside it. ReadKey waits for one code (an extended key gives 0, then its scan code), for the
// prompts that take the codes one by one as they come; it passes over pasted characters, which
// ReadKeyOrPaste gives as well. KeyPressed tells whether a code is waiting; it waits at most
// maxWaitMs milliseconds (a hundredth of a second unless told otherwise). All of them present the
// screen model before they wait.
struct KeyEvent {
  bool extended = false;  // true: `code` is the scan code of an extended key
  std::uint8_t code = 0;
  std::uint8_t pasted = 0;  // the character of key::Pasted

  constexpr bool IsPlain(std::uint8_t plain) const { return !extended && code == plain; }
  constexpr bool IsExtended(std::uint8_t scan) const { return extended && code == scan; }
  constexpr bool IsPasted() const { return extended && code == key::Pasted; }
};
KeyEvent ReadKeyEvent();
// ReadKeyEvent for the screens that take no text (play, the area editor): an xterm that cannot be
// told to send Esc before a key typed with Alt (inside a multiplexer) sets the key's eighth bit,
// so that Alt+1 and Alt+2 arrive as "±" and "²" (B1 and B2 hex in Latin-1 and in Unicode); here
// they count as Alt+1 and Alt+2, which are F1 and F2.
KeyEvent ReadCommandKeyEvent();
std::uint8_t ReadKey();
std::uint8_t ReadKeyOrPaste(bool& pasted);
bool KeyPressed(int maxWaitMs = 10);
// Shows the screen model now, as a key wait does before it waits (for a screen put back while no
// key is read).
void PresentScreen();
// Drops the codes read from the backend and not yet taken (the scan code of an extended key whose
// 0 was taken).
void DiscardPendingKeys();

// Clock: hundredths of a second from a monotonic clock.
Centiseconds ClockNow();

// How many colours the console shows (16 on the PC screen; 0 on a terminal without colours).
int ConsoleColours();

// The backend that presents the model and delivers keys and time.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual void Start() {}  // take over the terminal (screen mode)
  virtual void Stop() {}   // give it back as it was found
  virtual void Present(const TextScreen& screen) = 0;
  // Wait up to timeoutMs (negative: without limit) for a key; append its codes (1, or 0 + scan code).
  // Returns false when no key came.
  virtual bool NextKey(int timeoutMs, std::string& codes) = 0;
  virtual Centiseconds Now() = 0;
  // How many colours the screen shows; a terminal knows it once started.
  virtual int Colours() const { return 16; }
  // Lines written to the process's output once the screen has been given back.
  virtual void WriteOutputLine(std::string_view cp437);
  // Clears the terminal once the screen has been given back (ClrScr at that time).
  virtual void ClearOutput() {}
};

// Installs a backend (nullptr: none; the screen model still works). Returns the previous one.
std::unique_ptr<Backend> InstallBackend(std::unique_ptr<Backend> backend);
Backend* CurrentBackend();

// Screen mode: the backend takes over the terminal, or gives it back.
void ConsoleStart();
void ConsoleStop();
bool ConsoleStarted();

}  // namespace morvane
