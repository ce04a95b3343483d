// The start of the shared game: the file-size limit a caller set is lifted, or the start refused.
#include "platform/privilege.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace morvane {
namespace {

// Each case runs in a child process: a finite hard limit cannot be raised again.
TEST(LiftFileSizeLimit, RaisesTheSoftLimitOrRefusesAFiniteHardOne) {
  struct Case {
    rlim_t soft, hard;
    bool lifted;
  };
  const Case cases[] = {
      {13, RLIM_INFINITY, true},
      {RLIM_INFINITY, RLIM_INFINITY, true},
      {13, 13, false},
      {13, 1 << 20, false},
  };
  for (const Case& c : cases) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit set{c.soft, c.hard};
      if (::setrlimit(RLIMIT_FSIZE, &set) != 0) ::_exit(3);
      const bool lifted = LiftFileSizeLimit();
      rlimit now{};
      ::getrlimit(RLIMIT_FSIZE, &now);
      const bool softAsExpected = lifted ? now.rlim_cur == RLIM_INFINITY : now.rlim_cur == c.soft;
      ::_exit(softAsExpected ? (lifted ? 0 : 1) : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.lifted ? 0 : 1) << "soft " << c.soft << ", hard " << c.hard;
  }
}

}  // namespace
}  // namespace morvane
