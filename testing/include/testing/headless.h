#pragma once
// The headless backend: a script of keys, a clock the test advances, checks that run at chosen
// key waits, and the screen model readable cell by cell. For tests, fuzzing and benchmarks; the
// game code under it is the same.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/centiseconds.h"
#include "platform/console.h"

namespace morvane {

class Headless {
 public:
  Headless();   // installs itself as the backend, resets the screen model and the clock (0)
  ~Headless();  // puts the earlier backend back
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;

  // Script. Steps are taken in order as the program asks for keys.
  Headless& Keys(std::string_view ascii);  // ordinary keys, one code each
  Headless& Key(std::uint8_t code);
  Headless& Ext(std::uint8_t scan);  // an extended key: 0, then the scan code
  Headless& Enter() { return Key(key::Enter); }
  Headless& Esc() { return Key(key::Esc); }
  Headless& Tab() { return Key(key::Tab); }
  Headless& Backspace() { return Key(key::Backspace); }
  Headless& Up() { return Ext(key::Up); }
  Headless& Down() { return Ext(key::Down); }
  Headless& Left() { return Ext(key::Left); }
  Headless& Right() { return Ext(key::Right); }
  Headless& F(int n) { return Ext(static_cast<std::uint8_t>(key::F1 + n - 1)); }
  Headless& Paste(std::string_view cp437);       // characters pasted: 0, key::Pasted and the character each
  Headless& Advance(Centiseconds delta);         // the clock moves on when the script gets here
  Headless& Check(std::function<void()> check);  // runs when the program waits here for a key

  // Runs at every key wait and every poll for a key, before the script's next step is taken.
  void OnEveryKeyWait(std::function<void()> check) { everyWait_ = std::move(check); }

  // Every empty "key waiting?" poll moves the clock on by this much (default 1).
  void SetPollAdvance(Centiseconds delta) { pollAdvance_ = delta; }
  Centiseconds Now() const { return now_; }
  // The colours the console reports (default 16, as on the PC screen).
  void SetColours(int colours) { colours_ = colours; }
  void SetNow(Centiseconds now) { now_ = now; }
  bool Exhausted() const { return next_ >= steps_.size(); }
  int PresentCount() const { return presents_; }
  // Lines written after the screen was given back; a ClrScr then empties them and is counted.
  const std::vector<std::string>& OutputLines() const { return output_; }
  int OutputClears() const { return outputClears_; }

  // Reading the model (whole-screen positions).
  const ScreenCell& Cell(int column, int row) const;
  std::string Row(int row, int from = 1, int to = kScreenColumns) const;  // code page 437
  std::string RowUtf8(int row, int from = 1, int to = kScreenColumns) const;
  std::string Dump() const;                  // the whole screen as UTF-8 lines, for failure messages
  bool Shows(std::string_view cp437) const;  // some row holds the text
  int CursorColumn() const;                  // whole-screen
  int CursorRow() const;
  bool CursorVisible() const;

 private:
  friend class HeadlessBackend;
  struct Step {
    enum Kind { KeyCode, AdvanceClock, RunCheck } kind;
    std::uint8_t code = 0;
    Centiseconds delta = 0;
    std::function<void()> check;
  };
  std::vector<Step> steps_;
  std::function<void()> everyWait_;
  std::size_t next_ = 0;
  Centiseconds now_ = 0;
  Centiseconds pollAdvance_ = 1;
  int colours_ = 16;
  int presents_ = 0;
  std::vector<std::string> output_;
  int outputClears_ = 0;
  std::unique_ptr<Backend> previous_;
};

// How a piece of program code ended under the headless backend.
enum class RunEnd { Returned, ScriptExhausted, Exited };
struct RunResult {
  RunEnd end = RunEnd::Returned;
  int status = 0;  // exit status when Exited
};

// Runs body; a script that runs out of keys, and ExitProgram, end it cleanly instead of hanging
// or ending the test process.
RunResult RunHeadless(const std::function<void()>& body);

}  // namespace morvane
