/*
 * Maps private anonymous pages for a buffer and unmaps them in the destructor.
 */
#include "page_buffer.h"

#include <sys/mman.h>

namespace morvane {

constexpr int kHeapOverflow = 203;

PageBuffer::PageBuffer(std::size_t bytes) : size_(bytes) {
  // mmap refuses a length of 0, so an empty buffer stays null with a good outcome.
  if (bytes == 0) return;
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    size_ = 0;
    outcome = FileOutcome::Failed(FileEnd::OutOfMemory, FileKind::User, kHeapOverflow);
    return;
  }
  bytes_ = static_cast<std::uint8_t*>(memory);
  madvise(memory, bytes, MADV_HUGEPAGE);
}

PageBuffer::~PageBuffer() {
  if (bytes_) munmap(bytes_, size_);
}

}  // namespace morvane
