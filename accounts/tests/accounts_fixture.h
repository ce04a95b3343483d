#pragma once
// A temporary game directory with the headless screen for the account screens; the open files are
// closed afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/cp437.h"
#include "storage/user_files.h"
#include "storage/world_file.h"
#include "testing/file_results.h"
#include "testing/headless.h"
#include "testing/temp_dir.h"

namespace morvane {

using testing::ValueOf;

using testing::ReadBytes;
using testing::SizeOf;
using testing::WriteBytes;

class AccountsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_TRUE(CloseUserFiles());
    EXPECT_TRUE(CloseWorld());
  }

  static void MakeUser(const std::string& name, const std::string& password) {
    ASSERT_TRUE(OpenUserFiles(name, true, password));
    EXPECT_TRUE(CloseUserFiles());
  }
  static void MakeWorld(const std::string& name, const std::string& password) {
    ASSERT_TRUE(CreateWorld(name, password));
    EXPECT_TRUE(CloseWorld());
  }

  // Runs a screen to its end; a script that runs out first, or keys left over, fail the test.
  void RunToEnd(const std::function<void()>& body) {
    RunResult result = RunHeadless(body);
    EXPECT_EQ(result.end, RunEnd::Returned) << h.Dump();
    EXPECT_TRUE(h.Exhausted()) << "keys left over\n" << h.Dump();
  }

  // Scripts a check that the message box showing now holds `utf8`, then the Enter that closes it.
  Headless& Message(const std::string& utf8) {
    return h
        .Check([this, text = Cp437(utf8)] {
          EXPECT_TRUE(h.Shows(text)) << "no \"" << Cp437ToUtf8(text) << "\" on\n" << h.Dump();
        })
        .Enter();
  }
  testing::TempDir dir;
  Headless h;
};

}  // namespace morvane
