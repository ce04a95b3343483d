// The file layer on POSIX file descriptors. The system calls are made by one function of `sys`
// per kind of call; the operations reach them through the table of FileSystemCalls, which a test
// can replace, and turn errno into the game's error numbers. A path is reached through a Place,
// always from the one root directory: as the system follows it from there (the working directory
// or a tool's game directory), or, in the shared game directory, one directory at a time without
// following a link. Each call on the game directory holds the group right
// (GroupRight).
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <thread>
#include <utility>

#include "internal.h"
#include "platform/privilege.h"
#include "platform/process.h"
#include "platform/system_calls.h"

namespace morvane {
namespace {

#ifndef RENAME_NOREPLACE
constexpr unsigned kRenameNoReplace = 1;
#else
constexpr unsigned kRenameNoReplace = RENAME_NOREPLACE;
#endif

// Where the paths are taken from: the working directory (AT_FDCWD), a game directory opened for
// the purpose, or the shared game directory.
struct GameDirectory {
  int root = AT_FDCWD;
  bool shared = false;
};
GameDirectory gDirectory;

// What a lock wait tells the game's top once it has lasted a while.
LockWaitHooks gLockWait;
constexpr auto kLockWaitNoticeAfter = std::chrono::seconds(1);

// Whether two names differ at most in the case of ASCII letters.
bool SameIgnoringCase(const char* a, const std::string& b) {
  std::size_t i = 0;
  for (; a[i] != '\0' && i < b.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y && !(x < 0x80 && y < 0x80 && std::tolower(x) == std::tolower(y))) return false;
  }
  return a[i] == '\0' && i == b.size();
}

bool HasSmallLetters(const std::string& name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The names of the directory scanned last, with what identifies that state of it: a directory's
// change time moves with every entry added, removed or renamed. A start with 1,000 users asks for
// several files that are not there (the temporary files of a removal); each would read all of
// user/ again. File systems keep that time coarsely (a clock tick, two seconds on FAT), so a
// directory changed in the last seconds is read again every time.
constexpr auto kSettled = std::chrono::seconds(3);
struct ScannedDirectory {
  dev_t device = 0;
  ino_t inode = 0;
  timespec changed{};
  std::vector<std::string> names;
  bool valid = false;
};
ScannedDirectory gScanned;

bool SameState(const ScannedDirectory& scanned, const struct stat& st) {
  return scanned.valid && scanned.device == st.st_dev && scanned.inode == st.st_ino &&
         scanned.changed.tv_sec == st.st_ctim.tv_sec && scanned.changed.tv_nsec == st.st_ctim.tv_nsec;
}

// The entries of `dir` as they are now, read again only when the directory has changed.
const std::vector<std::string>* DirectoryNames(int dir) {
  const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && SameState(gScanned, st)) {
    ::close(fd);
    return &gScanned.names;
  }
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    ::close(fd);
    return nullptr;
  }
  gScanned.valid = false;
  gScanned.names.clear();
  while (const dirent* entry = ::readdir(d)) gScanned.names.emplace_back(entry->d_name);
  ::closedir(d);
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  gScanned.device = st.st_dev;
  gScanned.inode = st.st_ino;
  gScanned.changed = st.st_ctim;
  const auto sinceChange =
      std::chrono::seconds(now.tv_sec - st.st_ctim.tv_sec) + std::chrono::nanoseconds(now.tv_nsec - st.st_ctim.tv_nsec);
  gScanned.valid = sinceChange > kSettled;
  return &gScanned.names;
}

// `name` in the directory `dir` as a file system that ignores case would find it: the exact name
// when anything has it, else the one entry that differs from it only in the case of ASCII letters
// (found: true). No such entry: the name stays, found false. Two or more: ENOTUNIQ, and none is
// taken.
int LookUp(int dir, std::string& name, bool& found) {
  found = false;
  struct stat st {};
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    found = true;
    return 0;
  }
  if (errno != ENOENT) return 0;  // the call on the name reports it
  const std::vector<std::string>* names = DirectoryNames(dir);
  if (names == nullptr) return 0;
  const std::string* match = nullptr;
  int matches = 0;
  for (const std::string& entry : *names) {
    if (SameIgnoringCase(entry.c_str(), name)) {
      match = &entry;
      ++matches;
    }
  }
  if (matches > 1) return ENOTUNIQ;
  if (matches == 1) {
    name = *match;
    found = true;
  }
  return 0;
}

