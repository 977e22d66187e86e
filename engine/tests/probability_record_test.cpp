// The generator's stored record: its first run, its stored form, reloading, the debug reset and an
// unreadable stored value.
#include <functional>
#include <string>
#include <vector>

#include "plat/base64.h"
#include "plat/binrecord.h"
#include "probability_fixture.h"

namespace prob_test {
namespace {

// Checks how the probability generator keeps its shares and counters between runs, as one binary
// record held as Base64 text in the preferences. The tests launch the generator through the
// fixture and look at pm: the shares in its data and the thresholds derived from them. A second
// launch stands for a later run, so it shows only what was saved. Of and Shares flatten the two
// sides into values that compare whole.
class ProbabilityRecordTest : public ProbabilityFixture {};

struct Thresholds {
  int d100, d200, d300, d400, d500, freeGame, win;
  bool operator==(const Thresholds&) const = default;
};

// Thresholds is filled by position and every field is an int, so this order must follow its
// declaration; a swap would still compile.
Thresholds Of(const ProbabilityManager& pm) {
  return {pm.DIVIDEND_100,   pm.DIVIDEND_200, pm.DIVIDEND_300,
          pm.DIVIDEND_400,   pm.DIVIDEND_500, pm.FREE_GAME_WIN_PROBABILITY,
          pm.WIN_PROBABILITY};
}

std::vector<int> Shares(const ProbabilityData& d) {
  return {d.probability_100, d.probability_200,       d.probability_300, d.probability_400,
          d.probability_500, d.probability_free_spin, d.probability_win};
}

TEST_F(ProbabilityRecordTest, FirstRunIsStoredWithItsMembersInOrder) {
  launch();
  EXPECT_EQ(Shares(pm->data), (std::vector<int>{20, 11, 5, 3, 1, 15, 40}));
  // A tier's threshold is ten times the sum of its own share and those of the higher tiers: 1
  // gives 10, 1 + 3 gives 40, then 90, 200 and 400. The free game and win thresholds are plainly
  // ten times 15 and 40.
  EXPECT_EQ(Of(*pm), (Thresholds{400, 200, 90, 40, 10, 150, 400}));

  const auto bytes = plat::Base64Decode(storedRecord());
  ASSERT_TRUE(bytes);
  const auto reader = plat::RecordReader::Parse(*bytes);
  ASSERT_TRUE(reader);
  const std::vector<std::string> names = {
      "probability_100",       "probability_200",  "probability_300",  "probability_400",  "probability_500",
      "probability_free_spin", "probability_win",  "spin_count",       "hit_count",        "win_count",
      "free_spin_count",       "real_divided_50",  "real_divided_100", "real_divided_200", "real_divided_300",
      "real_divided_400",      "real_divided_500", "totalbet",         "totalwin",         "free_totalwin",
      "free_totalbet"};
  EXPECT_EQ(reader->names(), names);
  for (size_t i = 0; i < names.size(); ++i) {
    // The first seventeen names are the integer shares and counters; the last four, from totalbet
    // on, are doubles.
    EXPECT_EQ(reader->tagOf(names[i]), i < 17 ? plat::RecordTag::I32 : plat::RecordTag::F64) << names[i];
  }
}

// What a later run reads back: the record and the thresholds derived from it.
TEST_F(ProbabilityRecordTest, ReloadDerivesTheThresholdsFromTheStoredShares) {
  struct Case {
    const char* name;
    std::function<void(ProbabilityManager&)> change;
    std::vector<int> shares;
    Thresholds thresholds;
  };
  const std::vector<Case> cases = {
      {"first run", [](ProbabilityManager&) {}, {20, 11, 5, 3, 1, 15, 40}, {400, 200, 90, 40, 10, 150, 400}},
      {"debug reset",
       [](ProbabilityManager& m) { m.DataReset(); },
       {30, 10, 5, 3, 2, 10, 60},
       {500, 200, 100, 50, 20, 100, 600}},
      {"tuned shares",
       [](ProbabilityManager& m) {
         m.data.probability_500 = 4;
         m.data.probability_win = 25;
         m.Save();
       },
       {20, 11, 5, 3, 4, 15, 25},
       {430, 230, 120, 70, 40, 150, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empty preferences make the next launch a first run, so no case inherits the record of the
    // one before.
    storePrefs({});
    launch();
    c.change(*pm);
    // Set after the case's change, so whatever the change did to the counters cannot hide these
    // values.
    pm->data.spin_count = 7;
    pm->data.free_totalbet = 1234.5;
    pm->Save();
    launch();
    EXPECT_EQ(Shares(pm->data), c.shares);
    EXPECT_EQ(pm->data.spin_count, 7);
    EXPECT_EQ(pm->data.free_totalbet, 1234.5);
    EXPECT_EQ(Of(*pm), c.thresholds);
  }
}

TEST_F(ProbabilityRecordTest, UnreadableStoredRecordIsReplacedByAFirstRunOne) {
  storePrefs({{std::string(ProbabilityManager::kPrefsKey), "not a record"}});
  launch();
  EXPECT_EQ(log.count(plat::LogLevel::Warning, "Unable to deserialize data for key, deleting: com.XW.VY.probability"),
            1);
  EXPECT_EQ(Shares(pm->data), (std::vector<int>{20, 11, 5, 3, 1, 15, 40}));
  EXPECT_EQ(pm->data.spin_count, 0);
  // The test itself never calls Save, so a readable record here was written by the launch.
  const auto stored = PlayerPrefsSerializer<ProbabilityData>::Load(ProbabilityManager::kPrefsKey);
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, pm->data);
}

}  // namespace
}  // namespace prob_test
