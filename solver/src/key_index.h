#pragma once
// The states a pass keeps: keys of a fixed number of 64-bit words, numbered in the order they
// came, with an index over them (open addressing). Both lie in the innermost loop of every pass,
// so all of it is inline.
//
// A key whose last word holds a field in its top bits and little below it may be kept packed:
// the field moved down next to the bits below it, and only the bytes that hold anything kept
// (with a hundred box cells and the player, 12 bytes instead of 16).
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace morvane::solver {

// Node data in chunks, so that growing never copies what is there (and never needs twice the room).
template <typename T>
class Chunks {
 public:
  explicit Chunks(std::size_t width = 1) : width_(width) {}
  T* At(std::size_t node) { return chunks_[node >> kShift].get() + (node & kMask) * width_; }
  const T* At(std::size_t node) const { return chunks_[node >> kShift].get() + (node & kMask) * width_; }
  std::size_t Add() {
    if ((size_ & kMask) == 0) chunks_.push_back(std::make_unique<T[]>(width_ << kShift));
    return size_++;
  }
  std::size_t Size() const { return size_; }
  std::uint64_t Bytes() const { return chunks_.size() * (width_ << kShift) * sizeof(T); }
  // Room the next Add may need at once.
  std::uint64_t ChunkBytes() const { return (width_ << kShift) * sizeof(T); }

 private:
  static constexpr std::size_t kShift = 12;
  static constexpr std::size_t kMask = (std::size_t{1} << kShift) - 1;
  std::size_t width_;
  std::size_t size_ = 0;
  std::vector<std::unique_ptr<T[]>> chunks_;
};

// One bit for each node, in chunks like the node data.
class NodeBits {
 public:
  bool operator[](std::size_t n) const { return (*words_.At(n / 64) >> (n % 64)) & 1; }
  void Set(std::size_t n, bool on) {
    std::uint64_t& word = *words_.At(n / 64);
    const std::uint64_t m = std::uint64_t{1} << (n % 64);
    word = on ? word | m : word & ~m;
  }
  void PushBack(bool on) {
    if (size_ % 64 == 0) words_.Add();  // a new chunk comes zeroed, and a word is never used again
    Set(size_++, on);
  }
  std::uint64_t Bytes() const { return words_.Bytes(); }
  std::uint64_t ChunkBytes() const { return words_.ChunkBytes(); }  // room the next PushBack may need at once

 private:
  Chunks<std::uint64_t> words_;
  std::size_t size_ = 0;
};

inline std::uint64_t HashKey(const std::uint64_t* k, std::size_t width) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  for (std::size_t w = 0; w < width; ++w) {
    h ^= k[w];
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  return h;
}

class KeyIndex {
  static_assert(std::endian::native == std::endian::little, "a packed key is the first bytes of its words");

 public:
  static constexpr std::size_t kMaxKeys = (std::size_t{1} << 27) - 2;

  explicit KeyIndex(std::size_t width) : width_(width), keys_(width), table_(1024, 0) {}
  // Keys whose last word uses only its `lowBits` lowest and `topBits` highest bits, kept packed.
  KeyIndex(std::size_t width, int lowBits, int topBits)
      : width_(width),
        lowBits_(lowBits),
        topBits_(topBits),
        bytes_(((width - 1) * 64 + static_cast<std::size_t>(lowBits + topBits) + 7) / 8),
        packed_(bytes_),
        table_(1024, 0),
        pack_(width),
        unpack_(width) {}

  std::uint64_t Hash(const std::uint64_t* k) const { return HashKey(k, width_); }

  // The number of key k (hashed to `hash`), or -1; `slot` gets where it is or would go.
  std::int64_t Find(const std::uint64_t* k, std::uint64_t hash, std::size_t& slot) const {
    const std::size_t mask = table_.size() - 1;
    const std::uint32_t tag = Slot(hash, 0) & ~kNumberMask;
    const std::uint64_t* packed = bytes_ == 0 ? nullptr : Pack(k);
    for (slot = hash & mask;; slot = (slot + 1) & mask) {
      const std::uint32_t entry = table_[slot];
      if (entry == 0) return -1;
      const std::uint32_t n = (entry & kNumberMask) - 1;
      if ((entry & ~kNumberMask) != tag) continue;
      if (packed ? std::memcmp(packed, packed_.At(n), bytes_) == 0 : std::equal(k, k + width_, keys_.At(n))) return n;
    }
  }
  std::int64_t Find(const std::uint64_t* k, std::uint64_t hash) const {
    std::size_t slot = 0;
    return Find(k, hash, slot);
  }

  // Adds key k, which is not in yet, and gives its number.
  std::uint32_t Insert(const std::uint64_t* k, std::uint64_t hash) {
    if (Moves() != 0) Grow();
    std::size_t slot = 0;
    Find(k, hash, slot);
    std::uint32_t n = 0;
    if (bytes_ == 0) {
      n = static_cast<std::uint32_t>(keys_.Add());
      std::copy(k, k + width_, keys_.At(n));
    } else {
      n = static_cast<std::uint32_t>(packed_.Add());
      std::memcpy(packed_.At(n), Pack(k), bytes_);
    }
    table_[slot] = Slot(hash, n);
    return n;
  }

  // Key n of an index of whole keys.
  const std::uint64_t* At(std::size_t n) const { return keys_.At(n); }
  // Key n, which stays where it is until the next Insert (packed keys: until the next Key).
  const std::uint64_t* Key(std::size_t n) const {
    if (bytes_ == 0) return keys_.At(n);
    std::uint64_t* k = unpack_.data();
    k[width_ - 1] = 0;
    std::memcpy(k, packed_.At(n), bytes_);
    const std::uint64_t last = k[width_ - 1];
    const std::uint64_t low = lowBits_ == 0 ? 0 : last & (~std::uint64_t{0} >> (64 - lowBits_));
    k[width_ - 1] = low | (last >> lowBits_) << (64 - topBits_);
    return k;
  }
  std::size_t Size() const { return bytes_ == 0 ? keys_.Size() : packed_.Size(); }
  std::uint64_t Bytes() const { return keys_.Bytes() + packed_.Bytes() + table_.capacity() * sizeof(std::uint32_t); }
  // Slots the next Insert moves to a bigger index (0: none); that takes a while (some 30 ns a slot).
  std::size_t Moves() const { return (Size() + 1) * 10 > table_.size() * fullTenths_ ? table_.size() : 0; }
  // How long the next Insert takes to move them, by what the last move took.
  std::chrono::nanoseconds MoveTime() const {
    return std::chrono::nanoseconds(static_cast<std::int64_t>(Moves() * moveNanos_));
  }
  // Lets the index fill up to nine tenths before it grows (it is slower to look in then), for
  // when a bigger one would not fit; false when it does so already.
  bool Crowd() {
    if (fullTenths_ == 9) return false;
    fullTenths_ = 9;
    return true;
  }
  // Room the next Insert may need at once: a chunk of keys, or a bigger index.
  std::uint64_t Growth() const {
    return (bytes_ == 0 ? keys_.ChunkBytes() : packed_.ChunkBytes()) + Moves() * 2 * sizeof(std::uint32_t);
  }
  // The index is far larger than the caches: a key's slot asked for before it is looked up.
  void Prefetch(std::uint64_t hash) const { __builtin_prefetch(&table_[hash & (table_.size() - 1)]); }

 private:
  // A slot: the key's number + 1 (0: empty) in the low 27 bits, and above them the top bits of
  // its hash, so that most slots of other keys are told apart without reading their key.
  static constexpr std::uint32_t kNumberBits = 27;
  static constexpr std::uint32_t kNumberMask = (std::uint32_t{1} << kNumberBits) - 1;
  static std::uint32_t Slot(std::uint64_t hash, std::uint32_t n) {
    return static_cast<std::uint32_t>(hash >> (64 - (32 - kNumberBits))) << kNumberBits | (n + 1);
  }

  // Moves the index to one twice its size. The slots are worked out again from the keys, read in
  // the order they came (far cheaper than following the old slots to keys all over the memory),
  // so the old index is given back first and never held beside the new one.
  void Grow() {
    const auto began = std::chrono::steady_clock::now();
    const std::size_t slots = table_.size() * 2, mask = slots - 1;
    std::vector<std::uint32_t>().swap(table_);
    table_.assign(slots, 0);
    constexpr std::size_t kAhead = 16;  // slots asked for before they are written
    std::uint64_t hashes[kAhead];
    const std::size_t size = Size();
    for (std::size_t first = 0; first < size; first += kAhead) {
      const std::size_t count = std::min(kAhead, size - first);
      for (std::size_t i = 0; i < count; ++i) {
        hashes[i] = Hash(Key(first + i));
        Prefetch(hashes[i]);
      }
      for (std::size_t i = 0; i < count; ++i) {
        std::size_t s = hashes[i] & mask;
        while (table_[s] != 0) s = (s + 1) & mask;
        table_[s] = Slot(hashes[i], static_cast<std::uint32_t>(first + i));
      }
    }
    fullTenths_ = 7;
    // A slot of the next, twice as large index takes longer than one of this (fewer of them in
    // the caches), and on a busy machine longer than alone: half as long again as measured.
    const auto took = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - began);
    moveNanos_ = std::max(moveNanos_, static_cast<std::uint64_t>(took.count()) * 3 / 2 / (slots / 2));  // the old slots
  }

  // A key's words with the last one's top field moved down next to its low bits (in a buffer of
  // the index's own).
  const std::uint64_t* Pack(const std::uint64_t* k) const {
    std::uint64_t* p = pack_.data();
    std::copy(k, k + width_ - 1, p);
    const std::uint64_t last = k[width_ - 1];
    const std::uint64_t low = lowBits_ == 0 ? 0 : last & (~std::uint64_t{0} >> (64 - lowBits_));
    p[width_ - 1] = low | (last >> (64 - topBits_)) << lowBits_;
    return p;
  }

  std::size_t width_;
  int lowBits_ = 0, topBits_ = 0;
  std::size_t bytes_ = 0;         // of a packed key; 0: keys kept whole
  std::size_t fullTenths_ = 7;    // the index grows when more of its slots than that are taken
  std::uint64_t moveNanos_ = 30;  // the time to move a slot to a bigger index, the most seen
  Chunks<std::uint64_t> keys_;
  Chunks<std::uint8_t> packed_{0};
  std::vector<std::uint32_t> table_;
  mutable std::vector<std::uint64_t> pack_, unpack_;
};

}  // namespace morvane::solver
