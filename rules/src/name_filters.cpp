/*
 * Both checks rest on IsNameCharacter, but just the key filter turns small letters into capitals:
 * IsWorldName refuses a name that holds one.
 */
#include "rules/name_filters.h"

#include "core/names.h"

namespace morvane {

bool NameCharacters(std::uint8_t code, std::uint8_t& stored) {
  if (code >= 'a' && code <= 'z') {
    stored = static_cast<std::uint8_t>(code - 'a' + 'A');
    return true;
  }
  // On refusal stored keeps its old value.
  if (!IsNameCharacter(code)) return false;
  stored = code;
  return true;
}

bool IsWorldName(std::string_view name) {
  if (name.empty() || name.size() > kNameMax) return false;
  for (char c : name) {
    if (!IsNameCharacter(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace morvane
