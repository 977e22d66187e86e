/*
 * Checks how DataManager starts, refuses bad tables and carries values from one run to the next.
 * The engine is relaunched over the same test folders and stores, so what a second boot() reads
 * must have been saved and not just held in memory. Keyed values travel through localtemp.sav in
 * the data folder, while spin statistics travel through the preference store as an encoded record.
 * Tests that prepare files by hand call shutdown() first, so that no engine is running over them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core_fixture.h"
#include "plat/base64.h"
#include "plat/binrecord.h"

namespace {

using core_test::CoreFixture;

// A file that cannot be opened also gives an empty string, so a test that expects an empty file
// has to check separately that it exists.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Matches by the start of the name, so whatever follows "unreadable" in the file name does not
// matter.
std::vector<std::filesystem::path> SetAside(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().starts_with("localtemp.sav.unreadable")) out.push_back(e.path());
  return out;
}

class DataManagerTest : public CoreFixture {
 protected:
  DataManager& boot() {
    restartApp();
    return *DataManager::Instance();
  }
  // Reads the count from the saved preferences and not from the running manager. Any failure on
  // the way (decoding, parsing, a missing field) gives -1, so a stored 0 can be told from nothing
  // stored.
  int32_t storedSpinCount() const {
    const auto bytes = plat::Base64Decode(saved("com.QZ.spindata"));
    if (!bytes) return -1;
    const auto r = plat::RecordReader::Parse(*bytes);
    return r ? r->get<int32_t>("SpinCount").value_or(-1) : -1;
  }
};

TEST_F(DataManagerTest, StartUpBuildsTheSharedRecords) {
  DataManager& dm = boot();
  ASSERT_TRUE(dm.IsReady()) << dm.StartupError();
  EXPECT_EQ(dm.myInfo->platform, Platform::Android);
  const SlotInfo& slot = *dm.slotInfo;
  EXPECT_EQ(slot.betList, (std::vector<uint64_t>{400, 1'000, 2'000, 4'000, 10'000, 20'000, 40'000}));
  EXPECT_EQ(slot.betLevelLimit, std::vector<int>(7, 0));
  EXPECT_EQ(slot.BetIndex, 0);
  EXPECT_EQ(slot.Bet, 400u);
  ASSERT_EQ(slot.baseJackpotList.size(), 1u);
  // Checked as a range with both ends included, so the test does not depend on the exact number
  // drawn.
  EXPECT_GE(slot.baseJackpotList[0], 28'000);
  EXPECT_LE(slot.baseJackpotList[0], 34'999);
  ASSERT_EQ(slot.jackpotList.size(), 1u);
  EXPECT_GE(slot.jackpotList[0], 10'000);
  EXPECT_LE(slot.jackpotList[0], 14'999);
  EXPECT_EQ(dm.slotList->Count(), 0);

  // The list starts empty and grows on request: the first call makes an entry, index 0 returns
  // that same one, and index 1 adds another, which gives the size 2.
  EXPECT_TRUE(dm.IsEmptySpinInfoList());
  SpinInfo* first = dm.GetFirstSpinInfo();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(dm.GetSpinInfo(0), first);
  EXPECT_NE(dm.GetSpinInfo(1), first);
  EXPECT_EQ(dm.spinInfoList.size(), 2u);
}

TEST_F(DataManagerTest, MissingOrMalformedTablesStopStartUpWithOneError) {
  struct Case {
    const char* file;
    const char* text;  // nullptr: the file is missing
    const char* error;
  };
  // Rows count from zero. 3000000000 is above the 32-bit limit of 2147483647, and the lowest
  // values allowed are 1 for EXP and 0 for BC.
  const std::vector<Case> cases = {
      {"Json/level_Info.json", nullptr, "\"Json/level_Info\" not found"},
      {"Json/level_Info.json", "[", "\"Json/level_Info\" is not valid JSON"},
      {"Json/level_Info.json", "{}", "\"Json/level_Info\" is not a JSON array"},
      {"Json/level_Info.json", "[]", "\"Json/level_Info\" has no rows"},
      {"Json/level_Info.json", R"([{"EXP":100,"BC":10},{"EXP":200}])",
       "\"Json/level_Info\" row 1: member \"BC\" is missing"},
      {"Json/level_Info.json", R"([{"EXP":0,"BC":10}])", "\"Json/level_Info\" row 0: member \"EXP\" is 0, below 1"},
      {"Json/level_Info.json", R"([{"EXP":3000000000,"BC":10}])",
       "\"Json/level_Info\" row 0: member \"EXP\" is outside the 32-bit range"},
      {"Json/level_Info.json", R"([{"EXP":100,"BC":-5}])", "\"Json/level_Info\" row 0: member \"BC\" is -5, below 0"},
      {"Json/SlotList.json", nullptr, "\"Json/SlotList\" not found"},
      {"Json/SlotList.json", R"([{"SI":1,"J":0,"L":0,"LL":1},{"SI":2,"J":0,"LL":1}])",
       "\"Json/SlotList\" element 1: member \"L\" is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // The engine is stopped and both tables are written good again before one is spoiled, so a
    // case cannot fail because of the file that an earlier one broke or removed.
    shutdown();
    writeResource("Json/level_Info.json", core_test::kLevelTable);
    writeResource("Json/SlotList.json", "[]");
    if (c.text)
      writeResource(c.file, c.text);
    else
      std::filesystem::remove(resources / c.file);
    log.clear();

    DataManager& dm = boot();
    EXPECT_FALSE(dm.IsReady());
    EXPECT_EQ(dm.StartupError(), c.error);
    EXPECT_EQ(log.errors(), 1) << log.dump();
    EXPECT_TRUE(log.contains(std::string("DataManager.Init():: start-up stopped: ") + c.error));
    // The quit is checked after one frame has run.
    step();
    EXPECT_TRUE(engine().hasQuit());
  }
}

TEST_F(DataManagerTest, TemporaryStoreRoundTripAndMissingFile) {
  DataManager& dm = boot();
  // The first read created an empty file; every key is absent and both rewards are available.
  EXPECT_TRUE(std::filesystem::exists(data / "localtemp.sav"));
  EXPECT_EQ(ReadText(data / "localtemp.sav"), "");
  EXPECT_FALSE(dm.GetKeyData("timebonus"));
  EXPECT_TRUE(dm.myInfo->time_bonus);
  EXPECT_TRUE(dm.myInfo->shop_bonus);

  // One value is stored as a number and one as a string of digits. Both must come back as integers
  // after the restart.
  dm.SetKeyData("timebonus", int64_t{1'740'830'000});
  dm.SetKeyData("shopbonus", "1740830001");
  DataManager& again = boot();
  EXPECT_EQ(again.GetKeyDataInt64("timebonus"), 1'740'830'000);
  EXPECT_EQ(again.GetKeyDataInt64("shopbonus"), 1'740'830'001);
  again.RemoveKeyData("shopbonus");
  EXPECT_EQ(boot().GetKeyData("shopbonus"), std::nullopt);
}

TEST_F(DataManagerTest, UnreadableTemporaryStoreIsKeptAside) {
  shutdown();
  // Cut off in the middle of the object, like a write that never finished.
  data.write("localtemp.sav", "{\"timebonus\": 17");
  DataManager& dm = boot();
  EXPECT_EQ(log.count(plat::LogLevel::Warning, "localtemp.sav is unreadable"), 1) << log.dump();
  EXPECT_TRUE(dm.myInfo->time_bonus);
  const auto aside = SetAside(data.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside[0]), "{\"timebonus\": 17");

  // The store must work again after the bad file was moved: the new value survives a restart, and
  // the count stays at 1 because this time nothing is set aside.
  dm.SetKeyData("timebonus", 5);
  EXPECT_EQ(boot().GetKeyDataInt64("timebonus"), 5);
  EXPECT_EQ(SetAside(data.path()).size(), 1u);
}

TEST_F(DataManagerTest, ValuesThatAreNotIntegersCountAsAbsent) {
  struct Case {
    const char* json;
    std::optional<int64_t> value;
  };
  // A number in exponent form counts if it is whole, and a string counts if all of it is a number,
  // so "99" passes and "12 apples" does not. INT64_MAX passes, and one more is out of range.
  const std::vector<Case> cases = {
      {"12", 12},
      {"-3", -3},
      {"1.74e9", 1'740'000'000},
      {"\"99\"", 99},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", std::nullopt},
      {"1.5", std::nullopt},
      {"\"12 apples\"", std::nullopt},
      {"\"\"", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
      {"[1]", std::nullopt},
  };
  DataManager& dm = boot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    dm.SetKeyData("k", plat::Json::parse(c.json));
    // Cleared after the write, so the count below belongs to the read alone: no warning for a
    // usable value, exactly one for an unusable one.
    log.clear();
    EXPECT_EQ(dm.GetKeyDataInt64("k"), c.value);
    EXPECT_EQ(log.warnings(), c.value ? 0 : 1);
  }
}

TEST_F(DataManagerTest, FailedWriteKeepsTheValueAndDoesNotThrow) {
  shutdown();
  // The data folder path names a file, so nothing can be written inside it.
  const auto blocked = data.write("not-a-folder", "x");
  plat::EngineConfig cfg = config();
  cfg.dataDir = blocked;
  restart(std::move(cfg));
  DataManager* dm = DataManager::Instance();
  // Drops whatever start-up logged about the blocked folder, so the messages checked next come
  // from SetKeyData.
  log.clear();
  EXPECT_NO_THROW(dm->SetKeyData("timebonus", 42));
  EXPECT_GE(log.errors() + log.warnings(), 1);
  EXPECT_TRUE(log.contains("localtemp.sav could not be written; values kept in memory"));
  EXPECT_EQ(dm->GetKeyDataInt64("timebonus"), 42);
}

TEST_F(DataManagerTest, StatisticsAreSavedOnPauseAndAtQuit) {
  DataManager& dm = boot();
  step();
  // 0 and not -1: a readable record is already stored after the first frame, before any pause.
  EXPECT_EQ(storedSpinCount(), 0);
  dm.myInfo->GetSpinData().SpinCount = 5;
  engine().SetPaused(true);
  EXPECT_EQ(storedSpinCount(), 5);  // stored at once: the app may be killed in the background
  engine().SetPaused(false);

  dm.myInfo->GetSpinData().SpinCount = 6;
  log.clear();
  // No pause comes between this change and the quit, so the 6 can only have been saved by the
  // shutdown itself.
  shutdown();
  EXPECT_EQ(storedSpinCount(), 6);
  EXPECT_TRUE(log.contains(
      "DataManager.Dispose():: Unload All Data Resources....................................................."));
}

}  // namespace
