// The teaser table over a spin's reels landing one by one: which reel waits, and which clips
// start and end as each reel lands, for counts, rows, thresholds, several rules and a test rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reels/IntGrid.h"
#include "engine/reels/Teaser.h"

namespace {

constexpr int kScatter = 21;
constexpr int kBonus = 22;
constexpr int kLast = 4;  // five reels

// A three-row window with `symbol` on row `row` of each of `reels`.
IntGrid Window(std::vector<int> reels, int symbol = kScatter, int row = 1) {
  IntGrid w(3, kLast + 1, 0);
  for (int reel : reels) w(row, reel) = symbol;
  return w;
}

teaser::Rule ScatterRule(std::vector<int> counted = {}, int waits = -1, int clip = 0, int threshold = 2) {
  return teaser::Rule{
      {teaser::Count{{kScatter}, std::move(counted), {}, threshold}}, {}, waits, {clip, "se_rwe", true}};
}

struct Spin {
  std::vector<int> waiting;         // the reels held for the teaser
  std::vector<std::string> events;  // "show <clip> at <reel>" / "hide <clip> at <reel>"
};

// Every reel lands in turn; with `forcedAfter` set, a stop press after that reel: the machine
// asks the table no more.
Spin Play(teaser::Table& table, const IntGrid& cells, int forcedAfter = kLast) {
  Spin spin;
  table.Reset();
  for (int reel = 0; reel <= kLast && reel <= forcedAfter; ++reel) {
    if (reel < kLast && table.Waits(reel, kLast, cells)) spin.waiting.push_back(reel + 1);
    table.Landed(reel, kLast, cells, [&](const teaser::Effect& e, bool show) {
      spin.events.push_back((show ? "show " : "hide ") + std::to_string(e.clip) + " at " + std::to_string(reel));
    });
  }
  return spin;
}

struct Case {
  const char* name;
  std::vector<teaser::Rule> rules;
  IntGrid cells;
  std::vector<int> waiting;
  std::vector<std::string> events;
};

TEST(TeaserTable, EachRuleKindAsTheReelsLand) {
  teaser::Rule onRowOne = ScatterRule();
  onRowOne.any[0].rows = {1};
  teaser::Rule either{{teaser::Count{{kBonus}, {0, 1}, {}, 1}, teaser::Count{{kScatter}, {}, {}, 4}}, {}, -1, {}};
  // A rule that is not a count: the first two reels' row 1 show the same symbol.
  teaser::Rule samePair{{}, [](int, const IntGrid& c) { return c(1, 0) != 0 && c(1, 0) == c(1, 1); }, 2, {5}};
  const std::vector<Case> cases{
      {"two scatters before the last reel hold it",
       {ScatterRule()},
       Window({0, 2}),
       {4},
       {"show 0 at 3", "hide 0 at 4"}},
      {"one scatter is short of the threshold", {ScatterRule()}, Window({2}), {}, {}},
      {"a scatter on the last reel is not counted", {ScatterRule()}, Window({1, 4}), {}, {}},
      {"three scatters hold the last reel once",
       {ScatterRule()},
       Window({0, 1, 3}),
       {4},
       {"show 0 at 3", "hide 0 at 4"}},
      {"only the counted reels count", {ScatterRule({0, 2})}, Window({0, 1, 3}), {}, {}},
      {"a middle reel waits", {ScatterRule({0, 1}, 2, 1)}, Window({0, 1}), {2}, {"show 1 at 1", "hide 1 at 2"}},
      {"a scatter after the deciding reel is not counted", {ScatterRule({0, 3}, 2)}, Window({0, 3}), {}, {}},
      {"a threshold of three", {ScatterRule({}, -1, 0, 3)}, Window({0, 3}), {}, {}},
      {"counted rows: row 1 counts", {onRowOne}, Window({0, 1}, kScatter, 1), {4}, {"show 0 at 3", "hide 0 at 4"}},
      {"counted rows: row 2 does not", {onRowOne}, Window({0, 1}, kScatter, 2), {}, {}},
      {"no cells: nothing counts", {ScatterRule()}, IntGrid(), {}, {}},
      {"either count: one bonus on reels 0 and 1", {either}, Window({1}, kBonus), {4}, {"show 0 at 3", "hide 0 at 4"}},
      {"either count: four scatters", {either}, Window({0, 1, 2, 3}), {4}, {"show 0 at 3", "hide 0 at 4"}},
      {"either count: neither", {either}, Window({0, 1, 2}), {}, {}},
      {"a test rule set off", {samePair}, Window({0, 1}, 7), {2}, {"show 5 at 1", "hide 5 at 2"}},
      {"a test rule not set off", {samePair}, Window({0}, 7), {}, {}},
      {"two rules in turn",
       {ScatterRule({0, 1}, 2, 0), teaser::Rule{{teaser::Count{{kBonus}, {0, 2}, {}, 2}}, {}, 4, {2}}},
       [] {
         IntGrid w = Window({0, 1});
         w(0, 0) = w(0, 2) = kBonus;
         return w;
       }(),
       {2, 4},
       {"show 0 at 1", "hide 0 at 2", "show 2 at 3", "hide 2 at 4"}},
  };
  for (const Case& c : cases) {
    teaser::Table table;
    table.rules = c.rules;
    const Spin spin = Play(table, c.cells);
    EXPECT_EQ(spin.waiting, c.waiting) << c.name;
    EXPECT_EQ(spin.events, c.events) << c.name;
    EXPECT_FALSE(table.Shown()) << c.name << ": every effect ends with its waiting reel";
  }
}

// A stop press while the effect shows: the machine asks no more, so the effect stays shown for
// its forced stop to hide; the next spin starts with none shown and ends nothing it did not show.
TEST(TeaserTable, AForcedStopLeavesTheEffectToTheMachineAndTheNextSpinStartsClean) {
  teaser::Table table;
  table.rules = {ScatterRule()};
  const Spin cut = Play(table, Window({0, 1}), 3);
  EXPECT_EQ(cut.events, std::vector<std::string>{"show 0 at 3"});
  EXPECT_TRUE(table.Shown());

  const Spin next = Play(table, Window({0}));
  EXPECT_TRUE(next.events.empty());
  EXPECT_FALSE(table.Shown());
}

TEST(TeaserTable, ATestRuleIsAskedWithTheStoppingReelAndTheCells) {
  std::vector<int> asked;
  teaser::Table table;
  table.rules = {teaser::Rule{{},
                              [&](int reel, const IntGrid& cells) {
                                asked.push_back(reel);
                                return cells(1, 0) == kBonus;
                              },
                              -1,
                              {}}};
  EXPECT_TRUE(table.Waits(3, kLast, Window({0}, kBonus)));
  EXPECT_FALSE(table.Waits(2, kLast, Window({0}, kBonus))) << "only the reel before the waiting one asks";
  EXPECT_FALSE(table.Waits(3, kLast, Window({1}, kBonus)));
  EXPECT_EQ(asked, (std::vector<int>{3, 3}));
}

}  // namespace
