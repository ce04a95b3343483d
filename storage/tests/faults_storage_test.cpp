// Every storage operation with every kind of file call it makes failing in turn, at each of its
// calls of that kind: the operation returns the outcome its failure rules say, the game's call
// site ends on a failed access as the abnormal end, and the files on disk are either as they were
// or in their complete new state (or in the state the rules name for that failure), never torn.
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>

#include "core/cp437.h"
#include "storage/end_on_failure.h"
#include "storage/fingerprints.h"
#include "storage/highscores.h"
#include "storage/name_lists.h"
#include "storage/remove_world_data.h"
#include "storage/rename.h"
#include "storage/world_areas.h"
#include "storage_fixture.h"
#include "testing/fault_injection.h"

namespace morvane {
namespace {

using Files = std::map<std::string, Bytes>;

constexpr std::array kAllCalls = {FileCall::Open,   FileCall::Create, FileCall::Position, FileCall::Read,
                                  FileCall::Write,  FileCall::Size,   FileCall::Close,    FileCall::Delete,
                                  FileCall::Rename, FileCall::Sync,   FileCall::Lock,     FileCall::Truncate};

// The errno each kind fails with, and the error number the game makes of it. An open fails as a
// full file table does: access denied would make a world file one the game opens for reading.
struct InjectedError {
  int errnoValue;
  int number;
};
InjectedError ErrorFor(FileCall call) {
  switch (call) {
    case FileCall::Open: return {EMFILE, 4};
    case FileCall::Create: return {EROFS, 150};
    case FileCall::Position: return {EINVAL, 156};
    case FileCall::Read: return {EIO, 100};
    case FileCall::Write: return {ENOSPC, 101};
    case FileCall::Size: return {EIO, 162};
    case FileCall::Close: return {EIO, 162};
    case FileCall::Delete: return {EACCES, 5};
    case FileCall::Rename: return {EEXIST, 5};
    case FileCall::Sync: return {EIO, 101};
    case FileCall::Lock: return {EIO, 162};
    case FileCall::Truncate: return {EIO, 101};
  }
  return {EIO, 0};
}

Files Snapshot() {
  Files files;
  for (const char* dir : {"welt", "user"}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      const std::string path = std::string(dir) + "/" + entry.path().filename().string();
      files[path] = ReadBytes(path);
    }
  }
  return files;
}

void Restore(const Files& files) {
  for (const char* dir : {"welt", "user"}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry.path());
  }
  for (const auto& [path, bytes] : files) WriteBytes(path, bytes);
}

std::int32_t Int32At(const Bytes& bytes, std::size_t at) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

// What a user's files hold as seen through the index: the password block, then per index entry its
// name and every record a TOC slot reaches. Bytes that no slot reaches (a record appended by a write
// that failed before its slot was set) are not part of it. A broken reference shows as "BROKEN".
std::string UserView(const Files& files, const std::string& user, bool dropDoubledLast) {
  const auto usr = files.find("user/" + user + ".usr");
  const auto utc = files.find("user/" + user + ".utc");
  const auto uin = files.find("user/" + user + ".uin");
  if (usr == files.end() && utc == files.end() && uin == files.end()) return "no user";
  if (usr == files.end() || utc == files.end() || uin == files.end()) return "BROKEN: files missing";
  const Bytes& data = usr->second;
  const Bytes& toc = utc->second;
  Bytes index = uin->second;
  if (dropDoubledLast && index.size() >= 26 && std::equal(index.end() - 13, index.end(), index.end() - 26)) {
    index.resize(index.size() - 13);
  }
  if (data.size() < 11 || toc.size() % 1024 != 0 || index.size() % 13 != 0) return "BROKEN: sizes";
  std::string view(data.begin(), data.begin() + 11);
  std::string previous;
  for (std::size_t at = 0; at < index.size(); at += 13) {
    const std::string name(index.begin() + static_cast<std::ptrdiff_t>(at + 1),
                           index.begin() + static_cast<std::ptrdiff_t>(at + 1 + std::min<std::uint8_t>(index[at], 8)));
    if (at > 0 && !(previous < name)) return "BROKEN: index order";
    previous = name;
    const std::int32_t record = Int32At(index, at + 9);
    if (record < 0 || static_cast<std::size_t>(record) >= toc.size() / 1024) return "BROKEN: TOC record";
    view += "|" + name + ":";
    for (std::size_t slot = 0; slot < 256; ++slot) {
      const std::int32_t offset = Int32At(toc, static_cast<std::size_t>(record) * 1024 + 4 * slot);
      if (offset == 0) continue;
      const std::size_t size = slot == 0 ? 781 : 46;
      if (offset < 11 || static_cast<std::size_t>(offset) + size > data.size()) return "BROKEN: offset";
      view += std::to_string(slot) + "=" +
              std::string(data.begin() + offset, data.begin() + offset + static_cast<std::ptrdiff_t>(size)) + ";";
    }
  }
  return view;
}

