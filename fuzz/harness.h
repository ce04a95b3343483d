#pragma once
// Shared pieces of the fuzz targets: the input is cut into the files of a game directory, the
// game's operations run on them under the headless backend, whose RunHeadless turns the abnormal
// end into a return. A finding is a crash, a sanitizer report or a trap below.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testing/temp_dir.h"  // ReadBytes, WriteBytes

namespace morvane::fuzz {

using Bytes = std::vector<std::uint8_t>;

// The input as `count` files: each but the last is preceded by its length (4 bytes, little-endian,
// cut to what is left); the last takes the rest. Pack is the inverse, for the seeds.
std::vector<Bytes> Split(const std::uint8_t* data, std::size_t size, std::size_t count);
Bytes Pack(const std::vector<Bytes>& files);

// A temporary directory with welt/ and user/ as the working directory (made once), emptied again.
void EnterGameDirectory();
void ClearGameDirectory();

// Runs the operations with a screen that answers every message with Enter. They must return or
// end abnormally (or through the file-handling stop); waiting for keys without end is a hang.
void RunOperations(const std::function<void()>& operations);

// Stops the fuzzer with a finding when `holds` is false.
void Require(bool holds);

}  // namespace morvane::fuzz
