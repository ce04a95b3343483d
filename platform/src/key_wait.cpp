/*
 * Waits for terminal input or a wake-up on the signal descriptor and tells which came. The
 * constructor registers both descriptors once; Wait() uses that set, or hands over to Poll() where
 * epollFd_ is -1. Neither path reads the descriptors, so the caller must empty them or the next
 * wait returns at once.
 */
#include "key_wait.h"

#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <array>

namespace morvane::internal {

KeyWait::KeyWait(int inputFd, int signalFd) : inputFd_(inputFd), signalFd_(signalFd) {
  epollFd_ = epoll_create1(EPOLL_CLOEXEC);
  if (epollFd_ < 0) return;
  auto add = [this](int fd) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    return epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event) == 0;
  };
  // A descriptor epoll does not take (a regular file on standard input): poll() instead.
  if (!add(inputFd_) || (signalFd_ >= 0 && !add(signalFd_))) {
    close(epollFd_);
    epollFd_ = -1;
  }
}

KeyWait::~KeyWait() {
  if (epollFd_ >= 0) close(epollFd_);
}

WaitResult KeyWait::Wait(int timeoutMs) {
  if (epollFd_ < 0) return Poll(timeoutMs);
  std::array<epoll_event, 2> events{};
  WaitResult result;
  result.ready = epoll_wait(epollFd_, events.data(), static_cast<int>(events.size()), timeoutMs);
  // A failed wait gives ready = -1: the loop is skipped and the flags stay false.
  for (int i = 0; i < result.ready; ++i) {
    const epoll_event& e = events[static_cast<std::size_t>(i)];
    if (e.data.fd == signalFd_) {
      result.signal = true;
    } else {
      result.input = (e.events & EPOLLIN) != 0;
      result.hangUp = (e.events & (EPOLLHUP | EPOLLERR)) != 0;
    }
  }
  return result;
}

WaitResult KeyWait::Poll(int timeoutMs) {
  std::array<pollfd, 2> fds{};
  fds[0] = {inputFd_, POLLIN, 0};
  fds[1] = {signalFd_, POLLIN, 0};
  const nfds_t count = signalFd_ >= 0 ? 2 : 1;
  WaitResult result;
  result.ready = poll(fds.data(), count, timeoutMs);
  result.signal = count == 2 && fds[1].revents != 0;
  result.input = (fds[0].revents & POLLIN) != 0;
  // POLLNVAL counts as a hang-up, so a closed descriptor does not pass for a quiet one.
  result.hangUp = (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  return result;
}

}  // namespace morvane::internal
