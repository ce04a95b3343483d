/*
 * Creates, extends and reads the files of a world directly, byte by byte. A world file is a
 * password block followed by its areas one after another, and a highscore file stands beside it.
 * CreateWorldFiles makes both or removes what it made, AppendWorldAreas checks the password and
 * adds only areas the world lacks, and ReadWorldAreas returns what is held. Failures come back as
 * false with a text for the user. Where that text is built from errno, it must be made before
 * another system call can change the value.
 */
#include "tools/world_bytes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace morvane {
namespace {

std::string Path(const std::string& dir, const NameString& name, const char* extension) {
  return dir + "/" + name + extension;
}

std::string Reason(const std::string& path) { return path + ": " + std::strerror(errno); }

// The game's error number of a failed open, as a text.
std::string Reason(const std::string& path, int number) {
  switch (number) {
    case 2: return path + ": no such file or directory";
    case 3: return path + ": a directory on the way is missing or is a link";
    case 4: return path + ": too many open files";
    case 5: return path + ": access denied (or a link, or not a regular file)";
    default: return path + ": error " + std::to_string(number);
  }
}

// write may take only part of the bytes, so the loop goes on from `done`. A signal leads to
// another try, while a result of 0 counts as failure, as it would otherwise loop forever.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string AreaBytes(const std::vector<AreaGrid>& areas) {
  std::string bytes;
  // Cells go into the file as they lie in memory, with no header or separator, so area n can be
  // found by multiplying.
  for (const AreaGrid& grid : areas) bytes.append(reinterpret_cast<const char*>(grid.cells.data()), kAreaBytes);
  return bytes;
}

// Writes, syncs and closes; false (errno kept) when any step fails.
bool WriteAndClose(FileHandle& file, const std::string& bytes) {
  // fsync runs only if all bytes were written, and its failure counts as a failed write.
  const bool written = WriteAll(file.fd, bytes) && ::fsync(file.fd) == 0;
  // close may overwrite errno, so the value of the first failure is kept and put back below. When
  // only close fails, its own errno stands.
  const int saved = errno;
  const bool closed = ::close(file.fd) == 0;
  // The number may be given to another file once closed, so the handle must not keep it.
  file.fd = -1;
  if (!written) errno = saved;
  return written && closed;
}

}  // namespace

// The first byte is the length, then come the characters, then zeros to the full size: a password
// of 3 characters gives a 3, the characters and only zeros after them. AppendWorldAreas reads the
// same layout.
std::string PasswordBlock(const PasswordString& password) {
  const PasswordString cut = CutPassword(password);
  std::string block(kPasswordBlockBytes, '\0');
  block[0] = static_cast<char>(cut.size());
  cut.copy(block.data() + 1, cut.size());
  return block;
}

// The files are opened by the game's file layer: no link at the name (and none anywhere in the
// shared game directory), regular files only, 0660 there.
bool CreateWorldFiles(const std::string& weltDir, const NameString& name, const PasswordString& password,
                      const std::vector<AreaGrid>& areas, bool replace, std::string& error) {
  // Checked before either file is opened, so too many areas leave the directory untouched.
  if (areas.size() > static_cast<std::size_t>(kWorldAreasMax)) {
    error = "a world holds at most 255 areas";
    return false;
  }
  const std::string world = Path(weltDir, name, ".wlt");
  const std::string scores = Path(weltDir, name, ".whs");
  auto create = [replace](FileHandle& file, const std::string& path) {
    // The two calls differ in what happens to an existing file: only with `replace` may one be
    // taken over.
    return replace ? FileCreate(file, path, 1) : FileCreateNew(file, path, 1);
  };
  FileHandle worldFile;
  FileHandle scoresFile;
  if (int number = create(worldFile, world)) {
    error = !replace && FileExists(world) ? world + ": the world exists already" : Reason(world, number);
    return false;
  }
  if (int number = create(scoresFile, scores)) {
    error = !replace && FileExists(scores) ? scores + ": a highscore file of that name exists already"
                                           : Reason(scores, number);
    FileClose(worldFile);
    // The two files belong together, so a world without its highscore file is not left behind.
    FileDelete(world);
    return false;
  }
  const bool worldDone = WriteAndClose(worldFile, PasswordBlock(password) + AreaBytes(areas));
  if (!worldDone) error = Reason(world);
  // Runs even if the world file failed, because it also closes the second handle. An empty string
  // leaves a highscore file of no bytes.
  const bool scoresDone = WriteAndClose(scoresFile, std::string{});
  // Only the first failure is reported; a second one does not replace its text.
  if (worldDone && !scoresDone) error = Reason(scores);
  if (!worldDone || !scoresDone) {
    FileDelete(world);
    FileDelete(scores);
    return false;
  }
  return true;
}

std::vector<PlacedArea> PlaceAreas(const std::vector<AreaGrid>& held, const std::vector<AreaGrid>& incoming) {
  std::vector<AreaGrid> all = held;
  std::vector<PlacedArea> placed;
  for (const AreaGrid& grid : incoming) {
    // Searches the held areas and the new ones accepted so far. With 2 held, an incoming new area
    // becomes {3, true}, and a second copy of it {3, false}.
    const auto same = std::find(all.begin(), all.end(), grid);
    if (same != all.end()) {
      placed.push_back({static_cast<int>(same - all.begin()) + 1, false});
    } else {
      all.push_back(grid);
      placed.push_back({static_cast<int>(all.size()), true});
    }
  }
  return placed;
}

