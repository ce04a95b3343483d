#pragma once
#include "core/names.h"

namespace morvane {

void PlayGame(const NameString& userName, const NameString& worldName, bool continueSaved, bool saving);

}  // namespace morvane
