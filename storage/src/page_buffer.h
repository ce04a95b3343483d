#pragma once
// Memory for the large buffers of a removal (megabytes at the data model's limits), taken from the
// system and given back to it whole: the C library keeps freed blocks of that size for later, and
// the game's resident memory would stay that much higher once the removal is over.
#include <cstddef>
#include <cstdint>

#include "storage/outcome.h"

namespace morvane {

class PageBuffer {
 public:
  // `bytes` bytes, not cleared. When the system has none, `outcome` is OutOfMemory with 203 (heap
  // overflow) and the buffer is empty.
  explicit PageBuffer(std::size_t bytes);
  ~PageBuffer();
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;

  std::uint8_t* data() { return bytes_; }
  const std::uint8_t* data() const { return bytes_; }
  std::size_t size() const { return size_; }

  FileOutcome outcome;

 private:
  std::uint8_t* bytes_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace morvane
