/*
 * Checks the text of times and list lines, the ranking of a time into a list, and the notice built
 * after a won area. The ranking tests compare the returned place and the changed list together,
 * since RankTime reports one and edits the other. The notice tests start from lists that are
 * already ranked and pass the places in, as BuildCompletionNotice takes both.
 */
#include <gtest/gtest.h>

#include "core/cp437.h"
#include "play/area_completion.h"
#include "play/time_text.h"

namespace morvane {
namespace {

TEST(TimeText, PanelLines) {
  // 3723456 is 10 * 360000 + 20 * 6000 + 3456, hence 10 h, 20 m and 34.56 s.
  EXPECT_EQ(TimeDisplay(3723456).first, "10 h, 20 m");
  EXPECT_EQ(TimeDisplay(3723456).second, "34.56 s");
  EXPECT_EQ(TimeDisplay(705).first, " 0 h,  0 m");
  EXPECT_EQ(TimeDisplay(705).second, " 7.05 s");
  EXPECT_EQ(TimeDisplay(0).second, " 0.00 s");
}

TEST(TimeText, HundredHoursAndMoreStayInTheirColumns) {
  // 36000000 is exactly 100 hours, one hundredth more than the largest time that fits two hour
  // digits; the last value is the largest 32-bit one.
  for (Centiseconds t : {36000000, 92160000, 2147483647}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(TimeDisplay(t).first, "99 h, 59 m");
    EXPECT_EQ(TimeDisplay(t).second, "59.99 s");
    EXPECT_EQ(ListTime(t), "99h 59min 59.99");
  }
  EXPECT_EQ(ListTime(35999999), "99h 59min 59.99");
  EXPECT_EQ(ListTime(-5), " 0h  0min  0.00");
}

TEST(TimeText, ListLines) {
  EXPECT_EQ(NoticeWorldLine(1, "ABC", 3723456), "    1 10h 20min 34.56s      ABC");
  // An empty name still fills its eight columns with blanks, so a free place is as long as a taken
  // one.
  EXPECT_EQ(NoticeWorldLine(10, "", 0), "   10  0h  0min  0.00s         ");
  EXPECT_EQ(NoticeWorldLine(2, "ABCDEFGH", 705), "    2  0h  0min  7.05s ABCDEFGH");
  EXPECT_EQ(BestTimeLine(5, 6000), "    5  0h  1min  0.00s");
  EXPECT_EQ(ViewerTopTenLine(3, "ABC", 705), "    3      ABC  0h  0min  7.05s");
  // 6 for the place, 8 for the name, 1 blank, 15 for the time and 1 for the "s" make 31.
  EXPECT_EQ(ViewerTopTenLine(10, "", 0).size(), 31u);
}

// A list without a free place, in rising order, so a new entry has to push one out or be refused.
AreaHighscores Full() {
  AreaHighscores list;
  for (int i = 0; i < 10; ++i) list[static_cast<std::size_t>(i)] = {"P" + std::to_string(i + 1), 100 * (i + 1)};
  return list;
}

TEST(RankTime, TopTenList) {
  AreaHighscores empty{};
  EXPECT_EQ(RankTime(empty, 500, "NEU"), 1);
  EXPECT_EQ(empty[0], (HighscoreEntry{"NEU", 500}));
  EXPECT_EQ(empty[1], HighscoreEntry{});

  AreaHighscores list = Full();              // 100, 200, ... 1000
  EXPECT_EQ(RankTime(list, 300, "NEU"), 4);  // behind the equal place 3
  EXPECT_EQ(list[2], (HighscoreEntry{"P3", 300}));
  EXPECT_EQ(list[3], (HighscoreEntry{"NEU", 300}));
  EXPECT_EQ(list[4], (HighscoreEntry{"P4", 400}));
  EXPECT_EQ(list[9], (HighscoreEntry{"P9", 900}));  // the old place 10 is gone

  list = Full();
  EXPECT_EQ(RankTime(list, 1000, "NEU"), kNoPlace);  // equal to the last place
  EXPECT_EQ(list, Full());
  EXPECT_EQ(RankTime(list, 999, "NEU"), 10);
  EXPECT_EQ(list[9], (HighscoreEntry{"NEU", 999}));
  list = Full();
  EXPECT_EQ(RankTime(list, 1, "NEU"), 1);
  EXPECT_EQ(list[1], (HighscoreEntry{"P1", 100}));
}

TEST(RankTime, BestTimesFillEmptyPlacesInOrder) {
  // A 0 marks a free place: it does not count as a faster time, so 900 goes in front of the zeros
  // and not behind them.
  UserBestTimes times{300, 500, 0, 0, 0};
  EXPECT_EQ(RankTime(times, 400), 2);
  EXPECT_EQ(times, (UserBestTimes{300, 400, 500, 0, 0}));
  EXPECT_EQ(RankTime(times, 900), 4);
  EXPECT_EQ(times, (UserBestTimes{300, 400, 500, 900, 0}));
  EXPECT_EQ(RankTime(times, 500), 4);  // behind the equal one
  EXPECT_EQ(times, (UserBestTimes{300, 400, 500, 500, 900}));
  EXPECT_EQ(RankTime(times, 900), kNoPlace);
  EXPECT_EQ(RankTime(times, 200), 1);
  // 200 moves each entry down one place, and one of the two equal 500s drops off the end.
  EXPECT_EQ(times, (UserBestTimes{200, 300, 400, 500, 500}));
}

TEST(RankTime, ATimeNotAbove0NeverRanks) {
  for (Centiseconds t : {0, -1, INT32_MIN}) {
    SCOPED_TRACE(t);
    UserBestTimes times{300, 500, 0, 0, 0};
    EXPECT_EQ(RankTime(times, t), kNoPlace);
    EXPECT_EQ(times, (UserBestTimes{300, 500, 0, 0, 0}));
    AreaHighscores list = Full();
    // With the last place free, a refusal cannot come from the list being full; it has to come
    // from the time itself.
    list[9] = {};
    AreaHighscores before = list;
    EXPECT_EQ(RankTime(list, t, "NEU"), kNoPlace);
    EXPECT_EQ(list, before);
  }
}

// A null pointer for the user's times leaves the user part out: 4 heading lines, 10 places, a
// blank and the prompt make 16.
TEST(CompletionNotice, GuestHasSixteenLines) {
  AreaHighscores list{};
  list[0] = {"Gast", 705};
  const CompletionNotice n = BuildCompletionNotice(list, 1, nullptr, kNoPlace);
  ASSERT_EQ(n.lines.count, 16);
  EXPECT_EQ(n.lines.lines[0], "Glückwunsch! Sie haben diese Area"_cp);
  EXPECT_EQ(n.lines.lines[1], "erfolgreich beendet.");
  EXPECT_EQ(n.lines.lines[2], "Highscores - Area:");
  EXPECT_EQ(n.lines.lines[3], "Platz             Zeit     Name");
  EXPECT_EQ(n.lines.lines[4], "    1  0h  0min  7.05s     Gast");
  EXPECT_EQ(n.lines.lines[13], "   10  0h  0min  0.00s         ");
  EXPECT_EQ(n.lines.lines[14], "");
  EXPECT_EQ(n.lines.lines[15], "Weiter mit Enter ...");
  // Highlight bits count lines from 1 while the array counts from 0: place 1 is lines[4] and bit
  // 5.
  EXPECT_EQ(n.highlight, Highlight().set(5));
}

// The user part adds 2 heading lines and 5 places to the guest's 16, which makes 23.
TEST(CompletionNotice, RegisteredUserHasTwentyThreeLines) {
  const AreaHighscores list = Full();
  const UserBestTimes times{100, 200, 0, 0, 0};
  CompletionNotice n = BuildCompletionNotice(list, 4, &times, 2);
  ASSERT_EQ(n.lines.count, 23);
  EXPECT_EQ(n.lines.lines[14], "Highscores - Benutzer:");
  EXPECT_EQ(n.lines.lines[15], "Platz             Zeit");
  EXPECT_EQ(n.lines.lines[16], "    1  0h  0min  1.00s");
  EXPECT_EQ(n.lines.lines[20], "    5  0h  0min  0.00s");
  EXPECT_EQ(n.lines.lines[21], "");
  EXPECT_EQ(n.lines.lines[22], "Weiter mit Enter ...");
  // Place 4 of the area list is bit 4 + 4 = 8, and place 2 of the user list is bit 16 + 2 = 18.
  EXPECT_EQ(n.highlight, Highlight().set(8).set(18));

  n = BuildCompletionNotice(list, kNoPlace, &times, kNoPlace);  // entered neither list
  EXPECT_TRUE(n.highlight.none());
  n = BuildCompletionNotice(list, 10, &times, 5);
  EXPECT_EQ(n.highlight, Highlight().set(14).set(21));
}

}  // namespace
}  // namespace morvane
