/*
 * Brings the program to its end, on request, after an error or on a signal. The signal handler
 * only notes the number and writes to a pipe that wakes the key wait; the ending itself is left to
 * EndOnSignal(). That and AbnormalEnd() run the close-files hook, stop the console and finish
 * through ExitProgram(), where the exit handler comes before the flush and the exit.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/cp437.h"
#include "internal.h"
#include "platform/console.h"

namespace morvane {
namespace {

ExitHandler gExitHandler = nullptr;
CloseFilesHook gCloseFiles = nullptr;
volatile std::sig_atomic_t gPendingSignal = 0;
bool gClosingFiles = false;
// Self-pipe: a noted signal makes the read end readable, which wakes a key wait in poll().
int gWakePipe[2] = {-1, -1};

void NoteSignal(int sig) {
  const int savedErrno = errno;
  // Noted before the wake-up, so that whoever wakes finds the signal already there.
  gPendingSignal = sig;
  internal::WakeKeyWait();
  errno = savedErrno;
}

}  // namespace

int internal::SignalWakeDescriptor() { return gWakePipe[0]; }

void internal::DrainSignalWake() {
  if (gWakePipe[0] < 0) return;
  char buffer[64];
  // The read end does not block: the loop stops with -1 once the pipe is empty, and several
  // wake-ups are taken as one.
  while (read(gWakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

void internal::WakeKeyWait() {
  if (gWakePipe[1] < 0) return;
  const char byte = 1;
  // A full pipe already wakes the reader.
  [[maybe_unused]] ssize_t written = write(gWakePipe[1], &byte, 1);
}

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
  if (gExitHandler != nullptr) gExitHandler(status);
  std::fflush(stdout);
  std::exit(status);
}

void AbnormalEnd(int errorNumber, const char* file, int line) {
  RunCloseFilesHook();
  ConsoleStop();
  std::string location = file;
  if (auto slash = location.find_last_of('/'); slash != std::string::npos) location.erase(0, slash + 1);
  WriteOutputLine("Runtime error " + std::to_string(errorNumber) + " at " + location + ":" + std::to_string(line) +
                  ".");
  ExitProgram(errorNumber);
}

ExitHandler SetExitHandler(ExitHandler handler) {
  const ExitHandler previous = gExitHandler;
  gExitHandler = handler;
  return previous;
}

void SetCloseFilesHook(CloseFilesHook hook) { gCloseFiles = hook; }

void RunCloseFilesHook() {
  // A failure while the hook closes the files ends the program again: the hook runs once.
  if (!gCloseFiles || gClosingFiles) return;
  struct Running {
    Running() { gClosingFiles = true; }
    // Runs also when the hook leaves by an exception, so a later call can try again.
    ~Running() { gClosingFiles = false; }
  } running;
  gCloseFiles();
}

void InstallSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Without a pipe both ends are -1 and waking and draining do nothing; a signal can still
  // interrupt a blocking wait.
  if (pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) != 0) gWakePipe[0] = gWakePipe[1] = -1;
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
  // SIGINT, which is 2, ends with status 130.
  ExitProgram(128 + signal);
}

}  // namespace morvane
