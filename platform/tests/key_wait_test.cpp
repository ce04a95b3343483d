/*
 * Checks a wait on two descriptors, input and signal, with real pipes and a regular file. One
 * KeyWait goes through timeout, signal, input and hang-up in turn; each byte is read back before
 * the next step, since a leftover one would keep its pipe readable and spoil the later checks.
 */
#include "key_wait.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace morvane::internal {
namespace {

struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    if (pipe(fds) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    if (read >= 0) close(read);
    if (write >= 0) close(write);
  }
  // The member write hides the system call of that name, hence the ::.
  void Put() const { ASSERT_EQ(::write(write, "x", 1), 1); }
  void CloseWriteEnd() {
    close(write);
    // The destructor skips a negative descriptor, so this end is not closed twice.
    write = -1;
  }
};

TEST(KeyWait, TellsInputSignalTimeoutAndHangUp) {
  Pipe input, signal;
  KeyWait wait(input.read, signal.read);

  WaitResult r = wait.Wait(1);
  EXPECT_EQ(r.ready, 0);
  EXPECT_FALSE(r.input || r.signal || r.hangUp);

  signal.Put();
  r = wait.Wait(-1);
  EXPECT_TRUE(r.signal);
  EXPECT_FALSE(r.input);
  char byte;
  ASSERT_EQ(read(signal.read, &byte, 1), 1);

  input.Put();
  r = wait.Wait(-1);
  EXPECT_TRUE(r.input);
  EXPECT_FALSE(r.signal);
  ASSERT_EQ(read(input.read, &byte, 1), 1);

  input.CloseWriteEnd();
  r = wait.Wait(-1);
  EXPECT_TRUE(r.hangUp);
}

// A regular file cannot go into an epoll set: the wait falls back to poll(), where it is always
// readable.
TEST(KeyWait, InputThatEpollDoesNotTakeIsWaitedOnWithPoll) {
  testing::TempDir dir;
  const int file = open("input.txt", O_RDWR | O_CREAT, 0600);
  ASSERT_GE(file, 0);
  Pipe signal;
  {
    // The scope ends the wait before the file it watches is closed.
    KeyWait wait(file, signal.read);
    const WaitResult r = wait.Wait(1000);
    EXPECT_EQ(r.ready, 1);
    EXPECT_TRUE(r.input);
    EXPECT_FALSE(r.signal || r.hangUp);
  }
  close(file);
}

}  // namespace
}  // namespace morvane::internal
