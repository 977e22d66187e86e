/*
 * Exercises the parts of a reel machine one at a time: strip generation, landing, forced stops,
 * speed and win display. A result enters through Result(), where OnResponseSuccess writes the
 * window into reelStrips at positions chosen by each reel's stopIndex, so a test that changes
 * stopIndex does it first. The reel then lands on those symbols, either through repeated
 * Stopping() calls and a final AdjustStopPosition(), or at once through SetForcedStopReel().
 * Shown() reads the visible cells back in window order for comparison.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/reels/IntGrid.h"
#include "engine/reels/Reel.h"
#include "engine/machine/ReelMachine.h"
#include "core/SpinInfo.h"
#include "engine/reels/Symbol.h"
#include "plat/time.h"
#include "support/MachineFixture.h"

namespace {

using slot_test::MachineFixture;

class ReelMachineTest : public MachineFixture {
 protected:
  // Puts a result window into the machine as its result step does.
  void Result(const std::vector<int>& window) {
    reels->spinInfo->symbolList = window;
    reels->OnResponseSuccess();
  }

  // The visible cells' symbols, window order.
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (int r = 0; r < reels->reelRows; ++r)
      for (int i = 0; i < reels->reelCols; ++i) {
        const Symbol* cell = reels->VisibleCell(i, r);
        // The value -99 is no symbol of the window, so a missing cell fails the comparison instead
        // of crashing the test.
        out.push_back(cell ? cell->Index : -99);
      }
    return out;
  }

  // Rows run top to bottom and a cell is found at row * 5 + reel: reel 1 in the middle row is
  // entry 6, symbol 21.
  const std::vector<int> window{0,  1,  2,  3,  4,  //
                                20, 21, 0,  1,  2,  //
                                4,  3,  21, 20, 0};
};

TEST_F(ReelMachineTest, WinTierCountsTheThresholdsExceeded) {
  // The limits act as 8, 14 and 20 and must be exceeded, not reached: 14 is still BigWin and 15 is
  // MegaBigWin. Zero and negative dividends fall to the plain Win.
  const std::vector<std::pair<int64_t, WinType>> cases{
      {8, WinType::Win},         {9, WinType::BigWin},       {14, WinType::BigWin}, {15, WinType::MegaBigWin},
      {20, WinType::MegaBigWin}, {21, WinType::SuperBigWin}, {0, WinType::Win},     {-5, WinType::Win},
  };
  for (const auto& [dividend, type] : cases) EXPECT_EQ(reels->GetWinType(dividend), type) << dividend;

  const std::vector<std::pair<WinType, std::string>> sounds{
      {WinType::BigWin, "se_bigwin"},
      {WinType::MegaBigWin, "se_megawin"},
      {WinType::SuperBigWin, "se_superwin"},
      {WinType::Win, ""},
      {WinType::Jackpot, ""},
      {WinType::None, ""},
  };
  for (const auto& [type, sound] : sounds) EXPECT_EQ(reels->GetBigWinSound(type), sound);
}

TEST_F(ReelMachineTest, TheGridIsCentredAndBuiltFromTheStrips) {
  EXPECT_EQ(reels->startPosition.x, -400.0f);
  EXPECT_EQ(reels->startPosition.y, 360.0f);
  EXPECT_EQ(reels->GetSymbolPosition(0, 0).x, -400.0f);
  // Slots count upwards from the bottom, the opposite of window rows, which count down from the
  // top.
  EXPECT_EQ(reels->GetSymbolPosition(0, 0).y, -360.0f);
  EXPECT_EQ(reels->GetSymbolPosition(4, 4).x, 400.0f);
  EXPECT_EQ(reels->GetSymbolPosition(4, 4).y, 360.0f);

  ASSERT_EQ(reels->reels.size(), 5u);
  EXPECT_EQ(reels->lastReelIndex, 4);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const Reel* reel = reels->reels[static_cast<size_t>(i)].get();
    EXPECT_EQ(reel->gameObject().name, "Reel" + std::to_string(i + 1));
    // Each reel starts with its own number as stop index, so the result lands at different strip
    // positions on neighbouring reels.
    EXPECT_EQ(reel->stopIndex, i);
    EXPECT_EQ(reel->stopIndexCount, 5);
    ASSERT_EQ(reel->GetSymbolCount(), 5);
    for (int r = 0; r < 5; ++r) {
      const Symbol* cell = reel->GetSymbol(r);
      EXPECT_EQ(cell->gameObject().name, "Symbol" + std::to_string(r + 1));
      EXPECT_EQ(cell->Index, reels->reelStrips(i, r));
      EXPECT_EQ(cell->transform().localPosition.y, reels->GetSymbolPosition(i, r).y);
      // Exactly the picture of its symbol shows, after the cell woke up.
      int shown = 0;
      for (const auto& pic : cell->arrGoSymbols) shown += pic->activeSelf() ? 1 : 0;
      EXPECT_EQ(shown, 1);
      // The picture list is indexed by the client symbol index, not by the raw symbol, so a value
      // such as 21 is mapped before the look-up.
      EXPECT_EQ(cell->ShownPicture(),
                cell->arrGoSymbols[static_cast<size_t>(Slot::GetClientSymbolIndex(cell->Index))].get());
    }
  }
}

TEST_F(ReelMachineTest, RandomStripsHoldAtMostOneSpecialSymbol) {
  // The strips are random, so one draw could pass by luck; forty rounds make a broken rule likely
  // to show.
  for (int round = 0; round < 40; ++round) {
    reels->RandomReelSymbols(0);
    for (int i = 0; i < reels->reelCols; ++i) {
      int specials = 0;
      for (int k = 0; k < reels->reelStripsLength; ++k) {
        const int s = reels->reelStrips(i, k);
        ASSERT_TRUE((s >= 0 && s < 5) || s == 20 || s == 21) << s;
        // The wild counts as a normal filler on this machine; the free-game symbol is special.
        specials += s == 21 ? 1 : 0;
      }
      EXPECT_LE(specials, 1);
    }
  }
  EXPECT_EQ(log.errors(), 0);
}

TEST_F(ReelMachineTest, WithTheWildAsOnlySpecialTheStripsHoldNormalSymbolsOnly) {
  // The wild counts as a normal symbol, so the special range is empty: nothing is placed from it.
  Slot::AddNormalSymbol(5);
  Slot::AddSpecialSymbol(static_cast<int>(SymbolType::Wild));
  // Clearing after the symbol set-up limits the error count below to strip generation.
  log.clear();
  for (int round = 0; round < 40; ++round) {
    reels->RandomReelSymbols(0);
    for (int i = 0; i < reels->reelCols; ++i)
      for (int k = 0; k < reels->reelStripsLength; ++k) {
        const int s = reels->reelStrips(i, k);
        ASSERT_TRUE((s >= 0 && s < 5) || s == 20) << s;
      }
  }
  EXPECT_EQ(log.errors(), 0);
}

TEST_F(ReelMachineTest, TheResultIsWrittenWhereTheReelsLandWrappingAtTheStripEnd) {
  reels->reels[0]->stopIndex = 28;  // near the end of a 30-position strip
  reels->reels[1]->stopIndex = 29;
  log.clear();
  Result(window);
  // This grid is indexed by row, then reel, while reelStrips takes reel, then position. Row 1 of
  // reel 0 is window entry 5, symbol 20.
  EXPECT_EQ(reels->serverReelStrips(1, 0), 20);
  struct Case {
    int reel;
    std::vector<int> positions;  // where the bottom, middle and top rows go
  };
  // The bottom, middle and top rows go to stopIndex + 1, + 2 and + 3, modulo the strip length.
  // Reel 0 at 28 gives 29, then 30 wraps to 0 and 31 to 1. Reel 3 keeps its initial stop 3 and
  // gives 4, 5 and 6.
  const std::vector<Case> cases{{0, {29, 0, 1}}, {1, {0, 1, 2}}, {3, {4, 5, 6}}};
  for (const Case& c : cases)
    for (int w = 0; w < 3; ++w)
      EXPECT_EQ(reels->reelStrips(c.reel, c.positions[static_cast<size_t>(2 - w)]),
                window[static_cast<size_t>(w * 5 + c.reel)])
          << c.reel << " row " << w;
  EXPECT_EQ(log.errors(), 0);
}

TEST_F(ReelMachineTest, AStripTooShortForTheGridIsRejectedAtSetUp) {
  struct Case {
    int length;
    bool built;
  };
  // 5 reels of 3 rows: the last reel's window and hidden top cell reach position 4 + 3 + 1.
  const std::vector<Case> cases{{4, false}, {7, false}, {8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    TestReelMachine* other = add<TestReelMachine>("Other");
    // Borrowing the fixture's templates and cell size leaves the strip length as the one setting
    // that differs between the cases.
    other->reelClone = reels->reelClone;
    other->symbolClone = reels->symbolClone;
    other->symbolSize = reels->symbolSize;
    other->reelStripsLength = c.length;
    log.clear();
    other->CreateReelAndSymbol();
    // A rejected machine must hold no reels at all, not a partly built set.
    EXPECT_EQ(other->reels.size(), c.built ? 5u : 0u);
    EXPECT_EQ(log.errors(), c.built ? 0 : 1);
    if (!c.built) {
      EXPECT_TRUE(
          log.contains(fmt::format("ReelMachine.CreateReelAndSymbol():: 'Other' field 'reelStripsLength' is {}, "
                                   "shorter than reelCols + reelRows and reelRows + 2 allow (8); no reels built",
                                   c.length)));
    }
  }
}

TEST_F(ReelMachineTest, AStoppingReelLandsTheWindowBottomRowFirst) {
  Result(window);
  step(1);  // a frame time for the movement
  for (int i = 0; i < reels->reelCols; ++i) {
    SCOPED_TRACE(i);
    Reel* reel = reels->reels[static_cast<size_t>(i)].get();
    // These four lines put the reel straight into its stopping phase at full speed, without the
    // wait of a real spin.
    reel->InitAllSymbolStopIndex();
    reel->stopSymbolCount = 0;
    reel->looping = true;
    reel->speed = 50;
    std::vector<int> order;  // cells in landing order
    // The guard ends the loop if the reel never finishes, so the assertion below fails instead of
    // the test hanging.
    for (int guard = 0; guard < 10'000 && reel->looping; ++guard) {
      const int before = reel->stopSymbolCount;
      reel->Stopping();
      for (int k = before; k < reel->stopSymbolCount; ++k) order.push_back(k);
    }
    ASSERT_FALSE(reel->looping);
    // A reel has five cells and four of them land; the fifth keeps stopIndex 0 and is counted as
    // stayed.
    EXPECT_EQ(reel->stopSymbolCount, 4);
    EXPECT_EQ(reel->speed, 20.0f);
    // Landed cells by their slot: 1 and 2 from the window (rows 2 and 1), 3 and 4 from the strip.
    std::vector<int> bySlot(5, -99);
    int stayed = 0;
    for (int k = 0; k < reel->GetSymbolCount(); ++k) {
      const Symbol* cell = reel->GetSymbol(k);
      if (cell->stopIndex == 0)
        ++stayed;
      else
        bySlot[static_cast<size_t>(cell->stopIndex)] = cell->Index;
    }
    EXPECT_EQ(stayed, 1);
    // The bottom window row starts at entry 10 and the middle one at 5. For reel 1, slot 1 must
    // show entry 11, symbol 3, and slot 2 entry 6, symbol 21.
    EXPECT_EQ(bySlot[1], window[static_cast<size_t>(10 + i)]);
    EXPECT_EQ(bySlot[2], window[static_cast<size_t>(5 + i)]);
    // No wrap is needed here: the largest stop index is 4, so the highest position read is 4 + 4 =
    // 8. Slot 3 is the top visible row, which Result() wrote to the strip.
    EXPECT_EQ(bySlot[3], reels->reelStrips(i, reel->stopIndex + 3));
    EXPECT_EQ(bySlot[4], reels->reelStrips(i, reel->stopIndex + 4));
    reel->AdjustStopPosition();
  }
  // The strip held the top row where the reel lands, so every visible cell shows the window.
  EXPECT_EQ(Shown(), window);
  // Visible row 2 stands on slot 1, because slot 0 lies below the window.
  for (int i = 0; i < reels->reelCols; ++i)
    EXPECT_EQ(reels->VisibleCell(i, 2)->transform().localPosition.y, reels->GetSymbolPosition(i, 1).y);
}

TEST_F(ReelMachineTest, AForcedStopPlacesTheResultAtOnce) {
  Result(window);
  for (const auto& reel : reels->reels) reel->SetForcedStopReel(Symbol::States::Base);
  EXPECT_EQ(Shown(), window);
  const Reel* reel = reels->reels[2].get();
  // Entry r names the cell that shows visible row r, so the top row is cell 3 and the bottom row
  // cell 1.
  EXPECT_EQ(reel->stopSymbolIndexes, (std::vector<int>{3, 2, 1}));
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(reel->GetSymbol(k)->transform().localPosition.y, reels->GetSymbolPosition(2, k).y);
  EXPECT_EQ(reels->VisibleCell(2, -1), nullptr);
  // The search by symbol finds 21 in the middle row of reel 1 and gives null for a symbol that
  // reel does not show.
  EXPECT_EQ(reels->GetSymbol(1, 21), reels->VisibleCell(1, 1));
  EXPECT_EQ(reels->GetSymbol(1, 5), nullptr);
}

TEST_F(ReelMachineTest, ReelSpeedFollowsTheFrameTime) {
  struct Case {
    float dt;
    float timeScale;
    float speed;
    float expected;
  };
  // The first value is 50 x 50 / 60 = 41.6667. At a tenth of a second the same product would be
  // 250, so the cap of 100 applies. A stopped time scale gives no movement.
  const std::vector<Case> cases{
      {1.0f / 60, 1, 50, 41.6667f},
      {1.0f / 10, 1, 50, 100},  // capped at twice the speed
      {1.0f / 60, 0, 50, 0},
  };
  for (const Case& c : cases) {
    plat::Time::setTimeScale(c.timeScale);
    engine().Step(c.dt);
    EXPECT_NEAR(Reel::GetSpeed(c.speed), c.expected, 1e-3f);
  }
  // The time scale is global state, so it is restored before further use.
  plat::Time::setTimeScale(1);

  struct Ramp {
    bool accelerating;
    float from;
    std::vector<float> speeds;
  };
  // Speed changes by 5 per call and the limit takes hold one call late: 48 goes to 53 and then 50,
  // while 22 drops to 17 and then returns to 20.
  const std::vector<Ramp> ramps{
      {true, 0, {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 50}},
      {true, 48, {53, 50}},
      {false, 50, {45, 40, 35, 30, 25, 20, 20}},
      {false, 22, {17, 20}},
  };
  Reel* reel = reels->reels[0].get();
  for (const Ramp& r : ramps) {
    reel->speed = r.from;
    // Every ramp starts from the same state, whatever the one before it left behind.
    reel->looping = true;
    reel->stopSymbolCount = 0;
    std::vector<float> seen;
    for (size_t k = 0; k < r.speeds.size(); ++k) {
      if (r.accelerating)
        reel->Spinning();
      else
        reel->Stopping();
      seen.push_back(reel->speed);
    }
    EXPECT_EQ(seen, r.speeds);
  }
}

TEST_F(ReelMachineTest, RowTableAndBlankOrder) {
  Reel* reel = reels->reels[0].get();
  reel->SetStopSymbolIndex(0);
  EXPECT_EQ(reel->stopSymbolIndexes, (std::vector<int>{3, 2, 1}));
  reel->SetStopSymbolIndex(3);
  // Entry r is (first cell + 3 - r) modulo 5, so a first cell of 3 gives 6, 5 and 4, which become
  // 1, 0 and 4.
  EXPECT_EQ(reel->stopSymbolIndexes, (std::vector<int>{1, 0, 4}));

  struct Case {
    int strip, bottom;
    bool expected;
  };
  // The check is true when exactly one of the two is blank (-1): the strip position asked for, or
  // the bottom result row of the same reel. Two blanks or two symbols give false.
  const std::vector<Case> cases{{-1, -1, false}, {-1, 5, true}, {5, -1, true}, {5, 7, false}};
  for (const Case& c : cases) {
    reels->reelStrips(1, 7) = c.strip;
    reels->serverReelStrips(2, 1) = c.bottom;
    EXPECT_EQ(reels->CheckReelStripsOrder(1, 7), c.expected) << c.strip << " " << c.bottom;
  }
}

TEST_F(ReelMachineTest, StopPressCountsOnlyOnceTheResultIsInPlace) {
  reels->Spin();
  // A non-zero duration makes it visible whether a press cut the spin short.
  for (const auto& reel : reels->reels) reel->spinDuration = 1;
  reels->OnClickStopButton();
  EXPECT_FALSE(reels->isForcedStopReels);
  EXPECT_EQ(reels->reels[3]->spinDuration, 1.0f);
  // This call opens the gate: the same press that was ignored above now forces the stop and sets
  // the remaining durations to zero.
  reels->SetReadyToStopReels();
  reels->OnClickStopButton();
  EXPECT_TRUE(reels->isForcedStopReels);
  for (const auto& reel : reels->reels) EXPECT_EQ(reel->spinDuration, 0.0f);
}

TEST_F(ReelMachineTest, WinDisplayMarksTheWinningCells) {
  Result(window);
  for (const auto& reel : reels->reels) reel->SetForcedStopReel(Symbol::States::Base);
  reels->ShowWinSymbol(21);
  std::vector<int> on;
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 5; ++i) on.push_back(reels->VisibleCell(i, r)->IsWinSymbol() ? 1 : 0);
  // Symbol 21 stands at window entries 6 and 12, so just those two cells are marked.
  EXPECT_EQ(on, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0}));

  reels->ResetWinLinesAndSymbols();
  // Of these states, On and Win count as winning; PreWin and Hold do not, although they too may
  // accompany a result.
  const std::vector<std::pair<Symbol::States, bool>> states{
      {Symbol::States::Base, false}, {Symbol::States::Spin, false}, {Symbol::States::PreWin, false},
      {Symbol::States::On, true},    {Symbol::States::Off, false},  {Symbol::States::Win, true},
      {Symbol::States::Hold, false}, {Symbol::States::Etc, false},
  };
  Symbol* cell = reels->VisibleCell(0, 0);
  for (const auto& [state, win] : states) {
    cell->ChangeState(state);
    EXPECT_EQ(cell->IsWinSymbol(), win);
    EXPECT_TRUE(cell->Equals(state));
  }
}

}  // namespace
