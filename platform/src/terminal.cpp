// The terminal backend. ncursesw takes the terminal over and gives it back (its modes, the
// terminfo description, the cursor's visibility); the frames do not go through ncurses: the screen
// model is drawn centred, each cell one or two terminal columns wide, and TerminalWriter writes
// only what changed since the frame before. A terminal smaller than 40 x 25 shows a notice
// instead. Keys are read as raw bytes and decoded by KeyDecoder; ncurses reads no input.
//
// While the game runs it sets a few modes of the terminal and gives them back at every end (Stop
// runs at the normal end, on a termination signal and at the abnormal end) and while Ctrl-Z has
// stopped it: mouse reports, bracketed paste, xterm's Alt mode, and a size it asked for.
#include "platform/terminal.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/cp437.h"
#include "internal.h"
#include "key_wait.h"
#include "platform/key_decoder.h"
#include "platform/privilege.h"
#include "platform/process.h"
#include "platform/terminal_charset.h"
#include "platform/terminal_writer.h"

namespace morvane {
namespace {

volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gResumed = 0;

void NoteResize(int) {
  const int savedErrno = errno;
  gResized = 1;
  internal::WakeKeyWait();
  errno = savedErrno;
}

void NoteResume(int) {
  const int savedErrno = errno;
  gResumed = 1;
  internal::WakeKeyWait();
  errno = savedErrno;
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The character set of the user's locale. Under the C or POSIX locale the terminal is taken to
// be a UTF-8 one and the locale becomes a UTF-8 one too, where there is one.
Charset ChooseCharset() {
  const char* name = std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  const Charset charset = CharsetOfLocale(name ? name : "", codeset ? codeset : "");
  if (charset != Charset::Utf8 || LocaleIsUtf8()) return charset;
  for (const char* utf8 : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "de_DE.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, utf8) && LocaleIsUtf8()) return charset;
  }
  std::setlocale(LC_CTYPE, "");
  return charset;
}

using internal::Padded;

// A capability as it stands, or "" when the description has none; for tiparm, whose result has
// its padding processed after the parameters are in.
std::string RawCapability(const char* name) {
  const char* value = tigetstr(name);
  return value && value != reinterpret_cast<const char*>(-1) ? value : "";
}

// A string capability of the terminal's description, or "" when it has none; padding processed.
std::string Capability(const char* name) { return Padded(RawCapability(name)); }

// The control sequences of the terminal in use, from its description; an xterm's where one is missing.
TerminalSequences TerminalSequencesInUse() {
  TerminalSequences s = TerminalSequences::Ansi();
  auto parameterised = [](const char* name, std::function<std::string(int)>& into) {
    if (std::string cap = RawCapability(name); !cap.empty()) {
      into = [cap](int n) { return Padded(tiparm(cap.c_str(), n)); };
    }
  };
  if (std::string cup = RawCapability("cup"); !cup.empty()) {
    s.moveTo = [cup](int row, int column) { return Padded(tiparm(cup.c_str(), row, column)); };
  }
  s.moveRight = nullptr;
  parameterised("cuf", s.moveRight);
  parameterised("setaf", s.foreground);
  parameterised("setab", s.background);
  s.reset = Capability("sgr0");
  s.bold = Capability("bold");
  s.reverse = Capability("rev");
  s.clear = Capability("clear");
  s.hideCursor.clear();  // the cursor's visibility stays with curs_set, so that ncurses knows it
  s.showCursor.clear();
  s.lastCellScrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  return s;
}

// The glyphs for the terminal in use: UTF-8 (on the Linux console with the stand-ins its font
// needs), or the 8-bit set with the terminal's line-drawing set.
TerminalGlyphs TerminalGlyphsInUse(Charset charset) {
  if (charset == Charset::Utf8) {
    ConsoleFontMap font;
    if (ReadConsoleFontMap(STDOUT_FILENO, font)) return TerminalGlyphs::ForConsoleFont(font);
    return TerminalGlyphs();
  }
  return TerminalGlyphs::EightBit(
      charset, LineDrawingSet{RawCapability("acsc"), Capability("smacs"), Capability("rmacs"), Capability("enacs")});
}

// Writes all of `bytes` to the terminal.
void SendToTerminal(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a terminal that has gone away shows up as a hang-up at the next key wait
    done += static_cast<std::size_t>(n);
  }
}

// An xterm in its meta mode (its default) sets the eighth bit of a key typed with Alt, and Alt+1
// arrives as '±'. Its mode 1036 makes it send Esc and the key instead, which the decoder reads as
// Alt; the mode is saved before (XTSAVE) and put back at the end (XTRESTORE), as the user had it.
// A terminal whose description gives xterm's meta mode is taken to know these.
bool XtermMetaMode() { return RawCapability("smm") == "\033[?1034h"; }
constexpr const char* kAltSendsEscape = "\033[?1036s\033[?1036h";
constexpr const char* kAltAsBefore = "\033[?1036r";

// Mouse reports (normal tracking, SGR coordinates), which the decoder drops: on the alternate
// screen many terminals turn the wheel into arrow keys unless the program takes the reports.
// Bracketed paste, so that the decoder can tell a paste from typed keys.
constexpr const char* kMouseOn = "\033[?1000h\033[?1006h";
constexpr const char* kMouseOff = "\033[?1006l\033[?1000l";
constexpr const char* kPasteOn = "\033[?2004h";
constexpr const char* kPasteOff = "\033[?2004l";

// GNU screen, while one of its windows takes mouse reports, holds an Esc typed alone until the
// next key comes and then passes both on as one (Esc and a key: that key with Alt), so that Esc
// would not work. Inside it (its windows have STY; a terminal of its type without tmux's TMUX may
// be one reached through ssh) the game takes no mouse reports, and the wheel may move as before.
bool InsideScreen() {
  const char* type = std::getenv("TERM");
  return std::getenv("STY") != nullptr ||
         (type != nullptr && std::string_view(type).starts_with("screen") && std::getenv("TMUX") == nullptr);
}

// A terminal with fewer rows than the game's is asked once to grow (xterm's window operation 8,
// which many emulators take); it is given a moment to answer before the notice comes up.
constexpr int kGrowMomentMs = 400;
// A size change this soon after the request is the terminal's answer to it.
constexpr int kGrowAnswerMs = 5000;

// Konsole takes the size asked for as the size of its screen, and tells it to the program, but
// leaves its window as it was, so that the top row is out of sight; it is not asked. (It sets
// KONSOLE_VERSION for the programs it runs.)
bool TerminalGrowsWhenAsked() { return std::getenv("KONSOLE_VERSION") == nullptr; }

std::string SizeRequest(int rows, int columns) {
  return "\033[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

constexpr const char* kTooSmallNotice = "Bitte das Terminal auf mindestens 40 x 25 Zeichen vergrößern.";
constexpr const char* kEndNotice = "Strg+C beendet das Spiel.";

// What the stop on Ctrl-Z gives back and sets again. Filled before its handler is installed and
// only read in it, which writes them out.
struct SignalBytes {
  char bytes[64] = {};
  std::size_t length = 0;
  void Set(const std::string& s) {
    length = std::min(s.size(), sizeof bytes);
    std::memcpy(bytes, s.data(), length);
  }
};
SignalBytes gModesOff, gModesOn, gSizeBefore;
// The size the terminal took when asked to grow (0: none), for the stop to give back.
volatile std::sig_atomic_t gGrownRows = 0, gGrownColumns = 0;
volatile std::sig_atomic_t gSizeGivenBack = 0;  // the stop gave the size before back
struct sigaction gOldTstp {};

void WriteFromSignal(const SignalBytes& out) {
  std::size_t done = 0;
  while (done < out.length) {
    const ssize_t n = ::write(STDOUT_FILENO, out.bytes + done, out.length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// The terminal still has the size it took when the game asked it to grow.
bool StillGrown() {
  winsize size{};
  return gGrownRows != 0 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row == gGrownRows &&
         size.ws_col == gGrownColumns;
}

// Ctrl-Z: the modes and the size go back before ncurses gives the terminal back and stops the
// program (or the program stops itself where ncurses does not), and the modes come again once it
// goes on; the size is asked for again by the key loop.
void StopOnTstp(int sig) {
  const int savedErrno = errno;
  WriteFromSignal(gModesOff);
  if (StillGrown()) {
    WriteFromSignal(gSizeBefore);
    gSizeGivenBack = 1;
  }
  if ((gOldTstp.sa_flags & SA_SIGINFO) == 0 && gOldTstp.sa_handler != SIG_DFL && gOldTstp.sa_handler != SIG_IGN) {
    gOldTstp.sa_handler(sig);
  } else {
    struct sigaction stop {};
    struct sigaction mine {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &mine);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &mine, nullptr);
  }
  WriteFromSignal(gModesOn);
  errno = savedErrno;
}

class TerminalBackend : public Backend {
 public:
  TerminalBackend() : origin_(std::chrono::steady_clock::now()) {}
  ~TerminalBackend() override {
    if (screen_) Stop();
  }

  void Start() override {
    if (screen_) return;
    // Our own handlers first: ncurses then leaves SIGINT, SIGTERM and SIGWINCH to us and takes
    // only SIGTSTP, which it handles by giving the terminal back and redrawing on resume; its
    // handler runs inside StopOnTstp, which gives our modes back around it.
    InstallSignalHandlers();
    const Charset charset = ChooseCharset();
    InstallHandler(SIGWINCH, NoteResize, oldWinch_);
    InstallHandler(SIGCONT, NoteResume, oldCont_);
    decoder_ = std::make_unique<KeyDecoder>(
        internal::TerminfoKeys(), charset == Charset::Utf8 ? std::nullopt : std::optional(EightBitCharacters(charset)));
    {
      // Held while ncurses reads the terminal's description: a program running with a group
      // right it was given takes the description only from the system's directories.
      GroupRight held;
      screen_ = newterm(nullptr, stdout, stdin);
    }
    if (!screen_) {
      RestoreHandlers();
      MORVANE_ABNORMAL_END(162);
    }
    set_term(screen_);
    cbreak();  // Ctrl-C and Ctrl-Z stay signals
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);  // the keys are decoded here, from the bytes
    meta(stdscr, TRUE);
    typeahead(-1);  // ncurses reads no input, not even to see whether some is waiting
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    colours_ = 0;
    if (has_colors() && start_color() == OK) colours_ = COLORS;
    sequences_ = TerminalSequencesInUse();
    glyphs_ = TerminalGlyphsInUse(charset);
    writer_ = std::make_unique<TerminalWriter>(sequences_, colours_, glyphs_);
    keyWait_ = std::make_unique<internal::KeyWait>(STDIN_FILENO, internal::SignalWakeDescriptor());
    wrefresh(stdscr);  // ncurses' own start-up output goes out before the first frame
    const bool altMode = XtermMetaMode();
    const bool mouse = !InsideScreen();
    gModesOn.Set(std::string(mouse ? kMouseOn : "") + kPasteOn + (altMode ? kAltSendsEscape : ""));
    gModesOff.Set(std::string(kPasteOff) + (mouse ? kMouseOff : "") + (altMode ? kAltAsBefore : ""));
    SendToTerminal(std::string(gModesOn.bytes, gModesOn.length));
    if (sigaction(SIGTSTP, nullptr, &gOldTstp) == 0 && gOldTstp.sa_handler != SIG_IGN) {
      InstallHandler(SIGTSTP, StopOnTstp, gOldTstp);
      tstpInstalled_ = true;
    }
    cursorState_ = -1;
    shownValid_ = false;
    noticeShown_ = false;
    FollowSize();
    if (LINES < kMinTerminalRows && TerminalGrowsWhenAsked()) AskToGrow(LINES, COLS);
  }

  void Stop() override {
    if (!screen_) return;
    // ncurses leaves from where it believes the cursor is, in the attributes it believes are set.
    int y = 0, x = 0;
    getyx(curscr, y, x);
    if (tstpInstalled_) sigaction(SIGTSTP, &gOldTstp, nullptr);
    tstpInstalled_ = false;
    std::string out = sequences_.reset + sequences_.moveTo(y, x) + std::string(gModesOff.bytes, gModesOff.length);
    if (StillGrown()) out += std::string(gSizeBefore.bytes, gSizeBefore.length);
    SendToTerminal(out);
    gGrownRows = 0;
    gGrownColumns = 0;
    keyWait_.reset();
    decoder_.reset();
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    RestoreHandlers();
  }

  // The normal screen, after the game gave it back, is cleared the same way.
  void ClearOutput() override {
    if (!screen_) internal::ClearTerminalScreen();
  }

  void Present(const TextScreen& screen) override {
    model_ = screen;
    haveModel_ = true;
    if (!screen_) return;
    if (gResized || gResumed) {
      TakeTerminalEvents();  // follows the size and draws
      return;
    }
    Draw();
  }

  bool NextKey(int timeoutMs, std::string& codes) override {
    if (!screen_) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
      TakeTerminalEvents();
      if (BlinkLeft().count() >= 0 && BlinkHidden(std::chrono::steady_clock::now() - blinkStart_) != drawnHidden_) {
        Draw();  // the next phase of blinking text
      }
      std::string key;
      while (decoder_->Next(NowMs(), key)) {
        if (TooSmall()) key.clear();  // the game is not on screen: nothing to type at
        if (!key.empty()) {
          codes += key;
          return true;
        }
      }
      if (PendingTerminationSignal()) return false;
      int waitMs = -1;
      if (timeoutMs >= 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        waitMs = static_cast<int>(left.count());
      }
      // The rest of a sequence is waited for only as long as the escape delay; blinking text
      // changes its phase meanwhile.
      if (decoder_->Holding()) {
        const int delayLeft = std::max(1, decoder_->DelayLeftMs(NowMs()));
        waitMs = waitMs < 0 ? delayLeft : std::min(waitMs, delayLeft);
      }
      if (const std::chrono::nanoseconds left = BlinkLeft(); left.count() >= 0) {
        const int phaseLeft = std::max(1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
        waitMs = waitMs < 0 ? phaseLeft : std::min(waitMs, phaseLeft);
      }
      const internal::WaitResult waited = keyWait_->Wait(waitMs);
      if (waited.signal) internal::DrainSignalWake();
      // A terminal that has gone away (or cannot be waited on) ends the program like a hang-up.
      if ((waited.ready < 0 && errno != EINTR) || (waited.hangUp && !waited.input)) {
        std::raise(SIGHUP);
        return false;
      }
      if (waited.input && !ReadInput()) {
        std::raise(SIGHUP);
        return false;
      }
    }
  }

  int Colours() const override { return colours_; }

  // In the terminal's character set.
  void WriteOutputLine(std::string_view cp437) override {
    std::string line;
    glyphs_.AppendText(line, cp437);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }

  Centiseconds Now() override {
    const auto elapsed = std::chrono::steady_clock::now() - origin_;
    return static_cast<Centiseconds>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 10);
  }

 private:
  static void InstallHandler(int sig, void (*handler)(int), struct sigaction& old) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(sig, &action, &old);
  }

  void RestoreHandlers() {
    sigaction(SIGWINCH, &oldWinch_, nullptr);
    sigaction(SIGCONT, &oldCont_, nullptr);
  }

  static long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  // What the terminal has sent, to the decoder. False when input has ended (the terminal hung up).
  bool ReadInput() {
    std::array<char, 256> bytes{};
    const ssize_t n = ::read(STDIN_FILENO, bytes.data(), bytes.size());
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) return false;
    decoder_->Feed(std::string_view(bytes.data(), static_cast<std::size_t>(n)), NowMs());
    return true;
  }

