// Machine 004's spin around its draw: the bonus games' count-down, start, restart and end, the
// statistics, what a spin books, and the kit spin that plays a bonus to its end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "S004Game.h"
#include "plat/random.h"

namespace {

using s004::BonusState;
using s004::BonusStep;

// Reads and parses the pay file once, on the first call, and hands the same table to every later
// caller. A parse failure is reported with EXPECT_TRUE because ASSERT_TRUE cannot be used in a
// lambda that returns a value; the test that made the first call then fails, and the table is kept
// as parsing left it.
const s004::PayInfos& Pays() {
  static const s004::PayInfos pays = [] {
    std::ifstream in(std::string(SLOT_RESOURCES_DIR) + "/Json/Slot_Win_Info/SymbolWin_Info4.json");
    std::ostringstream text;
    text << in.rdbuf();
    s004::PayInfos p;
    std::string why;
    EXPECT_TRUE(s004::ParsePayInfo(text.str(), p, why)) << why;
    return p;
  }();
  return pays;
}

// The numbers in first are served in order and the seeded fallback takes over once they run out,
// so a script that is too short does not stop a draw.
plat::ScriptedSource Script(std::initializer_list<int> first, uint32_t seed = 7) {
  plat::ScriptedSource s(plat::ScriptedSource::Fallback::Seeded, seed);
  s.PushInts(first);
  return s;
}

// One line: 8-8-8-8, 0-9-9-0 with m = 0 (x10), the bonus row with m = 100 (x5), or a losing row.
constexpr std::initializer_list<int> kEights = {0, 20};
constexpr std::initializer_list<int> kPattern0990 = {0, 150, 0, 0, 0};
constexpr std::initializer_list<int> kBonusRow = {0, 1, 8, 100};
constexpr std::initializer_list<int> kLose = {500};

TEST(S004Bonus, StepsOfTheBonusGames) {
  // A case puts before through one Respond, which must give divided and afterResponse; SettleBonus
  // is then called once per entry of steps and must end at after.
  const struct Case {
    const char* name;
    BonusState before;
    std::initializer_list<int> draws;
    int divided;                   // of the spin
    // The countdown belongs to the response and the refill to the settling: a count of 4 with
    // 0-9-9-0 is 3 here and 10 only in after.
    BonusState afterResponse;      // after the draw
    // The closing None shows that settling has come to rest. With the count at 0 and bonusWon set,
    // Started comes instead of Ended, so a bonus won in the tenth game runs on.
    std::vector<BonusStep> steps;  // result steps until None
    BonusState after;
  } cases[] = {
      {"a bonus row outside bonus games starts ten",
       {.multiBonus = 1},
       kBonusRow,
       0,
       {.bonusWon = true, .multiBonus = 5},
       {BonusStep::Started, BonusStep::None},
       {.running = true, .gamesLeft = 10, .multiBonus = 5}},
      {"a bonus game is counted down before its draw and multiplied",
       {.running = true, .gamesLeft = 10, .multiBonus = 3},
       kEights,
       240,
       {.running = true, .gamesLeft = 9, .multiBonus = 3},
       {BonusStep::None},
       {.running = true, .gamesLeft = 9, .multiBonus = 3}},
      {"the tenth bonus game is still multiplied, then the bonus ends at multiplier 1",
       {.running = true, .gamesLeft = 1, .multiBonus = 7},
       kEights,
       560,
       {.running = true, .gamesLeft = 0, .multiBonus = 7},
       {BonusStep::Ended, BonusStep::None},
       {.running = false, .gamesLeft = 0, .multiBonus = 1}},
      {"0-9-9-0 in bonus games redraws the multiplier and sets the count back to ten",
       {.running = true, .gamesLeft = 4, .multiBonus = 2},
       kPattern0990,
       500,
       {.bonusWon = true, .running = true, .gamesLeft = 3, .multiBonus = 10},
       {BonusStep::Started, BonusStep::None},
       {.running = true, .gamesLeft = 10, .multiBonus = 10}},
      {"0-9-9-0 in the tenth bonus game starts ten more",
       {.running = true, .gamesLeft = 1, .multiBonus = 2},
       kPattern0990,
       500,
       {.bonusWon = true, .running = true, .gamesLeft = 0, .multiBonus = 10},
       {BonusStep::Started, BonusStep::None},
       {.running = true, .gamesLeft = 10, .multiBonus = 10}},
      {"a losing spin outside bonus games changes nothing",
       {.multiBonus = 1},
       kLose,
       0,
       {.multiBonus = 1},
       {BonusStep::None},
       {.multiBonus = 1}},
  };
  const auto same = [](const BonusState& a, const BonusState& b) {
    return a.bonusWon == b.bonusWon && a.running == b.running && a.gamesLeft == b.gamesLeft &&
           a.multiBonus == b.multiBonus;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BonusState state = c.before;
    plat::ScriptedSource s = Script(c.draws);
    const s004::DrawResult d = s004::Respond(state, 1, Pays(), s);
    // A leftover number would mean that the draw took another path than the one the script was
    // written for.
    EXPECT_EQ(s.remaining(), 0u);
    EXPECT_EQ(d.divided, c.divided);
    EXPECT_TRUE(same(state, c.afterResponse));
    for (BonusStep want : c.steps) EXPECT_EQ(s004::SettleBonus(state), want);
    EXPECT_TRUE(same(state, c.after));
  }
}

// A paid spin goes into SpinCount or BonusGameCount, not both: winning a bonus moves it from the
// first to the second, while WinCount still rises if the spin has a pay of its own. So 0-9-9-0
// gives 0, 1, 1 and the bonus row 0, 1, 0.
TEST(S004Bonus, TheSpinThatWinsABonusCountsInBonusGameCountAndBonusGamesInNeither) {
  const struct Case {
    const char* name;
    bool inBonusGames;
    std::initializer_list<int> draws;
    int spins, bonuses, wins;
  } cases[] = {
      {"a paid spin that wins", false, kEights, 1, 0, 1},
      {"a paid spin that loses", false, kLose, 1, 0, 0},
      {"a paid spin whose only outcome is the bonus row", false, kBonusRow, 0, 1, 0},
      {"a paid spin that wins a bonus with 0-9-9-0", false, kPattern0990, 0, 1, 1},
      {"a bonus game that wins", true, kEights, 0, 0, 0},
      {"a bonus game that wins the bonus again", true, kPattern0990, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::ScriptedSource s = Script(c.draws);
    const s004::DrawResult d =
        s004::Draw({.lines = 1, .bonusGamesRunning = c.inBonusGames, .multiBonus = 2}, Pays(), s);
    SpinData stats;
    s004::CountSpin(stats, c.inBonusGames, d);
    EXPECT_EQ(stats.SpinCount, c.spins);
    EXPECT_EQ(stats.BonusGameCount, c.bonuses);
    EXPECT_EQ(stats.WinCount, c.wins);
  }
}

TEST(S004Bonus, AJackpotBeforeABonusRowIsBookedWithTheBonus) {
  // Two lines, rows 0 and 1: the jackpot on row 0, the bonus row on row 1 (x2).
  plat::ScriptedSource s = Script({0, 0, 0, 0, 3, 8, 999});
  const s004::DrawResult d = s004::Draw({.lines = 2, .multiBonus = 1}, Pays(), s);
  SpinOutcome booked;
  s004::BookDraw(booked, d, 5'000, false);
  EXPECT_EQ(s004::Payout(d, 5'000), 100'000'000u);
  EXPECT_EQ(booked.won, 100'000'000u);
  // The whole win is booked under jackpot; a base entry beside it would count the same win twice
  // in the breakdown.
  EXPECT_EQ(booked.wonBy.at("jackpot"), 100'000'000u);
  EXPECT_FALSE(booked.wonBy.contains("base"));
  EXPECT_EQ(booked.features.at("jackpot"), 1);
  EXPECT_EQ(booked.features.at("row: bonus"), 1);
  EXPECT_EQ(booked.features.at("bonus"), 1);
}

TEST(S004Kit, ASpinThatWinsABonusPlaysItsTenGamesAndTakesElevenStakes) {
  // One line: the bonus row (x5) in the paid spin, then ten bonus games from a fixed seed without
  // a further 0-9-9-0.
  for (const int lines : {1, 3}) {
    SCOPED_TRACE(::testing::Message() << lines << " lines");
    BonusState state{.multiBonus = 1};
    // The stake expected below depends on this seed: one that brought another 0-9-9-0 would set
    // the count back to ten and lengthen the bonus.
    plat::ScriptedSource s(plat::ScriptedSource::Fallback::Seeded, 21);
    if (lines == 3) s.PushInts({0, 1, 2});
    s.PushInts(kBonusRow);
    const SpinOutcome o = s004::PlaySpin(state, Pays(), 2, lines, s);
    // The bonus games are booked with a stake too, here 10,000 a line: one paid spin and ten games
    // make 110,000 on one line and 330,000 on three.
    EXPECT_EQ(o.stake, 11u * 10'000u * static_cast<uint64_t>(lines));
    EXPECT_EQ(o.features.at("bonus"), 1);
    EXPECT_FALSE(o.features.contains("bonus again"));
    EXPECT_FALSE(state.running);
    EXPECT_EQ(state.multiBonus, 1);
    // Whatever the bonus games drew is a multiple of the multiplier's line bet.
    if (o.wonBy.contains("bonus")) {
      EXPECT_EQ(o.wonBy.at("bonus") % (5u * 10'000u), 0u);
    }
  }
}

TEST(S004Kit, KitSpinsOverManySeedsEndOutsideBonusGamesAndCarryEveryStake) {
  plat::Mt19937Source results(17);
  BonusState state{.multiBonus = 0};
  int bonuses = 0;
  for (int i = 0; i < 200'000; ++i) {
    const SpinOutcome o = s004::PlaySpin(state, Pays(), 0, 3, results);
    // The state carries over into the next spin, so the loop stops at the first one that leaves a
    // bonus running.
    ASSERT_FALSE(state.running);
    ASSERT_EQ(o.stake % 3'000u, 0u);
    // Three lines at 1,000 each make 3,000 a game. A bonus started again once, in its seventh
    // game, would give 1 + 7 + 10 = 18.
    const uint64_t games = o.stake / 3'000u;
    if (o.features.contains("bonus")) {
      ++bonuses;
      // Ten games, and ten more for each 0-9-9-0 less the games it cut short.
      EXPECT_GE(games, 11u);
      if (!o.features.contains("bonus again")) {
        EXPECT_EQ(games, 11u);
      }
    } else {
      EXPECT_EQ(games, 1u);
    }
  }
  // Without a lower bound the loop could pass with hardly a bonus played, leaving the checks in
  // that branch untried.
  EXPECT_GT(bonuses, 150);
}

}  // namespace
