/*
 * Runs storage operations on the pieces of a fuzz input inside a private temporary directory. A
 * caller enters that directory first, because clearing it and writing its files use relative
 * paths. The directory lasts as long as the process and is emptied for reuse, and a broken
 * expectation ends in a trap.
 */
#include "harness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "testing/headless.h"

namespace morvane::fuzz {
namespace {

std::filesystem::path gDirectory;

// Steps out to the parent first, so that the directory being deleted is not the working one.
void RemoveGameDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(gDirectory.parent_path(), ignored);
  std::filesystem::remove_all(gDirectory, ignored);
}

}  // namespace

std::vector<Bytes> Split(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::vector<Bytes> files;
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    std::size_t length = 0;
    // Bytes 05 01 00 00 give 5 + 256 = 261; with only 40 bytes left after them, the file gets 40.
    // An input that ends inside the prefix gives an empty file.
    for (std::size_t b = 0; b < 4 && at < size; ++b, ++at) length |= static_cast<std::size_t>(data[at]) << (8 * b);
    length = std::min(length, size - at);
    files.emplace_back(data + at, data + at + length);
    at += length;
  }
  files.emplace_back(data + at, data + size);
  return files;
}

Bytes Pack(const std::vector<Bytes>& files) {
  Bytes packed;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i + 1 < files.size()) {
      for (int b = 0; b < 4; ++b) packed.push_back(static_cast<std::uint8_t>(files[i].size() >> (8 * b)));
    }
    packed.insert(packed.end(), files[i].begin(), files[i].end());
  }
  return packed;
}

void EnterGameDirectory() {
  if (!gDirectory.empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "morvane-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  gDirectory = pattern;
  // Registered after gDirectory was constructed, so the handler runs before that path is
  // destroyed.
  std::atexit(RemoveGameDirectory);
  std::filesystem::current_path(gDirectory);
  std::filesystem::create_directory("welt");
  std::filesystem::create_directory("user");
}

void ClearGameDirectory() {
  for (const char* dir : {"welt", "user"}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry.path());
  }
}

void RunOperations(const std::function<void()>& operations) {
  Headless screen;
  // Sixteen keys bound the run: a prompt that keeps asking uses them up, and the ScriptExhausted
  // end traps below.
  for (int i = 0; i < 16; ++i) screen.Enter();
  RunResult result = RunHeadless(operations);
  Require(result.end != RunEnd::ScriptExhausted);
  // An abnormal end carries the failed call's error number; only the file-handling stop ends
  // with 0, and it writes its German line first.
  if (result.end == RunEnd::Exited && result.status == 0) {
    Require(screen.OutputLines().size() >= 2);
  }
}

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace morvane::fuzz
