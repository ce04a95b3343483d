/*
 * Hands ready-made outcomes to ShowOutcome and watches what follows: a message and false, a
 * message and then the end of the program, an end without a message, or simply true. No real file
 * error is needed for this. Where open files matter, a world is opened for each case, and the
 * count of open files afterwards tells whether the fatal stop closed them.
 */
#include "accounts/file_messages.h"

#include "accounts_fixture.h"
#include "storage/game_files.h"

namespace morvane {
namespace {

using FileMessages = AccountsTest;

// Compared letter by letter with the line FatalFileStop writes, so the two have to change
// together.
const std::string kStopLine =
    "Das Programm wurde aufgrund eines unvorhergesehenen Ausnamefehlers bei der Dateibehandlung beendet.";

// Each outcome that is not done shows its message (its first two lines here) and returns false;
// a fatal one then closes the open files and ends with the stop line and the abnormal end 0.
TEST_F(FileMessages, EveryOutcomeShowsItsMessageAndAFatalOneEndsTheProgram) {
  using enum FileEnd;
  // The texts are UTF-8 and are converted to code page 437 before the comparison. Failed deletions
  // of the three User files expect "alte " before the name, while the temporary file does not get
  // it. The last row repeats an earlier open error with the fatal flag set, which shows that the
  // flag alone decides whether the program ends.
  const struct {
    FileOutcome outcome;
    const char* first;
    const char* second;
  } cases[] = {
      {FileOutcome::Failed(InvalidPassword, FileKind::User), "Das eingegebene Passwort ist ungültig.", ""},
      {FileOutcome::Failed(NameTaken, FileKind::World), "Der eingegebene Welt-Name", ""},
      {FileOutcome::Failed(NameTaken, FileKind::User), "Der eingegebene Benutzer-Name", ""},
      {FileOutcome::Failed(OpenFailed, FileKind::World, 2), "Fehler beim Öffnen der Welt-Datei.", ""},
      {FileOutcome::Failed(OpenFailed, FileKind::WorldHighscore, 5), "Fehler beim Öffnen der", "Welt-Highscore-Datei."},
      {FileOutcome::Failed(OpenFailed, FileKind::User, 2), "Fehler beim Öffnen der Benutzer-Datei.", ""},
      {FileOutcome::Failed(OpenFailed, FileKind::Temporary, 5), "Fehler beim Öffnen der TemporΣr-Datei.", ""},
      {FileOutcome::Failed(DeleteFailed, FileKind::UserIndex, 5).Fatal(), "Fehler beim Löschen der temporären",
       "alte User-Index-Datei."},
      {FileOutcome::Failed(DeleteFailed, FileKind::UserToc, 5).Fatal(), "Fehler beim Löschen der temporären",
       "alte User-TOC-Datei."},
      {FileOutcome::Failed(DeleteFailed, FileKind::UserData, 5).Fatal(), "Fehler beim Löschen der temporären",
       "alte User-Datei."},
      {FileOutcome::Failed(DeleteFailed, FileKind::Temporary, 5).Fatal(), "Fehler beim Löschen der temporären",
       "TemporΣr-Datei."},
      {FileOutcome::Failed(RenameFailed, FileKind::UserIndex, 5).Fatal(), "Fehler beim Umbenennen der temporären",
       "User-Index-Datei."},
      {FileOutcome::Failed(RenameFailed, FileKind::User, 5).Fatal(), "Fehler beim Umbenennen der temporären",
       "Benutzer-Datei."},
      {FileOutcome::Failed(RenameFailed, FileKind::World, 5).Fatal(), "Fehler beim Umbenennen der temporären",
       "Welt-Datei."},
      {FileOutcome::Failed(OpenFailed, FileKind::User, 2).Fatal(), "Fehler beim Öffnen der Benutzer-Datei.", ""},
  };
  MakeWorld("WELT", "pw");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first + std::string(" / ") + c.second);
    // Opened anew in each round, because the fatal stop closes it and the end of a round does so
    // too.
    ASSERT_TRUE(OpenWorld("WELT"));
    // Each case has a screen of its own, so keys and output lines do not carry over.
    Headless screen;
    screen
        .Check([&] {
          EXPECT_TRUE(screen.Shows(Cp437(c.first))) << screen.Dump();
          EXPECT_TRUE(screen.Shows(Cp437(c.second))) << screen.Dump();
        })
        .Enter();
    // Starts as true, so that the check for false fails if the call never assigns it.
    bool shown = true;
    const RunResult run = RunHeadless([&] { shown = ShowOutcome(c.outcome); });
    EXPECT_TRUE(screen.Exhausted());
    if (c.outcome.fatal) {
      EXPECT_EQ(run.end, RunEnd::Exited);
      // The status comes from the stop's error number 0, not from the code in the outcome, such as
      // 5.
      EXPECT_EQ(run.status, 0);
      ASSERT_EQ(screen.OutputLines().size(), 2u);
      EXPECT_EQ(screen.OutputLines()[0], kStopLine);
      // Only the beginning is fixed; the rest names a place in the source, which moves when that
      // file is edited.
      EXPECT_TRUE(screen.OutputLines()[1].starts_with("Runtime error 0 at ")) << screen.OutputLines()[1];
      EXPECT_EQ(OpenFileCount(), 0);
    } else {
      EXPECT_EQ(run.end, RunEnd::Returned);
      EXPECT_FALSE(shown);
      EXPECT_TRUE(screen.OutputLines().empty());
      // An open world counts as two files, and an outcome that is not fatal leaves both open.
      EXPECT_EQ(OpenFileCount(), 2);
    }
    // Has to succeed after a fatal case as well, when nothing is open any more.
    EXPECT_TRUE(CloseWorld());
  }
}

