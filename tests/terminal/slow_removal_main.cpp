// The game as `morvane` is, with a pause of MORVANE_REMOVAL_STEP_MS milliseconds after each step
// of a removal of saved world data, so that the kill test can end it between any two steps.
// Built for the terminal tests only.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "shell/program.h"
#include "storage/remove_world_data.h"

namespace {

int gPauseMs = 0;

void Pause(int) { std::this_thread::sleep_for(std::chrono::milliseconds(gPauseMs)); }

}  // namespace

int main(int argc, char** argv) {
  if (const char* ms = std::getenv("MORVANE_REMOVAL_STEP_MS")) {
    gPauseMs = std::atoi(ms);
    morvane::SetRemovalStepHook(Pause);
  }
  return morvane::RunProgram(argc, argv);
}
