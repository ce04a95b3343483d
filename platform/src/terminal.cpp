// The terminal backend on ncursesw. The screen model is drawn centred, each cell one or two
// terminal columns wide; only cells that changed since the last presentation are touched, and
// ncurses sends only the differences. Keys are read with get_wch and mapped by TerminalKeyCodes.
#include "platform/terminal.h"

#include <langinfo.h>
#include <poll.h>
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
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/cp437.h"
#include "internal.h"
#include "platform/keymap.h"
#include "platform/process.h"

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

// The user's character set, or a UTF-8 one when that is something else: the glyphs are Unicode.
void ChooseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (LocaleIsUtf8()) return;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "de_DE.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, name) && LocaleIsUtf8()) return;
  }
  std::setlocale(LC_CTYPE, "");
}

constexpr const wchar_t* kTooSmallNotice = L"Bitte das Terminal auf mindestens 40 x 25 Zeichen vergrößern.";

class TerminalBackend : public Backend {
 public:
  TerminalBackend() : origin_(std::chrono::steady_clock::now()) {}
  ~TerminalBackend() override {
    if (screen_) Stop();
  }

  void Start() override {
    if (screen_) return;
    // Our own handlers first: ncurses then leaves SIGINT, SIGTERM and SIGWINCH to us and takes
    // only SIGTSTP, which it handles by giving the terminal back and redrawing on resume.
    InstallSignalHandlers();
    ChooseUtf8Locale();
    InstallHandler(SIGWINCH, NoteResize, oldWinch_);
    InstallHandler(SIGCONT, NoteResume, oldCont_);
    screen_ = newterm(nullptr, stdout, stdin);
    if (!screen_) {
      RestoreHandlers();
      MORVANE_ABNORMAL_END(162);
    }
    set_term(screen_);
    cbreak();  // Ctrl-C and Ctrl-Z stay signals
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    set_escdelay(25);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    colours_ = 0;
    if (has_colors() && start_color() == OK) colours_ = COLORS;
    pairs_.clear();
    cursorState_ = -1;
    shownValid_ = false;
    noticeShown_ = false;
    FollowSize();
  }

  void Stop() override {
    if (!screen_) return;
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
    FollowSize();
    Draw();
  }