  // A resize or a resume from Ctrl-Z: the size may be new and the screen's contents unknown.
  void TakeTerminalEvents() {
    const bool resized = gResized != 0, resumed = gResumed != 0;
    if (!resized && !resumed) return;
    gResized = 0;
    gResumed = 0;
    FollowSize();
    // The size the stop gave back is asked for again, unless the terminal has grown meanwhile.
    if (resumed && gSizeGivenBack) {
      gSizeGivenBack = 0;
      if (LINES < growRows_) AskToGrow(sizeBeforeRows_, sizeBeforeColumns_);
    }
    if (resumed) {
      shownValid_ = false;
      noticeShown_ = false;  // the notice too is drawn again
      clearok(curscr, TRUE);
    }
    Draw();
  }

  void FollowSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
    if (size.ws_row != LINES || size.ws_col != COLS) {
      resizeterm(size.ws_row, size.ws_col);
      untouchwin(stdscr);  // the frames are ours: ncurses' own copy is not sent
      shownValid_ = false;
      // The first change soon after the game asked to grow is the terminal's answer; once the
      // size has changed again, it is no longer the game's.
      const bool grown =
          growAsked_ && std::chrono::steady_clock::now() < growAnswerBy_ && LINES == growRows_ && COLS == growColumns_;
      gGrownRows = grown ? LINES : 0;
      gGrownColumns = grown ? COLS : 0;
      growAsked_ = false;
    }
  }

