// The round's table runner: the steps run in the table's order, paid-only and feature-only steps
// by the spin, and a guard, short chips, a spin still under way or a refused stake end the round
// there with nothing after it run and nothing taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/machine/Slot.h"
#include "support/SlotFixture.h"

namespace {

using slot_test::SlotFixture;
using Step = Slot::RoundStep;
using On = Slot::RoundOn;

// Adds nothing to Slot, so PlayRound runs as the engine defines it and the answers that differ
// between cases come from the hooks.
class RoundSlot : public Slot {};

// Records each hook the runner calls, by name, and answers as the case says.
class Recorder final : public Slot::RoundHooks {
 public:
  // The slot goes on to the base hooks because Stake below falls through to the base version,
  // which takes real chips.
  explicit Recorder(Slot& slot) : RoundHooks(slot) {}
  // Compared whole with the expected list, so a missing, extra or swapped hook fails the case.
  std::vector<std::string> calls;
  // The starting answers describe an ordinary paid spin that nothing refuses; a test changes just
  // the ones its case needs.
  bool guard = true;
  bool feature = false;
  bool stakeTaken = true;

  // The comma operator notes the call first and then returns the answer, so a refused press still
  // shows CanPress in the list.
  bool CanPress(SlotInfo&) override { return note("CanPress"), guard; }
  // Not noted, because it is a question and not a step: how often the runner asks it must not
  // change the expected lists.
  bool FeatureSpin(const SlotInfo&) override { return feature; }
  void OutOfChips(const SlotInfo&) override { note("OutOfChips"); }
  void NotStarting() override { note("NotStarting"); }
  void PressSound(const SlotInfo&, bool) override { note("PressSound"); }
  void Buttons(const SlotInfo&, bool) override { note("Buttons"); }
  void ReelStartSound() override { note("ReelStart"); }
  void Started(SlotInfo&, bool) override { note("Started"); }
  void ClearWin(const SlotInfo&) override { note("ClearWin"); }
  // Noted before the answer, so a refused stake is the last entry of its list. With stakeTaken
  // false the base version is skipped and the chips and journal stay as they were; with true the
  // base takes the bet, and the test can check the real amount.
  bool Stake() override {
    note("Stake");
    return stakeTaken && RoundHooks::Stake();
  }
  // The flag becomes part of the recorded name, so the list also proves that the runner told the
  // draw which kind of spin it was.
  void Draw(bool f) override { note(f ? "Draw(feature)" : "Draw"); }
  void AfterDraw(SlotInfo&, bool) override { note("AfterDraw"); }
  void Respond() override { note("Respond"); }
  void AfterRespond(SlotInfo&, bool) override { note("AfterRespond"); }

