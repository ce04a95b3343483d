#pragma once
// The open list of a pass led by keys so far plus the bound: one stack of state numbers per
// priority, last in first out. A pass queues millions of states into a few dozen priorities, so
// the stacks are kept in blocks of a fixed size from one pool: 4 bytes a queued state, an emptied
// block goes back to the pool, and growing never moves (nor holds twice) what is queued.
#include <cstdint>
#include <memory>
#include <vector>

namespace morvane::solver {

class OpenStacks {
 public:
  static constexpr std::size_t kBlock = 1024;  // entries

  std::size_t Size() const { return stacks_.size(); }  // priorities 0 .. Size() - 1
  void Resize(std::size_t priorities) {
    const std::size_t before = stacks_.capacity();
    stacks_.resize(priorities);
    bytes_ += (stacks_.capacity() - before) * sizeof(Stack);
  }
  bool Empty(std::size_t p) const { return stacks_[p].blocks.empty(); }

  void Push(std::size_t p, std::uint32_t node) {
    Stack& s = stacks_[p];
    if (s.blocks.empty() || s.top == kBlock) {
      const std::size_t before = owned_.capacity() + spare_.capacity() + s.blocks.capacity();
      if (spare_.empty()) {
        owned_.push_back(std::make_unique<std::uint32_t[]>(kBlock));
        spare_.push_back(owned_.back().get());
        bytes_ += kBlock * sizeof(std::uint32_t);
      }
      s.blocks.push_back(spare_.back());
      spare_.pop_back();
      s.top = 0;
      bytes_ += (owned_.capacity() + spare_.capacity() + s.blocks.capacity() - before) * sizeof(void*);
    }
    s.blocks.back()[s.top++] = node;
  }
  std::uint32_t Pop(std::size_t p) {
    Stack& s = stacks_[p];
    const std::uint32_t node = s.blocks.back()[--s.top];
    if (s.top == 0) {
      spare_.push_back(s.blocks.back());
      s.blocks.pop_back();
      s.top = s.blocks.empty() ? 0 : kBlock;
    }
    return node;
  }

  std::uint64_t Bytes() const { return bytes_; }
  // Room that Resize to `priorities` may need at once.
  std::uint64_t ResizeBytes(std::size_t priorities) const { return 2 * priorities * sizeof(Stack); }
  // Room the next Push may need at once: a block (the lists of blocks grow by far less).
  static constexpr std::uint64_t Growth() { return kBlock * sizeof(std::uint32_t) * 2; }

 private:
  struct Stack {
    std::vector<std::uint32_t*> blocks;
    std::size_t top = 0;  // entries in the last block
  };
  std::vector<Stack> stacks_;
  std::vector<std::unique_ptr<std::uint32_t[]>> owned_;
  std::vector<std::uint32_t*> spare_;
  std::uint64_t bytes_ = 0;  // held by all of it
};

}  // namespace morvane::solver
