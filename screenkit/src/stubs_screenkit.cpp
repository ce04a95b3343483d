// Placeholders until the real screens land; each is removed with its implementation.
#include "platform/process.h"
#include "screenkit/draw_area.h"
#include "screenkit/error_text.h"
#include "screenkit/message_box.h"
#include "screenkit/screen_mode.h"

namespace morvane {
void DrawMessageBox(MessageLines, bool, bool, const Highlight&) {}
void AppendErrorLines(std::int16_t, MessageLines&) {}
// Returns at once without reading a key.
void WaitForEnter() {}
// Asks nothing and hands back an empty password.
PasswordString AskPassword() { return {}; }
void ShowFileOpenError(std::int16_t, std::string_view) {}
void ShowInvalidPassword() {}
void ShowDeleteError(std::int16_t, std::string_view) {}
void ShowRenameError(std::int16_t, std::string_view) {}
// Shows nothing and waits for no key, like the next two, so a refused form goes straight into its
// next round.
void ShowInvalidName() {}
void ShowPasswordsDiffer() {}
void ShowNameExists(std::string_view) {}
void ShowNoAreas() {}
void ShowInvalidArea() {}
std::string ErrorText(std::int16_t) { return {}; }
std::string FormatNumber(double, int, int) { return {}; }
void ScreenSetup() {}
void ScreenRestore() {}
// Leaves the three reference arguments as they were, so the caller must have set them beforehand.
void DrawArea(const AreaGrid&, std::uint8_t, std::uint8_t&, std::uint8_t&, bool&) {}
void DrawCell(int, int, CellCode) {}
}  // namespace morvane
