/*
 * Moves records between open file handles and memory, and packs numbers, texts and fingerprints
 * into fixed byte layouts. File positions count in the handle's unit, not in bytes, and error
 * codes become outcomes that carry the caller's place. The password functions join both halves:
 * they encode or compare a block in memory and transfer it at position 0, so they need a handle
 * whose unit is 1 byte.
 */
#include "record_io.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "file_lock.h"

namespace morvane::record_io {

FileOutcome Read(FileHandle& file, std::int64_t at, void* buffer, std::size_t records, CallSite where) {
  if (at < 0) return ReadFailure(kReadError, where);
  if (int code = FileSeek(file, at)) return ReadFailure(code, where);
  if (int code = FileRead(file, buffer, records)) return ReadFailure(code, where);
  return {};
}

FileOutcome Write(FileHandle& file, std::int64_t at, const void* buffer, std::size_t records, CallSite where) {
  if (at < 0) return WriteFailure(kReadError, where);
  // The old length decides whether a failed write is cut back. In a file of 10 records, a failed
  // write of 3 at 8 would have ended at 11, so the file returns to 10; one of 2 at 8 cuts nothing.
  const FileResult<std::int64_t> before = Size(file, where);
  if (!before.outcome) return before.outcome;
  if (int code = FileSeek(file, at)) return WriteFailure(code, where);
  if (int code = FileWrite(file, buffer, records)) {
    // A write that was to make the file longer may have failed part-way (a full disk): what it
    // put behind the old end is cut off again, so that the file ends with its whole records.
    if (at + static_cast<std::int64_t>(records) > before.value) FileTruncate(file, before.value);
    return WriteFailure(code, where);
  }
  return {};
}

FileResult<std::int64_t> Size(FileHandle& file, CallSite where) {
  std::int64_t records = 0;
  if (int code = FileSize(file, records)) return {ReadFailure(code, where)};
  return {{}, records};
}

FileResult<std::int32_t> AppendOffset(FileHandle& file, CallSite where) {
  const FileResult<std::int64_t> size = Size(file, where);
  if (!size.outcome) return {size.outcome};
  // No slot could hold the offset of a record written there.
  if (size.value > INT32_MAX) return {WriteFailure(kWriteError, where)};
  return {{}, static_cast<std::int32_t>(size.value)};
}

FileOutcome Close(FileHandle& file, CallSite where) {
  if (!file.IsOpen()) return {};
  ForgetLocks(file);
  if (int code = FileClose(file)) return WriteFailure(code, where);
  return {};
}

void PutInt32(std::uint8_t* at, std::int32_t value) {
  // Shifting the unsigned bits keeps negative values exact: -2 is FFFFFFFE and is stored as FE FF
  // FF FF.
  auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t GetInt32(const std::uint8_t* at) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

void PutToc(std::uint8_t* at, const UserToc& toc) {
  for (std::size_t slot = 0; slot < toc.size(); ++slot) PutInt32(at + 4 * slot, toc[slot]);
}

UserToc GetToc(const std::uint8_t* at) {
  UserToc toc;
  for (std::size_t slot = 0; slot < toc.size(); ++slot) toc[slot] = GetInt32(at + 4 * slot);
  return toc;
}

// The caller provides width + 1 bytes. With a width of 8, "ABC" becomes the byte 3, the three
// letters and five zeros.
void PutText(std::uint8_t* at, std::string_view text, std::size_t width) {
  std::size_t length = std::min(text.size(), width);
  at[0] = static_cast<std::uint8_t>(length);
  std::memset(at + 1, 0, width);
  std::memcpy(at + 1, text.data(), length);
}

std::string GetText(const std::uint8_t* at, std::size_t width) {
  // The cut keeps a damaged length byte from reading past the field.
  std::size_t length = std::min<std::size_t>(at[0], width);
  return std::string(reinterpret_cast<const char*>(at + 1), length);
}

void PutFingerprint(std::uint8_t* at, const Fingerprint& fingerprint) {
  at[0] = fingerprint.length;
  std::memcpy(at + 1, fingerprint.bytes.data(), kFingerprintLength);
}

Fingerprint GetFingerprint(const std::uint8_t* at) {
  Fingerprint fingerprint;
  fingerprint.length = at[0];
  std::memcpy(fingerprint.bytes.data(), at + 1, kFingerprintLength);
  return fingerprint;
}

bool PasswordMatches(const std::uint8_t* block, std::string_view typed) {
  // The raw length is tested first because GetPassword cuts it: a block with length byte 12 would
  // otherwise read as a 10-character password and could match.
  return block[0] <= kPasswordMax && GetPassword(block) == CutPassword(typed);
}

FileResult<bool> PasswordBlockMatches(FileHandle& file, std::string_view typed, CallSite where) {
  std::array<std::uint8_t, kPasswordBlockBytes> block{};
  // Callers check the outcome before the value, as a failed read says nothing about the password.
  if (FileOutcome read = Read(file, 0, block.data(), block.size(), where); !read) return {read};
  return {{}, PasswordMatches(block.data(), typed)};
}

FileOutcome WritePasswordBlock(FileHandle& file, std::string_view password, CallSite where) {
  std::array<std::uint8_t, kPasswordBlockBytes> block{};
  PutPassword(block.data(), password);
  return Write(file, 0, block.data(), block.size(), where);
}

FileOutcome WriteFirstPasswordBlock(FileHandle& file, const std::string& path, std::string_view password,
                                    CallSite where) {
  std::array<std::uint8_t, kPasswordBlockBytes> block{};
  PutPassword(block.data(), password);
  int code = FileSeek(file, 0);
  // The write runs only after a good seek, so the code keeps the first error, and the cleanup
  // below does not replace it.
  if (code == 0) code = FileWrite(file, block.data(), block.size());
  if (code == 0) return {};
  FileClose(file);
  FileDelete(path);
  return WriteFailure(code, where);
}

}  // namespace morvane::record_io