  bool NextKey(int timeoutMs, std::string& codes) override {
    if (!screen_) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    int emptyWakes = 0;  // rounds in which poll() said readable but no input came
    bool inputReadable = false;
    for (;;) {
      TakeTerminalEvents();
      wtimeout(stdscr, 0);
      wint_t ch = 0;
      bool readSomething = false;
      for (int status; (status = wget_wch(stdscr, &ch)) != ERR;) {
        readSomething = true;
        const bool functionKey = status == KEY_CODE_YES;
        if (functionKey && ch == KEY_RESIZE) {
          FollowSize();
          Draw();
          continue;
        }
        if (TooSmall()) continue;  // the game is not on screen: nothing to type at
        std::string mapped = TerminalKeyCodes(functionKey, static_cast<std::uint32_t>(ch));
        if (!mapped.empty()) {
          codes += mapped;
          return true;
        }
      }
      emptyWakes = inputReadable && !readSomething ? emptyWakes + 1 : 0;
      if (emptyWakes > 50) {  // input at its end: taken like a hang-up
        std::raise(SIGHUP);
        return false;
      }
      if (PendingTerminationSignal()) return false;
      int waitMs = -1;
      if (timeoutMs >= 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        waitMs = static_cast<int>(left.count());
      }
      std::array<pollfd, 2> fds{};
      fds[0] = {STDIN_FILENO, POLLIN, 0};
      fds[1] = {internal::SignalWakeDescriptor(), POLLIN, 0};
      const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
      const int ready = poll(fds.data(), count, waitMs);
      if (count == 2 && fds[1].revents) internal::DrainSignalWake();
      // A terminal that has gone away (or cannot be waited on) ends the program like a hang-up.
      if ((ready < 0 && errno != EINTR) || (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
        std::raise(SIGHUP);
        return false;
      }
      inputReadable = (fds[0].revents & POLLIN) != 0;
    }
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

  // A resize or a resume from Ctrl-Z: the size may be new and the screen's contents unknown.
  void TakeTerminalEvents() {
    const bool resized = gResized != 0, resumed = gResumed != 0;
    if (!resized && !resumed) return;
    gResized = 0;
    gResumed = 0;
    FollowSize();
    if (resumed) {
      shownValid_ = false;
      clearok(curscr, TRUE);
    }
    Draw();
  }

  void FollowSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
    if (size.ws_row != LINES || size.ws_col != COLS) {
      resizeterm(size.ws_row, size.ws_col);
      shownValid_ = false;
    }
  }

  static bool TooSmall() { return COLS < kMinTerminalColumns || LINES < kMinTerminalRows; }

  void Draw() {
    if (TooSmall()) {
      DrawNotice();
      return;
    }
    if (!haveModel_) return;
    const int width = COLS >= kWideTerminalColumns ? 2 : 1;
    const int left = (COLS - kScreenColumns * width) / 2;
    const int top = (LINES - kScreenRows) / 2;
    bool changed = false;
    if (!shownValid_ || noticeShown_ || width != shownWidth_) {
      werase(stdscr);
      noticeShown_ = false;
      shownValid_ = false;
      changed = true;
    }
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenColumns; ++col) {
        const ScreenCell& cell = model_.At(col, row);
        if (shownValid_ && cell == shown_.At(col, row)) continue;
        DrawCell(cell, top + row - 1, left + (col - 1) * width, width);
        changed = true;
      }
    }
    const bool cursorVisible = IsCursorVisible(model_.cursorShape);
    if (!shownValid_ || cursorVisible != IsCursorVisible(shown_.cursorShape) || model_.cursorX != shown_.cursorX ||
        model_.cursorY != shown_.cursorY) {
      changed = true;
    }
    shown_ = model_;
    shownValid_ = true;
    shownWidth_ = width;
    if (!changed) return;
    SetCursor(cursorVisible ? 1 : 0);
    wmove(stdscr, top + model_.cursorY - 1, left + (model_.cursorX - 1) * width);
    wrefresh(stdscr);
  }

  void DrawCell(const ScreenCell& cell, int y, int x, int width) {
    attr_t attrs = A_NORMAL;
    const short pair = PairFor(cell.fg, cell.bg, attrs);
    if (cell.blink) attrs |= A_BLINK;
    std::array<cchar_t, 2> glyphs{};
    const char32_t first = width == 2 ? FirstColumnGlyph(cell.glyph) : Cp437ToUnicode(cell.glyph);
    const std::array<char32_t, 2> chars = {first, SecondColumnGlyph(cell.glyph)};
    for (int i = 0; i < width; ++i) {
      const wchar_t text[2] = {static_cast<wchar_t>(chars[static_cast<std::size_t>(i)]), L'\0'};
      setcchar(&glyphs[static_cast<std::size_t>(i)], text, attrs, pair, nullptr);
    }
    mvwadd_wchnstr(stdscr, y, x, glyphs.data(), width);
  }

  // The colour pair of a PC text and background colour, made when first needed. Pairs are kept
  // by terminal colour: on 8 colours a bright text colour shares the pair of its dark half.
  short PairFor(int fg, int bg, attr_t& attrs) {
    const TerminalColour text = MapPcColour(fg, colours_);
    const TerminalColour back = MapPcColour(bg & 7, colours_);
    if (text.bold) attrs |= A_BOLD;
    if (colours_ == 0) {
      if ((bg & 7) != 0) attrs |= A_REVERSE;
      return 0;
    }
    const auto key = std::make_pair(text.index, back.index);
    if (auto found = pairs_.find(key); found != pairs_.end()) return found->second;
    if (static_cast<int>(pairs_.size()) + 1 >= COLOR_PAIRS) return 0;  // none left: the default colours
    const auto pair = static_cast<short>(pairs_.size() + 1);
    init_pair(pair, static_cast<short>(text.index), static_cast<short>(back.index));
    pairs_.emplace(key, pair);
    return pair;
  }

  void SetCursor(int state) {
    if (state == cursorState_) return;
    curs_set(state);
    cursorState_ = state;
  }

  void DrawNotice() {
    if (noticeShown_ && noticeColumns_ == COLS && noticeRows_ == LINES) return;
    werase(stdscr);
    std::vector<std::wstring> lines;
    WrapInto(kTooSmallNotice, lines);
    lines.push_back(L"(" + std::to_wstring(COLS) + L" x " + std::to_wstring(LINES) + L")");
    const int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < LINES; ++i) {
      const int x = std::max(0, (COLS - static_cast<int>(lines[i].size())) / 2);
      mvwaddnwstr(stdscr, top + static_cast<int>(i), x, lines[i].c_str(), std::min(COLS, static_cast<int>(lines[i].size())));
    }
    SetCursor(0);
    wrefresh(stdscr);
    noticeShown_ = true;
    noticeColumns_ = COLS;
    noticeRows_ = LINES;
    shownValid_ = false;
  }

  // Words of `text` as lines no wider than the terminal.
  static void WrapInto(const std::wstring& text, std::vector<std::wstring>& lines) {
    const std::size_t width = static_cast<std::size_t>(std::max(1, COLS));
    std::wstring line;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find(L' ', start);
      if (end == std::wstring::npos) end = text.size();
      const std::wstring word = text.substr(start, end - start);
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        lines.push_back(line);
        line.clear();
      }
      line += line.empty() ? word : L" " + word;
      start = end + 1;
    }
    lines.push_back(line);
  }

  SCREEN* screen_ = nullptr;
  std::chrono::steady_clock::time_point origin_;
  struct sigaction oldWinch_ {};
  struct sigaction oldCont_ {};
  int colours_ = 0;
  std::map<std::pair<int, int>, short> pairs_;  // terminal text and background colour
  int cursorState_ = -1;
  TextScreen model_{};
  bool haveModel_ = false;
  TextScreen shown_{};  // what the terminal shows, when shownValid_
  bool shownValid_ = false;
  int shownWidth_ = 0;
  bool noticeShown_ = false;
  int noticeColumns_ = 0, noticeRows_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || !internal::TerminalTypeKnown()) return nullptr;
  return std::make_unique<TerminalBackend>();
}

}  // namespace morvane
