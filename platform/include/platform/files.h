#pragma once
// Files as the storage layer uses them: opened for reading and writing (or for reading only),
// positioned in records of a fixed unit, read and written in exact sizes. Every call returns 0 or an
// error number (ENOENT 2, ENOTDIR 3, EMFILE 4, EACCES/EPERM 5, EBADF 6, ENOMEM 8, short read 100,
// write errors 101, EROFS 150, ...). Nothing is buffered in user space between calls.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace morvane {

// The error numbers of the file layer's own failures.
constexpr int kReadError = 100;    // fewer bytes than asked for; also a position before a file's start
constexpr int kWriteError = 101;   // a full disk; also an offset too large for the records' fields
constexpr int kFileNotOpen = 103;  // a call on a closed handle
constexpr int kSeekError = 156;    // a position the system cannot take

struct FileHandle {
  int fd = -1;
  std::uint32_t unit = 1;     // record size in bytes
  std::int64_t position = 0;  // in bytes
  bool IsOpen() const { return fd >= 0; }
};

// Where the paths named below are taken from: one root directory, the game directory. By default
// the working directory (the game's own). After UseGameDirectory: `dir` (opened here; a tool's
// --dir), followed by the system as the working directory would be, links included. After
// UseSharedGameDirectory: from `dir` alone, with no symbolic link followed in any part of a path
// below it, the directories of the path included, and new files made 0660 under the umask 007
// (set here for the process). The paths are then relative ("welt/NAME.wlt", "user"): an absolute
// one, or one with an empty part, "." or "..", is refused (5). The working directory itself is
// never changed. Each returns 0 or an error number (2: no such directory) and leaves the root as
// it was when it fails.
int UseGameDirectory(const std::string& dir);
int UseSharedGameDirectory(const std::string& dir);
void UseWorkingDirectory();  // back to the default (the umask stays)

// Each part of a path is looked up as a file system that ignores case would: the exact name first,
// else the one name that differs from it only in the case of ASCII letters ("WELT/MORVANE.WLT" for
// "welt/MORVANE.wlt"); two such names give 5 and neither is touched. So a name is taken when a
// file of it exists in any spelling. A new file follows the spelling of its directory: in a
// directory spelt in capitals where the path has small letters ("USER" for "user") its name is
// made in capitals ("USER/ANNA.USR").
// Only regular files are opened, and never through a symbolic link at the last part of the path
// (links among the directories above are followed, except in the shared game directory): a link, a device, a
// pipe or a directory there ends as a file that cannot be opened, 5.
int FileOpen(FileHandle& file, const std::string& path, std::uint32_t unit);  // existing file
// An existing file for reading only, for a file the process may read but not write: a write on
// the handle fails (6).
int FileOpenForReading(FileHandle& file, const std::string& path, std::uint32_t unit);
int FileCreate(FileHandle& file, const std::string& path, std::uint32_t unit);  // empty, replacing one
// A file made new; 5 when anything, a link included, has the name already.
int FileCreateNew(FileHandle& file, const std::string& path, std::uint32_t unit);
// Whether anything (a file, a link, a directory ...) has the name.
bool FileExists(const std::string& path);
// A directory opened for its lock and for FileSync, which then makes its entries (renames,
// deletes, new files) durable. Not through the table of FileSystemCalls: opening it changes
// nothing.
int DirectoryOpen(FileHandle& dir, const std::string& path);
void DirectoryClose(FileHandle& dir);                 // gives its lock back
int FileSeek(FileHandle& file, std::int64_t record);  // past the end is fine; a write there fills the gap with zeros
int FileRead(FileHandle& file, void* buffer, std::size_t records);  // 100 when fewer are there
int FileWrite(FileHandle& file, const void* buffer, std::size_t records);
int FileSize(FileHandle& file, std::int64_t& records);  // whole records
int FileClose(FileHandle& file);
int FileDelete(const std::string& path);
int FileRename(const std::string& from, const std::string& to);  // fails (5) when `to` exists
int FileSync(FileHandle& file);                                  // to disk (fsync)
// Closes the file on a thread of its own and returns at once; a failure is not reported. For a
// large file already deleted, whose blocks the system frees only at the close.
void FileCloseInBackground(FileHandle& file);
// Asks the system to start writing `bytes` bytes at byte `offset` to disk and returns at once, so
// that a later FileSync has less to wait for. Only a hint: nothing is reported.
void FileStartWriteback(FileHandle& file, std::int64_t offset, std::int64_t bytes);
int FileTruncate(FileHandle& file, std::int64_t records);  // cuts (or extends with zeros) to whole records
// Sets the open file's permission bits (0640 ...); only its owner (or root) may. Not through the
// table of FileSystemCalls.
int FileChangeMode(FileHandle& file, unsigned mode);

// Advisory lock of the whole file, shared between instances of the program that use the same
// directory. Waits until granted; Unlock gives it back. Closing the handle gives it back too. On a
// file system that has no such locks it succeeds without a lock. A termination signal while it
// waits ends the program as at a key wait (EndOnSignal).
enum class FileLockMode { Shared, Exclusive, Unlock };
int FileLock(FileHandle& file, FileLockMode mode);

// What a wait for a lock does once it has lasted about a second: it calls `waiting` between its
// tries, every few hundredths of a second, until the lock is granted (or fails), and then `ended`
// once. `waiting` may end the program. Set by the game's top, which shows the wait on the screen;
// without hooks (the tools) a wait shows nothing. Returns the hooks it replaces.
struct LockWaitHooks {
  void (*waiting)() = nullptr;
  void (*ended)() = nullptr;
};
LockWaitHooks SetLockWaitHooks(const LockWaitHooks& hooks);

// Whether `path` names the file the handle has open (another instance may have replaced it). A
// name without a file is OtherFile when the open file was deleted, Nothing when it was renamed.
enum class PathHolds { ThisFile, OtherFile, Nothing };
PathHolds WhatPathHolds(const FileHandle& file, const std::string& path);

// Base names (extension removed) of the entries of `dir` whose name ends in `extension` (".wlt")
// in any case of its letters (".WLT"), in the order the system delivers them. A missing directory gives an empty list.
std::vector<std::string> ListDirectory(const std::string& dir, const std::string& extension);

// errno to the game's error number.
int ErrorNumberFromErrno(int err);

}  // namespace morvane
