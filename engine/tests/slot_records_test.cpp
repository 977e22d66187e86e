/*
 * Checks the plain state records behind a slot machine without building a machine or a frame loop.
 * SlotInfo is filled with bets, reset by Init and then asked for stakes, jackpots and bet steps;
 * SpinInfo is read in its fresh state; ReelSetInfo is asked for the scroll bounds it derives from
 * a layout. The stake depends on the counts passed to Init, so GetTotalBet is read after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/reels/ReelSetInfo.h"
#include "core/SlotInfo.h"
#include "core/SpinInfo.h"
#include "plat/log.h"

namespace {

SlotInfo WithBets(std::vector<uint64_t> bets) {
  SlotInfo s;
  // The size must be read before the move below, because a moved-from vector no longer has a
  // dependable size.
  s.betLevelLimit.assign(bets.size(), 0);
  s.betList = std::move(bets);
  return s;
}

struct InitCase {
  const char* name;
  bool allLinesBefore;  // IsAllLineSlot left by the previous machine
  int reelSets, paylines, startPaylines;
  int realPaylines;
  bool allLines;
  // The stake is bet times reel sets times lines played, and all-ways counts as one line: 100 x 2
  // x 25 = 5,000, but 100 x 3 = 300.
  uint64_t totalBet;  // GetTotalBet with the first bet, 100
};

TEST(SlotInfoInit, LinesAndStake) {
  const std::vector<InitCase> cases = {
      {"25 lines", false, 1, 25, 0, 25, false, 2'500},
      {"all ways", false, 1, 0, 0, 0, true, 100},
      {"all ways, three reel sets", false, 3, 0, 0, 0, true, 300},
      {"start with one of five lines", false, 1, 5, 1, 1, false, 100},
      // A line machine entered after an all-ways machine must stake per line played.
      {"line machine after all ways", true, 1, 5, 1, 1, false, 100},
      {"25 lines after all ways", true, 2, 25, 0, 25, false, 5'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SlotInfo s = WithBets({100, 200});
    s.IsAllLineSlot = c.allLinesBefore;
    // These leftovers of an earlier game differ from the fresh values, so the checks show what
    // Init resets.
    s.BetIndex = 1;
    s.TotalBet = 999;
    s.IsReadyPlay = true;
    s.IsAutoPlay = true;
    s.FreeGamesCount = 4;
    s.IsRemainFreeGames = true;
    s.FreeGamesTotalPayout = 77;
    s.Init(c.reelSets, c.paylines, c.startPaylines);
    EXPECT_EQ(s.RealPaylines, c.realPaylines);
    EXPECT_EQ(s.PayLines, c.paylines);
    EXPECT_EQ(s.IsAllLineSlot, c.allLines);
    EXPECT_EQ(s.BetIndex, 0);
    EXPECT_EQ(s.Bet, 100u);
    EXPECT_EQ(s.TotalBet, 0u);
    EXPECT_EQ(s.GetTotalBet(), c.totalBet);
    EXPECT_TRUE(s.IsStartSpin);
    EXPECT_TRUE(s.IsInteractable);
    EXPECT_TRUE(s.IsReadyPlay);  // left as it was
    EXPECT_FALSE(s.IsAutoPlay);
    EXPECT_EQ(s.FreeGamesCount, 0);
    EXPECT_FALSE(s.IsRemainFreeGames);
    EXPECT_EQ(s.FreeGamesTotalPayout, 0u);
  }
}

TEST(SlotInfoJackpot, TotalAndPayout) {
  SlotInfo s = WithBets({3});
  s.InitBetSet();
  s.baseJackpotList = {120.5};
  s.jackpotList = {10.9};
  EXPECT_EQ(s.GetTotalJackpot(0), 372u);  // 361.5 + 10.9 = 372.4, truncated
  // This pays the base part alone, 361.5 cut to 361, and zeroes the accumulated 10.9, so the total
  // has to be read first.
  EXPECT_EQ(s.UpdateBaseJackpot(0), 361u);
  EXPECT_EQ(s.jackpotList[0], 0.0);

  // Indexes outside the tables are reported, not read.
  plat::LogCapture cap;
  EXPECT_EQ(s.GetTotalJackpot(1), 0u);
  EXPECT_EQ(s.UpdateBaseJackpot(-1), 0u);
  SlotInfo empty;
  EXPECT_EQ(empty.GetBet(), 0u);
  // One error each comes from index 1, index -1 and the empty bet list.
  EXPECT_EQ(cap.errors(), 3);
}

TEST(SlotInfoBets, IndexStepping) {
  SlotInfo s = WithBets({1, 2, 3});
  s.NextBetIndex();
  s.NextBetIndex();
  EXPECT_EQ(s.BetIndex, 2);
  s.NextBetIndex();
  EXPECT_EQ(s.BetIndex, 0);  // wraps
  s.PrevBetIndex();
  EXPECT_EQ(s.BetIndex, 0);  // no wrap downwards
  s.SetBetIndex(2);
  EXPECT_EQ(s.Bet, 0u);  // the caller refreshes the bet
  EXPECT_EQ(s.GetBet(), 3u);
}

TEST(SpinInfoRecord, WinTypeAndEmptyLists) {
  SpinInfo info;
  EXPECT_EQ(info.GetSpinWinType(), WinType::Win);
  EXPECT_TRUE(info.symbolList.empty());
  EXPECT_EQ(info.Dividend, 0u);
}

TEST(ReelSetInfoRecord, ScrollBounds) {
  ReelSetInfo r;
  // Non-zero counts make the reset in Init visible.
  r.SpecialSymbolCount = 3;
  r.WinLineCount = 2;
  r.Init(3, 5, plat::Vec3(-400, 300, 0), plat::Vec2(150, 120), plat::Vec2(10, 10));
  EXPECT_EQ(r.BeginPos, 300.0f);
  EXPECT_EQ(r.EndPos, -420.0f);
  EXPECT_EQ(r.arrSpecialSymbol, std::vector<bool>(5, false));
  EXPECT_EQ(r.SpecialSymbolCount, 0);
  EXPECT_EQ(r.WinLineCount, 0);

  r.SetPosition(3, plat::Vec3(-400, 300, 0), plat::Vec2(150, 120), plat::Vec2(), ReelDirection::Horizontal);
  // Horizontal bounds come from x, and the end lies above the start, where the vertical end fell
  // below it.
  EXPECT_EQ(r.BeginPos, -400.0f);
  EXPECT_EQ(r.EndPos, 550.0f);
}

}  // namespace
