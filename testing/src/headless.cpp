/*
 * Replays a prepared script as keyboard input and keeps the clock and output in memory, so
 * interactive code runs without a terminal. The builder methods append steps to the Headless
 * object; the installed backend holds a pointer to it and consumes the steps whenever the program
 * asks for a key. Screen queries read the shared screen model. RunHeadless turns a used-up script
 * or a program exit into a result by catching exceptions, so the script must be complete before it
 * starts, unless a check adds more.
 */
#include "testing/headless.h"

#include "core/cp437.h"
#include "platform/process.h"

namespace morvane {
namespace {

// Thrown instead of ending the process while RunHeadless runs.
struct ProgramExit {
  int status;
};
struct ScriptExhausted {};

[[noreturn]] void UnwindOnExit(int status) { throw ProgramExit{status}; }

}  // namespace

// Stays outside the unnamed namespace because Headless befriends morvane::HeadlessBackend.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(Headless* owner) : owner_(owner) {}

  void Present(const TextScreen&) override { ++owner_->presents_; }

  bool NextKey(int timeoutMs, std::string& codes) override {
    if (owner_->everyWait_) owner_->everyWait_();
    auto& steps = owner_->steps_;
    auto& next = owner_->next_;
    while (next < steps.size()) {
      Headless::Step& step = steps[next];
      switch (step.kind) {
        case Headless::Step::RunCheck: {
          // Advancing first and moving the callback out lets a check append steps or ask for keys
          // itself: growing the vector would leave step dangling, and a nested wait must not run
          // this check again.
          ++next;
          auto check = std::move(step.check);
          check();
          continue;
        }
        case Headless::Step::AdvanceClock:
          owner_->now_ += step.delta;
          ++next;
          if (timeoutMs >= 0) return false;  // a poll sees the time move before the next key
          continue;
        case Headless::Step::KeyCode:
          codes.push_back(static_cast<char>(step.code));
          // Codes pushed separately are joined here: Paste("A") queued 0, key::Pasted and 'A', and
          // one call returns all three.
          ++next;
          // An extended key arrives as one pair, a pasted character as its three codes.
          if (step.code == 0 && next < steps.size() && steps[next].kind == Headless::Step::KeyCode) {
            codes.push_back(static_cast<char>(steps[next].code));
            ++next;
            if (steps[next - 1].code == key::Pasted && next < steps.size()) {
              codes.push_back(static_cast<char>(steps[next].code));
              ++next;
            }
          }
          return true;
      }
    }
    // Polls end here too, so a loop that only polls cannot spin forever. Checks at the end of the
    // script still run first.
    throw ScriptExhausted{};
  }

  Centiseconds Now() override { return owner_->now_; }

  int Colours() const override { return owner_->colours_; }

  void WriteOutputLine(std::string_view cp437) override { owner_->output_.emplace_back(cp437); }

  void ClearOutput() override {
    owner_->output_.clear();
    ++owner_->outputClears_;
  }

  // An empty poll lets the clock run on.
  void IdlePoll() { owner_->now_ += owner_->pollAdvance_; }

 private:
  Headless* owner_;
};

namespace {

// Friendship is not inherited, so the clock is moved through IdlePoll.
class PollingHeadlessBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  bool NextKey(int timeoutMs, std::string& codes) override {
    bool got = HeadlessBackend::NextKey(timeoutMs, codes);
    // A poll that met a clock step also counts as empty: after Advance(50) with the default poll
    // advance, the clock has moved by 51.
    if (!got && timeoutMs >= 0) IdlePoll();
    return got;
  }
};

}  // namespace

Headless::Headless() {
  previous_ = InstallBackend(std::make_unique<PollingHeadlessBackend>(this));
  ScreenReset(MutableScreen());
}

// Nested instances must end in reverse order of creation, since each puts back the backend it
// found.
Headless::~Headless() { InstallBackend(std::move(previous_)); }

Headless& Headless::Keys(std::string_view ascii) {
  for (char c : ascii) Key(static_cast<std::uint8_t>(c));
  return *this;
}

Headless& Headless::Key(std::uint8_t code) {
  steps_.push_back(Step{Step::KeyCode, code, 0, {}});
  return *this;
}

Headless& Headless::Ext(std::uint8_t scan) {
  Key(0);
  return Key(scan);
}

Headless& Headless::Paste(std::string_view cp437) {
  for (char c : cp437) Ext(key::Pasted).Key(static_cast<std::uint8_t>(c));
  return *this;
}

Headless& Headless::Advance(Centiseconds delta) {
  steps_.push_back(Step{Step::AdvanceClock, 0, delta, {}});
  return *this;
}

Headless& Headless::Check(std::function<void()> check) {
  steps_.push_back(Step{Step::RunCheck, 0, 0, std::move(check)});
  return *this;
}

const ScreenCell& Headless::Cell(int column, int row) const { return Screen().At(column, row); }

std::string Headless::Row(int row, int from, int to) const { return ScreenRowText(Screen(), row, from, to); }

std::string Headless::RowUtf8(int row, int from, int to) const { return Cp437ToUtf8(Row(row, from, to)); }

bool Headless::Shows(std::string_view cp437) const {
  // Each row is searched alone, so text that wraps onto the next row is not found.
  for (int row = 1; row <= kScreenRows; ++row) {
    if (Row(row).find(cp437) != std::string::npos) return true;
  }
  return false;
}

std::string Headless::Dump() const {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    out += RowUtf8(row);
    out += '\n';
  }
  return out;
}

int Headless::CursorColumn() const { return Screen().cursorX; }
int Headless::CursorRow() const { return Screen().cursorY; }
bool Headless::CursorVisible() const { return IsCursorVisible(Screen().cursorShape); }

RunResult RunHeadless(const std::function<void()>& body) {
  RunResult result;
  const ExitHandler previous = SetExitHandler(UnwindOnExit);
  try {
    body();
  } catch (const ScriptExhausted&) {
    result.end = RunEnd::ScriptExhausted;
  } catch (const ProgramExit& exit) {
    result.end = RunEnd::Exited;
    result.status = exit.status;
  }
  // Both caught endings continue here, so the earlier exit handler returns in those cases as after
  // a normal return.
  SetExitHandler(previous);
  DiscardPendingKeys();
  return result;
}

}  // namespace morvane
