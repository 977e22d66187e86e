// S016's draws over synthetic strip tables: the base read's one free-game symbol a reel (one bonus
// symbol on reels 1, 3 and 5), the triggers, the free reels turning wholly wild, the base table's
// skip rule and the box bonus's prizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "S016Draws.h"
#include "plat/random.h"

namespace {

constexpr int F = s016::kFreeSymbol;
constexpr int B = s016::kBonusSymbol;
// Written out rather than read from Draw().wild, so a changed wild symbol makes the free-reel test
// fail.
constexpr int W = 20;

// Five reels of 1000 cells, cell p of reel r given by `cell`.
IntGrid Strips(const std::function<int(int, int)>& cell) {
  IntGrid s(5, s016::kStripLength);
  for (int r = 0; r < 5; ++r)
    for (int p = 0; p < s016::kStripLength; ++p) s(r, p) = cell(r, p);
  return s;
}

int Count(const IntGrid& w, int reel, int symbol) {
  int n = 0;
  for (int row = 0; row < w.rows(); ++row) n += w(row, reel) == symbol ? 1 : 0;
  return n;
}

// Strips dense in both specials: every reel shows each of them often.
const IntGrid kDense = Strips([](int, int p) { return p % 4 == 0 ? F : p % 4 < 3 ? B : p % 10; });

// kDense repeats F, B, B, plain. From cell 0, reel 1 reads F, B, passes the second B over and
// takes the plain cell 3, while reel 2 keeps both: F, B, B.
TEST(S016Draws, TheBaseReadPassesASecondFreeGameSymbolAndOnReels135ASecondBonusSymbolOver) {
  int twoBonusOnEvenReel = 0;
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    plat::Mt19937Source random(seed);
    IntGrid w;
    s016::DrawBaseWindow(random, kDense, w);
    for (int r = 0; r < 5; ++r) {
      EXPECT_LE(Count(w, r, F), 1) << "seed " << seed << " reel " << r + 1;
      if (r % 2 == 0) {
        EXPECT_LE(Count(w, r, B), 1) << "seed " << seed << " reel " << r + 1;
      }
      // Passing bonus symbols over on all five reels would still meet the limits above; only this
      // count shows that reels 2 and 4 are exempt.
      twoBonusOnEvenReel += (r % 2 == 1 && Count(w, r, B) == 2) ? 1 : 0;
    }
  }
  EXPECT_GT(twoBonusOnEvenReel, 0) << "reels 2 and 4 may hold two bonus symbols";
}

TEST(S016Draws, BothTriggersAtOnceGiveFreeGamesOnlyAndATriggerPaysNothing) {
  ReelSetInfo info;
  int both = 0;
  int bonusOnly = 0;
  // On kDense reels 1, 3 and 5 show one of each special from whatever start, so the free games win
  // each time. The bonus alone needs a table without F.
  const IntGrid noFree = Strips([](int, int p) { return p % 2 == 0 ? B : p % 10; });
  for (uint32_t seed = 1; seed <= 500; ++seed) {
    plat::Mt19937Source random(seed);
    video::SpinRecord spin;
    // Starts true so that a BaseSpin which failed to clear it would be noticed.
    bool bonus = true;
    s016::BaseSpin(random, kDense, 1000, info, spin, bonus);
    int frees = 0;
    int bonuses = 0;
    for (int r = 0; r < 5; ++r) {
      frees += Count(spin.window, r, F);
      bonuses += Count(spin.window, r, B);
    }
    if (frees >= 3 && bonuses >= 3) ++both;
    EXPECT_EQ(spin.freeGamesWon, frees >= 3);
    if (spin.freeGamesWon) {
      EXPECT_FALSE(bonus) << seed;
    }
    if (spin.freeGamesWon || bonus) {
      EXPECT_EQ(spin.divided, 0) << seed;
      EXPECT_EQ(spin.win, 0u) << seed;
    }
    plat::Mt19937Source again(seed);
    // Reuses the record and flag of the spin before, so a free-games win left standing would fail
    // the check below.
    s016::BaseSpin(again, noFree, 1000, info, spin, bonus);
    bonusOnly += bonus ? 1 : 0;
    EXPECT_FALSE(spin.freeGamesWon);
  }
  EXPECT_GT(both, 100);
  EXPECT_GT(bonusOnly, 100);
}

