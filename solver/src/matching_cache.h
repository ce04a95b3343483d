#pragma once
// The bound's matchings of the states expanded lately. A state's successors' bounds start from its
// matching (one augmenting path each); that matching, worked out afresh, takes one path per box.
// Kept when a state is expanded, it gives the matching of each state expanded from it later: one
// box moved between the two, so one path. Direct-mapped: a newer matching takes the slot of an
// older one.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvane::solver {

class MatchingCache {
 public:
  // Keys of `words` words; matchings of `targets` columns; `slots` a power of two.
  void Reset(std::size_t words, std::size_t targets, std::size_t slots) {
    words_ = words;
    m_ = targets;
    stride_ = 2 + 4 * (m_ + 1);
    keys_.assign(slots * words_, 0);
    data_.assign(slots * stride_, 0);
    filled_.assign(slots, 0);
  }
  bool Empty() const { return filled_.empty(); }
  std::uint64_t Bytes() const {
    return keys_.capacity() * sizeof(std::uint64_t) + data_.capacity() * sizeof(int) + filled_.capacity();
  }

  // The slot of a key (its hash given); Find tells whether the slot holds the key's matching.
  std::size_t Slot(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> 24) & (filled_.size() - 1); }
  bool Find(std::size_t slot, const std::uint64_t* key) const {
    if (!filled_[slot]) return false;
    const std::uint64_t* kept = keys_.data() + slot * words_;
    for (std::size_t i = 0; i < words_; ++i) {
      if (kept[i] != key[i]) return false;
    }
    return true;
  }
  // The slot's data: the number of rows, then a row's code each (m of them, the spare ones 0), the
  // potentials u and v and the matching p (m + 1 each, as in the Hungarian method).
  int* Data(std::size_t slot) { return data_.data() + slot * stride_; }
  int* Claim(std::size_t slot, const std::uint64_t* key) {
    filled_[slot] = 1;
    std::copy(key, key + words_, keys_.data() + slot * words_);
    return Data(slot);
  }

 private:
  std::size_t words_ = 0, m_ = 0, stride_ = 0;
  std::vector<std::uint64_t> keys_;
  std::vector<int> data_;
  std::vector<char> filled_;
};

}  // namespace morvane::solver
