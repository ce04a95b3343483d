#include "tools/world_bytes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace morvane {
namespace {

std::string Path(const std::string& dir, const NameString& name, const char* extension) {
  return dir + "/" + name + extension;
}

std::string Reason(const std::string& path) { return path + ": " + std::strerror(errno); }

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
  for (const AreaGrid& grid : areas) bytes.append(reinterpret_cast<const char*>(grid.cells.data()), kAreaBytes);
  return bytes;
}

// Writes and closes; false (errno kept) when any step fails.
bool WriteAndClose(int fd, const std::string& bytes) {
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const int saved = errno;
  const bool closed = ::close(fd) == 0;
  if (!written) errno = saved;
  return written && closed;
}

}  // namespace

std::string PasswordBlock(const PasswordString& password) {
  const PasswordString cut = CutPassword(password);
  std::string block(kPasswordBlockBytes, '\0');
  block[0] = static_cast<char>(cut.size());
  cut.copy(block.data() + 1, cut.size());
  return block;
}

bool CreateWorldFiles(const std::string& weltDir, const NameString& name, const PasswordString& password,
                      const std::vector<AreaGrid>& areas, bool replace, std::string& error) {
  if (areas.size() > static_cast<std::size_t>(kWorldAreasMax)) {
    error = "a world holds at most 255 areas";
    return false;
  }
  const std::string world = Path(weltDir, name, ".wlt");
  const std::string scores = Path(weltDir, name, ".whs");
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (replace ? O_TRUNC : O_EXCL);
  const int worldFd = ::open(world.c_str(), flags, 0644);
  if (worldFd < 0) {
    error = errno == EEXIST ? world + ": the world exists already" : Reason(world);
    return false;
  }
  const int scoresFd = ::open(scores.c_str(), flags, 0644);
  if (scoresFd < 0) {
    error = errno == EEXIST ? scores + ": a highscore file of that name exists already" : Reason(scores);
    ::close(worldFd);
    ::unlink(world.c_str());
    return false;
  }
  const bool worldDone = WriteAndClose(worldFd, PasswordBlock(password) + AreaBytes(areas));
  if (!worldDone) error = Reason(world);
  const bool scoresDone = WriteAndClose(scoresFd, std::string{});
  if (worldDone && !scoresDone) error = Reason(scores);
  if (!worldDone || !scoresDone) {
    ::unlink(world.c_str());
    ::unlink(scores.c_str());
    return false;
  }
  return true;
}

std::vector<PlacedArea> PlaceAreas(const std::vector<AreaGrid>& held, const std::vector<AreaGrid>& incoming) {
  std::vector<AreaGrid> all = held;
  std::vector<PlacedArea> placed;
  for (const AreaGrid& grid : incoming) {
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
  if (::access(scores.c_str(), R_OK | W_OK) != 0) {
    error = Reason(scores);
    return false;
  }
  const int fd = ::open(world.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    error = Reason(world);
    return false;
  }
  // The game takes the same lock around its own reads and writes of the file.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  struct stat info {};
  char block[kPasswordBlockBytes];
  if (::fstat(fd, &info) != 0 || ::pread(fd, block, sizeof block, 0) != static_cast<ssize_t>(sizeof block)) {
    error = world + ": not a world file";
    ::close(fd);
    return false;
  }
  const auto length = static_cast<unsigned char>(block[0]);
  if (length > kPasswordMax || std::string(block + 1, length) != CutPassword(password)) {
    error = world + ": wrong password";
    ::close(fd);
    return false;
  }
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
  if (before + static_cast<int>(added.size()) > kWorldAreasMax) {
    error = world + ": " + std::to_string(before) + " areas, and a world holds at most 255";
    ::close(fd);
    return false;
  }
  // A partial area at the end does not count; the first new area goes where the game would put it.
  const off_t at =
      static_cast<off_t>(kPasswordBlockBytes) + static_cast<off_t>(before) * static_cast<off_t>(kAreaBytes);
  const std::string bytes = AreaBytes(added);
  bool ok = bytes.empty() || (::lseek(fd, at, SEEK_SET) == at && WriteAll(fd, bytes) && ::fsync(fd) == 0);
  if (!ok) {
    error = Reason(world);
    if (::ftruncate(fd, info.st_size) != 0) error += " (and its old size could not be restored)";
  }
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
  while ((n = ::read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) bytes.append(chunk, static_cast<std::size_t>(n));
  }
  const bool readAll = n == 0;
  if (!readAll) error = Reason(world);
  ::close(fd);
  if (!readAll) return false;
  if (bytes.size() < kPasswordBlockBytes) {
    error = world + ": not a world file";
    return false;
  }
  const std::size_t count =
      std::min<std::size_t>((bytes.size() - kPasswordBlockBytes) / kAreaBytes, static_cast<std::size_t>(kWorldAreasMax));
  areas.assign(count, AreaGrid{});
  for (std::size_t i = 0; i < count; ++i) {
    std::memcpy(areas[i].cells.data(), bytes.data() + kPasswordBlockBytes + i * kAreaBytes, kAreaBytes);
  }
  return true;
}

}  // namespace morvane
