#pragma once
// The calls the file layer makes to the system, one entry per kind, in a table that can be
// replaced: the tests put one in front that makes a chosen call fail. Every entry returns 0 or
// an errno value.
#include <cstddef>
#include <cstdint>
#include <string>

namespace morvane {

struct FileSystemCalls {
  // Opens a regular file with the open(2) flags (O_CREAT: creates it), never through a link at
  // the last part of the path; anything but a regular file there gives EACCES.
  int (*open)(const std::string& path, int flags, int& fd);
  // A position before a read or write. No system call: the reads and writes name their offset.
  int (*position)(int fd, std::int64_t offset);
  // Up to `size` bytes at `offset`; `got` tells how many arrived (fewer only at the end).
  int (*read)(int fd, void* buffer, std::size_t size, std::int64_t offset, std::size_t& got);
  int (*write)(int fd, const void* buffer, std::size_t size, std::int64_t offset);  // all bytes
  int (*size)(int fd, std::int64_t& bytes);
  int (*close)(int fd);  // the descriptor is gone afterwards, whatever it returns
  int (*unlink)(const std::string& path);
  int (*rename)(const std::string& from, const std::string& to);  // never replaces `to`
  int (*sync)(int fd);
  // flock(2): LOCK_SH or LOCK_EX wait until granted (a termination signal ends the program as at
  // a key wait), LOCK_UN gives the lock back.
  int (*lock)(int fd, int operation);
  int (*truncate)(int fd, std::int64_t bytes);
};

// The system's own calls.
const FileSystemCalls& SystemFileCalls();
// Puts a table in place for every later call of the file layer; returns the one it replaces.
FileSystemCalls InstallFileSystemCalls(const FileSystemCalls& calls);

}  // namespace morvane
