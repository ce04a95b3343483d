// A world and a user's three files of any content and size, through the game's operations on
// them: login, the list of the user's worlds, the index look-up, saved-game test and read, best
// times, then in a second round on the same files the writes of a won area and a saved game and
// the removal of a world's data, with the rebuilt files read again.
#include <algorithm>
#include <cstdint>

#include "harness.h"
#include "storage/end_on_failure.h"
#include "storage/game_files.h"
#include "storage/highscores.h"
#include "storage/name_lists.h"
#include "storage/remove_world_data.h"
#include "storage/user_files.h"
#include "storage/world_file.h"

using namespace morvane;

namespace {

const char* const kPaths[] = {"welt/W.wlt", "welt/W.whs", "user/ANNA.usr", "user/ANNA.utc", "user/ANNA.uin"};

void LayOut(const std::vector<fuzz::Bytes>& files) {
  fuzz::ClearGameDirectory();
  for (std::size_t i = 0; i < files.size(); ++i) testing::WriteBytes(kPaths[i], files[i]);
}

// The password the data file holds, so that the login goes through whatever it is.
PasswordString StoredPassword(const fuzz::Bytes& data) {
  if (data.empty()) return "";
  const std::size_t length = std::min<std::size_t>(data[0], kPasswordMax);
  PasswordString password;
  for (std::size_t i = 1; i <= length; ++i) password += static_cast<char>(i < data.size() ? data[i] : 0);
  return password;
}

std::vector<NameString> UserWorlds() {
  NameList list;
  EndOnFailure(ListUserWorlds(list));
  std::vector<NameString> names = list.names;
  DisposeNameList(list);
  return names;
}

void ReadEverything(std::uint8_t count) {
  const std::vector<NameString> worlds = UserWorlds();
  for (std::size_t i = 0; i < worlds.size() && i < 32; ++i) {
    const NameString& world = worlds[i];
    fuzz::Require(world.size() <= kNameMax);
    EndOnFailure(FindWorldEntry(world));
    if (EndOnFailure(HasSavedGame(world))) {
      const SavedState state = EndOnFailure(ReadSavedGame(world));
      fuzz::Require(state.areaNumber >= 1 && state.areaNumber <= count);
    }
    for (int n = 1; n <= count && n <= 8; ++n) {
      // Read closed up: entered times first, then only empty places.
      const UserBestTimes times = EndOnFailure(ReadUserBestTimes(world, static_cast<std::uint8_t>(n)));
      const auto empty = std::find_if(times.begin(), times.end(), [](Centiseconds t) { return t <= 0; });
      fuzz::Require(std::all_of(empty, times.end(), [](Centiseconds t) { return t == 0; }));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterGameDirectory();
  const std::vector<fuzz::Bytes> files = fuzz::Split(data, size, 5);
  const PasswordString password = StoredPassword(files[2]);

  LayOut(files);
  fuzz::RunOperations([&] {
    NameList users;
    ListUsers(users);
    DisposeNameList(users);
    if (!OpenWorld("W") || !OpenUserFiles("ANNA", false, password)) return;
    ReadEverything(EndOnFailure(AreaCount()));
  });
  static_cast<void>(CloseAllOpenFiles());

  LayOut(files);
  fuzz::RunOperations([&] {
    if (!OpenWorld("W") || !OpenUserFiles("ANNA", false, password)) return;
    const std::uint8_t count = EndOnFailure(AreaCount());
    if (count > 0) {
      EndOnFailure(UpdateUserBestTimes("W", 1, [](UserBestTimes& times) { times[4] = 1; }));
      SavedState state;
      state.grid = EndOnFailure(ReadArea(1));
      state.areaNumber = 1;
      state.time = 77;
      EndOnFailure(WriteSavedGame("W", state));
      // (An index out of order may hide the entry from the look-up; then there is nothing to compare.)
      if (EndOnFailure(HasSavedGame("W"))) fuzz::Require(EndOnFailure(ReadSavedGame("W")) == state);
    }
    const std::vector<NameString> worlds = UserWorlds();
    // After a failed access or a fatal outcome the game ends; after any other it goes on with the
    // files open.
    const FileOutcome removed = RemoveWorldData(worlds.empty() ? NameString("W") : worlds.front(), password);
    if (removed.AccessFailed() || removed.fatal) return;
    ReadEverything(count);
  });
  static_cast<void>(CloseAllOpenFiles());
  return 0;
}
