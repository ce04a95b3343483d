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
  WriteAreaHighscores(1, written);
  WriteUserBestTimes("WELT", 1, {900, 0, 0, 0, 0});

  h_.Check([&] { EXPECT_TRUE(h_.Shows("BERT"_cp)) << h_.Dump(); }).Enter();
  RunResult result = RunHeadless([&] { AreaCompleted(700, 1, "ANNA", "WELT"); });
  EXPECT_EQ(result.end, RunEnd::Returned);

  const AreaHighscores list = ReadAreaHighscores(1);
  EXPECT_EQ(list[0], (HighscoreEntry{"BERT", 500}));
  EXPECT_EQ(list[1], (HighscoreEntry{"ANNA", 700}));
  EXPECT_EQ(ReadUserBestTimes("WELT", 1), (UserBestTimes{700, 900, 0, 0, 0}));
}

}  // namespace
}  // namespace morvane
