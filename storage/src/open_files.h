#pragma once
// The handles of the five open files, for the sources of this library only.
#include "platform/files.h"

namespace morvane {

FileHandle& WorldFileHandle();       // welt/NAME.wlt, unit 1 byte
FileHandle& WorldHighscoreHandle();  // welt/NAME.whs, unit one highscore record
FileHandle& UserDataHandle();        // user/NAME.usr, unit 1 byte
FileHandle& UserTocHandle();         // user/NAME.utc, unit one TOC record
FileHandle& UserIndexHandle();       // user/NAME.uin, unit one index entry

}  // namespace morvane
