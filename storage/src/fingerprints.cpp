/*
 * Boils an area's grid down to one checksum byte per row, and the first n areas to a weighted sum
 * of those bytes per row. A failed area read is handed on as it came.
 */
#include "storage/fingerprints.h"

#include "storage/world_file.h"

namespace morvane {

Fingerprint GridFingerprint(const AreaGrid& grid) {
  Fingerprint result;
  result.length = kFingerprintLength;
  for (int y = 1; y <= kAreaRows; ++y) {
    std::int32_t sum = 1;
    // The column weight ties a row's byte to where a value stands: a lone 2 in column 3 gives 1 +
    // 6 = 7, in column 4 it gives 9.
    for (int x = 1; x <= kAreaColumns; ++x) sum += x * grid.At(x, y);
    result.bytes[static_cast<std::size_t>(y - 1)] = static_cast<std::uint8_t>(sum % 256);
  }
  return result;
}

FileResult<Fingerprint> AreaFingerprint(std::uint8_t n) {
  const FileResult<AreaGrid> area = ReadArea(n);
  if (!area.outcome) return {area.outcome};
  return {{}, GridFingerprint(area.value)};
}

FileResult<Fingerprint> WorldPrefixFingerprint(std::uint8_t n) {
  std::array<std::uint16_t, kFingerprintLength> acc;
  acc.fill(1);
  // An int counter: one of a byte would wrap at n = 255 and never leave the loop.
  for (int a = 1; a <= n; ++a) {
    const FileResult<Fingerprint> f = AreaFingerprint(static_cast<std::uint8_t>(a));
    if (!f.outcome) return f;
    for (std::size_t k = 1; k <= kFingerprintLength; ++k) {
      // Kept to 16 bits before the remainder by 255: one area with byte 100 at k = 3 gives 301,
      // stored as 46.
      acc[k - 1] = static_cast<std::uint16_t>(acc[k - 1] + k * f.value.bytes[k - 1]);
    }
  }
  FileResult<Fingerprint> result;
  result.value.length = kFingerprintLength;
  for (std::size_t k = 0; k < kFingerprintLength; ++k) {
    result.value.bytes[k] = static_cast<std::uint8_t>(acc[k] % 255);
  }
  return result;
}

}  // namespace morvane
