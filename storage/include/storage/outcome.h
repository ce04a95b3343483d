#pragma once
// What an operation on the game's files ended with. Storage returns it and shows nothing, and it
// never ends the program: the screens turn an outcome into its message (accounts/file_messages.h),
// the game's call sites end on a failure they cannot go on after (storage/end_on_failure.h), and
// the tools write their own lines.
#include <cstdint>

namespace morvane {

// A file as the messages name it.
enum class FileKind : std::uint8_t {
  World,           // a world's files together, or its world file ("Welt")
  WorldHighscore,  // a world's highscore file ("Welt-Highscore")
  User,            // a user's three files together ("Benutzer")
  UserData,        // one of a user's files while a removal rebuilds them ("User", "User-TOC",
  UserToc,         // "User-Index"; as files to delete they are the old ones)
  UserIndex,
  Temporary,  // the temporary files and the intent record of a removal ("Temporär")
};

enum class FileEnd : std::uint8_t {
  Done,
  InvalidPassword,  // the password did not match; nothing has changed
  NameTaken,        // a file of the new name exists; nothing has changed
  WorldInstalled,   // the world's file may only be read (WorldIsInstalled); nothing has changed
  OpenFailed,       // the file could not be opened or created
  DeleteFailed,
  RenameFailed,
  // From the tools' whole-world operations (storage/world_areas.h); TooManyAreas also from
  // AppendArea (storage/world_file.h):
  NotAWorld,     // the world file is too short to hold its password block
  TooManyAreas,  // the world would hold more than 255 areas; nothing has changed
  // A failed access to an open file (code): the game does not go on after one of these.
  ReadFailed,   // a read, a position or a size
  WriteFailed,  // a write, sync or close
  LockFailed,   // a lock of a file or of the shared names
  OutOfMemory,  // the system had no memory for a removal's buffers (203)
};

// Where in the storage sources an outcome was made (as std::source_location, which not every
// compiler of the project's builds provides): the place the abnormal end names.
class CallSite {
 public:
  constexpr CallSite() = default;
  static constexpr CallSite Here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    return CallSite(file, line);
  }
  constexpr const char* file_name() const { return file_; }
  constexpr int line() const { return line_; }

 private:
  constexpr CallSite(const char* file, int line) : file_(file), line_(line) {}
  const char* file_ = "";
  int line_ = 0;
};

struct [[nodiscard]] FileOutcome {
  FileEnd end = FileEnd::Done;
  // The file the outcome names: the messages name it for opening, creating, deleting and renaming,
  // and the tools name it for every failure of their operations. A failed access of the game's
  // own operations is named by its place instead (`site`).
  FileKind file = FileKind::World;
  int code = 0;  // the error number of the failed file call
  // The files are no longer as the program left them (renamed part-way, or not open again): after
  // the message the program must not go on, but end with the fatal file-handling stop.
  bool fatal = false;
  CallSite site;  // where the failure arose

  explicit operator bool() const { return end == FileEnd::Done; }
  // A failed access to an open file (a read, write or lock, or no memory for it): the game does
  // not go on after one.
  bool AccessFailed() const {
    return end == FileEnd::ReadFailed || end == FileEnd::WriteFailed || end == FileEnd::LockFailed ||
           end == FileEnd::OutOfMemory;
  }
  // Two outcomes are alike when they tell the same; where each was made does not count.
  friend bool operator==(const FileOutcome& a, const FileOutcome& b) {
    return a.end == b.end && a.file == b.file && a.code == b.code && a.fatal == b.fatal;
  }

  static FileOutcome Failed(FileEnd end, FileKind file, int code = 0, CallSite where = CallSite::Here()) {
    return {end, file, code, false, where};
  }
  // The same outcome, with the files left in a state the program cannot go on with.
  FileOutcome Fatal() const { return {end, file, code, true, site}; }
};

// What an operation that reads a value ended with, and the value (default-made when it failed).
// It is tested through `outcome`, never as a whole: a read bool is not whether the read went
// through.
template <typename T>
struct [[nodiscard]] FileResult {
  FileOutcome outcome;
  T value{};
};

}  // namespace morvane