std::string WorldView(const Files& files, const std::string& world) {
  const auto wlt = files.find("welt/" + world + ".wlt");
  const auto whs = files.find("welt/" + world + ".whs");
  std::string view = wlt == files.end() ? "-" : std::string(wlt->second.begin(), wlt->second.end());
  view += "|";
  view += whs == files.end() ? "-" : std::string(whs->second.begin(), whs->second.end());
  if (wlt != files.end() && (wlt->second.size() < 11 || (wlt->second.size() - 11) % 750 != 0)) return "BROKEN: world";
  return view;
}

// All users and worlds that occur in any of the snapshots, as views.
// With dropDoubledLast, an index whose last entry stands twice is read as without the second: what
// an insertion leaves when it fails after its first write has moved the last entry on.
std::string View(const Files& files, const std::vector<std::string>& users, const std::vector<std::string>& worlds,
                 bool dropDoubledLast = false) {
  std::string view;
  for (const std::string& u : users) view += "[" + u + "]" + UserView(files, u, dropDoubledLast);
  for (const std::string& w : worlds) view += "[" + w + "]" + WorldView(files, w);
  return view;
}

// How an operation ends when a call of a kind fails.
enum class Outcome {
  Fatal,          // a failed access with the call's error number: the game ends as the abnormal end
  Reported,       // an outcome with the call's error number, and the program may go on
  ReportedFatal,  // the same, fatal: the files are not as the program can go on with
};

// What the last operation of a scenario that returns an outcome ended with.
FileOutcome gOutcome;
bool Keep(const FileOutcome& outcome) {
  gOutcome = outcome;
  return static_cast<bool>(outcome);
}

