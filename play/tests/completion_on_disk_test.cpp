// A time is ranked into the lists as they are on disk when the area is won, not as they were when
// it started: another instance of the program in the same directory may have written them since.
#include "play/area_completion.h"
#include "play_fixture.h"
#include "storage/highscores.h"

namespace morvane {
namespace {

class CompletionOnDiskTest : public PlayTest {};

TEST_F(CompletionOnDiskTest, EntriesWrittenWhileTheAreaWasPlayedAreKept) {
  AddArea(Corridor("SB*T"));
  Register();
  // Meanwhile another player finished the area, and this user in a second instance too.
  AreaHighscores written{};
  written[0] = {"BERT", 500};
  EXPECT_TRUE(WriteAreaHighscores(1, written));
  EXPECT_TRUE(WriteUserBestTimes("WELT", 1, {900, 0, 0, 0, 0}));

  h_.Check([&] { EXPECT_TRUE(h_.Shows("BERT"_cp)) << h_.Dump(); }).Enter();
  RunResult result = RunHeadless([&] { AreaCompleted(700, 1, "ANNA", "WELT"); });
  EXPECT_EQ(result.end, RunEnd::Returned);

  const AreaHighscores list = ValueOf(ReadAreaHighscores(1));
  EXPECT_EQ(list[0], (HighscoreEntry{"BERT", 500}));
  EXPECT_EQ(list[1], (HighscoreEntry{"ANNA", 700}));
  EXPECT_EQ(ValueOf(ReadUserBestTimes("WELT", 1)), (UserBestTimes{700, 900, 0, 0, 0}));
}

// A clock that ran over midnight wrote times below 0 into older files: they take no place, and no
// valid time is pushed out of a list that has room for it.
TEST_F(CompletionOnDiskTest, OldNegativeTimesLeaveNoHoleAndLoseNothing) {
  AddArea(Corridor("SB*T"));
  Register();
  EXPECT_TRUE(WriteAreaHighscores(1, {{{"ALT", -8000000}, {"BERT", 30000}, {"CARL", 50000}}}));
  EXPECT_TRUE(WriteUserBestTimes("WELT", 1, {-7, 300, 0, -1, 500}));

  h_.Check([&] {
      EXPECT_EQ(h_.Row(6, 2, 32), "    1  0h  0min  1.16s     ANNA") << h_.Dump();
      EXPECT_EQ(h_.Row(7, 2, 32), "    2  0h  5min  0.00s     BERT");
      EXPECT_EQ(h_.Row(8, 2, 32), "    3  0h  8min 20.00s     CARL");
      EXPECT_EQ(h_.Row(9, 2, 32), "    4  0h  0min  0.00s         ");
      EXPECT_EQ(h_.Row(18, 2, 23), "    1  0h  0min  1.16s");
      EXPECT_EQ(h_.Row(19, 2, 23), "    2  0h  0min  3.00s");
      EXPECT_EQ(h_.Row(20, 2, 23), "    3  0h  0min  5.00s");
      EXPECT_EQ(h_.Row(21, 2, 23), "    4  0h  0min  0.00s");
    }).Enter();
  RunResult result = RunHeadless([&] { AreaCompleted(116, 1, "ANNA", "WELT"); });
  EXPECT_EQ(result.end, RunEnd::Returned);

  EXPECT_EQ(ValueOf(ReadAreaHighscores(1)), (AreaHighscores{{{"ANNA", 116}, {"BERT", 30000}, {"CARL", 50000}}}));
  EXPECT_EQ(ValueOf(ReadUserBestTimes("WELT", 1)), (UserBestTimes{116, 300, 500, 0, 0}));
}

}  // namespace
}  // namespace morvane
