// The Unicode map of the Linux console's font, from the kernel.
#include <linux/kd.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>

#include "platform/terminal_charset.h"

namespace morvane {
namespace {

bool KernelFontMap(int fd, ConsoleFontMap& map) {
  // Asked with no room first, the kernel tells how many entries there are; the font may change
  // between the two calls, so the room is asked for again while it is too small.
  unimapdesc desc{};
  std::vector<unipair> pairs;
  for (int attempt = 0; attempt < 4; ++attempt) {
    pairs.resize(desc.entry_ct);
    desc.entries = pairs.empty() ? nullptr : pairs.data();
    if (ioctl(fd, GIO_UNIMAP, &desc) == 0) {
      pairs.resize(std::min<std::size_t>(desc.entry_ct, pairs.size()));
      map.clear();
      for (const unipair& pair : pairs) map.push_back({pair.unicode, pair.fontpos});
      return !map.empty();
    }
    if (errno != ENOMEM) return false;
  }
  return false;
}

ConsoleFontReader gReader = KernelFontMap;

}  // namespace

bool ReadConsoleFontMap(int fd, ConsoleFontMap& map) { return gReader(fd, map); }

ConsoleFontReader InstallConsoleFontReader(ConsoleFontReader reader) {
  const ConsoleFontReader previous = gReader;
  gReader = reader ? reader : KernelFontMap;
  return previous;
}

}  // namespace morvane