// A failed access shows no message: the game ends as the abnormal end with its error number,
// naming the place in storage where it failed, a fatal one as well.
TEST_F(FileMessages, AFailedAccessEndsTheGameNamingItsPlace) {
  // The expected line shows only the file name and line of this path: "world_file.cpp:85".
  const CallSite place = CallSite::Here("/src/storage/src/world_file.cpp", 85);
  // The last case is fatal too, yet it ends with its own number 5 and without the stop line,
  // because the failed access is handled before the fatal flag is looked at.
  const FileOutcome cases[] = {
      FileOutcome::Failed(FileEnd::ReadFailed, FileKind::World, 100, place),
      FileOutcome::Failed(FileEnd::WriteFailed, FileKind::WorldHighscore, 101, place),
      FileOutcome::Failed(FileEnd::LockFailed, FileKind::User, 162, place),
      FileOutcome::Failed(FileEnd::OutOfMemory, FileKind::User, 203, place),
      FileOutcome::Failed(FileEnd::WriteFailed, FileKind::User, 5, place).Fatal(),
  };
  for (const FileOutcome& outcome : cases) {
    SCOPED_TRACE(outcome.code);
    Headless screen;
    const RunResult run = RunHeadless([&] { static_cast<void>(ShowOutcome(outcome)); });
    EXPECT_EQ(run.end, RunEnd::Exited);
    EXPECT_EQ(run.status, outcome.code);
    EXPECT_EQ(screen.OutputLines(),
              std::vector<std::string>{"Runtime error " + std::to_string(outcome.code) + " at world_file.cpp:85."});
  }
}

// A default-constructed outcome counts as done. No keys are scripted, so a box waiting for Enter
// would keep the run from ending as Returned.
TEST_F(FileMessages, ADoneOutcomeShowsNothing) {
  bool shown = false;
  EXPECT_EQ(RunHeadless([&] { shown = ShowOutcome(FileOutcome{}); }).end, RunEnd::Returned);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(h.Exhausted());
}

}  // namespace
}  // namespace morvane
