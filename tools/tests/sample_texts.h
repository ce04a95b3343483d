/*
 * Finds the sample texts and parses them for the tests, which take their paths from SampleTexts
 * and hand each to Load.
 */
#pragma once
// The sample worlds' texts (worlds/*.txt) for the tests of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sample_world.h"

namespace morvane {

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::filesystem::path> SampleTexts() {
  std::vector<std::filesystem::path> texts;
  // The order of the entries is unspecified, so no test may count on it.
  for (const auto& entry : std::filesystem::directory_iterator(MORVANE_SAMPLE_TEXTS)) {
    if (entry.path().extension() == ".txt") texts.push_back(entry.path());
  }
  return texts;
}

inline SampleWorld Load(const std::filesystem::path& text) {
  SampleWorld world;
  std::string error;
  // A text that fails to parse marks the test as failed but does not stop it; the caller still
  // gets the world.
  EXPECT_TRUE(ParseSampleWorld(ReadText(text), world, error)) << text << ": " << error;
  return world;
}

}  // namespace morvane
