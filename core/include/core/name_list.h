#pragma once
// A list of names with one cursor, in the order they were appended.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/names.h"

namespace morvane {

struct NameList {
  std::vector<NameString> names;
  std::ptrdiff_t cursor = -1;  // -1: no cursor (before RewindList, or empty list)
};

void NewNameList(NameList& list);                        // empties the list
void DisposeNameList(NameList& list);                    // frees everything
void AppendName(NameList& list, std::string_view name);  // cut to 8; the cursor does not move
void RewindList(NameList& list);                         // cursor on the first name (none when empty)
const NameString& CurrentName(const NameList& list);
void NextName(NameList& list);
void PrevName(NameList& list);
bool HasNextName(const NameList& list);
bool HasPrevName(const NameList& list);
std::int32_t NameCount(const NameList& list);

}  // namespace morvane
