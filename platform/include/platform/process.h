#pragma once
// How the program ends, and the lines it writes after the screen is given back.
#include <string_view>

namespace morvane {

// Writes one line (code page 437) to standard output, after the screen has been given back.
void WriteOutputLine(std::string_view cp437);

// Ends the process with a status, through the exit handler when one is set.
[[noreturn]] void ExitProgram(int status);
// Replaces how ExitProgram ends the process (nullptr: std::exit, the default); returns the handler
// it replaces. A handler may end the program its own way (a test harness unwinds to where it
// began); when it returns, the process ends all the same.
using ExitHandler = void (*)(int status);
ExitHandler SetExitHandler(ExitHandler handler);

// Abnormal end: gives the terminal back, writes "Runtime error N at FILE:LINE." and exits with N.
[[noreturn]] void AbnormalEnd(int errorNumber, const char* file, int line);
#define MORVANE_ABNORMAL_END(code) ::morvane::AbnormalEnd((code), __FILE__, __LINE__)

// Called before the process ends on a termination signal or an abnormal end: closes the open
// files of the storage layer. Set once by the layer that owns them.
using CloseFilesHook = void (*)();
void SetCloseFilesHook(CloseFilesHook hook);
void RunCloseFilesHook();

// SIGINT, SIGTERM and SIGHUP are noted and acted on at the next key wait: files closed,
// terminal restored, exit with 128 + signal. Ctrl-Z suspends; the screen comes back on resume.
void InstallSignalHandlers();
int PendingTerminationSignal();  // 0 when none
[[noreturn]] void EndOnSignal(int signal);

}  // namespace morvane
