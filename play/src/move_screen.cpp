// Drawing a move on the play screen, and the hazard dialog.
#include "platform/console.h"
#include "play/moves.h"
#include "screenkit/message_box.h"
#include "platform/colours.h"

namespace morvane {
namespace {

constexpr std::uint8_t kSmiley = 1, kDarkSmiley = 2, kBoxGlyph = 254;

void SetBackground(int background) {
  if (background != MoveStep::kKeepBackground) TextBackground(background);
}

MessageLines HazardLines(HazardKind kind) {
  MessageLines lines;
  switch (kind) {
    case HazardKind::WalkedIntoLava:
      lines.Add("Du bist in die Lava gelaufen und");
      lines.Add("wurdest gegrillt.");
      break;
    case HazardKind::CellCollapsed:
      lines.Add("Die Zelle ist unter deinem und dem");
      lines.Add("Gewicht der Kiste zusammengebrochen.");
      lines.Add("");
      lines.Add("Du bist in die Lava gefallen und");
      lines.Add("wurdest gegrillt.");
      break;
    case HazardKind::BoxInLava:
      lines.Add("Eine Kiste wurde von Lava vernichtet.");
      break;
  }
  lines.Add("");
  lines.Add("Area nochmal versuchen? [J/N]");
  return lines;
}

}  // namespace

MoveOutcome ShowMove(const MoveReport& report) {
  MoveOutcome outcome = MoveOutcome::Continue;
  for (int i = 0; i < report.count; ++i) {
    const MoveStep& step = report.steps[static_cast<std::size_t>(i)];
    switch (step.what) {
      case MoveStep::Floor:
        SetBackground(step.background);
        GotoXY(step.x, step.y);
        WriteChar(' ');
        break;
      case MoveStep::Player:
        SetBackground(step.background);
        GotoXY(step.x, step.y);
        TextColor(colour::LightBlue);
        WriteChar(step.holdsBox ? kDarkSmiley : kSmiley);
        break;
      case MoveStep::Box:
        SetBackground(step.background);
        TextColor(colour::Magenta);
        GotoXY(step.x, step.y);
        WriteChar(kBoxGlyph);
        break;
      case MoveStep::CarryLabel:
        TextBackground(colour::LightGray);
        TextColor(colour::Black);
        GotoXY(32, 17);
        Write(step.holdsBox ? "ablegen  " : "aufnehmen");
        break;
      case MoveStep::Hazard:
        outcome = AskRetry(step.hazard) ? MoveOutcome::Retry : MoveOutcome::GiveUp;
        break;
    }
  }
  return outcome;
}

bool AskRetry(HazardKind kind) { return AskYesNo(HazardLines(kind), true); }

}  // namespace morvane
