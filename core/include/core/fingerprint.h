#pragma once
// The fingerprint that ties stored times and saved games to the content of the areas.
#include <array>
#include <cstdint>

namespace morvane {

constexpr std::uint8_t kFingerprintLength = 25;

// 25 bytes that summarise an area or the first n areas of a world; on disk a length byte + 25 bytes.
struct Fingerprint {
  std::uint8_t length = 0;  // 25 when computed; anything else never matches
  std::array<std::uint8_t, kFingerprintLength> bytes{};

  friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};

}  // namespace morvane
