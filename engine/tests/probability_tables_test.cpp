// The generator's tables: the game's own data is complete and can always be satisfied, and bad
// rows or tables are reported by resource and field without stopping the generator.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "probability_fixture.h"

namespace prob_test {
namespace {

// Checks the two tables the generator plans wins from: the tiered normal wins and the free-game
// rows. The first test launches on the game's own data and proves by arithmetic that free-game
// plans can be completed in every payout band. The second swaps in one bad or missing table at a
// time, launches, and checks the logged message and how many rows were kept. It then spins through
// the welcome, normal and free-game paths, since a bad table must not stop the generator.
class ProbabilityTablesTest : public ProbabilityFixture {};

TEST_F(ProbabilityTablesTest, GameDataLoadsWholeAndEveryBandCanBeMet) {
  launch();
  EXPECT_EQ(log.errors(), 0);
  EXPECT_EQ(log.count(plat::LogLevel::Warning, "ProbabilityManager."), 0);
  for (const auto* tier : {&pm->probability_Infos_50, &pm->probability_Infos_100, &pm->probability_Infos_200,
                           &pm->probability_Infos_300, &pm->probability_Infos_400, &pm->probability_Infos_500}) {
    ASSERT_FALSE(tier->empty());
    for (const auto& e : *tier) {
      EXPECT_LE(e.index, 7);
      EXPECT_GE(e.same_count, 3);
      EXPECT_LE(e.same_count, kReels);
      EXPECT_GE(e.line_count, 1);
      EXPECT_LE(e.line_count, 25);
    }
  }
  const auto& rows = pm->free_probability_Infos;
  ASSERT_FALSE(rows.empty());
  // A pick that does not end the plan leaves the total at or below the band's bottom, so the
  // smallest row must fit in the narrowest band (150 .. 500).
  EXPECT_LE(rows.front().divided, 500 - 150);
  // No total of up to three rows lands exactly on a band's top, where no further row could fit.
  const std::vector<int> tops = {500, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9999, 2000000};
  // Holds each sum of one, two or three rows, repeats of the same row included. A set keeps equal
  // sums once, so count below is 0 or 1.
  std::set<int> totals;
  for (const auto& a : rows) {
    EXPECT_GE(a.index, 1);
    EXPECT_LE(a.index, 7);
    totals.insert(a.divided);
    for (const auto& b : rows) {
      totals.insert(a.divided + b.divided);
      for (const auto& c : rows) totals.insert(a.divided + b.divided + c.divided);
    }
  }
  for (int top : tops) EXPECT_EQ(totals.count(top), 0u) << top;
  // Every band has a row that completes the plan in one pick.
  const std::vector<std::pair<int, int>> bands = {{150, 500},   {501, 1000},  {1001, 2000},    {2001, 3000},
                                                  {3001, 4000}, {4001, 5000}, {5001, 6000},    {6001, 7000},
                                                  {7001, 8000}, {8001, 9999}, {10000, 2000000}};
  for (const auto& [low, high] : bands) {
    // Both ends are exclusive: a row of exactly 500 completes neither 150 .. 500 nor 501 .. 1000,
    // and a row of 501 does not complete the second band either.
    const bool one = std::any_of(rows.begin(), rows.end(), [&](const auto& e) {
      return (low < e.divided && e.divided < high) || (high - 150 < e.divided && e.divided < high);
    });
    EXPECT_TRUE(one) << low << " .. " << high;
  }
}

TEST_F(ProbabilityTablesTest, BadTablesAreReportedByResourceAndField) {
  const std::string emptyTiers = R"([[],[],[],[],[],[]])";
  struct Case {
    const char* name;
    const char* resource;  // file under Json/, or the one to remove when text is null
    const char* text;
    const char* message;
    // Rows expected to be left in the lowest tier and in the free table. The table a case leaves
    // alone keeps its full size: 8 rows in that tier, 36 free rows.
    size_t tier50;
    size_t freeRows;
  };
  // Rows with a missing or out-of-range field are reported and dropped, so two rows leave one.
  // Free rows that break the ascending order are reported but kept, hence 2 and 3 in the last two
  // cases. A short tier list still loads the tiers it has.
  const std::vector<Case> cases = {
      {"row without a field", "Probability_Info.json", R"([[{"SI":0,"WL":3,"COUT":1},{"SI":1,"WL":3}],[],[],[],[],[]])",
       "Json/Probability_Info tier 0 row 1: field 'COUT' is missing", 1, 36},
      {"run of no reels", "Probability_Info.json", R"([[{"SI":0,"WL":0,"COUT":1},{"SI":2,"WL":3,"COUT":1}]])",
       "Json/Probability_Info tier 0 row 0: field 'WL' is out of range (0)", 1, 36},
      {"more lines than the small win has", "Probability_Info.json",
       R"([[{"SI":0,"WL":3,"COUT":2147483647},{"SI":2,"WL":3,"COUT":1}]])",
       "Json/Probability_Info tier 0 row 0: field 'COUT' is out of range (2147483647); expected 0 to 25", 1, 36},
      {"more reels than the machine has", "Probability_Info.json",
       R"([[{"SI":0,"WL":99,"COUT":1},{"SI":2,"WL":3,"COUT":1}]])",
       "Json/Probability_Info tier 0 row 0: field 'WL' is out of range (99); expected 1 to 5", 1, 36},
      {"a symbol past the normal ones", "Probability_Info.json",
       R"([[{"SI":999999,"WL":3,"COUT":1},{"SI":2,"WL":3,"COUT":1}]])",
       "Json/Probability_Info tier 0 row 0: field 'SI' is out of range (999999); expected 0 to 19", 1, 36},
      {"a free win above every band", "Free_Probability_Info.json",
       R"([{"SI":1,"WL":4,"WP":200},{"SI":1,"WL":4,"WP":2147483647}])",
       "Json/Free_Probability_Info row 1: field 'WP' is out of range (2147483647); expected 0 to 2000000", 8, 1},
      {"too few tiers", "Probability_Info.json", R"([[{"SI":0,"WL":3,"COUT":1}],[]])",
       "Json/Probability_Info: 2 tiers listed, 6 expected", 1, 36},
      {"tier table missing", "Probability_Info.json", nullptr, "resource Json/Probability_Info is missing", 0, 36},
      {"free table not an array", "Free_Probability_Info.json", R"({"SI":1})",
       "Json/Free_Probability_Info: expected an array", 8, 0},
      {"negative planned pay", "Free_Probability_Info.json", R"([{"SI":1,"WL":4,"WP":200},{"SI":1,"WL":4,"WP":-5}])",
       "Json/Free_Probability_Info row 1: field 'WP' is out of range (-5)", 8, 1},
      {"free table missing", "Free_Probability_Info.json", nullptr, "resource Json/Free_Probability_Info is missing", 8,
       0},
      {"free rows out of order", "Free_Probability_Info.json", R"([{"SI":1,"WL":4,"WP":300},{"SI":1,"WL":4,"WP":200}])",
       "Json/Free_Probability_Info row 1: field 'WP' (200) is not above the row before it (300)", 8, 2},
      {"a free row listed again", "Free_Probability_Info.json",
       R"([{"SI":1,"WL":4,"WP":200},{"SI":1,"WL":4,"WP":200},{"SI":2,"WL":5,"WP":900}])",
       "Json/Free_Probability_Info row 1: field 'WP' (200) is not above the row before it (200)", 8, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both tables are put back first, because the case before may have replaced or removed either
    // one.
    writeResource("Json/Probability_Info.json", GameData("Probability_Info.json"));
    writeResource("Json/Free_Probability_Info.json", GameData("Free_Probability_Info.json"));
    if (c.text) {
      writeResource(std::string("Json/") + c.resource, c.text);
    } else {
      std::filesystem::remove(resources / (std::string("Json/") + c.resource));
    }
    launch(2);
    // Exactly one report: the fault must be neither passed over nor logged twice.
    EXPECT_EQ(log.count(plat::LogLevel::Error, c.message), 1) << c.message;
    EXPECT_EQ(pm->probability_Infos_50.size(), c.tier50);
    EXPECT_EQ(pm->free_probability_Infos.size(), c.freeRows);

    // The generator still composes every kind of window.
    player->SetWelcome(true);
    // The welcome count is set before the spin because the welcome path is to be composed from the
    // damaged tier table as well.
    player->SetWelcome_Spin_Count(2);
    normalSpin();  // the welcome small win
    player->SetWelcome(false);
    // With the welcome off, each of these windows must pay nothing, whatever the tables still
    // hold.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Pays(normalSpin()), 0);
    // Sets up one free game with nothing paid so far, then has FreeGameWinCheck run before the
    // free spins, which go through sets 0 to 2.
    slot->FreeGamesCount = 1;
    slot->FreeGamesTotalPayout = 0;
    pm->FreeGameWinCheck();
    for (int set = 0; set < 3; ++set) freeSpin(set);
    // Messages are counted per case, so those of this launch must not carry over into the next.
    log.clear();
  }
}

}  // namespace
}  // namespace prob_test