// A path as a directory descriptor and a last name, for the *at calls, reached from the root one
// directory at a time, each part looked up as a file system that ignores case would (LookUp): a
// game directory copied through one spells its names in capitals (WELT/MORVANE.WLT). A name that
// is not there in any spelling follows the spelling of its directory: in USER/ as NAME.USR. In the
// shared directory no part is reached through a link, and nothing but plain names are taken (""
// "." and ".." are refused, so is an absolute path). Elsewhere the directories of the path may be
// links, and an absolute path is taken as it stands. Made while the group right is held.
class Place {
 public:
  explicit Place(const std::string& path) : dir_(gDirectory.root) {
    const bool shared = gDirectory.shared;
    if (!shared && (path.empty() || path[0] == '/')) {
      name_ = path;
      return;
    }
    bool capitals = false;  // the directory reached spells in capitals what the path asks in small letters
    for (std::size_t start = 0;;) {
      const std::size_t slash = path.find('/', start);
      std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      if (shared && (part.empty() || part == "." || part == "..")) {
        error_ = EACCES;
        return;
      }
      if (part.empty()) part = ".";
      const std::string asked = part;
      bool found = false;
      if (const int err = LookUp(dir_, part, found)) {
        error_ = err;
        return;
      }
      if (slash == std::string::npos) {
        if (!found && capitals) {
          std::transform(part.begin(), part.end(), part.begin(),
                         [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
        }
        name_ = std::move(part);
        return;
      }
      capitals = part != asked && HasSmallLetters(asked) && !HasSmallLetters(part);
      int fd = -1;
      do {
        fd = ::openat(dir_, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (shared ? O_NOFOLLOW : 0));
      } while (fd < 0 && errno == EINTR);
      if (fd < 0) {
        error_ = errno;  // a link there: ENOTDIR or ELOOP
        return;
      }
      Release();
      dir_ = owned_ = fd;
      start = slash + 1;
    }
  }
  ~Place() { Release(); }
  Place(const Place&) = delete;
  Place& operator=(const Place&) = delete;

  int Error() const { return error_; }  // errno; 0 when the place was reached
  int Dir() const { return dir_; }
  const char* Name() const { return name_.c_str(); }
  // Added to the flags of an open: in the shared directory a directory is not opened through a link.
  static int NoLinkToDirectory() { return gDirectory.shared ? O_NOFOLLOW : 0; }
  // The stat flags for the last name: the shared directory follows no link there either.
  static int StatFlags() { return gDirectory.shared ? AT_SYMLINK_NOFOLLOW : 0; }
  static mode_t CreateMode() { return gDirectory.shared ? 0660 : 0666; }

 private:
  void Release() {
    if (owned_ >= 0) ::close(owned_);
    owned_ = -1;
  }
  int dir_ = AT_FDCWD;
  int owned_ = -1;
  std::string name_;
  int error_ = 0;
};

// The system calls, one per kind. Each returns 0 or an errno value.
namespace sys {

// Opens without following a link at the last component and without blocking (a pipe or a device
// there would wait for its other end), then takes regular files only.
int Open(const std::string& path, int flags, int& fd) {
  fd = -1;
  GroupRight held;
  const Place place(path);
  if (place.Error() != 0) return place.Error();
  do {
    fd = ::openat(place.Dir(), place.Name(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, Place::CreateMode());
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno == ELOOP ? EACCES : errno;  // ELOOP: a link at the name
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    fd = -1;
    return EACCES;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status != -1) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return 0;
}

// Positioning moves no system file pointer (reads and writes name their offset), but it is a
// call of its own kind in the table.
int Position(int, std::int64_t offset) { return offset < 0 ? EINVAL : 0; }

// Reads up to `size` bytes at `offset`; `got` tells how many arrived (fewer only at the end).
int Read(int fd, void* buffer, std::size_t size, std::int64_t offset, std::size_t& got) {
  got = 0;
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (got < size) {
    ssize_t n = ::pread(fd, bytes + got, size - got, static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return 0;
}

int Write(int fd, const void* buffer, std::size_t size, std::int64_t offset) {
  std::size_t done = 0;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  while (done < size) {
    ssize_t n = ::pwrite(fd, bytes + done, size - done, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int Size(int fd, std::int64_t& bytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  bytes = static_cast<std::int64_t>(st.st_size);
  return 0;
}

int Close(int fd) {
  // A close interrupted by a signal has still released the descriptor on Linux.
  if (::close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

int Delete(const std::string& path) {
  GroupRight held;
  const Place place(path);
  if (place.Error() != 0) return place.Error();
  return ::unlinkat(place.Dir(), place.Name(), 0) != 0 ? errno : 0;
}

int Rename(const std::string& from, const std::string& to) {
  GroupRight held;
  const Place source(from);
  const Place target(to);
  if (source.Error() != 0) return source.Error();
  if (target.Error() != 0) return target.Error();
  if (::syscall(SYS_renameat2, source.Dir(), source.Name(), target.Dir(), target.Name(), kRenameNoReplace) == 0) {
    return 0;
  }
  int err = errno;
  if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return err;
  // The file system cannot rename without replacing: a hard link fails when the target exists.
  if (::linkat(source.Dir(), source.Name(), target.Dir(), target.Name(), 0) != 0) return errno;
  if (::unlinkat(source.Dir(), source.Name(), 0) != 0) {
    err = errno;
    ::unlinkat(target.Dir(), target.Name(), 0);
    return err;
  }
  return 0;
}

int Truncate(int fd, std::int64_t bytes) { return ::ftruncate(fd, static_cast<off_t>(bytes)) != 0 ? errno : 0; }

int Sync(int fd) {
  GroupRight held;
  return ::fsync(fd) != 0 ? errno : 0;
}

// An advisory lock of the whole file (flock: held by the open file, so two handles of one process
// exclude each other as two processes do). Waits until it is granted.
// A wait for a lock another instance holds watches for termination signals as a key wait does:
// the lock is asked for without blocking, and between the tries the wait sleeps on the signals'
// wake-up pipe, from 1 up to 32 ms. From a second on, the wait's hook is called between the tries
// (the game's top shows the wait and reads the keys there), and once the wait is over, its end.
int Lock(int fd, int operation) {
  if (operation == LOCK_UN) return ::flock(fd, LOCK_UN) != 0 ? errno : 0;
  const auto start = std::chrono::steady_clock::now();
  const LockWaitHooks hooks = gLockWait;
  bool told = false;
  for (int pause = 1;; pause = std::min(pause * 2, 32)) {
    int err = 0;
    {
      GroupRight held;
      if (::flock(fd, operation | LOCK_NB) != 0) err = errno;
    }
    if (err != EWOULDBLOCK && err != EINTR) {
      if (told && hooks.ended != nullptr) hooks.ended();
      return err;
    }
    internal::DrainSignalWake();
    if (const int signal = PendingTerminationSignal()) EndOnSignal(signal);
    if (!told && hooks.waiting != nullptr && std::chrono::steady_clock::now() - start >= kLockWaitNoticeAfter) {
      told = true;
    }
    if (told) hooks.waiting();
    pollfd wake{internal::SignalWakeDescriptor(), POLLIN, 0};
    ::poll(&wake, wake.fd >= 0 ? 1 : 0, pause);
  }
}

int List(const std::string& dir, std::vector<std::string>& names) {
  GroupRight held;
  const Place place(dir);
  if (place.Error() != 0) return place.Error();
  const int fd = ::openat(place.Dir(), place.Name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | Place::NoLinkToDirectory());
  if (fd < 0) return errno;
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    const int err = errno;
    ::close(fd);
    return err;
  }
  while (const dirent* entry = ::readdir(d)) names.emplace_back(entry->d_name);
  ::closedir(d);
  return 0;
}

}  // namespace sys

constexpr FileSystemCalls kSystemCalls = {sys::Open,   sys::Position, sys::Read, sys::Write, sys::Size,    sys::Close,
                                          sys::Delete, sys::Rename,   sys::Sync, sys::Lock,  sys::Truncate};
FileSystemCalls gCalls = kSystemCalls;

// errno to the game's number; an I/O error or an errno without a number of its own gives `fallback`.
int MapErrno(int err, int fallback) {
  switch (err) {
    case 0: return 0;
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case ENOTUNIQ:  // two names that differ only in case
    case ETXTBSY:
    case EBUSY: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case EXDEV: return 17;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kWriteError;
    case EROFS: return 150;
    case ENXIO:
    case ENODEV: return 152;
    case ESPIPE:
    case EOVERFLOW: return kSeekError;
    default: return fallback;
  }
}

int ReadErrorNumber(int err) { return MapErrno(err, kReadError); }
int WriteErrorNumber(int err) { return MapErrno(err, kWriteError); }

int OpenWith(FileHandle& file, const std::string& path, std::uint32_t unit, int flags) {
  if (file.IsOpen()) return 4;
  int fd = -1;
  if (int err = gCalls.open(path, flags, fd)) return ErrorNumberFromErrno(err);
  file.fd = fd;
  file.unit = unit == 0 ? 1 : unit;
  file.position = 0;
  return 0;
}

}  // namespace

const FileSystemCalls& SystemFileCalls() { return kSystemCalls; }

FileSystemCalls InstallFileSystemCalls(const FileSystemCalls& calls) {
  const FileSystemCalls previous = gCalls;
  gCalls = calls;
  return previous;
}

int ErrorNumberFromErrno(int err) { return err == EIO ? 162 : MapErrno(err, 1); }

int FileOpen(FileHandle& file, const std::string& path, std::uint32_t unit) {
  return OpenWith(file, path, unit, O_RDWR);
}

int FileOpenForReading(FileHandle& file, const std::string& path, std::uint32_t unit) {
  return OpenWith(file, path, unit, O_RDONLY);
}

int FileCreate(FileHandle& file, const std::string& path, std::uint32_t unit) {
  return OpenWith(file, path, unit, O_RDWR | O_CREAT | O_TRUNC);
}

int FileCreateNew(FileHandle& file, const std::string& path, std::uint32_t unit) {
  return OpenWith(file, path, unit, O_RDWR | O_CREAT | O_EXCL);
}

bool FileExists(const std::string& path) {
  GroupRight held;
  const Place place(path);
  struct stat st {};
  return place.Error() == 0 && ::fstatat(place.Dir(), place.Name(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int DirectoryOpen(FileHandle& dir, const std::string& path) {
  if (dir.IsOpen()) return 4;
  GroupRight held;
  const Place place(path);
  if (place.Error() != 0) return ErrorNumberFromErrno(place.Error());
  const int fd = ::openat(place.Dir(), place.Name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | Place::NoLinkToDirectory());
  if (fd < 0) return ErrorNumberFromErrno(errno);
  dir.fd = fd;
  dir.unit = 1;
  dir.position = 0;
  return 0;
}

void DirectoryClose(FileHandle& dir) {
  if (!dir.IsOpen()) return;
  ::close(dir.fd);
  dir.fd = -1;
}

int FileSeek(FileHandle& file, std::int64_t record) {
  if (!file.IsOpen()) return kFileNotOpen;
  if (record < 0 || record > INT64_MAX / file.unit) return kSeekError;
  if (int err = gCalls.position(file.fd, record * file.unit)) return MapErrno(err, kSeekError);
  file.position = record * file.unit;
  return 0;
}

int FileRead(FileHandle& file, void* buffer, std::size_t records) {
  if (!file.IsOpen()) return kFileNotOpen;
  std::size_t size = records * file.unit;
  std::size_t got = 0;
  if (int err = gCalls.read(file.fd, buffer, size, file.position, got)) return ReadErrorNumber(err);
  if (got < size) return kReadError;
  file.position += static_cast<std::int64_t>(size);
  return 0;
}

int FileWrite(FileHandle& file, const void* buffer, std::size_t records) {
  if (!file.IsOpen()) return kFileNotOpen;
  std::size_t size = records * file.unit;
  if (int err = gCalls.write(file.fd, buffer, size, file.position)) return WriteErrorNumber(err);
  file.position += static_cast<std::int64_t>(size);
  return 0;
}

int FileSize(FileHandle& file, std::int64_t& records) {
  if (!file.IsOpen()) return kFileNotOpen;
  std::int64_t bytes = 0;
  if (int err = gCalls.size(file.fd, bytes)) return ErrorNumberFromErrno(err);
  records = bytes / file.unit;
  return 0;
}

int FileClose(FileHandle& file) {
  if (!file.IsOpen()) return kFileNotOpen;
  int err = gCalls.close(file.fd);
  file.fd = -1;
  file.position = 0;
  return ErrorNumberFromErrno(err);
}

void FileCloseInBackground(FileHandle& file) {
  if (!file.IsOpen()) return;
  const int fd = file.fd;
  try {
    std::thread([fd] { ::close(fd); }).detach();
  } catch (const std::system_error&) {
    ::close(fd);  // no thread to be had: closed here, as any other file
  }
  file.fd = -1;
  file.position = 0;
}

int FileDelete(const std::string& path) { return ErrorNumberFromErrno(gCalls.unlink(path)); }

int FileRename(const std::string& from, const std::string& to) { return ErrorNumberFromErrno(gCalls.rename(from, to)); }

int FileSync(FileHandle& file) {
  if (!file.IsOpen()) return kFileNotOpen;
  return WriteErrorNumber(gCalls.sync(file.fd));
}

void FileStartWriteback(FileHandle& file, std::int64_t offset, std::int64_t bytes) {
  if (file.IsOpen()) ::sync_file_range(file.fd, offset, bytes, SYNC_FILE_RANGE_WRITE);
}

int FileTruncate(FileHandle& file, std::int64_t records) {
  if (!file.IsOpen()) return kFileNotOpen;
  if (records < 0 || records > INT64_MAX / file.unit) return kSeekError;
  return WriteErrorNumber(gCalls.truncate(file.fd, records * file.unit));
}

int FileChangeMode(FileHandle& file, unsigned mode) {
  if (!file.IsOpen()) return kFileNotOpen;
  return ::fchmod(file.fd, static_cast<mode_t>(mode)) != 0 ? ErrorNumberFromErrno(errno) : 0;
}

int FileLock(FileHandle& file, FileLockMode mode) {
  if (!file.IsOpen()) return kFileNotOpen;
  const int operation = mode == FileLockMode::Shared ? LOCK_SH : mode == FileLockMode::Exclusive ? LOCK_EX : LOCK_UN;
  const int err = gCalls.lock(file.fd, operation);
  // A file system without advisory locks: the program runs as a single instance would.
  if (err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS) return 0;
  return ErrorNumberFromErrno(err);
}

LockWaitHooks SetLockWaitHooks(const LockWaitHooks& hooks) { return std::exchange(gLockWait, hooks); }

namespace {

// The root `dir`, opened with the group right (the shared directory is the group's); links to it
// are followed, as the name was given.
int OpenRoot(const std::string& dir, int& fd) {
  GroupRight held;
  fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd < 0 ? ErrorNumberFromErrno(errno) : 0;
}

void SetRoot(int fd, bool shared) {
  UseWorkingDirectory();
  gDirectory.root = fd;
  gDirectory.shared = shared;
}

}  // namespace

int UseGameDirectory(const std::string& dir) {
  int fd = -1;
  if (int err = OpenRoot(dir, fd)) return err;
  SetRoot(fd, false);
  return 0;
}

int UseSharedGameDirectory(const std::string& dir) {
  int fd = -1;
  if (int err = OpenRoot(dir, fd)) return err;
  ::umask(007);
  SetRoot(fd, true);
  return 0;
}

void UseWorkingDirectory() {
  if (gDirectory.root != AT_FDCWD) ::close(gDirectory.root);
  gDirectory = GameDirectory{};
}

PathHolds WhatPathHolds(const FileHandle& file, const std::string& path) {
  struct stat open {};
  struct stat named {};
  if (!file.IsOpen() || ::fstat(file.fd, &open) != 0) return PathHolds::OtherFile;
  // No file of that name: the open one has been renamed (it is still linked), or deleted, and
  // then whatever comes under the name is another file.
  GroupRight held;
  const Place place(path);
  if (place.Error() != 0 || ::fstatat(place.Dir(), place.Name(), &named, Place::StatFlags()) != 0) {
    return open.st_nlink > 0 ? PathHolds::Nothing : PathHolds::OtherFile;
  }
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino ? PathHolds::ThisFile : PathHolds::OtherFile;
}

std::vector<std::string> ListDirectory(const std::string& dir, const std::string& extension) {
  std::vector<std::string> entries;
  std::vector<std::string> result;
  if (sys::List(dir, entries) != 0) return result;
  for (const std::string& name : entries) {
    if (name.size() <= extension.size()) continue;
    if (!SameIgnoringCase(name.c_str() + (name.size() - extension.size()), extension)) continue;
    result.push_back(name.substr(0, name.size() - extension.size()));
  }
  return result;
}

}  // namespace morvane
