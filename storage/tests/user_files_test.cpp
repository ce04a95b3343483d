/*
 * Checks a user's three files through the storage calls and, beside them, byte by byte. The .uin
 * index is sorted by world name and gives the number of a 1024-byte record in .utc; that record
 * holds offsets into .usr, where the saved games and best times lie behind the password block. A
 * lookup therefore goes from .uin through .utc to .usr, and the tests damage each of these steps
 * in turn. Logging in opens the three files together, and the fixture's world has to be open for
 * the questions about saved games.
 */
#include "storage/user_files.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "storage/highscores.h"
#include "storage_fixture.h"

namespace morvane {
namespace {

class UserFiles : public StorageTest {
 protected:
  // Three areas, so that a test can save a game in area 2 or 3 and then change an area below or
  // above the saved one.
  void SetUp() override {
    ASSERT_TRUE(CreateWorld("WELT", "pw"));
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(WriteArea(static_cast<std::uint8_t>(n), NewAreaGrid()));
  }

  static SavedState State(std::uint8_t area, Centiseconds time) {
    SavedState state;
    state.grid = FilledGrid(31);
    // One cell differs from the rest, so a grid read back from a shifted position does not compare
    // equal.
    state.grid.At(5, 5) = 161;
    state.areaNumber = area;
    state.time = time;
    return state;
  }

