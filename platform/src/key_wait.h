#pragma once
// The wait for input on the terminal or a noted signal. An epoll set made once is waited on:
// poll() would ask the terminal driver afresh on every call, which is most of what an idle pass
// of the play screen costs. Where the set cannot be made, poll() does the same job.
namespace morvane::internal {

struct WaitResult {
  int ready = 0;  // < 0: the wait failed (errno tells), 0: the time ran out
  bool input = false, hangUp = false, signal = false;
};

class KeyWait {
 public:
  KeyWait(int inputFd, int signalFd);
  ~KeyWait();
  KeyWait(const KeyWait&) = delete;
  KeyWait& operator=(const KeyWait&) = delete;

  // timeoutMs < 0 waits until something comes.
  WaitResult Wait(int timeoutMs);

 private:
  WaitResult Poll(int timeoutMs);

  int inputFd_, signalFd_;
  int epollFd_ = -1;
};

}  // namespace morvane::internal
