#pragma once
// A fresh temporary directory for a benchmark's files, removed afterwards. The working directory
// is left alone: storage reaches the directory as its root (UseGameDirectory, InGameDirectory).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace morvane::bench {

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "morvane-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace morvane::bench
