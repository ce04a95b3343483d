#pragma once
// User and world names, passwords. Text is held as code page 437 bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

constexpr std::size_t kNameMax = 8;
constexpr std::size_t kPasswordMax = 10;

// Whose name: a user's or a world's (the screens that choose, create and rename them take it).
enum class NameKind { User, World };

using NameString = std::string;      // 0..8 bytes
using PasswordString = std::string;  // 0..10 bytes

inline NameString CutName(std::string_view name) { return NameString(name.substr(0, kNameMax)); }
inline PasswordString CutPassword(std::string_view pw) { return PasswordString(pw.substr(0, kPasswordMax)); }

// The built-in guest, compared byte for byte ("GAST" is an ordinary user).
inline constexpr std::string_view GuestUser = "Gast";
inline bool IsGuest(std::string_view user) { return user == GuestUser; }

}  // namespace morvane