  // The index as stored: (name, TOC record) per record.
  static std::vector<std::pair<std::string, int>> Index(const std::string& path) {
    Bytes bytes = ReadBytes(path);
    std::vector<std::pair<std::string, int>> entries;
    // A record has 13 bytes: the length byte, 8 bytes for the name and 4 for the record number. A
    // rest shorter than that at the end of the file is left out.
    for (std::size_t at = 0; at + 13 <= bytes.size(); at += 13) {
      std::string name(bytes.begin() + static_cast<std::ptrdiff_t>(at + 1),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 1 + bytes[at]));
      // Lowest byte first: 1, 0, 0, 0 gives 1. Four bytes of 255 give -1.
      int toc = bytes[at + 9] | bytes[at + 10] << 8 | bytes[at + 11] << 16 | bytes[at + 12] << 24;
      entries.emplace_back(name, toc);
    }
    return entries;
  }
};

TEST_F(UserFiles, AFreshUserHasOnlyItsPassword) {
  ASSERT_TRUE(OpenUserFiles("OTTO", true, "Kennwort"));
  EXPECT_TRUE(UserFilesOpen());
  EXPECT_EQ(CurrentUserFileName(), "OTTO");
  EXPECT_EQ(ReadBytes("user/OTTO.usr"), TextBlock("Kennwort", 10));
  EXPECT_EQ(SizeOf("user/OTTO.utc"), 0);
  EXPECT_EQ(SizeOf("user/OTTO.uin"), 0);
  // With an empty index the search has nothing to compare and must still answer -1 instead of
  // failing.
  EXPECT_EQ(ValueOf(FindWorldEntry("WELT")), -1);
  EXPECT_EQ(ValueOf(FindWorldEntry("")), -1);
  EXPECT_FALSE(ValueOf(HasSavedGame("WELT")));
  EXPECT_TRUE(CloseUserFiles());
  EXPECT_FALSE(UserFilesOpen());
}

// The name was free in the list the screen read, but another instance has made the user since
// (or left one of its files): creating it again leaves that user's files as they are.
TEST_F(UserFiles, CreatingANameWhoseFilesExistIsNameTakenAndChangesNothing) {
  // One file at a time, because each of the three alone must be enough to make the name taken.
  for (const char* taken : {"user/ANNA.usr", "user/ANNA.utc", "user/ANNA.uin"}) {
    WriteBytes(taken, Bytes(13, 0x41));
    EXPECT_EQ(OpenUserFiles("ANNA", true, "fremd"), FileOutcome::Failed(FileEnd::NameTaken, FileKind::User)) << taken;
    EXPECT_FALSE(UserFilesOpen());
    EXPECT_EQ(ReadBytes(taken), Bytes(13, 0x41)) << taken;
    for (const char* other : {"user/ANNA.usr", "user/ANNA.utc", "user/ANNA.uin"}) {
      if (std::string(other) != taken) {
        // The refused creation must not leave the other two files behind.
        EXPECT_EQ(SizeOf(other), -1) << other;
      }
    }
    std::filesystem::remove(taken);
  }
}

TEST_F(UserFiles, LoginNeedsTheExactPassword) {
  ASSERT_TRUE(OpenUserFiles("LONGUSERNAME", true, ""));
  // File names keep 8 characters, so the later logins use the cut name.
  EXPECT_EQ(CurrentUserFileName(), "LONGUSER");
  EXPECT_TRUE(CloseUserFiles());
  // An empty password is a real password: a single space does not match it.
  EXPECT_EQ(OpenUserFiles("LONGUSER", false, " "), FileOutcome::Failed(FileEnd::InvalidPassword, FileKind::User));
  EXPECT_FALSE(UserFilesOpen());
  EXPECT_EQ(OpenFileCount(), 2);  // the world's two files only
  EXPECT_TRUE(OpenUserFiles("LONGUSER", false, ""));
}

// A length byte above 10 is cut to 10 characters when read, but those never match: not at the
// login, not for a change of the user's or the world's password.
TEST_F(UserFiles, AStoredPasswordLengthAbove10MatchesNothing) {
  Bytes block = TextBlock("0123456789", 10);
  block[0] = 11;
  WriteBytes("user/LANG.usr", block);
  WriteBytes("user/LANG.utc", {});
  WriteBytes("user/LANG.uin", {});
  // The world is closed before its bytes are replaced and opened again afterwards, so that the
  // checks work on the changed file.
  EXPECT_TRUE(CloseWorld());
  Bytes world = ReadBytes("welt/WELT.wlt");
  // Replaces only the 11 bytes of the password block; the areas behind it stay.
  std::copy(block.begin(), block.end(), world.begin());
  WriteBytes("welt/WELT.wlt", world);
  ASSERT_TRUE(OpenWorld("WELT"));
  EXPECT_EQ(OpenUserFiles("LANG", false, "0123456789"), FileOutcome::Failed(FileEnd::InvalidPassword, FileKind::User));
  EXPECT_FALSE(ValueOf(CheckWorldPassword("0123456789")));
  EXPECT_EQ(ChangeWorldPassword("0123456789", "neu"), FileOutcome::Failed(FileEnd::InvalidPassword, FileKind::World));
  EXPECT_EQ(BytesAt("welt/WELT.wlt", 0, 11), block);
}

TEST_F(UserFiles, OpenFailuresNameTheUserFileAndLeaveNothingOpen) {
  ASSERT_TRUE(OpenUserFiles("HALF", true, "pw"));
  EXPECT_TRUE(CloseUserFiles());
  // The .usr and .utc files are still there, so the login fails on the missing index alone, and a
  // file opened before that has to be closed again.
  std::filesystem::remove("user/HALF.uin");
  // 2 is the system's error number for a file that does not exist.
  EXPECT_EQ(OpenUserFiles("NOBODY", false, "pw"), FileOutcome::Failed(FileEnd::OpenFailed, FileKind::User, 2));
  EXPECT_EQ(OpenUserFiles("HALF", false, "pw"), FileOutcome::Failed(FileEnd::OpenFailed, FileKind::User, 2));
  EXPECT_EQ(OpenFileCount(), 2);  // the world's two files only
}

TEST_F(UserFiles, ChangingThePasswordNeedsTheOldOne) {
  ASSERT_TRUE(OpenUserFiles("OTTO", true, "alt"));
  EXPECT_EQ(ChangeUserPassword("Alt", "neu"), FileOutcome::Failed(FileEnd::InvalidPassword, FileKind::User));
  EXPECT_EQ(ReadBytes("user/OTTO.usr"), TextBlock("alt", 10));
  EXPECT_TRUE(ChangeUserPassword("alt", "neu"));
  EXPECT_EQ(ReadBytes("user/OTTO.usr"), TextBlock("neu", 10));
}

TEST_F(UserFiles, TheIndexStaysSortedAndEveryEntryIsFound) {
  ASSERT_TRUE(OpenUserFiles("OTTO", true, "pw"));
  UserToc toc;
  // Filled with sevens to show that AddWorldEntry clears the caller's record and does not just
  // expect an empty one.
  toc.fill(7);
  EXPECT_EQ(ValueOf(AddWorldEntry("MITTE", toc)), 0);
  EXPECT_EQ(toc, UserToc{});
  EXPECT_EQ(ValueOf(AddWorldEntry("ANFANG", toc)), 1);
  EXPECT_EQ(ValueOf(AddWorldEntry("ZZ", toc)), 2);
  // Record numbers follow the order of adding, positions in the index the order of names: ANFANG
  // came second and has record 1, but stands first. Inserting moves index entries, never the
  // records they point to.
  EXPECT_EQ(Index("user/OTTO.uin"), (std::vector<std::pair<std::string, int>>{{"ANFANG", 1}, {"MITTE", 0}, {"ZZ", 2}}));
  EXPECT_EQ(SizeOf("user/OTTO.utc"), 3 * 1024);
  EXPECT_EQ(BytesAt("user/OTTO.uin", 0, 9), TextBlock("ANFANG", 8));

  // A prefix sorts before the longer name; bytes compare unsigned.
  for (const char* name : {"Z", "A", "ZZZ", "\x8E", "MITTE2", "B_~"}) ValueOf(AddWorldEntry(name, toc));
  // The byte 0x8E is 142 unsigned and goes behind Z, which is 90. Compared as signed it would be
  // -114 and come first, and a search that assumed the other order could miss entries.
  std::vector<std::pair<std::string, int>> index = Index("user/OTTO.uin");
  std::vector<std::string> names;
  for (const auto& [name, record] : index) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "ANFANG", "B_~", "MITTE", "MITTE2", "Z", "ZZ", "ZZZ", "\x8E"}));
  for (const auto& [name, record] : index) EXPECT_EQ(ValueOf(FindWorldEntry(name)), record) << name;
  // The absent names fall before the first entry, between two entries and behind the last one, and
  // some are the beginning or a longer form of a stored name.
  for (const char* absent : {"", "0", "AN", "MITT", "ZZZZ", "\xFF"})
    EXPECT_EQ(ValueOf(FindWorldEntry(absent)), -1) << absent;
}

