/*
 * Checks how top-ten lists and a user's five best times are stored and when they stop counting.
 * Both kinds of record carry the fingerprint of the area they were made on, so a later change to
 * that area makes them read as empty. Lists sit in the world's own highscore file at a place fixed
 * by the area number, while best times are appended to the user's data file and found through the
 * index and TOC. Highscores therefore sets up a world with three areas, and BestTimes opens a user
 * on top of that.
 */
#include "storage/highscores.h"

#include "storage/fingerprints.h"
#include "storage_fixture.h"

namespace morvane {
namespace {

class Highscores : public StorageTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateWorld("HS", "pw"));
    // The areas must exist before a list or time is written, since the record takes its
    // fingerprint from the area's grid.
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(WriteArea(static_cast<std::uint8_t>(n), NewAreaGrid()));
  }

  // Sets one byte of the highscore file as another program might have written it.
  void PatchHighscoreFile(std::size_t at, std::uint8_t value) {
    // The world is closed while its file is replaced and then opened again, so the next read meets
    // the patched byte. A record must already have been written, or at() throws.
    EXPECT_TRUE(CloseWorld());
    Bytes file = ReadBytes("welt/HS.whs");
    file.at(at) = value;
    WriteBytes("welt/HS.whs", file);
    ASSERT_TRUE(OpenWorld("HS"));
  }
};

AreaHighscores SampleList() {
  AreaHighscores list;
  list[0] = {"ANNA", 1234};
  list[1] = {"BERND", 99999};
  list[2] = {"Z", 360000};
  return list;
}

TEST_F(Highscores, AFreshWorldReadsEmptyLists) {
  EXPECT_EQ(ValueOf(ReadAreaHighscores(1)), AreaHighscores{});
  EXPECT_EQ(ValueOf(ReadAreaHighscores(3)), AreaHighscores{});
}

TEST_F(Highscores, ARecordIsWrittenByteForByteAndReadBack) {
  EXPECT_TRUE(WriteAreaHighscores(1, SampleList()));
  // Ten entries of 13 bytes (name length, 8 name bytes, 4 time bytes) make 130; the fingerprint's
  // length byte and 25 bytes bring the record to 156.
  ASSERT_EQ(SizeOf("welt/HS.whs"), 156);
  EXPECT_EQ(ValueOf(ReadAreaHighscores(1)), SampleList());

  Bytes expected;
  for (const HighscoreEntry& e : SampleList()) {
    Bytes name = TextBlock(e.name, 8);
    expected.insert(expected.end(), name.begin(), name.end());
    auto t = static_cast<std::uint32_t>(e.time);
    // Times are stored low byte first: 1234 becomes D2 04 00 00.
    for (int i = 0; i < 4; ++i) expected.push_back(static_cast<std::uint8_t>(t >> (8 * i)));
  }
  Fingerprint f = GridFingerprint(NewAreaGrid());
  expected.push_back(25);
  expected.insert(expected.end(), f.bytes.begin(), f.bytes.end());
  EXPECT_EQ(ReadBytes("welt/HS.whs"), expected);
}

TEST_F(Highscores, RecordsSkippedByAWriteBeyondTheEndAreZerosAndReadEmpty) {
  EXPECT_TRUE(WriteAreaHighscores(3, SampleList()));
  // The record of area n starts at (n - 1) * 156, so writing area 3 first leaves 312 bytes in
  // front of it. Their fingerprint length is 0 rather than 25, so they match no area.
  ASSERT_EQ(SizeOf("welt/HS.whs"), 3 * 156);
  EXPECT_EQ(BytesAt("welt/HS.whs", 0, 2 * 156), Bytes(2 * 156, 0));
  EXPECT_EQ(ValueOf(ReadAreaHighscores(1)), AreaHighscores{});
  EXPECT_EQ(ValueOf(ReadAreaHighscores(2)), AreaHighscores{});
  EXPECT_EQ(ValueOf(ReadAreaHighscores(3)), SampleList());
}

TEST_F(Highscores, AChangedAreaWipesItsListUntilTheNextWrite) {
  EXPECT_TRUE(WriteAreaHighscores(2, SampleList()));
  EXPECT_TRUE(WriteArea(2, FilledGrid(31)));
  EXPECT_EQ(ValueOf(ReadAreaHighscores(2)), AreaHighscores{});
  AreaHighscores fresh;
  fresh[0] = {"NEU", 500};
  // This write stores the fingerprint of the changed grid, which makes the list valid again.
  EXPECT_TRUE(WriteAreaHighscores(2, fresh));
  EXPECT_EQ(ValueOf(ReadAreaHighscores(2)), fresh);
}

