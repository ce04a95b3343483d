// The lock scopes of the storage sources (file_lock.h).
#include "file_lock.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace morvane {
namespace {

// The order of the locks, which the test builds check: an exclusive scope inside a shared one of
// the same file, a file's lock taken while the names lock is held, and a second names lock stop
// there. A shared scope inside an exclusive one, and the names lock under a file's, are the order.
TEST(LockOrderDeathTest, ScopesOutOfOrderStopTheTestBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "checks are compiled out";
#endif
  testing::TempDir dir;
  FileHandle file;
  ASSERT_EQ(FileCreate(file, "welt/X.wlt", 1), 0);
  {
    FileLockScope exclusive(file, LockKind::Exclusive);
    FileLockScope shared(file, LockKind::Shared);
    SharedNamesLock names;
    EXPECT_TRUE(exclusive.outcome && shared.outcome && names.outcome);
  }
  EXPECT_DEATH(
      {
        FileLockScope shared(file, LockKind::Shared);
        FileLockScope exclusive(file, LockKind::Exclusive);
      },
      "check failed");
  EXPECT_DEATH(
      {
        SharedNamesLock names;
        FileLockScope lock(file, LockKind::Shared);
      },
      "check failed");
  EXPECT_DEATH(
      {
        SharedNamesLock names;
        SharedNamesLock again;
      },
      "check failed");
  EXPECT_EQ(FileClose(file), 0);
}

}  // namespace
}  // namespace morvane