struct Scenario {
  const char* name;
  bool openWorld = true;
  bool openUser = true;
  std::function<bool()> run;             // the operation; its bool result, true when it has none
  std::map<FileCall, Outcome> outcomes;  // kinds whose failure is not a failed access (Fatal)
  // States the rules name for a failure, besides "as before" and "complete": given the failed call,
  // the number of the failing call and the snapshots, whether the files are right.
  std::function<bool(FileCall, int, const Files& before, const Files& after, const Files& now)> namedState;
  bool tool = false;  // one of the tools' whole-world operations, which report every failure
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// A user with data for three worlds (best times of AAA, a saved game and best times of WELT, the
// same of ZZZ), a world WELT of three areas with two top-ten lists, and a second world ZZZ.
Files MakeGameFiles() {
  testing::TempDir dir;
  {
    EXPECT_TRUE(CreateWorld("WELT", "wpw"));
    for (std::uint8_t n = 1; n <= 3; ++n) EXPECT_TRUE(WriteArea(n, FilledGrid(static_cast<CellCode>(30 + n))));
    AreaHighscores list{};
    list[0] = {"ANNA", 1234};
    EXPECT_TRUE(WriteAreaHighscores(1, list));
    list[1] = {"BERT", 2345};
    EXPECT_TRUE(WriteAreaHighscores(2, list));
    EXPECT_TRUE(OpenUserFiles("ANNA", true, "pw"));
    EXPECT_TRUE(WriteUserBestTimes("ZZZ", 1, {500, 600, 0, 0, 0}));
    EXPECT_TRUE(WriteUserBestTimes("AAA", 2, {700, 0, 0, 0, 0}));
    SavedState state{FilledGrid(33), 2, 4567};
    EXPECT_TRUE(WriteSavedGame("WELT", state));
    EXPECT_TRUE(WriteUserBestTimes("WELT", 1, {800, 900, 0, 0, 0}));
    EXPECT_TRUE(WriteUserBestTimes("WELT", 2, {1000, 0, 0, 0, 0}));
    EXPECT_TRUE(WriteSavedGame("ZZZ", state));
    EXPECT_TRUE(CloseUserFiles());
    EXPECT_TRUE(CloseWorld());
    EXPECT_TRUE(CreateWorld("ZZZ", "zpw"));
    EXPECT_TRUE(WriteArea(1, FilledGrid(44)));
    EXPECT_TRUE(CloseWorld());
  }
  return Snapshot();
}

const Files& GameFiles() {
  static const Files files = MakeGameFiles();
  return files;
}

const std::vector<std::string> kUsers = {"ANNA", "BERT", "NEU"};
const std::vector<std::string> kWorlds = {"WELT", "ZZZ", "NEU"};

// Scenarios leave out what they do not need.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

std::vector<Scenario> Scenarios() {
  using enum FileCall;
  const std::map<FileCall, Outcome> opening = {{Open, Outcome::Reported}, {Create, Outcome::Reported}};
  // The tools' operations report every failure, a lock's too.
  std::map<FileCall, Outcome> reported;
  for (FileCall call : kAllCalls) reported[call] = Outcome::Reported;
  // A half-made new world or user: the files created before the failing one stay, holding their
  // password; nothing else has changed.
  auto leftOver = [](std::vector<std::string> paths) {
    return [paths](FileCall call, int, const Files& before, const Files&, const Files& now) {
      if (call != Create && call != Open) return false;
      Files expected = before;
      for (const std::string& p : paths) {
        if (now.count(p) != 0) expected[p] = now.at(p);
      }
      return expected == now;
    };
  };
  return {
      {"OpenWorld", false, false, [] { return Keep(OpenWorld("WELT")); }, opening},
      {"CreateWorld", false, false, [] { return Keep(CreateWorld("NEU", "np")); }, opening, leftOver({"welt/NEU.wlt"})},
      {"CloseWorld", true, false, [] { return Keep(CloseWorld()); }},
      {"CheckWorldPassword", true, false,
       [] {
         const FileResult<bool> matches = CheckWorldPassword("wpw");
         return Keep(matches.outcome) && matches.value;
       }},
      {"ChangeWorldPassword", true, false, [] { return Keep(ChangeWorldPassword("wpw", "neu")); }},
      {"ReadArea", true, false,
       [] {
         const FileResult<AreaGrid> area = ReadArea(2);
         return Keep(area.outcome) && area.value.cells[0] == 32;
       }},
      {"WriteArea in place", true, false, [] { return Keep(WriteArea(2, FilledGrid(55))); }},
      {"WriteArea appended", true, false, [] { return Keep(WriteArea(4, FilledGrid(56))); }},
      {"AppendArea", true, false,
       [] {
         const FileResult<std::uint8_t> n = AppendArea(FilledGrid(57));
         return Keep(n.outcome) && n.value == 4;
       }},
      {"AreaCount", true, false,
       [] {
         const FileResult<std::uint8_t> count = AreaCount();
         return Keep(count.outcome) && count.value == 3;
       }},
      {"AreaFingerprint", true, false,
       [] {
         const FileResult<Fingerprint> fingerprint = AreaFingerprint(2);
         return Keep(fingerprint.outcome) && fingerprint.value.length == 25;
       }},
      {"WorldPrefixFingerprint", true, false,
       [] {
         const FileResult<Fingerprint> fingerprint = WorldPrefixFingerprint(3);
         return Keep(fingerprint.outcome) && fingerprint.value.length == 25;
       }},
      {"ReadAreaHighscores", true, false,
       [] {
         const FileResult<AreaHighscores> list = ReadAreaHighscores(2);
         return Keep(list.outcome) && list.value[1].time == 2345;
       }},
      {"WriteAreaHighscores in place", true, false, [] { return Keep(WriteAreaHighscores(1, {})); }},
      {"WriteAreaHighscores grows", true, false, [] { return Keep(WriteAreaHighscores(3, {})); }},
      {"UpdateAreaHighscores", true, false,
       [] { return Keep(UpdateAreaHighscores(2, [](AreaHighscores& list) {
              list[2] = {"CARL", 3456};
            })); }},
      {"OpenUserFiles login", true, false, [] { return Keep(OpenUserFiles("ANNA", false, "pw")); }, opening},
      {"OpenUserFiles create", true, false, [] { return Keep(OpenUserFiles("BERT", true, "b")); }, opening,
       leftOver({"user/BERT.usr", "user/BERT.utc"})},
      {"CloseUserFiles", true, true, [] { return Keep(CloseUserFiles()); }},
      {"ChangeUserPassword", true, true, [] { return Keep(ChangeUserPassword("pw", "neu")); }},
      {"FindWorldEntry", true, true,
       [] {
         const FileResult<std::int32_t> found = FindWorldEntry("WELT");
         if (!Keep(found.outcome) || found.value < 0) return false;
         const FileResult<std::int32_t> absent = FindWorldEntry("MMM");
         return Keep(absent.outcome) && absent.value == -1;
       }},
      {"AddWorldEntry", true, true,
       [] {
         UserToc toc;
         const FileResult<std::int32_t> added = AddWorldEntry("MMM", toc);
         return Keep(added.outcome) && added.value == 3;
       }},
      {"HasSavedGame", true, true,
       [] {
         const FileResult<bool> has = HasSavedGame("WELT");
         return Keep(has.outcome) && has.value;
       }},
      {"ReadSavedGame", true, true,
       [] {
         const FileResult<SavedState> saved = ReadSavedGame("WELT");
         return Keep(saved.outcome) && saved.value.time == 4567;
       }},
      {"WriteSavedGame in place", true, true,
       [] {
         return Keep(WriteSavedGame("WELT", {FilledGrid(34), 3, 99}));
       }},
      {"WriteSavedGame new world", true, true,
       [] {
         return Keep(WriteSavedGame("MMM", {FilledGrid(34), 1, 99}));
       }},
      {"ReadUserBestTimes", true, true,
       [] {
         const FileResult<UserBestTimes> times = ReadUserBestTimes("WELT", 1);
         return Keep(times.outcome) && times.value[0] == 800;
       }},
      {"WriteUserBestTimes in place", true, true,
       [] {
         return Keep(WriteUserBestTimes("WELT", 1, {1, 2, 3, 4, 5}));
       }},
      {"WriteUserBestTimes new slot", true, true,
       [] {
         return Keep(WriteUserBestTimes("WELT", 3, {1, 2, 3, 4, 5}));
       }},
      {"WriteUserBestTimes new world", true, true,
       [] {
         return Keep(WriteUserBestTimes("MMM", 1, {1, 2, 3, 4, 5}));
       }},
      {"UpdateUserBestTimes", true, true,
       [] { return Keep(UpdateUserBestTimes("WELT", 2, [](UserBestTimes& times) { times[1] = 1500; })); }},
      {"ListUserWorlds", true, true,
       [] {
         NameList list;
         const bool three = Keep(ListUserWorlds(list)) && NameCount(list) == 3;
         DisposeNameList(list);
         return three;
       }},
      {"RemoveWorldData",
       true,
       true,
       [] { return Keep(RemoveWorldData("AAA", "pw")); },
       {{Create, Outcome::Reported},
        {Open, Outcome::ReportedFatal},
        {Delete, Outcome::ReportedFatal},
        {Rename, Outcome::ReportedFatal}},
       // Whatever the failure left, the recovery at the next start makes of it the files as they
       // were or as the removal makes them, whole, with no temporary file behind.
       [](FileCall, int, const Files& before, const Files& after, const Files& now) {
         testing::TempDir dir;
         Restore(now);
         if (!FinishInterruptedRemoval()) return false;
         const Files recovered = Snapshot();
         const std::string view = View(recovered, kUsers, kWorlds);
         return recovered.size() == before.size() &&
                (view == View(before, kUsers, kWorlds) || view == View(after, kUsers, kWorlds));
       }},
      {"RenameUser",
       true,
       true,
       [] { return Keep(RenameUser("NEU", "pw")); },
       {{Open, Outcome::ReportedFatal}, {Rename, Outcome::ReportedFatal}},
       [](FileCall call, int nth, const Files& before, const Files&, const Files& now) {
         if (call != Rename) return false;
         Files expected = before;
         const char* extensions[] = {".usr", ".utc", ".uin"};
         for (int i = 0; i < nth - 1; ++i) {
           expected["user/NEU" + std::string(extensions[i])] = before.at("user/ANNA" + std::string(extensions[i]));
           expected.erase("user/ANNA" + std::string(extensions[i]));
         }
         return expected == now;
       }},
      {"MakeWorld", false, false,
       [] {
         return Keep(MakeWorld("NEU", "np", {FilledGrid(61), FilledGrid(62)}, false));
       },
       reported, nullptr, true},
      {"AddWorldAreas", false, false,
       [] {
         return Keep(AddWorldAreas("WELT", "wpw", [](const std::vector<AreaGrid>& held) {
           return held.size() == 3 ? std::vector<AreaGrid>{FilledGrid(63)} : std::vector<AreaGrid>{};
         }));
       },
       reported, nullptr, true},
      {"ReadWorldAreas", false, false,
       [] {
         const FileResult<std::vector<AreaGrid>> areas = ReadWorldAreas("WELT");
         return Keep(areas.outcome) && areas.value.size() == 3 && areas.value[2] == FilledGrid(33);
       },
       reported, nullptr, true},
      {"RenameWorld",
       true,
       false,
       [] { return Keep(RenameWorld("WELT", "NEU", "wpw")); },
       {{Open, Outcome::ReportedFatal}, {Rename, Outcome::ReportedFatal}},
       [](FileCall call, int nth, const Files& before, const Files&, const Files& now) {
         if (call != Rename || nth != 2) return false;
         Files expected = before;
         expected["welt/NEU.wlt"] = before.at("welt/WELT.wlt");
         expected.erase("welt/WELT.wlt");
         return expected == now;
       }},
  };
}

struct FaultRun {
  bool value = false;
  FileOutcome outcome;              // what the operation returned
  std::vector<std::string> shown;   // screens at each message
  std::vector<std::string> output;  // lines after the screen was given back
  RunResult ended;                  // how the game's call site ends on a failed access
  std::vector<std::string> endLines;
  Files files;
  std::array<int, kFileCallKinds> counts{};  // calls of each kind the operation made
};

class StorageFaults : public ::testing::TestWithParam<Scenario> {
 protected:
  void TearDown() override {
    ClearFaults();
    static_cast<void>(CloseAllOpenFiles());
  }