TEST_F(Highscores, AFingerprintOfAnotherLengthNeverMatches) {
  EXPECT_TRUE(WriteAreaHighscores(1, SampleList()));
  // Offset 130 is the fingerprint's length byte, just behind the ten entries. The 25 bytes after
  // it still match the area, so the length alone must reject the record.
  PatchHighscoreFile(130, 0);
  EXPECT_EQ(ValueOf(ReadAreaHighscores(1)), AreaHighscores{});
}

TEST_F(Highscores, NameLengthsAbove8WrittenElsewhereAreCut) {
  EXPECT_TRUE(WriteAreaHighscores(1, SampleList()));
  // Offset 0 is the length of the first name. Cut to 8, it takes in the zero padding, so the name
  // reads as ANNA and four zero bytes; the expected string needs its explicit length to keep them.
  PatchHighscoreFile(0, 200);
  AreaHighscores list = ValueOf(ReadAreaHighscores(1));
  EXPECT_EQ(list[0].name, std::string("ANNA\0\0\0\0", 8));
  EXPECT_EQ(list[0].time, 1234);
}

// Only a time above 0 was ever entered. Files written by a clock that ran over midnight hold times
// below 0; they and the zeros in between are left out, and the list is read closed up.
TEST_F(Highscores, OnlyTimesAbove0AreReadAndTheyAreClosedUp) {
  struct Case {
    const char* what;
    AreaHighscores stored;
    AreaHighscores read;
  };
  // Each case replaces the whole record of area 1, so nothing carries over from the one before. In
  // the second, Z moves from place 10 to place 3.
  const Case cases[] = {
      {"an old negative time before two valid ones",
       {{{"ALT", -8000000}, {"ANNA", 30000}, {"BERT", 50000}}},
       {{{"ANNA", 30000}, {"BERT", 50000}}}},
      {"holes everywhere, down to place 10",
       {{{"A", 100}, {}, {"X", -1}, {"B", 200}, {"Y", INT32_MIN}, {}, {}, {}, {}, {"Z", 360000}}},
       {{{"A", 100}, {"B", 200}, {"Z", 360000}}}},
      {"a name on a zero time is an empty place", {{{"GEIST", 0}, {"A", 100}}}, {{{"A", 100}}}},
      {"the valid ones keep their order", {{{"B", 500}, {"X", -3}, {"C", 300}}}, {{{"B", 500}, {"C", 300}}}},
      {"a valid time without a name", {{{"X", -1}, {"", 700}}}, {{{"", 700}}}},
      {"nothing valid", {{{"X", -1}, {"Y", -2}}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(WriteAreaHighscores(1, c.stored));
    EXPECT_EQ(ValueOf(ReadAreaHighscores(1)), c.read);
  }
}

class BestTimes : public Highscores {
 protected:
  void SetUp() override {
    // The world has to be open first: the blocks written for the user are fingerprinted against
    // its areas.
    Highscores::SetUp();
    ASSERT_TRUE(OpenUserFiles("KARL", true, "pw"));
  }
};

TEST_F(BestTimes, BlocksAreAppendedOncePerAreaAndOverwrittenInPlace) {
  EXPECT_EQ(ValueOf(ReadUserBestTimes("HS", 1)), UserBestTimes{});
  const UserBestTimes first = {100, 200, 0, 0, 0};
  EXPECT_TRUE(WriteUserBestTimes("HS", 1, first));
  // The 11-byte password block is followed by one block of 46 bytes: five times of 4 bytes, the
  // fingerprint's length and its 25 bytes. The first write also made the world's index entry and
  // its TOC record, whose slot n holds the offset of area n's block.
  EXPECT_EQ(SizeOf("user/KARL.usr"), 57);
  EXPECT_EQ(ValueOf(FindWorldEntry("HS")), 0);
  EXPECT_EQ(ValueOf(ReadUserToc(0))[1], 11);
  EXPECT_EQ(ValueOf(ReadUserBestTimes("HS", 1)), first);

  const UserBestTimes second = {7, 0, 0, 0, 0};
  EXPECT_TRUE(WriteUserBestTimes("HS", 2, second));
  EXPECT_EQ(SizeOf("user/KARL.usr"), 103);
  EXPECT_EQ(ValueOf(ReadUserToc(0))[2], 57);
  EXPECT_EQ(ValueOf(ReadUserBestTimes("HS", 1)), first);
  EXPECT_EQ(ValueOf(ReadUserBestTimes("HS", 2)), second);
  EXPECT_EQ(BytesAt("user/KARL.usr", 57, 4), Bytes({7, 0, 0, 0}));
  // The fingerprint length follows the five times: 57 + 20 = 77.
  EXPECT_EQ(BytesAt("user/KARL.usr", 77, 1), Bytes({25}));

  const UserBestTimes better = {50, 100, 200, 0, 0};
  // Area 1 already has an offset in the TOC, so its block is reused and the file stays at 103
  // bytes.
  EXPECT_TRUE(WriteUserBestTimes("HS", 1, better));
  EXPECT_EQ(SizeOf("user/KARL.usr"), 103);
  EXPECT_EQ(ValueOf(ReadUserBestTimes("HS", 1)), better);
  EXPECT_EQ(ValueOf(ReadUserBestTimes("HS", 3)), UserBestTimes{});
  // A world without an index entry reads as no times, not as a failure.
  EXPECT_EQ(ValueOf(ReadUserBestTimes("OTHER", 1)), UserBestTimes{});
}

TEST_F(BestTimes, AChangedAreaWipesTheTimesOfItAlone) {
  EXPECT_TRUE(WriteUserBestTimes("HS", 1, {100, 0, 0, 0, 0}));
  EXPECT_TRUE(WriteUserBestTimes("HS", 2, {200, 0, 0, 0, 0}));
  // Only the world file changes here; the user's block for area 1 no longer matches and reads as
  // zeros, while area 2 keeps its own fingerprint.
  EXPECT_TRUE(WriteArea(1, FilledGrid(31)));
  EXPECT_EQ(ValueOf(ReadUserBestTimes("HS", 1)), UserBestTimes{});
  EXPECT_EQ(ValueOf(ReadUserBestTimes("HS", 2)), (UserBestTimes{200, 0, 0, 0, 0}));
  EXPECT_TRUE(WriteUserBestTimes("HS", 1, {300, 0, 0, 0, 0}));  // the stale block is overwritten in place
  EXPECT_EQ(SizeOf("user/KARL.usr"), 103);
  EXPECT_EQ(ValueOf(ReadUserBestTimes("HS", 1)), (UserBestTimes{300, 0, 0, 0, 0}));
}

TEST_F(BestTimes, OnlyTimesAbove0AreReadAndTheyAreClosedUp) {
  struct Case {
    UserBestTimes stored;
    UserBestTimes read;
  };
  // Valid times move forward in their stored order and zeros fill the rest: 300 and 500 go from
  // places 2 and 5 to 1 and 2.
  const Case cases[] = {
      {{-7, 300, 0, -1, 500}, {300, 500, 0, 0, 0}},
      {{100, -1, INT32_MIN, 7, 0}, {100, 7, 0, 0, 0}},
      {{0, 0, 0, 0, 9}, {9, 0, 0, 0, 0}},
      {{-1, -1, -1, -1, -1}, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(WriteUserBestTimes("HS", 1, c.stored));
    EXPECT_EQ(ValueOf(ReadUserBestTimes("HS", 1)), c.read) << ::testing::PrintToString(c.stored);
  }
}

TEST_F(BestTimes, BlocksFollowAFirstSavedGame) {
  SavedState state;
  state.grid = NewAreaGrid();
  state.areaNumber = 1;
  state.time = 4711;
  EXPECT_TRUE(WriteSavedGame("HS", state));
  // A saved game takes 781 bytes behind the password block, 11 + 781 = 792. Its offset goes in TOC
  // slot 0, which is why areas count from slot 1, and the best times then start at 792.
  EXPECT_EQ(SizeOf("user/KARL.usr"), 792);
  EXPECT_TRUE(WriteUserBestTimes("HS", 1, {4711, 0, 0, 0, 0}));
  EXPECT_EQ(SizeOf("user/KARL.usr"), 838);
  EXPECT_EQ(ValueOf(ReadUserToc(0))[0], 11);
  EXPECT_EQ(ValueOf(ReadUserToc(0))[1], 792);
}

}  // namespace
}  // namespace morvane
