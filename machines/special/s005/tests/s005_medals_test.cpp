// Machine 005's medals: the tray filled at entry and topped up, the cap at 50 after a payout, Cash
// Out, and the bet choices of BET and MAX BET.
#include <gtest/gtest.h>

#include "S005Medals.h"

namespace {

using s005::Purse;

constexpr uint64_t kBet = 1'000;

TEST(S005Medals, EnteringFillsTheTrayWithWholeMedals) {
  const struct {
    uint64_t chips;
    Purse want;
  } cases[] = {{30'500, {500, 30}}, {80'000, {30'000, 50}}, {50'000, {0, 50}}, {999, {999, 0}}, {0, {0, 0}}};
  for (const auto& k : cases) {
    const Purse p = s005::FillTray(k.chips, kBet);
    EXPECT_EQ(p, k.want) << k.chips;
    EXPECT_EQ(s005::Holdings(p, kBet), k.chips) << "nothing lost entering with " << k.chips;
  }
}

TEST(S005Medals, AddingMedalsFillsToFiftyOrBuysWhatTheChipsAllow) {
  const struct {
    Purse from, want;
  } cases[] = {{{100'000, 12}, {62'000, 50}},
               {{7'500, 12}, {500, 19}},
               {{400, 3}, {400, 3}},
               {{5'000, 50}, {5'000, 50}},
               {{5'000, 63}, {5'000, 63}}};
  for (const auto& k : cases) {
    const Purse p = s005::TopUp(k.from, kBet);
    EXPECT_EQ(p, k.want) << k.from.chips << " chips, " << k.from.tray << " medals";
    EXPECT_EQ(s005::Holdings(p, kBet), s005::Holdings(k.from, kBet));
  }
  // No chips per medal buys nothing (and divides by nothing).
  EXPECT_EQ(s005::TopUp({5'000, 3}, 0), (Purse{5'000, 3}));
}

TEST(S005Medals, APayoutAboveFiftyShowsFiftyAndEndsWithTheRestInChips) {
  // 40 medals and a payout of 23: the count shows up to 50 medals, then the balance rises.
  EXPECT_EQ(s005::PayoutShown(1'000, 45, kBet), (Purse{1'000, 45}));
  EXPECT_EQ(s005::PayoutShown(1'000, 50, kBet), (Purse{1'000, 50}));
  EXPECT_EQ(s005::PayoutShown(1'000, 63, kBet), (Purse{14'000, 50}));
  EXPECT_EQ(s005::CapTray({1'000, 63}, kBet), (Purse{14'000, 50}));
  EXPECT_EQ(s005::CapTray({1'000, 50}, kBet), (Purse{1'000, 50}));
}

TEST(S005Medals, CashOutMovesTheTrayIntoChips) {
  EXPECT_EQ(s005::CashOut({5'000, 12}, kBet), (Purse{17'000, 0}));
  EXPECT_EQ(s005::CashOut({5'000, 0}, kBet), (Purse{5'000, 0}));
}

TEST(S005Medals, BetAndMaxBetChooseMedalsTheTrayCovers) {
  EXPECT_EQ(s005::NextBetIndex(0), 1);
  EXPECT_EQ(s005::NextBetIndex(1), 2);
  EXPECT_EQ(s005::NextBetIndex(2), 0);
  const struct {
    uint64_t tray;
    int index;
  } cases[] = {{50, 2}, {3, 2}, {2, 1}, {1, 0}, {0, 0}};
  for (const auto& k : cases) EXPECT_EQ(s005::MaxBetIndex(k.tray), k.index) << k.tray << " medals";
}

}  // namespace
