#pragma once
// Checked file access and the byte-by-byte encoding of the records, shared by the storage
// sources. Every failure here comes back as the outcome with the failed call's error number and
// the caller's place; a position before the start of a file, and a read that does not find all
// its bytes, fail with error 100.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/area_grid.h"
#include "core/fingerprint.h"
#include "core/names.h"
#include "platform/files.h"
#include "storage/outcome.h"
#include "storage/user_files.h"
#include "storage/world_file.h"  // kPasswordBlockBytes

namespace morvane::record_io {

constexpr std::size_t kNameBytes = 9;
constexpr std::size_t kFingerprintBytes = 26;

// The records of a user's files: a TOC record (unit of the .utc file) of 256 slots, an index
// entry (unit of the .uin file) of a name and a TOC record number, and the two kinds of block in
// the data file: a saved game (area, state, time, then the world's fingerprint) and an area's
// five best times with the area's fingerprint.
constexpr std::uint32_t kTocRecordBytes = 1024;
constexpr std::uint32_t kIndexRecordBytes = kNameBytes + 4;                    // 13
constexpr std::size_t kSavedStateBytes = kAreaBytes + 1 + 4;                   // 755
constexpr std::size_t kSavedGameBytes = kSavedStateBytes + kFingerprintBytes;  // 781
constexpr std::size_t kBestTimesBytes = 5 * 4;
constexpr std::size_t kBestTimesBlockBytes = kBestTimesBytes + kFingerprintBytes;  // 46

// A top-ten record (unit of the .whs file): ten places of a name and a time, then the area's
// fingerprint.
constexpr std::size_t kHighscoreEntryBytes = kNameBytes + 4;                                 // 13
constexpr std::size_t kHighscoreEntriesBytes = 10 * kHighscoreEntryBytes;                    // 130
constexpr std::uint32_t kHighscoreRecordBytes = kHighscoreEntriesBytes + kFingerprintBytes;  // 156

// A failed access with its error number, made at `where`.
inline FileOutcome ReadFailure(int code, CallSite where) {
  return FileOutcome::Failed(FileEnd::ReadFailed, FileKind::World, code, where);
}
inline FileOutcome WriteFailure(int code, CallSite where) {
  return FileOutcome::Failed(FileEnd::WriteFailed, FileKind::World, code, where);
}
// The same outcome naming another file (a failure on a world's highscore file).
inline FileOutcome About(FileKind file, FileOutcome outcome) {
  outcome.file = file;
  return outcome;
}

// `records` records of the handle's unit at record `at`. A failed write that was to make the file
// longer leaves it with the whole records it had. The outcome names the caller's place.
FileOutcome Read(FileHandle& file, std::int64_t at, void* buffer, std::size_t records,
                 CallSite where = CallSite::Here());
FileOutcome Write(FileHandle& file, std::int64_t at, const void* buffer, std::size_t records,
                  CallSite where = CallSite::Here());
FileResult<std::int64_t> Size(FileHandle& file, CallSite where = CallSite::Here());
// The size of a byte file as an offset for a TOC slot (the offset of a record appended now).
FileResult<std::int32_t> AppendOffset(FileHandle& file, CallSite where = CallSite::Here());
// Closes an open handle; a closed one is left alone. The handle is closed even when it fails.
FileOutcome Close(FileHandle& file, CallSite where = CallSite::Here());

// Little-endian signed 32-bit number.
void PutInt32(std::uint8_t* at, std::int32_t value);
std::int32_t GetInt32(const std::uint8_t* at);

// A TOC record: its 256 slots one after another.
void PutToc(std::uint8_t* at, const UserToc& toc);
UserToc GetToc(const std::uint8_t* at);

// A length byte and `width` character bytes; the text is cut to `width`, the bytes behind it are
// zeros. Reading cuts a length byte above `width` to `width`.
void PutText(std::uint8_t* at, std::string_view text, std::size_t width);
std::string GetText(const std::uint8_t* at, std::size_t width);

inline void PutName(std::uint8_t* at, std::string_view name) { PutText(at, name, kNameMax); }
inline NameString GetName(const std::uint8_t* at) { return GetText(at, kNameMax); }
inline void PutPassword(std::uint8_t* at, std::string_view pw) { PutText(at, pw, kPasswordMax); }
inline PasswordString GetPassword(const std::uint8_t* at) { return GetText(at, kPasswordMax); }

void PutFingerprint(std::uint8_t* at, const Fingerprint& fingerprint);
Fingerprint GetFingerprint(const std::uint8_t* at);

// Whether a typed password (cut to 10 characters) is the one a password block holds. A length
// byte above 10 is none the game wrote: that block matches no typed password.
bool PasswordMatches(const std::uint8_t* block, std::string_view typed);
// The same for the password block at byte 0 of a world file or a user data file (unit 1).
FileResult<bool> PasswordBlockMatches(FileHandle& file, std::string_view typed, CallSite where = CallSite::Here());
FileOutcome WritePasswordBlock(FileHandle& file, std::string_view password, CallSite where = CallSite::Here());
// The same for a file just created at `path`: when the block cannot be written, the file is closed
// and removed again, so that no world or user is left without its password.
FileOutcome WriteFirstPasswordBlock(FileHandle& file, const std::string& path, std::string_view password,
                                    CallSite where = CallSite::Here());

}  // namespace morvane::record_io