TEST_F(UserFiles, ASavedGameIsAppendedOnceAndThenOverwritten) {
  ASSERT_TRUE(OpenUserFiles("OTTO", true, "pw"));
  EXPECT_TRUE(WriteSavedGame("WELT", State(2, 12345)));
  EXPECT_EQ(Index("user/OTTO.uin"), (std::vector<std::pair<std::string, int>>{{"WELT", 0}}));
  EXPECT_EQ(SizeOf("user/OTTO.utc"), 1024);
  // The first four bytes are the offset of the saved game: 11, right behind the password block.
  // The next four belong to area 1's best times, and 0 means that there are none yet.
  EXPECT_EQ(BytesAt("user/OTTO.utc", 0, 8), Bytes({11, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(SizeOf("user/OTTO.usr"), 792);
  // The record starts with the 750 cells, then come the area number and the time in four bytes,
  // lowest first: 12345 is 0x3039, stored as 0x39, 0x30, 0, 0.
  EXPECT_EQ(BytesAt("user/OTTO.usr", 11 + 750, 5), Bytes({2, 0x39, 0x30, 0, 0}));
  EXPECT_TRUE(ValueOf(HasSavedGame("WELT")));
  EXPECT_EQ(ValueOf(ReadSavedGame("WELT")), State(2, 12345));

  EXPECT_TRUE(WriteSavedGame("WELT", State(3, 1)));
  // The second save uses the offset already in the .utc record, so the data file does not grow.
  EXPECT_EQ(SizeOf("user/OTTO.usr"), 792);
  EXPECT_EQ(ValueOf(ReadSavedGame("WELT")), State(3, 1));

  EXPECT_TRUE(WriteSavedGame("WELT", State(0, 0)));  // nothing to continue; the record stays
  EXPECT_FALSE(ValueOf(HasSavedGame("WELT")));
  EXPECT_EQ(SizeOf("user/OTTO.usr"), 792);
  EXPECT_FALSE(ValueOf(HasSavedGame("ANDERE")));
}

TEST_F(UserFiles, ASavedGameLastsUntilAnAreaUpToItsOwnChanges) {
  ASSERT_TRUE(OpenUserFiles("OTTO", true, "pw"));
  EXPECT_TRUE(WriteSavedGame("WELT", State(2, 50)));
  EXPECT_TRUE(WriteArea(3, FilledGrid(31)));
  EXPECT_TRUE(ValueOf(HasSavedGame("WELT")));
  // Area 1 lies below the saved area 2, so its change ends the saved game, while the change of
  // area 3 above did not.
  EXPECT_TRUE(WriteArea(1, FilledGrid(31)));
  EXPECT_FALSE(ValueOf(HasSavedGame("WELT")));
}

TEST_F(UserFiles, AGameSavedBeyondTheWorldsLastAreaCannotBeContinued) {
  ASSERT_TRUE(OpenUserFiles("OTTO", true, "pw"));
  EXPECT_TRUE(WriteSavedGame("WELT", State(3, 50)));
  EXPECT_TRUE(CloseWorld());
  // Another world now carries the name, with fewer areas.
  std::filesystem::remove("welt/WELT.wlt");
  // Both files have to go, since CreateWorld refuses a name when one of them is left.
  std::filesystem::remove("welt/WELT.whs");
  ASSERT_TRUE(CreateWorld("WELT", "pw"));
  // Area 1 gets the same content as before, so what the saved game lacks is its area 3.
  EXPECT_TRUE(WriteArea(1, NewAreaGrid()));
  EXPECT_FALSE(ValueOf(HasSavedGame("WELT")));
}

// Offsets and record numbers that point outside their files fail with error 100 (a failed read,
// which the game ends on).
TEST_F(UserFiles, DataPointingOutsideItsFileIsFatal) {
  struct Corruption {
    const char* what;
    std::function<void(Bytes& usr, Bytes& utc, Bytes& uin)> apply;
  };
  // Writes a number as the files hold it, lowest byte first; a negative one becomes its two's
  // complement, so -1 is four bytes of 255.
  auto setInt = [](Bytes& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  const Corruption cases[] = {
      {"TOC record beyond the end", [&](Bytes&, Bytes&, Bytes& uin) { setInt(uin, 9, 1); }},
      {"negative TOC record", [&](Bytes&, Bytes&, Bytes& uin) { setInt(uin, 9, -1); }},
      {"partial TOC record", [&](Bytes&, Bytes& utc, Bytes&) { utc.resize(1000); }},
      {"block offset beyond the end", [&](Bytes&, Bytes& utc, Bytes&) { setInt(utc, 4, 5000); }},
      {"negative block offset", [&](Bytes&, Bytes& utc, Bytes&) { setInt(utc, 4, -46); }},
      {"partial block", [&](Bytes& usr, Bytes&, Bytes&) { usr.resize(usr.size() - 1); }},
      {"partial saved game",
       [&](Bytes& usr, Bytes& utc, Bytes&) { setInt(utc, 0, static_cast<std::int32_t>(usr.size()) - 100); }},
  };
  for (const Corruption& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(OpenUserFiles("BAD", true, "pw"));
    // Creates what the cases then damage: an index entry, its .utc record and a block of best
    // times in .usr.
    EXPECT_TRUE(WriteUserBestTimes("WELT", 1, {10, 0, 0, 0, 0}));
    // Closed before the bytes are read and replaced, so that the damaged files are met by a new
    // login.
    EXPECT_TRUE(CloseUserFiles());
    Bytes usr = ReadBytes("user/BAD.usr");
    Bytes utc = ReadBytes("user/BAD.utc");
    Bytes uin = ReadBytes("user/BAD.uin");
    c.apply(usr, utc, uin);
    WriteBytes("user/BAD.usr", usr);
    WriteBytes("user/BAD.utc", utc);
    WriteBytes("user/BAD.uin", uin);
    // The login itself succeeds: it does not follow the index or the offsets, so the damage shows
    // only when data is read.
    ASSERT_TRUE(OpenUserFiles("BAD", false, "pw"));
    // The first of the two reads that meets the corruption fails.
    const FileOutcome bestTimes = ReadUserBestTimes("WELT", 1).outcome;
    // An outcome counts as true when the call succeeded. HasSavedGame is asked only if the best
    // times could be read, as when just the saved game's offset is damaged.
    EXPECT_EQ(AccessFailureOf(bestTimes ? HasSavedGame("WELT").outcome : bestTimes), 100);
    EXPECT_TRUE(CloseUserFiles());
    // The next round creates BAD anew, which a file left over would turn into NameTaken.
    for (const char* path : {"user/BAD.usr", "user/BAD.utc", "user/BAD.uin"}) std::filesystem::remove(path);
  }
}

TEST_F(UserFiles, ATruncatedDataFileEndsTheLoginWithError100) {
  // The length byte announces two characters, but the file ends after one, short of the 11-byte
  // block. That is a failed read, not a wrong password.
  WriteBytes("user/CUT.usr", Bytes({2, 'p'}));
  WriteBytes("user/CUT.utc", {});
  WriteBytes("user/CUT.uin", {});
  EXPECT_EQ(AccessFailureOf(OpenUserFiles("CUT", false, "pw")), 100);
}

}  // namespace
}  // namespace morvane
