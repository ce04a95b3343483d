// Placeholders until the real screens land.
#include "play/highscore_viewer.h"
#include "play/play_game.h"

namespace morvane {
void PlayGame(const NameString&, const NameString&, bool, bool) {}
void HighscoreViewer(const NameString&, bool) {}
}  // namespace morvane
