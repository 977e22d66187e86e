/*
 * Drives the machine controller's bet, line, symbol map, timer and cheat methods directly, without
 * a machine scene. A probe subclass stands in for the machine: the base picks a bet index and
 * hands it to ChangeBetting, where the probe notes it and stores it. Most tests set the player's
 * chips and level, lay out bets and lines with Machine, press one control, then compare the noted
 * indexes and the sounds. The symbol map belongs to the class and not to an object, so its test
 * walks one map through its whole life.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "engine/machine/Slot.h"
#include "plat/time.h"
#include "support/SlotFixture.h"

namespace {

using slot_test::SlotFixture;

// A controller that records the bet changes the base asks for.
class ProbeSlot : public Slot {
 public:
  std::vector<int> betted;
  int levelPopups = 0;
  // Storing the index keeps the machine's record in step with the request, as the base leaves that
  // to this override.
  void ChangeBetting(int index) override {
    betted.push_back(index);
    slotInfo()->SetBetIndex(index);
  }
  void ShowLevelPopup() override { ++levelPopups; }
};

// Bet i is 100 * (i + 1), so index 4 is a bet of 500.
std::vector<uint64_t> Bets(int count) {
  std::vector<uint64_t> bets;
  for (int i = 0; i < count; ++i) bets.push_back(static_cast<uint64_t>(100 * (i + 1)));
  return bets;
}

class SlotControllerTest : public SlotFixture {
 protected:
  SlotControllerTest() { slot = add<ProbeSlot>("machine"); }

  // A machine with `betCount` bets of 100, 200, ..., `lines` lines on `sets` reel sets
  // (lines 0: all ways), at bet index `index`, ready to play.
  void Machine(int betCount, int lines, int sets, int index, std::vector<int> limits = {}) {
    info->betList = Bets(betCount);
    // Fills the missing limits with 0, which bars no level, and keeps the list as long as the
    // bets.
    limits.resize(static_cast<size_t>(betCount), 0);
    info->betLevelLimit = limits;
    info->Init(sets, lines, 0);
    info->SetBetIndex(index);
    info->IsReadyPlay = true;
    // Cleared after the set-up, so that what a test reads afterwards comes from its own presses.
    slot->betted.clear();
    resetSounds();
  }

  ProbeSlot* slot = nullptr;
};

// Going up wraps to 0 at the end of the list or at a bet above the player's level, and the latter
// also asks for the level popup. Going down from 0 jumps to the dearest bet the chips can pay. The
// step sound follows the new index but stops at se_bet9, so indexes 10 and 11 share it.
TEST_F(SlotControllerTest, BetStepsPlayTheirSoundAndWrap) {
  struct Case {
    const char* name;
    int betCount;
    int index;
    bool plus;
    uint64_t chips;
    std::vector<int> limits;
    const char* sound;
    int expected;
    int levelPopups;
  };
  const uint64_t rich = 1'000'000'000;
  // On 5 lines, 2500 chips pay bet 4 exactly (500 * 5). 499 chips miss even bet 0, which costs 100
  // * 5 = 500, and the index stays at 0.
  const std::vector<Case> cases{
      {"up at the top of 9 bets wraps to the first", 9, 8, true, rich, {}, "se_bet0", 0, 0},
      {"up from 3 to 4", 12, 3, true, rich, {}, "se_bet4", 4, 0},
      {"up from 9 to 10 keeps the last step sound", 12, 9, true, rich, {}, "se_bet9", 10, 0},
      {"up into a bet above the player's level wraps", 6, 1, true, rich, {0, 0, 5, 5, 5, 5}, "se_bet0", 0, 1},
      {"down from 5 to 4", 9, 5, false, rich, {}, "se_bet4", 4, 0},
      // 5 lines: bets 100..500 cost 500..2500.
      {"down at 0 wraps to the highest affordable bet", 9, 0, false, 2500, {}, "se_bet4", 4, 0},
      {"down at 0 with chips for none stays at 0", 9, 0, false, 499, {}, "se_bet0", 0, 0},
      {"down at 0 to a bet past 9", 12, 0, false, rich, {}, "se_bet9", 11, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    me->Chip = c.chips;
    me->Level = 1;
    Machine(c.betCount, 5, 1, c.index, c.limits);
    slot->levelPopups = 0;
    slot->ChangeBetIndex(c.plus);
    // Exactly one request is expected, even where the index ends up unchanged at 0.
    EXPECT_EQ(slot->betted, std::vector<int>{c.expected});
    EXPECT_EQ(playing(), std::vector<std::string>{c.sound});
    EXPECT_EQ(slot->levelPopups, c.levelPopups);
  }
}

// A spin costs bet * lines * reel sets, with all ways counting as one line. Two sets of 5 lines
// with 2500 chips: bet 200 costs 2000 and bet 300 costs 3000, so index 1 is the limit. Three
// all-ways sets with 899 chips: 200 costs 600 and 300 costs 900, so again index 1.
TEST_F(SlotControllerTest, LimitBetCostsASpinLikeTheTotalBet) {
  struct Case {
    const char* name;
    int lines;  // 0: all ways
    int sets;
    uint64_t chips;
    // The player level each bet asks for, by bet index. With 4 from index 3 on, a level 3 player
    // stops at index 2 and a level 4 player reaches the last, 9.
    std::vector<int> limits;
    int level;
    int expected;
  };
  // Bets 100, 200, ..., 1000.
  const std::vector<Case> cases{
      {"chips exactly cover bet 4 on 5 lines", 5, 1, 2500, {}, 1, 4},
      {"one chip short of bet 4", 5, 1, 2499, {}, 1, 3},
      {"two reel sets stake twice", 5, 2, 2500, {}, 1, 1},
      {"two reel sets, exactly bet 4", 5, 2, 5000, {}, 1, 4},
      {"all ways stake one bet per set", 0, 1, 300, {}, 1, 2},
      {"all ways on three sets", 0, 3, 899, {}, 1, 1},
      {"no affordable bet gives 0", 5, 1, 10, {}, 1, 0},
      {"a level limit stops the scan's choice", 5, 1, 1'000'000, {0, 0, 0, 4, 4, 4, 4, 4, 4, 4}, 3, 2},
      {"the limit is met at that level", 5, 1, 1'000'000, {0, 0, 0, 4, 4, 4, 4, 4, 4, 4}, 4, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    me->Chip = c.chips;
    me->Level = c.level;
    Machine(10, c.lines, c.sets, 0, c.limits);
    const int limit = slot->GetLimitBet();
    EXPECT_EQ(limit, c.expected);
    // The bet it picks is one the player can stake.
    if (c.chips >= 100) {
      info->SetBetIndex(limit);
      // The current bet is taken from the new index before the total is asked for, so that the
      // total is that of the limit bet.
      info->Bet = info->GetBet();
      EXPECT_LE(info->GetTotalBet(), c.chips);
    }
  }
}

// The limit is bet 6, as 700 * 5 = 3500 chips. The button moves to it from either side, and a
// press at the limit asks for no change but still plays its sound. A press that is not allowed is
// silent.
TEST_F(SlotControllerTest, MaxBetChangesOnlyWhenTheLimitDiffers) {
  struct Case {
    const char* name;
    int index;
    bool ready;
    bool holding;  // the spin button is held for auto play
    std::vector<int> betted;
    std::vector<std::string> sounds;
  };
  // Chips cover bet 6 on 5 lines.
  const std::vector<Case> cases{
      {"from 2 to the limit 6", 2, true, false, {6}, {"se_button"}},
      {"already at the limit: only the sound", 6, true, false, {}, {"se_button"}},
      {"from above the limit down to it", 9, true, false, {6}, {"se_button"}},
      {"not ready: nothing", 2, false, false, {}, {}},
      {"spin button held: nothing", 2, true, true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    me->Chip = 3500;
    me->Level = 1;
    Machine(10, 5, 1, c.index);
    // Set after Machine, which always leaves the machine ready.
    info->IsReadyPlay = c.ready;
    // Written for every case, so a held button does not carry over into the next one.
    info->IsCheckAutoPlay = c.holding;
    slot->OnClickMaxBetButton();
    EXPECT_EQ(slot->betted, c.betted);
    EXPECT_EQ(playing(), c.sounds);
  }
}

// The order of the sounds matters: the button's own comes before the step's, so the guard and the
// click are handled before the bet changes.
TEST_F(SlotControllerTest, BetButtonsAreGuardedAndPlayTheButtonSoundFirst) {
  me->Chip = 1'000'000;
  me->Level = 1;
  Machine(10, 5, 1, 3);
  slot->OnClickBetUpButton();
  EXPECT_EQ(slot->betted, std::vector<int>{4});
  EXPECT_EQ(playing(), (std::vector<std::string>{"se_button", "se_bet4"}));

  // Laying the machine out again puts the index back to 3 and empties both records, so the next
  // press is judged alone.
  Machine(10, 5, 1, 3);
  slot->OnClickBetDownButton();
  EXPECT_EQ(slot->betted, std::vector<int>{2});

  Machine(10, 5, 1, 3);
  // From here no button may act, the line buttons included; a single request or sound from one of
  // the four fails the test.
  info->IsReadyPlay = false;
  slot->OnClickBetUpButton();
  slot->OnClickBetDownButton();
  slot->OnClickPayLinesUpButton();
  slot->OnClickMaxPayLinesButton();
  EXPECT_TRUE(slot->betted.empty());
  EXPECT_TRUE(playing().empty());
}

// Lines do not wrap as bets do: at 9 going up and at 1 going down nothing changes, and no refresh
// is asked for either.
TEST_F(SlotControllerTest, LineSteppingStaysWithinOneAndTheMachinesLines) {
  struct Case {
    const char* name;
    int real;
    bool plus;
    int expectedReal;
    bool refreshed;
  };
  // A 9-line machine.
  const std::vector<Case> cases{
      {"up from 4", 4, true, 5, true},    {"up at the machine's lines", 9, true, 9, false},
      {"down from 4", 4, false, 3, true}, {"down at 1", 1, false, 1, false},
      {"up from 1", 1, true, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine(10, 9, 1, 7);
    // Replaces the line count after Machine has set the machine up with 9 lines, so that a case
    // can start from fewer.
    info->RealPaylines = c.real;
    slot->ChangePayLines(c.plus);
    EXPECT_EQ(info->RealPaylines, c.expectedReal);
    // A change refreshes the numbers at the same bet.
    EXPECT_EQ(slot->betted, c.refreshed ? std::vector<int>{7} : std::vector<int>{});
  }

  Machine(10, 9, 1, 7);
  info->RealPaylines = 2;
  slot->OnClickMaxPayLinesButton();
  EXPECT_EQ(info->RealPaylines, 9);
  EXPECT_EQ(slot->betted, std::vector<int>{7});
}

TEST_F(SlotControllerTest, SymbolMapGivesPicturePositionsInRegistrationOrder) {
  // Needs the map to be empty when the test starts. Before any registration each lookup gives -1,
  // even for symbol 0.
  EXPECT_FALSE(Slot::HasSymbolMap());
  EXPECT_EQ(Slot::GetClientSymbolIndex(0), -1);

  // Ten normal symbols take positions 0 to 9 under their own numbers. The specials follow in the
  // order they are added, so 20 gets position 10 and 21 gets 11.
  Slot::AddNormalSymbol(10);
  Slot::AddSpecialSymbol(20);
  Slot::AddSpecialSymbol(21);
  EXPECT_EQ(Slot::GetClientSymbolIndex(20), 10);
  EXPECT_EQ(Slot::GetClientSymbolIndex(21), 11);
  EXPECT_EQ(Slot::GetClientSymbolIndex(7), 7);
  EXPECT_EQ(Slot::normalSymbolCount, 11);  // the wild fills like a normal symbol
  EXPECT_EQ(Slot::GetServerSymbolIndex(11), 21);
  EXPECT_EQ(Slot::SymbolCount(), 12);

  // Emptied so that the messages found below come from these two lookups and not from the failed
  // one at the start.
  log.clear();
  EXPECT_EQ(Slot::GetClientSymbolIndex(22), -1);
  EXPECT_TRUE(log.contains("Slot.GetClientSymbolIndex():: server symbol index[22] not found..."));
  EXPECT_EQ(Slot::GetServerSymbolIndex(12), -1);
  EXPECT_TRUE(log.contains("Slot.GetServerSymbolIndex():: client symbol index[12] not found..."));

  // A special mapped twice keeps its first position.
  Slot::AddSpecialSymbol(21);
  EXPECT_EQ(Slot::SymbolCount(), 12);
  EXPECT_EQ(Slot::GetClientSymbolIndex(21), 11);

  // The next machine starts the map again.
  Slot::AddNormalSymbol(3);
  EXPECT_EQ(Slot::SymbolCount(), 3);
  EXPECT_EQ(Slot::normalSymbolCount, 3);
  EXPECT_EQ(Slot::GetServerSymbolIndex(10), -1);
}

// The first poll counts nothing, so poll n has seen n - 1 frames: 64 frames of 1/64 s make one
// second at poll 65, and 32 make half a second at poll 33. The frame length is a power of two, so
// the sum is exact and no rounding shifts the result by a poll.
TEST_F(SlotControllerTest, WaitForSecondsCountsScaledFrameTime) {
  struct Case {
    const char* name;
    float seconds;
    float timeScale;
    int expectedPoll;  // first poll that returns true; 0: none within 200
  };
  // Frames of 1/64 s: after 64 polls exactly 1 s has been counted.
  const std::vector<Case> cases{
      {"one second", 1.0f, 1.0f, 65},
      {"half a second", 0.5f, 1.0f, 33},
      {"no wait", 0.0f, 1.0f, 1},
      {"frozen time never ends", 1.0f, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::Time::setTimeScale(c.timeScale);
    // One frame under the new scale passes before counting starts, so the first poll does not see
    // a frame time of the case before.
    step(1);
    // Drops time left over from an earlier wait, which would end this one too soon.
    slot->ResetTimer();
    int first = 0;
    // Polls before stepping and stops at the first true; 200 polls are far more than the longest
    // finite wait needs.
    for (int poll = 1; poll <= 200 && first == 0; ++poll) {
      if (slot->WaitForSeconds(c.seconds)) first = poll;
      step(1);
    }
    EXPECT_EQ(first, c.expectedPoll);
    if (first != 0) {
      EXPECT_EQ(slot->timer, 0.0f);  // the next poll starts a new wait
    }
  }
  // The scale is global to the engine, so it is put back once the frozen case is done.
  plat::Time::setTimeScale(1.0f);
}

// WinCheat sets both the flag and the kind of win, which is Win until then. Arming two cheats must
// leave the bonus and jackpot flags alone.
TEST_F(SlotControllerTest, CheatsArmTheirFlags) {
  EXPECT_EQ(slot->win_cheat, WinType::Win);
  slot->WinCheat(WinType::MegaBigWin);
  slot->FreeCheat();
  EXPECT_TRUE(slot->is_win_cheat);
  EXPECT_EQ(slot->win_cheat, WinType::MegaBigWin);
  EXPECT_TRUE(slot->is_free_cheat);
  EXPECT_FALSE(slot->is_bonus_cheat);
  EXPECT_FALSE(slot->is_jackpot_cheat);
}

}  // namespace

namespace {

// A machine that recorded its own statistics leaves the ledger's counting off; the next machine's
// set-up turns it back on, so that its spins count again.
TEST_F(SlotControllerTest, SetUpPutsTheLedgersCountingBackOn) {
  SpinLedger& ledger = DataManager::Instance()->spinLedger;
  ledger.countsStatistics = false;
  slot->Init();
  EXPECT_TRUE(ledger.countsStatistics);
  // Counts are compared with this starting value, so the test does not depend on the player's
  // record being at zero.
  const int32_t before = DataManager::Instance()->myInfo->GetSpinData().SpinCount;
  ledger.BeginSpin(100);
  EXPECT_EQ(DataManager::Instance()->myInfo->GetSpinData().SpinCount, before + 1);
  ledger.countsStatistics = false;
  // A spin begun with counting off leaves the count where the first spin put it, at before + 1.
  ledger.BeginSpin(100);
  EXPECT_EQ(DataManager::Instance()->myInfo->GetSpinData().SpinCount, before + 1) << "not while off";
}

}  // namespace