// Each of reels 2 to 4 wild in 30 % of free spins, independently; reels 1 and 5 never; the wild
// reels listed as reel index - 1, their three cells wild.
TEST(S016Draws, FreeReelsTwoToFourTurnWildInThirtyPercentIndependently) {
  // Holds symbols 0 to 9 only, so a wild in the window can come only from a reel turned wild.
  const IntGrid free = Strips([](int r, int p) { return (p + r) % 10; });
  constexpr int kSpins = 40000;
  std::vector<int> wild(5, 0);
  int reels2and3 = 0;
  for (uint32_t seed = 1; seed <= kSpins; ++seed) {
    plat::Mt19937Source random(seed);
    IntGrid w;
    std::vector<int> wildReels;
    s016::DrawFreeWindow(random, free, w, wildReels);
    for (int r = 0; r < 5; ++r) {
      const bool listed = std::find(wildReels.begin(), wildReels.end(), r - 1) != wildReels.end();
      EXPECT_EQ(Count(w, r, W), listed ? 3 : 0) << "seed " << seed << " reel " << r + 1;
      wild[static_cast<size_t>(r)] += listed ? 1 : 0;
    }
    const bool two = std::find(wildReels.begin(), wildReels.end(), 0) != wildReels.end();
    const bool three = std::find(wildReels.begin(), wildReels.end(), 1) != wildReels.end();
    reels2and3 += two && three ? 1 : 0;
  }
  EXPECT_EQ(wild[0], 0);
  EXPECT_EQ(wild[4], 0);
  // 2.576 standard deviations, the 99 % band of a normal distribution: about 0.0059 here, so
  // 0.2941 to 0.3059 is accepted. The seeds are fixed, so the outcome repeats from run to run.
  const double tolerance = 2.576 * std::sqrt(0.3 * 0.7 / kSpins);
  for (int r = 1; r <= 3; ++r) EXPECT_NEAR(wild[static_cast<size_t>(r)] / double(kSpins), 0.3, tolerance) << r + 1;
  // Independent reels are wild together in 0.3 * 0.3 = 0.09 of spins; a roll shared by both would
  // give 0.3.
  EXPECT_NEAR(reels2and3 / double(kSpins), 0.09, 2.576 * std::sqrt(0.09 * 0.91 / kSpins));
}

struct SkipCase {
  const char* name;
  std::function<int(int, int)> cell;
  // Otherwise a piece of text the message must contain, with reels counted from 1.
  std::string fault;  // empty: accepted
};

TEST(S016Draws, ABaseTableWhoseReadCouldNeverEndIsRefusedNamingTheReel) {
  const std::vector<SkipCase> cases{
      {"Sound", [](int, int p) { return p % 2 == 0 ? F : p % 10; }, ""},
      {"Reel1OnlySpecials", [](int r, int p) { return r == 0 ? (p % 2 ? F : B) : p % 10; }, "reel 1"},
      {"Reel2OnlyFree", [](int r, int p) { return r == 1 ? F : p % 10; }, "reel 2"},
      {"Reel2OnlyBonusIsFine", [](int r, int p) { return r == 1 ? B : p % 10; }, ""},
      {"Reel5OneNormalCellIsEnough", [](int r, int p) { return r == 4 ? (p == 500 ? 3 : B) : p % 10; }, ""},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fault = s016::SkipRuleFault(Strips(c.cell));
    if (c.fault.empty()) {
      EXPECT_EQ(fault, "");
      plat::Mt19937Source random(7);
      IntGrid w;
      // Returning at all is the check. With one plain cell at 500 on reel 5, a start at 0 reads B,
      // runs on to the 3, then goes round the whole strip to read that same 3 again.
      s016::DrawBaseWindow(random, Strips(c.cell), w);  // ends
    } else {
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
  }
}

TEST(S016Draws, BoxPrizesAtATotalBetOfAThousand) {
  for (uint32_t seed = 1; seed <= 5000; ++seed) {
    plat::Mt19937Source random(seed);
    std::vector<double> prizes = s016::BoxPrizes(random, 1000);
    // An ASSERT, since the lines below index into the prizes.
    ASSERT_EQ(prizes.size(), 15u);
    EXPECT_GT(prizes[0], 0) << seed;
    EXPECT_GT(prizes[1], 0) << seed;
    const auto empty = std::find(prizes.begin(), prizes.end(), 0.0);
    EXPECT_GE(empty - prizes.begin(), 2) << "at least three picks";
    EXPECT_LE(empty - prizes.begin(), 12) << "over by the thirteenth";
    // The total runs up to the first empty box. The least is two prizes of 2 total bets, 4 * 1000;
    // the most is all twelve, 6 + 15 + 30 + 30 + 20 = 101 total bets.
    const uint64_t total = video::BoxTotal(prizes);
    EXPECT_GE(total, 4000u);
    EXPECT_LE(total, 101000u);
    // Sorted only now, as the checks above need the opening order; this one shows that the shuffle
    // neither loses nor repeats a prize.
    std::sort(prizes.begin(), prizes.end());
    EXPECT_EQ(prizes, (std::vector<double>{0, 0, 0, 2000, 2000, 2000, 5000, 5000, 5000, 10000, 10000, 10000, 15000,
                                           15000, 20000}));
  }
  // The empty boxes come last, so all twelve prizes count.
  std::vector<double> best{2000, 2000, 2000, 5000, 5000, 5000, 10000, 10000, 10000, 15000, 15000, 20000, 0, 0, 0};
  EXPECT_EQ(video::BoxTotal(best), 101000u) << "the largest total";
}

}  // namespace
