/*
 * Pins the change-detecting checksums of areas: one byte for each grid row, and a prefix value
 * that folds in areas 1 to n of the open world. The grid tests work in memory, while the
 * WorldFingerprints tests create a world and write its areas first, since those values come from
 * its file. Expected bytes are spelled out because stored lists are matched against them.
 */
#include "storage/fingerprints.h"

#include "storage_fixture.h"

namespace morvane {
namespace {

Fingerprint Of(std::initializer_list<int> bytes) {
  Fingerprint f;
  f.length = kFingerprintLength;
  std::size_t i = 0;
  for (int b : bytes) f.bytes[i++] = static_cast<std::uint8_t>(b);
  return f;
}

Fingerprint AllBytes(int value) {
  Fingerprint f;
  f.length = kFingerprintLength;
  f.bytes.fill(static_cast<std::uint8_t>(value));
  return f;
}

TEST(GridFingerprint, SumsEachRowWeightedByColumn) {
  Fingerprint fresh = AllBytes(242);
  fresh.bytes[0] = 221;  // row 1 holds the start, 21 lower
  EXPECT_EQ(GridFingerprint(NewAreaGrid()), fresh);
  EXPECT_EQ(GridFingerprint(FilledGrid(0)), AllBytes(1));
  // Each byte starts at 1, and the column weights 1 to 30 sum to 465: 1 + 255 * 465 is 48 modulo
  // 256.
  EXPECT_EQ(GridFingerprint(FilledGrid(255)), AllBytes(48));
}

TEST(GridFingerprint, AChangeOfAMultipleOf256IsInvisible) {
  AreaGrid grid = NewAreaGrid();
  Fingerprint before = GridFingerprint(grid);
  // Column 16 weighs 16, so adding 16 to the cell adds 256, which a byte drops.
  grid.At(16, 7) = static_cast<CellCode>(grid.At(16, 7) + 16);
  EXPECT_EQ(GridFingerprint(grid), before);
  grid.At(3, 7) = static_cast<CellCode>(grid.At(3, 7) + 1);
  Fingerprint after = GridFingerprint(grid);
  EXPECT_EQ(after.bytes[6], static_cast<std::uint8_t>(before.bytes[6] + 3));
  after.bytes[6] = before.bytes[6];
  EXPECT_EQ(after, before);
}

using WorldFingerprints = StorageTest;

TEST_F(WorldFingerprints, PrefixesOfNewAreasWrapAt16Bits) {
  ASSERT_TRUE(CreateWorld("FP", ""));
  EXPECT_EQ(ValueOf(WorldPrefixFingerprint(0)), AllBytes(1));
  for (int n = 1; n <= 11; ++n) ASSERT_TRUE(WriteArea(static_cast<std::uint8_t>(n), NewAreaGrid()));
  EXPECT_EQ(ValueOf(AreaFingerprint(11)), GridFingerprint(NewAreaGrid()));
  // Each byte is 1 plus, for every area in the prefix, the row number times that area's byte,
  // modulo 255: row 2 gives 1 + 2 * 242 = 485, hence 230.
  EXPECT_EQ(ValueOf(WorldPrefixFingerprint(1)), Of({222, 230, 217, 204, 191, 178, 165, 152, 139, 126, 113, 100, 87,
                                                    74,  61,  48,  35,  22,  9,   251, 238, 225, 212, 199, 186}));
  EXPECT_EQ(ValueOf(WorldPrefixFingerprint(2)), Of({188, 204, 178, 152, 126, 100, 74,  48,  22,  251, 225, 199, 173,
                                                    147, 121, 95,  69,  43,  17,  246, 220, 194, 168, 142, 116}));
  // Row 25 is the one that overflows: 1 + 11 * 25 * 242 = 66551 wraps to 1015, which modulo 255 is
  // 250; without the wrap it would be 251.
  EXPECT_EQ(ValueOf(WorldPrefixFingerprint(11)), Of({137, 225, 82, 194, 51,  163, 20,  132, 244, 101, 213, 70, 182,
                                                     39,  151, 8,  120, 232, 89,  201, 58,  170, 27,  139, 250}));
}

TEST_F(WorldFingerprints, AreReadFromTheFileEveryTime) {
  ASSERT_TRUE(CreateWorld("FP", ""));
  EXPECT_TRUE(WriteArea(1, NewAreaGrid()));
  EXPECT_TRUE(WriteArea(2, NewAreaGrid()));
  Fingerprint prefix1 = ValueOf(WorldPrefixFingerprint(1));
  EXPECT_TRUE(WriteArea(2, FilledGrid(0)));
  EXPECT_EQ(ValueOf(AreaFingerprint(2)), AllBytes(1));
  EXPECT_EQ(ValueOf(WorldPrefixFingerprint(1)), prefix1);  // areas behind the prefix do not count
  EXPECT_TRUE(WriteArea(1, FilledGrid(0)));
  EXPECT_NE(ValueOf(WorldPrefixFingerprint(1)), prefix1);
}

}  // namespace
}  // namespace morvane
