#include "idle_floor.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <cstdio>

#include "play/play_game.h"

namespace morvane::bench {

// What an idle pass of the play screen cannot do without: the changed digit of the clock as a
// cursor move and one character, then the wait for a key as long as the play screen's, in an
// epoll set made once. Runs until standard input ends or the process is stopped.
int RunIdleFloor() {
  const int set = epoll_create1(EPOLL_CLOEXEC);
  epoll_event wanted{};
  wanted.events = EPOLLIN;
  wanted.data.fd = STDIN_FILENO;
  if (set < 0 || epoll_ctl(set, EPOLL_CTL_ADD, STDIN_FILENO, &wanted) != 0) return 1;
  for (unsigned pass = 0;; ++pass) {
    char bytes[16];
    const int n = std::snprintf(bytes, sizeof bytes, "\x1b[10;75H%u", pass % 10);
    if (write(STDOUT_FILENO, bytes, static_cast<std::size_t>(n)) != n) return 1;
    epoll_event got{};
    if (epoll_wait(set, &got, 1, kPanelTickMs) > 0 && (got.events & (EPOLLHUP | EPOLLERR))) return 0;
  }
}

}  // namespace morvane::bench
