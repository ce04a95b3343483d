// Drawing a key press on the play screen, and the hazard dialog.
#include "play/move_screen.h"

#include "platform/colours.h"
#include "platform/console.h"
#include "screenkit/cell_look.h"
#include "screenkit/message_box.h"

namespace morvane {
namespace {

// Draws what a step shows on its cell: `terrainValue` over the ground the step names.
void DrawStepCell(const MoveStep& step, int terrainValue) {
  GotoXY(step.x, step.y);
  PutCell(LookOf(terrainValue, step.ground == MoveStep::kKeepGround ? CellLook::kKeep : step.ground));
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
    case HazardKind::BoxInLava: lines.Add("Eine Kiste wurde von Lava vernichtet."); break;
  }
  lines.Add("");
  lines.Add("Area nochmal versuchen? [J/N]");
  return lines;
}

}  // namespace

MoveOutcome PlayMove(PlayState& state, MoveKey key) {
  const bool heldBox = state.holdsBox;
  const MoveReport report = Press(state, key);
  // The label first: it names what W, S, D, A do next, before the cells and any dialog show.
  if (state.holdsBox != heldBox) DrawCarryLabel(state.holdsBox);
  MoveOutcome outcome = MoveOutcome::Continue;
  for (int i = 0; i < report.count; ++i) {
    const MoveStep& step = report.steps[static_cast<std::size_t>(i)];
    switch (step.what) {
      case MoveStep::Floor: DrawStepCell(step, terrain::Floor); break;
      case MoveStep::Player: DrawStepCell(step, step.holdsBox ? terrain::StartWithBox : terrain::Start); break;
      case MoveStep::Box: DrawStepCell(step, terrain::Box); break;
      case MoveStep::Hazard: outcome = AskRetry(step.hazard) ? MoveOutcome::Retry : MoveOutcome::GiveUp; break;
    }
  }
  return outcome;
}

void DrawCarryLabel(bool holdsBox) {
  TextBackground(colour::LightGray);
  TextColor(colour::Black);
  GotoXY(32, 17);
  Write(holdsBox ? "ablegen  " : "aufnehmen");  // the blanks cover the longer label
}

bool AskRetry(HazardKind kind) { return AskYesNo(HazardLines(kind), true); }

}  // namespace morvane
