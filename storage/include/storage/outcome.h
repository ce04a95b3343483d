#pragma once
// What an operation on the game's files that can fail before the player's eyes ended with. Storage
// returns it and shows nothing; the screens turn it into the message (accounts/file_messages.h).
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
  // From the tools' whole-world operations (storage/world_areas.h), which report every failure;
  // TooManyAreas also from AppendArea (storage/world_file.h):
  NotAWorld,     // the world file is too short to hold its password block
  TooManyAreas,  // the world would hold more than 255 areas; nothing has changed
  ReadFailed,    // a read of the file failed (code)
  WriteFailed,   // a write, sync or close failed (code)
};

struct [[nodiscard]] FileOutcome {
  FileEnd end = FileEnd::Done;
  FileKind file = FileKind::World;
  int code = 0;  // the error number of the failed file call
  // The files are no longer as the program left them (renamed part-way, or not open again): after
  // the message the program must not go on, but end with the fatal file-handling stop.
  bool fatal = false;

  explicit operator bool() const { return end == FileEnd::Done; }
  friend bool operator==(const FileOutcome&, const FileOutcome&) = default;

  static FileOutcome Failed(FileEnd end, FileKind file, int code = 0) { return {end, file, code, false}; }
  // The same outcome, with the files left in a state the program cannot go on with.
  FileOutcome Fatal() const { return {end, file, code, true}; }
};

}  // namespace morvane