 private:
  void note(const char* name) { calls.emplace_back(name); }
};

class SlotRoundTest : public SlotFixture {
 protected:
  SlotRoundTest() { slot = add<RoundSlot>("machine"); }
  RoundSlot* slot = nullptr;
};

// Log, InitSpin, Lock and ClearPayout leave no entry in the recorder, and Chips and Starting leave
// one just when they refuse. A row with no second value runs for both kinds of spin. The order
// carries meaning: Lock stands before Stake, so a refused stake leaves the machine locked, and
// ClearPayout stands after it, so the old payout survives the refusal.
constexpr Slot::RoundRow kPress[] = {{Step::Log},
                                     {Step::CanPress},
                                     {Step::Chips},
                                     {Step::Starting},
                                     {Step::PressSound},
                                     {Step::Buttons},
                                     {Step::InitSpin},
                                     {Step::ReelStart},
                                     {Step::Started},
                                     {Step::Lock, On::Paid},
                                     {Step::ClearWin},
                                     {Step::Stake, On::Paid},
                                     {Step::ClearPayout},
                                     {Step::Draw},
                                     {Step::AfterDraw, On::Paid},
                                     {Step::Respond},
                                     {Step::AfterRespond, On::Feature}};

TEST_F(SlotRoundTest, EachPressRunsItsStepsInOrderAndStopsWhereAStepEndsIt) {
  // AfterRespond is missing because its row is for feature spins.
  const std::vector<std::string> paid{"CanPress", "PressSound", "Buttons", "ReelStart", "Started",
                                      "ClearWin", "Stake",      "Draw",    "AfterDraw", "Respond"};
  const struct Case {
    const char* name;
    uint64_t chips;
    bool guard;
    bool feature;
    bool startSpin;
    bool stakeTaken;
    std::vector<std::string> calls;
    bool completes;
  } cases[] = {
      {"a paid spin runs every step but the feature's", 10'000, true, false, true, true, paid, true},
      {"a feature spin needs no chips, stakes nothing and runs the feature's step",
       0,
       true,
       true,
       true,
       true,
       {"CanPress", "PressSound", "Buttons", "ReelStart", "Started", "ClearWin", "Draw(feature)", "Respond",
        "AfterRespond"},
       true},
      {"a guard that refuses ends the press at once", 10'000, false, false, true, true, {"CanPress"}, false},
      {"chips short of the bet end it with the out-of-chips step",
       99,
       true,
       false,
       true,
       true,
       {"CanPress", "OutOfChips"},
       false},
      {"a spin still under way ends it before any sound",
       10'000,
       true,
       false,
       false,
       true,
       {"CanPress", "NotStarting"},
       false},
      {"a refused stake ends it before the draw",
       10'000,
       true,
       false,
       true,
       false,
       {"CanPress", "PressSound", "Buttons", "ReelStart", "Started", "ClearWin", "Stake"},
       false},
  };
  // The cases share one slot and one set of records, so the state a case depends on is written
  // again at the start of its pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a bet of 100, 99 chips are one short and 10,000 become 9,900 after a paid spin.
    info->TotalBet = 100;
    info->IsStartSpin = c.startSpin;
    info->IsInteractable = true;
    // A nonzero mark: it reads 0 afterwards if ClearPayout ran and still 7 if the round ended
    // before it.
    info->WinTotalPayout2 = 7;
    me->Chip = c.chips;
    // A completed paid spin leaves its journal entry open. Without closing it here, the next case
    // would find an open spin it never staked.
    if (me->OpenSpin()) me->EndSpin();
    Recorder hooks(*slot);
    hooks.guard = c.guard;
    hooks.feature = c.feature;
    hooks.stakeTaken = c.stakeTaken;

    EXPECT_EQ(slot->PlayRound(kPress, hooks), c.completes);
    EXPECT_EQ(hooks.calls, c.calls);
    const bool staked = c.completes && !c.feature;
    // The subtraction is on unsigned chips, but it is chosen just for a completed paid spin, so
    // the case with 99 chips cannot wrap below zero.
    EXPECT_EQ(me->Chip, staked ? c.chips - 100 : c.chips);
    EXPECT_EQ(me->OpenSpin().has_value(), staked) << "the journal opens with the stake, and only then";
    if (staked) {
      EXPECT_EQ(me->OpenSpin()->stake, 100u);
    }
    // The steps the engine does itself ran where the round reached them (the lock is a paid
    // spin's, before its stake).
    const bool locked = !c.feature && c.calls.size() > 2;
    // A round refused before the lock records at most two names, such as CanPress and OutOfChips.
    // The refused stake records seven, so it counts as locked although it did not complete.
    EXPECT_EQ(info->IsInteractable, !locked);
    EXPECT_EQ(info->WinTotalPayout2, c.completes ? 0u : 7u);
  }
}

// The free game flag and the hook's feature answer are set together because they steer different
// rows: Experience is filtered by the hook, while CountFreeGame has no filter and leaves the count
// at 5 on a paid spin.
TEST_F(SlotRoundTest, TheResultStepsBookTheExperienceCountTheFreeGameAndHoldForALevelUp) {
  constexpr Slot::RoundRow kResult[] = {
      {Step::CountFreeGame}, {Step::Experience, On::Paid}, {Step::LevelUpWait}, {Step::StopReleased}};
  const struct Case {
    const char* name;
    bool freeGame;
    bool bonusPending;
    int gamesAfter;
    uint64_t exp;
    bool ready;
  } cases[] = {
      {"a paid spin books its bet as experience", false, false, 5, 100, true},
      {"a pending level-up bonus holds a paid spin's machine", false, true, 5, 100, false},
      {"a free game counts down and books no experience", true, true, 4, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    info->TotalBet = 100;
    info->IsRemainFreeGames = c.freeGame;
    info->FreeGamesCount = 5;
    info->IsReadyPlay = true;
    info->IsPressedStopButton = true;
    me->Exp = 0;
    // The list must be emptied between cases, or the bonus pushed for one case would still be
    // pending in the next. The free game case has a bonus pending too and stays ready, so the hold
    // applies to paid spins.
    me->LevelUpBonusList.clear();
    if (c.bonusPending) me->LevelUpBonusList.push_back(1'000);
    Recorder hooks(*slot);
    hooks.feature = c.freeGame;
    // The round completes even when a bonus holds the machine: the hold shows in IsReadyPlay, and
    // StopReleased, the row after it, still clears the stop flag.
    EXPECT_TRUE(slot->PlayRound(kResult, hooks));
    EXPECT_EQ(info->FreeGamesCount, c.gamesAfter);
    EXPECT_EQ(me->Exp, c.exp);
    EXPECT_EQ(info->IsReadyPlay, c.ready);
    EXPECT_FALSE(info->IsPressedStopButton);
  }
}

}  // namespace
