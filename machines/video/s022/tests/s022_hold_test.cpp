// S022's hold-and-respin rules on scripted result draws: the coin bands and worths, the pick's
// outcomes and button orders, the spins a game has, the full grid and its pick, and the totals.
#include <gtest/gtest.h>

#include <vector>

#include "S022Draws.h"
#include "plat/random.h"

namespace {

constexpr uint64_t kTotalBet = 1'000;
constexpr int kEmpty = 999;  // a band draw that leaves the cell empty

void PushSpin(plat::ScriptedSource& s, int cells, int value = kEmpty) {
  for (int i = 0; i < cells; ++i) s.PushInt(value);
}

TEST(S022Hold, CoinBandsGiveTheirValuesAndFiveAndSixCountSevenAndTen) {
  const std::vector<std::pair<int, int>> bands = {{0, 1},   {69, 1},  {70, 2},  {149, 3}, {150, 4}, {169, 4},
                                                  {170, 5}, {194, 5}, {195, 6}, {199, 6}, {200, 0}, {999, 0}};
  for (const auto& [a, value] : bands) EXPECT_EQ(s022::CoinValue(a), value) << "draw " << a;
  const std::vector<std::pair<int, int>> worths = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 7}, {6, 10}};
  for (const auto& [value, worth] : worths) EXPECT_EQ(s022::CoinWorth(value), worth) << "value " << value;
}

TEST(S022Hold, ThePickDrawnAtTheStartFixesTheOutcomeAndTheOrderShown) {
  struct Case {
    int a;
    uint64_t dividend;
    uint64_t multi;
    std::array<int, 3> order;
  };
  const std::vector<Case> cases = {
      {0, kTotalBet, 1, {0, 1, 2}},  {14, kTotalBet, 1, {0, 1, 2}}, {15, kTotalBet, 1, {0, 2, 1}},
      {29, kTotalBet, 1, {0, 2, 1}}, {30, 0, 2, {1, 0, 2}},         {54, 0, 2, {1, 0, 2}},
      {55, 0, 2, {1, 2, 0}},         {79, 0, 2, {1, 2, 0}},         {80, 0, 3, {2, 0, 1}},
      {89, 0, 3, {2, 0, 1}},         {90, 0, 3, {2, 1, 0}},         {99, 0, 3, {2, 1, 0}}};
  for (const Case& c : cases) {
    plat::ScriptedSource s;
    s.PushInt(c.a);
    const s022::Pick pick = s022::DrawPick(s, kTotalBet);
    EXPECT_EQ(pick.dividend, c.dividend) << c.a;
    EXPECT_EQ(pick.multi, c.multi) << c.a;
    EXPECT_EQ(pick.order, c.order) << c.a;
  }
}

TEST(S022Hold, SevenSpinsWithoutACoinEndTheGameWithNothing) {
  plat::ScriptedSource s;
  s.PushInt(0);  // the pick
  for (int spin = 0; spin < 7; ++spin) PushSpin(s, 15);
  const s022::HoldOutcome o = s022::PlayHoldGame(s, kTotalBet);
  EXPECT_EQ(o.spins, 7);
  EXPECT_EQ(o.total, 0u);
  EXPECT_FALSE(o.fullGrid);
  EXPECT_EQ(s.remaining(), 0u);
  EXPECT_EQ(s.tape().size(), 1u + 7 * 15);
  for (const auto& d : s.tape()) EXPECT_TRUE(d.scripted);
}

TEST(S022Hold, ACoinOnTheLastSpinKeepsTheGameGoingAndHeldCellsAreNotDrawnAgain) {
  plat::ScriptedSource s;
  s.PushInt(50);  // the pick: x2, unused without a full grid
  for (int spin = 0; spin < 6; ++spin) PushSpin(s, 15);
  s.PushInt(150);  // spin 7: cell 0 takes a 4 ...
  PushSpin(s, 14);
  s.PushInt(195);  // spin 8 draws only the 14 empty cells: cell 1 takes a 6
  PushSpin(s, 13);
  PushSpin(s, 13);  // spin 9: nothing, and no spin left
  const s022::HoldOutcome o = s022::PlayHoldGame(s, kTotalBet);
  EXPECT_EQ(o.spins, 9);
  EXPECT_EQ(o.total, (4 + 10) * kTotalBet);
  EXPECT_EQ(s.remaining(), 0u);
  EXPECT_EQ(s.tape().size(), 1u + 6 * 15 + 15 + 14 + 13);
}

TEST(S022Hold, TheFifteenthCoinOpensThePickWhateverSpinsWereLeft) {
  struct Case {
    int pick;
    int band;
    uint64_t total;  // in total bets
  };
  // A grid of 1s with a total bet added pays 16; a grid of 6s tripled 450; of 5s doubled 210.
  for (const Case& c : std::vector<Case>{{0, 0, 16}, {85, 195, 450}, {40, 170, 210}}) {
    plat::ScriptedSource s;
    s.PushInt(c.pick);
    PushSpin(s, 15, c.band);
    const s022::HoldOutcome o = s022::PlayHoldGame(s, kTotalBet);
    EXPECT_TRUE(o.fullGrid);
    EXPECT_EQ(o.spins, 1);  // 7 spins and 15 new coins left, yet it ends
    EXPECT_EQ(o.total, c.total * kTotalBet) << c.pick;
    EXPECT_EQ(s.remaining(), 0u);
  }
  // Filled over several spins: the spin that fills the last cell ends it.
  plat::ScriptedSource s;
  s.PushInt(99);  // x3
  PushSpin(s, 14, 0);
  s.PushInt(kEmpty);  // cell 14 stays empty
  s.PushInt(kEmpty);  // spin 2: still empty
  s.PushInt(120);     // spin 3: a 3
  const s022::HoldOutcome o = s022::PlayHoldGame(s, kTotalBet);
  EXPECT_TRUE(o.fullGrid);
  EXPECT_EQ(o.spins, 3);
  EXPECT_EQ(o.total, 3 * (14 + 3) * kTotalBet);
}

TEST(S022Hold, SettlingASpinCostsOneAndEveryNewCoinAddsOne) {
  s022::HoldGame game;
  s022::SettleHoldSpin(game, 0);
  EXPECT_EQ(game.spinsLeft, 6);
  game.spinsLeft = 1;
  game.cells[3] = 2;
  s022::SettleHoldSpin(game, 1);
  EXPECT_EQ(game.spinsLeft, 1);
  EXPECT_TRUE(s022::HoldGoesOn(game));
  s022::SettleHoldSpin(game, 0);
  EXPECT_FALSE(s022::HoldGoesOn(game));
  EXPECT_EQ(s022::HoldTotal(game, s022::Pick{kTotalBet, 3, {2, 0, 1}}, kTotalBet), 2 * kTotalBet);
}

}  // namespace
