/*
 * Keeps the names in a vector and the cursor as a signed index into it. Stepping asks HasNextName
 * or HasPrevName first, so the cursor stops at either end.
 */
#include "core/name_list.h"

namespace morvane {

void NewNameList(NameList& list) {
  list.names.clear();
  list.cursor = -1;
}

void DisposeNameList(NameList& list) {
  std::vector<NameString>().swap(list.names);
  list.cursor = -1;
}

void AppendName(NameList& list, std::string_view name) { list.names.push_back(CutName(name)); }

void RewindList(NameList& list) { list.cursor = list.names.empty() ? -1 : 0; }

// Needs a cursor on a name: nothing is checked here, and -1 would turn into a huge index.
const NameString& CurrentName(const NameList& list) { return list.names[static_cast<std::size_t>(list.cursor)]; }

void NextName(NameList& list) {
  if (HasNextName(list)) ++list.cursor;
}

void PrevName(NameList& list) {
  if (HasPrevName(list)) --list.cursor;
}

bool HasNextName(const NameList& list) {
  // Without the first test, -1 would wrap to 0 in the sum and pass as having a next name.
  return list.cursor >= 0 && static_cast<std::size_t>(list.cursor) + 1 < list.names.size();
}

bool HasPrevName(const NameList& list) { return list.cursor > 0; }

std::int32_t NameCount(const NameList& list) { return static_cast<std::int32_t>(list.names.size()); }

}  // namespace morvane
