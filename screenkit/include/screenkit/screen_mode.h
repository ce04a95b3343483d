#pragma once
// The game's screen mode: taken at start with the cursor hidden, given back at the end.
namespace morvane {

void ScreenSetup();
void ScreenRestore();

}  // namespace morvane
