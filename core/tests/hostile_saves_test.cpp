// The game started on a damaged or hostile data folder, over the real file stores: it starts,
// never hangs, keeps the player's chips where the file was readable, keeps the bad file, says
// what it did and does not write over what it could not read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/LocalData.h"
#include "core/MyInfo.h"
#include "core_fixture.h"
#include "kill_point.h"
#include "plat/base64.h"
#include "plat/files.h"
#include "plat/json.h"
#include "plat/run_status.h"

namespace fs = std::filesystem;

namespace {

using core_test::CoreFixture;
using core_test::kNowUnix;

constexpr uint64_t kChips = 123'456'789;

// Builds a stored player record the way the game does: a first-run record with the given chips and
// pending bonuses, serialised and then Base64 encoded so that it can be held as a string in the
// preferences. The pending text is a comma-separated list such as \"10,20\".
std::string RecordText(uint64_t chips, std::string pending = {}) {
  LocalData d = LocalData::FirstRun(plat::DateTimeUtc::FromUnixSeconds(kNowUnix));
  d.LocalChip = chips;
  d.is_welcome = false;
  d.levelup_bonus_list = std::move(pending);
  plat::RecordWriter w{std::string(LocalData::kRecordType)};
  d.WriteTo(w);
  return plat::Base64Encode(w.bytes());
}

std::string PrefsText(const plat::PrefsMap& values) {
  plat::Json j = plat::Json::object();
  for (const auto& [k, v] : values) j[k] = v;
  return j.dump();
}

// Gives balanced brackets, so Nested(2) is \"[[]]\": the text is valid JSON and only its depth can
// be objected to.
std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(depth, ']'); }

// The fault hook is a plain function and cannot capture, so the test passes the error number
// through this global.
int g_err = 0;
int ReadFails(std::string_view step, const fs::path& path) {
  return step == "open" && path.filename() == "prefs.json" ? g_err : 0;
}

class HostileSavesTest : public CoreFixture {
 protected:
  // Puts the preferences in a real file in the test's folder, so that they outlast the engine and
  // the next start reads what the last one wrote.
  plat::EngineConfig fileConfig() {
    plat::EngineConfig cfg = config();
    cfg.prefs = std::make_shared<plat::FilePrefsStore>(data / "prefs.json");
    return cfg;
  }
  // Starts a new engine on the same folder. Managers and player data from an earlier start belong
  // to the old engine, so callers must take them afresh from the result.
  DataManager& boot() {
    restart(fileConfig());
    return *DataManager::Instance();
  }
  // Matches by prefix because kept-aside copies and temporary files end in a part that varies.
  bool anyNamed(std::string_view prefix) const {
    for (const auto& e : fs::directory_iterator(data.path()))
      if (e.path().filename().string().starts_with(prefix)) return true;
    return false;
  }
};