bool AppendWorldAreas(const std::string& weltDir, const NameString& name, const PasswordString& password,
                      const std::vector<AreaGrid>& areas, std::vector<PlacedArea>& placed, int& count,
                      std::string& error) {
  const std::string world = Path(weltDir, name, ".wlt");
  const std::string scores = Path(weltDir, name, ".whs");
  FileHandle scoresFile;
  if (int number = FileOpen(scoresFile, scores, 1)) {  // the game could not open the world without it
    error = Reason(scores, number);
    return false;
  }
  // Opening it was only a test that the file is there and can be used, as nothing is written to it
  // here.
  FileClose(scoresFile);
  FileHandle worldFile;
  if (int number = FileOpen(worldFile, world, 1)) {
    error = Reason(world, number);
    return false;
  }
  const int fd = worldFile.fd;
  // The game takes the same lock around its own reads and writes of the file.
  FileLock(worldFile, FileLockMode::Exclusive);
  struct stat info {};
  char block[kPasswordBlockBytes];
  // pread names its own offset and leaves the file position alone. A file shorter than the
  // password block cannot be a world.
  if (::fstat(fd, &info) != 0 || ::pread(fd, block, sizeof block, 0) != static_cast<ssize_t>(sizeof block)) {
    error = world + ": not a world file";
    ::close(fd);
    return false;
  }
  const auto length = static_cast<unsigned char>(block[0]);
  // The length is tested first, so that a byte above the limit never decides how much of `block`
  // is read. The given password is cut as PasswordBlock does when it writes one.
  if (length > kPasswordMax || std::string(block + 1, length) != CutPassword(password)) {
    error = world + ": wrong password";
    ::close(fd);
    return false;
  }
  // Whole division drops an unfinished area at the end: with 750 bytes to an area, 1600 bytes
  // after the block count as 2 areas.
  const auto before = static_cast<int>((info.st_size - static_cast<off_t>(kPasswordBlockBytes)) /
                                       static_cast<off_t>(kAreaBytes));
  std::vector<AreaGrid> held(static_cast<std::size_t>(before));
  for (int n = 0; n < before; ++n) {
    const off_t from =
        static_cast<off_t>(kPasswordBlockBytes) + static_cast<off_t>(n) * static_cast<off_t>(kAreaBytes);
    if (::pread(fd, held[static_cast<std::size_t>(n)].cells.data(), kAreaBytes, from) !=
        static_cast<ssize_t>(kAreaBytes)) {
      error = Reason(world);
      ::close(fd);
      return false;
    }
  }
  placed = PlaceAreas(held, areas);
  std::vector<AreaGrid> added;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (placed[i].added) added.push_back(areas[i]);
  }
  // Counts only areas that are really new, so importing known ones works even in a full world.
  if (before + static_cast<int>(added.size()) > kWorldAreasMax) {
    error = world + ": " + std::to_string(before) + " areas, and a world holds at most 255";
    ::close(fd);
    return false;
  }
  // A partial area at the end does not count; the first new area goes where the game would put it.
  const off_t at =
      static_cast<off_t>(kPasswordBlockBytes) + static_cast<off_t>(before) * static_cast<off_t>(kAreaBytes);
  const std::string bytes = AreaBytes(added);
  // With nothing new the file is not written at all, and that counts as success. Otherwise the
  // data must reach the disk before success is reported.
  bool ok = bytes.empty() || (::lseek(fd, at, SEEK_SET) == at && WriteAll(fd, bytes) && ::fsync(fd) == 0);
  if (!ok) {
    error = Reason(world);
    // Cuts off what a broken write may have added beyond the old end. The reason is taken first,
    // since ftruncate can change errno.
    if (::ftruncate(fd, info.st_size) != 0) error += " (and its old size could not be restored)";
  }
  // A failed close is reported only if nothing failed before it, so the earlier reason stays.
  if (::close(fd) != 0 && ok) {
    error = Reason(world);
    ok = false;
  }
  count = before + static_cast<int>(added.size());
  return ok;
}

bool ReadWorldAreas(const std::string& weltDir, const NameString& name, std::vector<AreaGrid>& areas,
                    std::string& error) {
  const std::string world = Path(weltDir, name, ".wlt");
  const int fd = ::open(world.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason(world);
    return false;
  }
  // The game takes the same lock around its own reads of the file, and never holds it long.
  while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
  }
  std::string bytes;
  char chunk[1 << 14];
  ssize_t n = 0;
  // A read cut short by a signal is tried again; the loop ends at the end of the file, with n at
  // 0, or on an error.
  while ((n = ::read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) bytes.append(chunk, static_cast<std::size_t>(n));
  }
  const bool readAll = n == 0;
  // Comes before close, which could change errno.
  if (!readAll) error = Reason(world);
  ::close(fd);
  if (!readAll) return false;
  // A file of exactly the block's size is valid and gives a world with no areas.
  if (bytes.size() < kPasswordBlockBytes) {
    error = world + ": not a world file";
    return false;
  }
  // Bytes of an unfinished last area are left out, as in AppendWorldAreas, and anything beyond 255
  // areas is ignored.
  const std::size_t count =
      std::min<std::size_t>((bytes.size() - kPasswordBlockBytes) / kAreaBytes, static_cast<std::size_t>(kWorldAreasMax));
  areas.assign(count, AreaGrid{});
  for (std::size_t i = 0; i < count; ++i) {
    std::memcpy(areas[i].cells.data(), bytes.data() + kPasswordBlockBytes + i * kAreaBytes, kAreaBytes);
  }
  return true;
}

}  // namespace morvane
