/*
 * Checks the machine catalogue from text to unlock decision. SetFromText parses a JSON table and
 * appends its entries, and Set does the same for the table found by resource path; the lookups
 * then go by position in the list (GetInfo, GetSlotIndex) or by machine number (SlotOpen). Most
 * tests need only a SlotList and a string. The resource test restarts the engine on a temporary
 * folder, and one test reads the shipped table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SlotList.h"
#include "plat/files.h"
#include "plat/log.h"
#include "scene_fixture.h"
#include "temp_dir.h"

namespace {

// One entry for each outcome: machine 5 is open from level 1, 7 opens at level 10 and is a jackpot
// machine, and 9 is locked by its flag.
constexpr const char* kThree =
    R"([{"SI":5,"J":0,"L":0,"LL":1},{"SI":7,"J":1,"L":0,"LL":10},{"SI":9,"J":0,"L":1,"LL":1}])";

TEST(SlotListCatalogue, UnlockRule) {
  SlotList list;
  ASSERT_TRUE(list.SetFromText(kThree));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_TRUE(list.GetInfo(1)->is_jackpot);
  EXPECT_EQ(list.GetSlotIndex(2), 9);

  struct Case {
    int machine;
    int level;
    bool open;
  };
  // Levels 9 and 10 for machine 7 pin the boundary: the unlock level itself already opens the
  // machine.
  const std::vector<Case> cases = {
      {5, 5, true},  {7, 5, false}, {7, 9, false},
      {7, 10, true}, {9, 1, false}, {9, 99, false},  // locked by its flag at any level
      {3, 5, false},                                 // no entry for that machine
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "machine " << c.machine << " level " << c.level);
    EXPECT_EQ(list.SlotOpen(c.machine, c.level), c.open);
  }
  // Tile locks at level 5: open, locked by level, locked by flag.
  EXPECT_FALSE(list.GetInfo(0)->IsLocked(5));
  EXPECT_TRUE(list.GetInfo(1)->IsLocked(5));
  EXPECT_TRUE(list.GetInfo(2)->IsLocked(5));
}

TEST(SlotListCatalogue, FirstEntryOfAMachineDecides) {
  SlotList list;
  // The second entry for machine 4 would open it, but the lookup stops at the first, which is
  // locked by its flag.
  ASSERT_TRUE(list.SetFromText(R"([{"SI":4,"J":0,"L":1,"LL":1},{"SI":4,"J":0,"L":0,"LL":1}])"));
  EXPECT_FALSE(list.SlotOpen(4, 50));
  ASSERT_TRUE(list.SetFromText(R"([{"SI":6,"J":0,"L":0,"LL":1}])"));
  EXPECT_EQ(list.Count(), 3);  // appended
  EXPECT_TRUE(list.SlotOpen(6, 1));
}

TEST(SlotListCatalogue, OutOfRangePositionsAreReported) {
  SlotList list;
  ASSERT_TRUE(list.SetFromText("[]"));  // an empty catalogue is valid: no machine yet
  plat::LogCapture cap;
  EXPECT_EQ(list.GetInfo(0), nullptr);
  EXPECT_EQ(list.GetSlotIndex(-1), -1);
  // One error for each of the two bad positions; the valid empty table adds none, as the capture
  // starts after it.
  EXPECT_EQ(cap.errors(), 2);
}

TEST(SlotListCatalogue, MalformedTablesNameTheElement) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Elements are counted from 0. The value 4294967296 is 2 to the power of 32, which would turn
  // into 0 if it were cut to 32 bits, so it has to be refused before narrowing.
  const std::vector<Case> cases = {
      {"{", "\"Json/SlotList\" is not valid JSON"},
      {R"({"SI":1})", "\"Json/SlotList\" is not a JSON array"},
      {R"([{"SI":1,"J":0,"L":0,"LL":1}, 5])", "\"Json/SlotList\" element 1 is not an object"},
      {R"([{"SI":1,"J":0,"L":0}])", "\"Json/SlotList\" element 0: member \"LL\" is missing"},
      {R"([{"SI":"1","J":0,"L":0,"LL":1}])", "\"Json/SlotList\" element 0: member \"SI\" is not a 32-bit integer"},
      {R"([{"SI":1,"J":0.5,"L":0,"LL":1}])", "\"Json/SlotList\" element 0: member \"J\" is not a 32-bit integer"},
      {R"([{"SI":1,"J":0,"L":0,"LL":4294967296}])",
       "\"Json/SlotList\" element 0: member \"LL\" is not a 32-bit integer"},  // The switches are 0 or 1 and the unlock
                                                                               // level 1 or more: another value is a
                                                                               // fault, not a guess.
      {R"([{"SI":1,"J":0,"L":0,"LL":1},{"SI":6,"J":2,"L":0,"LL":1}])",
       "\"Json/SlotList\" element 1: member \"J\" is 2, not 0 or 1"},
      {R"([{"SI":6,"J":0,"L":-1,"LL":1}])", "\"Json/SlotList\" element 0: member \"L\" is -1, not 0 or 1"},
      {R"([{"SI":6,"J":0,"L":2,"LL":1}])", "\"Json/SlotList\" element 0: member \"L\" is 2, not 0 or 1"},
      {R"([{"SI":6,"J":0,"L":0,"LL":0}])", "\"Json/SlotList\" element 0: member \"LL\" is 0, below level 1"},
      {R"([{"SI":6,"J":0,"L":0,"LL":-3}])", "\"Json/SlotList\" element 0: member \"LL\" is -3, below level 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SlotList list;
    std::string error;
    EXPECT_FALSE(list.SetFromText(c.text, &error));
    EXPECT_EQ(error, c.error);
    // This bites where a sound element comes before the faulty one, as in the "element 1" cases:
    // that first entry must be dropped too.
    EXPECT_EQ(list.Count(), 0);  // nothing half-read is kept
  }
}

// The shipped catalogue puts every machine a new player can open before every tile that is
// locked to them, so the first tiles of the row are ones to play.
TEST(SlotListCatalogue, TheShippedRowStartsWithTheMachinesOfLevelOne) {
  const std::optional<std::string> text =
      plat::ReadFile(std::filesystem::path(SLOT_RESOURCES_DIR) / "Json/SlotList.json");
  ASSERT_TRUE(text);
  SlotList list;
  ASSERT_TRUE(list.SetFromText(*text));
  // Ends as the number of leading tiles open at level 1, which is also the position of the first
  // locked tile. The bound on Count() comes first, so GetInfo is not asked for a position past the
  // end.
  int open = 0;
  while (open < list.Count() && !list.GetInfo(open)->IsLocked(1)) ++open;
  EXPECT_GT(open, 0);
  for (int i = open; i < list.Count(); ++i)
    EXPECT_TRUE(list.GetInfo(i)->IsLocked(1))
        << "machine " << list.GetSlotIndex(i) << " at tile " << i << " is open at level 1 but follows a locked tile";
}

class SlotListResource : public plat::testing::SceneFixture {};

TEST_F(SlotListResource, ReadsTheTableByResourcePath) {
  plat::testing::TempDir res("slotlist-res");
  plat::EngineConfig cfg = DefaultConfig();
  cfg.resourcesDir = res.path();
  restart(std::move(cfg));

  // The folder is still empty, so this load fails, and it fails with the resource path in the
  // message.
  SlotList missing;
  std::string error;
  EXPECT_FALSE(missing.Set(&error));
  EXPECT_EQ(error, "\"Json/SlotList\" not found");

  res.write("Json/SlotList.json", kThree);
  // The first configuration was moved into the earlier restart, so a new one is built here for the
  // same folder, now holding the table.
  restart([&] {
    plat::EngineConfig c = DefaultConfig();
    c.resourcesDir = res.path();
    return c;
  }());
  SlotList list;
  EXPECT_TRUE(list.Set(&error));
  EXPECT_EQ(list.Count(), 3);
}

}  // namespace