TEST_F(HostileSavesTest, EveryHostileDataFolderStartsAndKeepsWhatItCanRead) {
  const std::string goodPrefs = PrefsText({{std::string(MyInfo::kLocalDataKey), RecordText(kChips)}});
  struct Case {
    const char* name;
    std::function<void(const plat::testing::TempDir&)> setUp;
    uint64_t chips;         // the player's chips after the start
    const char* said;       // a line the start logs
    const char* blocked;    // the store whose saving stays off, or nullptr
    const char* keptAside;  // the prefix of a kept-aside copy, or nullptr
  };
  // Chips tell which file was lost: a readable prefs.json keeps kChips, an unreadable one starts a
  // guest with 1,000,000. Content that was read but is bad gets copied aside and saving goes on; a
  // file that could not be read at all, such as a FIFO, a device or an oversize one, blocks saving
  // to that store. A single foreign value costs only itself, so the chips beside it survive.
  const std::vector<Case> cases = {
      {"deeply nested localtemp.sav",
       [&](const auto& d) {
         d.write("prefs.json", goodPrefs);
         d.write("localtemp.sav", "{\"timebonus\":" + Nested(300'000) + "}");
       },
       kChips, "nested deeper than 64 levels", nullptr, "localtemp.sav.unreadable-"},
      {"deeply nested prefs.json", [&](const auto& d) { d.write("prefs.json", "{\"x\":" + Nested(300'000) + "}"); },
       1'000'000, "nested deeper than 64 levels", nullptr, "prefs.json.unreadable-"},
      {"FIFO as localtemp.sav",
       [&](const auto& d) {
         d.write("prefs.json", goodPrefs);
         // Opening a FIFO for reading normally waits for a writer, and none comes here, so a start
         // that simply opened the file would hang.
         ASSERT_EQ(::mkfifo((d / "localtemp.sav").c_str(), 0600), 0);
       },
       kChips, "is a FIFO", "localtemp.sav", nullptr},
      {"FIFO as prefs.json", [&](const auto& d) { ASSERT_EQ(::mkfifo((d / "prefs.json").c_str(), 0600), 0); },
       1'000'000, "is a FIFO", "prefs.json", nullptr},
      {"localtemp.sav linked to /dev/zero",
       [&](const auto& d) {
         d.write("prefs.json", goodPrefs);
         // Reading /dev/zero has no end, so the kind of file has to be checked on the link's
         // target before its content is read.
         fs::create_symlink("/dev/zero", d / "localtemp.sav");
       },
       kChips, "is a character device", "localtemp.sav", nullptr},
      {"oversize localtemp.sav",
       [&](const auto& d) {
         d.write("prefs.json", goodPrefs);
         // One byte over the limit, the smallest size that must be refused.
         d.write("localtemp.sav", std::string(plat::kMaxSaveFileBytes + 1, ' '));
       },
       kChips, "too large for a save file", "localtemp.sav", nullptr},
      {"one foreign value in prefs.json",
       [&](const auto& d) { d.write("prefs.json", goodPrefs.substr(0, goodPrefs.size() - 1) + ",\"volume\":5}"); },
       kChips, "'volume' is number, not a string", nullptr, "prefs.json.unreadable-"},
      {"dangling prefs.json link", [&](const auto& d) { fs::create_symlink(d / "moved-away.json", d / "prefs.json"); },
       1'000'000, "which does not exist", "prefs.json", nullptr},
      {"stale temp files",
       [&](const auto& d) {
         d.write("prefs.json", goodPrefs);
         d.write("prefs.json.tmp-a1B2c3", "{");
         d.write("localtemp.sav.tmp-x9Y8z7", "{");
       },
       kChips, "removed", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old engine is stopped before the folder is emptied, so it cannot write a file back into
    // the next case's folder.
    shutdown();
    // remove_all deletes a symbolic link itself and not what it points to, so the /dev/zero case
    // leaves the device alone.
    for (const auto& e : fs::directory_iterator(data.path())) fs::remove_all(e.path());
    c.setUp(data);
    // Cleared between the shutdown and the start, so that the counts below cover this start alone.
    log.clear();
    DataManager& dm = boot();
    ASSERT_TRUE(dm.IsReady()) << dm.StartupError();
    EXPECT_EQ(dm.myInfo->Chip, c.chips);
    EXPECT_GE(log.count(c.said), 1) << log.dump();
    EXPECT_FALSE(anyNamed("prefs.json.tmp-"));
    EXPECT_FALSE(anyNamed("localtemp.sav.tmp-"));
    if (c.keptAside) {
      EXPECT_TRUE(anyNamed(c.keptAside));
    }

    // Play on: a claim and a chip change are saved, except to a store that must stay untouched.
    dm.SetKeyData("timebonus", kNowUnix);
    dm.myInfo->Chip += 1;
    dm.myInfo->LocalDataSave();
    step();
    const std::string problem = plat::RunStatus::SaveProblem();
    if (c.blocked) {
      // The problem names the blocked store first, which shows that saving is off for that file
      // and not for the other.
      EXPECT_TRUE(problem.starts_with(std::string(c.blocked) + ": ")) << problem;
    } else {
      EXPECT_EQ(problem, "");
      shutdown();
      // A fresh start reads the added chip back from disk, which proves that the save reached the
      // file.
      EXPECT_EQ(boot().myInfo->Chip, c.chips + 1);
    }
  }
}

TEST_F(HostileSavesTest, AnUnreadablePlayerRecordIsNeverReplacedByANewGuest) {
  data.write("prefs.json", PrefsText({{std::string(MyInfo::kLocalDataKey), RecordText(kChips)}}));
  for (const int err : {EACCES, EIO}) {
    SCOPED_TRACE(err);
    g_err = err;
    // Set before the start, because the player record is read while the game boots.
    plat::SetFileFaultHook(&ReadFails);
    log.clear();
    DataManager& dm = boot();
    EXPECT_TRUE(dm.IsReady());
    EXPECT_EQ(dm.myInfo->Chip, 1'000'000u);  // plays on as a guest for this run only
    EXPECT_GE(log.count(plat::LogLevel::Error, std::strerror(err)), 1) << log.dump();
    EXPECT_NE(plat::RunStatus::SaveProblem().find("prefs.json: "), std::string::npos);
    // The guest's run ends while the fault is still in place, so the file cannot become readable
    // again under a game that holds guest data.
    shutdown();
    plat::SetFileFaultHook(nullptr);
    // Nothing is set aside: the file's content was never seen to be bad, it just could not be
    // opened.
    EXPECT_FALSE(anyNamed("prefs.json.unreadable"));
    // With the fault gone the same file gives the old chips, so the guest's 1,000,000 was not
    // written over them.
    EXPECT_EQ(boot().myInfo->Chip, kChips);
    EXPECT_EQ(plat::RunStatus::SaveProblem(), "");
    shutdown();
  }
}

TEST_F(HostileSavesTest, AKillAtAnyStepOfATemporaryStoreWriteLeavesTheOldOrTheNewValue) {
  for (std::string_view step : plat::testing::AtomicWriteSteps()) {
    SCOPED_TRACE(step);
    shutdown();
    // Every step starts from the stored value 1, so the 2 written below can be told from it.
    data.write("localtemp.sav", "{\"timebonus\":1}");
    boot();
    EXPECT_TRUE(plat::testing::KilledAt(step, [] { DataManager::Instance()->SetKeyData("timebonus", 2); }));
    shutdown();
    log.clear();
    DataManager& dm = boot();
    const auto v = dm.GetKeyDataInt64("timebonus");
    ASSERT_TRUE(v.has_value()) << log.dump();
    // Syncing the folder comes after the new file has taken the old one's place, so a kill there
    // already shows 2. At each other step the old file is still in place and gives 1.
    EXPECT_EQ(*v, step == "dir-fsync" ? 2 : 1);
    // A kill can leave the temporary file behind; the next start has to clear it away.
    EXPECT_FALSE(anyNamed("localtemp.sav.tmp-"));
    EXPECT_FALSE(anyNamed("localtemp.sav.unreadable"));
  }
}

TEST_F(HostileSavesTest, LevelUpBonusesSurviveAQuitBeforeTheCollectAndArePaidOnce) {
  DataManager& dm = boot();
  MyInfo& me = *dm.myInfo;
  const uint64_t before = me.Chip;
  // A spin gains two levels (10 + 20 chips pending) and saves at once; the game ends before the
  // level-up overlay is collected.
  me.Exp = 301;
  me.CheckLocalLevelup();
  ASSERT_EQ(me.LevelUpBonusList, (std::vector<uint64_t>{10, 20}));
  // Saved with the bonuses still pending, so the record holds both the new level and what is owed
  // for it.
  me.LocalDataSave();
  step();
  shutdown();

  log.clear();
  MyInfo& again = *boot().myInfo;
  // The next start pays what was pending, 10 + 20 = 30, without the overlay.
  EXPECT_EQ(again.Chip, before + 30);
  EXPECT_EQ(again.Level, 3);
  EXPECT_TRUE(again.LevelUpBonusList.empty());
  EXPECT_EQ(log.count(plat::LogLevel::Info, "2 level-up bonus(es) of 30 chips left uncollected"), 1) << log.dump();
  step();
  shutdown();
  // The payment must be saved together with the emptied list; otherwise this third start would add
  // the 30 again.
  EXPECT_EQ(boot().myInfo->Chip, before + 30) << "paid once";

  // Collected in the same run: nothing is pending at the next start.
  MyInfo& third = *DataManager::Instance()->myInfo;
  third.Exp = third.MaxExp + 1;
  third.CheckLocalLevelup();
  // The first save stores the bonus as pending and the one after the collect must replace it.
  // Chips saved without clearing the list would be paid a second time at the next start.
  third.LocalDataSave();
  for (uint64_t b : third.LevelUpBonusList) third.Chip += b;
  third.LevelUpBonusList.clear();
  third.LocalDataSave();
  const uint64_t collected = third.Chip;
  step();
  shutdown();
  EXPECT_EQ(boot().myInfo->Chip, collected);
}

// A damaged or forged list of pending level-up bonuses pays no bonus the level table does not
// (its largest is 40) and no more bonuses than it has levels (4).
TEST_F(HostileSavesTest, StoredLevelUpBonusesAreBoundedByTheLevelTable) {
  // Too large bonuses are dropped one by one, not cut to 40: in the second case the 10 is still
  // paid, and the other value, 2^64 - 1, would have wrapped the sum to 9. Too many are cut in
  // number, so six times 40 pays 4 x 40 = 160.
  const struct {
    const char* pending;
    uint64_t paid;
    const char* said;  // a line the start logs, or nullptr
  } cases[] = {
      {"10,20,30,40", 100, nullptr},
      {"10,18446744073709551615", 10, "1 stored level-up bonus(es) above 40, the largest \"Json/level_Info\" pays"},
      {"41", 0, "1 stored level-up bonus(es) above 40"},
      {"40,40,40,40,40,40", 160, "6 stored level-up bonuses are more than the 4 levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pending);
    shutdown();
    for (const auto& e : fs::directory_iterator(data.path())) fs::remove_all(e.path());
    data.write("prefs.json", PrefsText({{std::string(MyInfo::kLocalDataKey), RecordText(kChips, c.pending)}}));
    log.clear();
    MyInfo& me = *boot().myInfo;
    EXPECT_EQ(me.Chip, kChips + c.paid);
    if (c.said) {
      EXPECT_EQ(log.count(plat::LogLevel::Warning, c.said), 1) << log.dump();
    }
    // Paid once: the record no longer holds them.
    step();
    shutdown();
    EXPECT_EQ(boot().myInfo->Chip, kChips + c.paid);
  }
}

TEST_F(HostileSavesTest, AnOlderRecordWithoutPendingBonusesLoadsAsNonePending) {
  // Written field by field with just two fields, as LocalData's own writer would add the pending
  // list too. Fields the record lacks must fall back to defaults instead of making it unreadable.
  plat::RecordWriter w{std::string(LocalData::kRecordType)};
  w.add("LocalChip", kChips);
  w.add("local_level", int32_t{2});
  data.write("prefs.json", PrefsText({{std::string(MyInfo::kLocalDataKey), plat::Base64Encode(w.bytes())}}));
  MyInfo& me = *boot().myInfo;
  EXPECT_EQ(me.Chip, kChips);
  EXPECT_TRUE(me.LevelUpBonusList.empty());
}

}  // namespace