  // Lays out the game files, opens what the operation needs, then runs it with `fault` planted.
  FaultRun RunWith(const Scenario& s, std::optional<PlantedFault> fault) {
    testing::TempDir dir;
    Restore(GameFiles());
    FaultRun run;
    Headless screen;
    for (int i = 0; i < 3; ++i) {
      screen
          .Check([&] {
            std::string rows;
            for (int row = 1; row <= kScreenRows; ++row) rows += screen.Row(row) + "\n";
            run.shown.push_back(rows);
          })
          .Enter();
    }
    if (s.openWorld) {
      EXPECT_TRUE(OpenWorld("WELT"));
    }
    if (s.openUser) {
      EXPECT_TRUE(OpenUserFiles("ANNA", false, "pw"));
    }
    ClearFaults();
    if (fault) PlantFault(*fault);
    gOutcome = {};
    run.value = s.run();
    run.outcome = gOutcome;
    if (fault) {
      EXPECT_TRUE(AllFaultsFired());
    }
    for (FileCall call : kAllCalls) run.counts[static_cast<std::size_t>(call)] = FileCallCount(call);
    ClearFaults();
    run.output = screen.OutputLines();
    // The game's call site on a failed access: the abnormal end, which touches no file.
    if (run.outcome.AccessFailed()) {
      run.ended = RunHeadless([&] { EndOnFailure(run.outcome); });
      run.endLines = screen.OutputLines();
    }
    // What a failed operation leaves open (the game ends then) is closed; the files are read by name.
    static_cast<void>(CloseAllOpenFiles());
    run.files = Snapshot();
    return run;
  }
};

// The end the rules give the operation when the call fails. Storage shows nothing and writes no
// line either way.
void ExpectRuledEnd(const Scenario& s, FileCall call, const FaultRun& run) {
  const InjectedError error = ErrorFor(call);
  const auto rule = s.outcomes.find(call);
  EXPECT_TRUE(run.shown.empty());
  EXPECT_TRUE(run.output.empty());
  EXPECT_FALSE(run.value);
  EXPECT_FALSE(run.outcome);
  EXPECT_EQ(run.outcome.code, error.number);
  switch (rule == s.outcomes.end() ? Outcome::Fatal : rule->second) {
    case Outcome::Fatal: {
      // The game ends on it: "Runtime error N at FILE:LINE." with status N, the place in storage
      // where the call failed.
      ASSERT_TRUE(run.outcome.AccessFailed()) << ::testing::PrintToString(run.outcome);
      EXPECT_EQ(run.ended.end, RunEnd::Exited);
      EXPECT_EQ(run.ended.status, error.number);
      ASSERT_FALSE(run.endLines.empty());
      const std::string& line = run.endLines.back();
      EXPECT_EQ(line.rfind("Runtime error " + std::to_string(error.number) + " at ", 0), 0u) << line;
      EXPECT_NE(std::string(run.outcome.site.file_name()).find("/storage/src/"), std::string::npos)
          << run.outcome.site.file_name();
      break;
    }
    case Outcome::Reported:
    case Outcome::ReportedFatal:
      // The program may go on after it (the game shows its message; the tools write their line).
      if (!s.tool) {
        EXPECT_FALSE(run.outcome.AccessFailed()) << ::testing::PrintToString(run.outcome);
      }
      EXPECT_EQ(run.outcome.fatal, rule->second == Outcome::ReportedFatal);
      break;
  }
}

TEST_P(StorageFaults, EveryFailingCallEndsAsRuledAndLeavesNothingTorn) {
  const Scenario& s = GetParam();
  const Files& before = GameFiles();
  // The fault-free run: the complete new state, and how many calls of each kind it makes.
  const FaultRun clean = RunWith(s, std::nullopt);
  ASSERT_TRUE(clean.value) << ::testing::PrintToString(clean.outcome);
  const std::string beforeView = View(before, kUsers, kWorlds);
  const std::string afterView = View(clean.files, kUsers, kWorlds);
  ASSERT_EQ(beforeView.find("BROKEN"), std::string::npos);
  ASSERT_EQ(afterView.find("BROKEN"), std::string::npos);

  int tried = 0;
  for (FileCall call : kAllCalls) {
    const int calls = clean.counts[static_cast<std::size_t>(call)];
    for (int nth = 1; nth <= calls; ++nth) {
      // A write fails before it writes anything, and once more on a disk that fills up during it.
      for (bool full : call == FileCall::Write ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
        SCOPED_TRACE(std::string(s.name) + ": " + std::string(FileCallName(call)) + " #" + std::to_string(nth) +
                     " of " + std::to_string(calls) + (full ? ", disk full" : ""));
        const FaultRun run = RunWith(s, PlantedFault{call, nth, ErrorFor(call).errnoValue, full});
        ++tried;
        ExpectRuledEnd(s, call, run);
        const std::string nowView = View(run.files, kUsers, kWorlds);
        const bool named = s.namedState && s.namedState(call, nth, before, clean.files, run.files);
        const bool doubledLast = View(run.files, kUsers, kWorlds, true) == beforeView;
        EXPECT_TRUE(nowView == beforeView || nowView == afterView || named || doubledLast)
            << "neither as before nor complete:\n"
            << nowView.substr(0, 400);
      }
    }
  }
  EXPECT_GT(tried, 0);
  RecordProperty("faults", tried);
}

INSTANTIATE_TEST_SUITE_P(Operations, StorageFaults, ::testing::ValuesIn(Scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           std::string name;
                           for (char c : std::string(info.param.name))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace morvane
