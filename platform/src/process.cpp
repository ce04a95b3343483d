#include "platform/process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/cp437.h"
#include "internal.h"
#include "platform/console.h"

namespace morvane {
namespace {

bool gUnwindOnExit = false;
CloseFilesHook gCloseFiles = nullptr;
volatile std::sig_atomic_t gPendingSignal = 0;

void NoteSignal(int sig) { gPendingSignal = sig; }

}  // namespace

void internal::SetUnwindOnExit(bool on) { gUnwindOnExit = on; }

void WriteOutputLine(std::string_view cp437) {
  if (Backend* backend = CurrentBackend()) {
    backend->WriteOutputLine(cp437);
  } else {
    std::string line = Cp437ToUtf8(cp437);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
}

void ExitProgram(int status) {
  if (gUnwindOnExit) throw internal::ProgramExit{status};
  std::fflush(stdout);
  std::exit(status);
}

void AbnormalEnd(int errorNumber, const char* file, int line) {
  ConsoleStop();
  std::string location = file;
  if (auto slash = location.find_last_of('/'); slash != std::string::npos) location.erase(0, slash + 1);
  WriteOutputLine("Runtime error " + std::to_string(errorNumber) + " at " + location + ":" + std::to_string(line) +
                  ".");
  ExitProgram(errorNumber);
}

void SetCloseFilesHook(CloseFilesHook hook) { gCloseFiles = hook; }

void RunCloseFilesHook() {
  if (gCloseFiles) gCloseFiles();
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking key wait returns and sees the signal
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

int PendingTerminationSignal() { return gPendingSignal; }

void EndOnSignal(int signal) {
  gPendingSignal = 0;
  RunCloseFilesHook();
  ConsoleStop();
  ExitProgram(128 + signal);
}

}  // namespace morvane