  // Asks the terminal to grow to the game's rows (and columns, where it has fewer), to be given
  // back to `rows` x `columns` at the end, and waits a moment for the new size.
  void AskToGrow(int rows, int columns) {
    growRows_ = kMinTerminalRows;
    growColumns_ = std::max(COLS, kMinTerminalColumns);
    sizeBeforeRows_ = rows;
    sizeBeforeColumns_ = columns;
    gSizeBefore.Set(SizeRequest(rows, columns));
    growAsked_ = true;
    growAnswerBy_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGrowAnswerMs);
    SendToTerminal(SizeRequest(growRows_, growColumns_));
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGrowMomentMs);
    for (;;) {
      winsize size{};
      if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && (size.ws_row != LINES || size.ws_col != COLS)) break;
      if (std::chrono::steady_clock::now() >= until || PendingTerminationSignal()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FollowSize();
  }

  static bool TooSmall() { return COLS < kMinTerminalColumns || LINES < kMinTerminalRows; }

  // The screen shows blinking text: how long its phase lasts on (negative: nothing blinks).
  std::chrono::nanoseconds BlinkLeft() const {
    if (TooSmall() || !writer_->Blinking()) return std::chrono::nanoseconds(-1);
    return UntilBlinkChange(std::chrono::steady_clock::now() - blinkStart_);
  }

  void Draw() {
    if (TooSmall()) {
      DrawNotice();
      return;
    }
    if (!haveModel_) return;
    // A new size or width is a new layout, which the writer draws whole by itself.
    const int width = COLS >= kWideTerminalColumns ? 2 : 1;
    const TerminalLayout layout{LINES, COLS, (LINES - kScreenRows) / 2, (COLS - kScreenColumns * width) / 2, width};
    if (!shownValid_) {  // also after the notice, which left shownValid_ false
      writer_->Invalidate();
      noticeShown_ = false;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!writer_->Blinking()) blinkStart_ = now;
    drawnHidden_ = BlinkHidden(now - blinkStart_);
    SendToTerminal(writer_->Frame(model_, layout, drawnHidden_));
    shownValid_ = true;
    SetCursor(IsCursorVisible(model_.cursorShape) ? 1 : 0);
  }

  void SetCursor(int state) {
    if (state == cursorState_) return;
    curs_set(state);
    cursorState_ = state;
  }

  // The notice is drawn on a terminal cleared whole: ncurses would clear only what it believes is
  // there, in the attributes and from the cursor position that it believes are set.
  void DrawNotice() {
    if (noticeShown_ && noticeColumns_ == COLS && noticeRows_ == LINES) return;
    std::vector<std::string> lines;  // code page 437
    WrapInto(Cp437(kTooSmallNotice), lines);
    lines.push_back("(" + std::to_string(COLS) + " x " + std::to_string(LINES) + ")");
    WrapInto(Cp437(kEndNotice), lines);
    std::string out = sequences_.reset + sequences_.clear;
    const int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < LINES; ++i) {
      const int length = std::min(COLS, static_cast<int>(lines[i].size()));
      out += sequences_.moveTo(top + static_cast<int>(i), std::max(0, (COLS - length) / 2));
      glyphs_.AppendText(out, std::string_view(lines[i]).substr(0, static_cast<std::size_t>(length)));
    }
    SendToTerminal(out);
    SetCursor(0);
    noticeShown_ = true;
    noticeColumns_ = COLS;
    noticeRows_ = LINES;
    shownValid_ = false;
  }

  // Words of `text` as lines no wider than the terminal.
  static void WrapInto(const std::string& text, std::vector<std::string>& lines) {
    const std::size_t width = static_cast<std::size_t>(std::max(1, COLS));
    std::string line;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      const std::string word = text.substr(start, end - start);
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        lines.push_back(line);
        line.clear();
      }
      line += line.empty() ? word : " " + word;
      start = end + 1;
    }
    lines.push_back(line);
  }

  SCREEN* screen_ = nullptr;
  TerminalSequences sequences_;
  TerminalGlyphs glyphs_;
  std::unique_ptr<TerminalWriter> writer_;
  std::unique_ptr<internal::KeyWait> keyWait_;
  std::unique_ptr<KeyDecoder> decoder_;
  std::chrono::steady_clock::time_point origin_;
  struct sigaction oldWinch_ {};
  struct sigaction oldCont_ {};
  int colours_ = 0;
  bool tstpInstalled_ = false;  // StopOnTstp handles Ctrl-Z
  // The size the game asked for and the one before, and until when a change answers the request.
  bool growAsked_ = false;
  int growRows_ = 0, growColumns_ = 0, sizeBeforeRows_ = 0, sizeBeforeColumns_ = 0;
  std::chrono::steady_clock::time_point growAnswerBy_{};
  int cursorState_ = -1;
  // Blinking text: its phases count from the frame in which it appeared.
  std::chrono::steady_clock::time_point blinkStart_{};
  bool drawnHidden_ = false;  // the phase of the frame last drawn
  TextScreen model_{};
  bool haveModel_ = false;
  bool shownValid_ = false;
  bool noticeShown_ = false;
  int noticeColumns_ = 0, noticeRows_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || !internal::TerminalUsable()) return nullptr;
  return std::make_unique<TerminalBackend>();
}

}  // namespace morvane
