// The special family's controller on a tiny machine of its own: the set-up refuses a template
// without its parts (naming the part) and otherwise runs its hooks in order, the bet and line
// buttons act only behind their guard and stop at the ends of the bets, the press stakes only what
// the player has and plays the result through the machine's table, Join's seat readies the
// machine and a Cash Out begins once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ReelTestMachine.h"
#include "SpecialReel.h"
#include "SpecialSlot.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "plat/log.h"
#include "support/SlotFixture.h"

namespace {

class TinyReel : public SpecialReel {
 protected:
  std::string StopSound() const override { return "se_reelstop"; }
  bool StopsLoopSound() const override { return true; }
};

// Records each hook as it is called.
class TinySpecial final : public SpecialSlot {
 public:
  static inline const std::vector<uint64_t> kBets{100, 200, 500};

  // Stays null unless Enter sets it, which is how the test gets a machine without reels.
  plat::Ref<ReelTestMachine> reelMachine;
  // Null means nothing is missing; otherwise the text is the part's name, which the error message
  // repeats after "has no".
  const char* missing = nullptr;
  std::vector<std::string> calls;

  TinySpecial() {
    using enum RoundStep;
    // The table has static storage, so it lasts beyond this constructor.
    static constexpr RoundRow kResult[] = {{Track}, {Parts}, {Result}, {Experience}, {Settled}, {StopReleased}};
    // The first test reads these values back: the bets, three lines and a machine that is not
    // ready after set-up.
    config = {.index = 931,
              .bets = kBets,
              .normalSymbols = reel_test::kSymbols,
              .closedAtSetUp = true,
              .startLines = 3,
              .betSound = "se_betting",
              .result = kResult};
  }
  using SpecialSlot::BeginCashOut;
  using SpecialSlot::SitDown;

 protected:
  ReelMachine* Reels() const override { return reelMachine.get(); }
  const char* MissingPart() const override { return missing; }
  // The hooks from here on only log their names, so a test sees both which ones ran and in what
  // order.
  void BindReels(SlotInfo&) override { calls.push_back("BindReels"); }
  void SetUp(SlotInfo&) override { calls.push_back("SetUp"); }
  void WireButtons() override { calls.push_back("WireButtons"); }
  void Opened() override { calls.push_back("Opened"); }
  void BetChanged() override { calls.push_back("BetChanged"); }
  void ShowAllLines() override { calls.push_back("ShowAllLines"); }
  void CountResult(SlotInfo&) override { calls.push_back("CountResult"); }
  void ReelResult() override { calls.push_back("ReelResult"); }
  void Settled(SlotInfo&, MyInfo&) override { calls.push_back("Settled"); }
};

class SpecialSlotTest : public slot_test::SlotFixture {
 protected:
  SpecialSlotTest() : SlotFixture(1.0f / 64.0f, &reel_test::RegisterReelTestMachine<TinyReel>) {
    me->SlotIndex = -1;  // no pay table to load
    me->Chip = 10'000;
  }

  // The tiny machine on the test reel machine's object, set up in the next frame.
  TinySpecial* Enter(bool withReels = true, const char* missing = nullptr) {
    ReelTestMachine* reels = reel_test::Instantiate();
    EXPECT_NE(reels, nullptr);
    TinySpecial* slot = reels->gameObject().AddComponent<TinySpecial>();
    // The part and the missing name are set before the step below, since set-up runs in that frame
    // and reads them.
    if (withReels) slot->reelMachine = reels;
    slot->missing = missing;
    step(1);
    return slot;
  }
};

TEST_F(SpecialSlotTest, SetUpRefusesATemplateWithoutItsPartsAndNamesThePart) {
  struct Case {
    const char* name;
    bool withReels;
    const char* missing;
    const char* named;  // "" when it opens
  };
  const Case cases[] = {
      {"no reel machine", false, nullptr, "has no reel machine"},
      {"a part of the machine's own", true, "medal counters", "has no medal counters"},
      {"every part", true, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each row, because the check below expects exactly one matching error.
    log.clear();
    // Emptied so that a refused template can be shown to have left it untouched, even after an
    // earlier row.
    info->betList.clear();
    TinySpecial* slot = Enter(c.withReels, c.missing);
    // Looks at the first character: the row with an empty text is the one that opens.
    if (*c.named) {
      EXPECT_EQ(log.count(plat::LogLevel::Error, c.named), 1) << log.dump();
      EXPECT_TRUE(slot->calls.empty()) << "no hook runs on a refused template";
      EXPECT_TRUE(info->betList.empty()) << "nothing of the machine is set up";
    } else {
      EXPECT_EQ(log.errors(), 0) << log.dump();
      EXPECT_EQ(slot->calls, (std::vector<std::string>{"BindReels", "SetUp", "WireButtons", "Opened"}));
      EXPECT_EQ(info->betList, TinySpecial::kBets);
      // One limit per bet, so three zeros for the three bets.
      EXPECT_EQ(info->betLevelLimit, std::vector<int>(TinySpecial::kBets.size(), 0));
      EXPECT_FALSE(info->IsReadyPlay) << "a machine closed at set-up waits for its own step";
      EXPECT_EQ(info->RealPaylines, 3);
    }
    // The row's machine is destroyed and a frame passes before the next row makes its own.
    plat::Destroy(&slot->gameObject());
    step(1);
  }
}

TEST_F(SpecialSlotTest, BetButtonsActBehindTheirGuardAndStopAtTheEnds) {
  TinySpecial* slot = Enter();
  struct Case {
    const char* name;
    bool ready;
    bool autoHeld;
    int from;
    bool up;
    int to;
  };
  // Three bets make 2 the top index. The first four rows cover a step and a stop in each
  // direction, the last two a guard that holds the button back.
  const Case cases[] = {
      {"up", true, false, 0, true, 1},
      {"down", true, false, 1, false, 0},
      {"up at the top", true, false, 2, true, 2},
      {"down at the bottom", true, false, 0, false, 0},
      {"not ready", false, false, 0, true, 0},
      {"spin button held", true, true, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    info->SetBetIndex(c.from);
    info->IsReadyPlay = c.ready;
    info->IsCheckAutoPlay = c.autoHeld;
    slot->calls.clear();
    c.up ? slot->OnClickBetUpButton() : slot->OnClickBetDownButton();
    EXPECT_EQ(info->BetIndex, c.to);
    // A press that leaves the index alone, at an end or behind the guard, must not call any hook.
    EXPECT_EQ(slot->calls.size(), c.from != c.to ? 1u : 0u) << "BetChanged only on a change";
  }
  // The last row left the spin button held and the machine not to be played by the guard's rule,
  // so both flags are set afresh.
  info->IsCheckAutoPlay = false;
  info->IsReadyPlay = true;
  // Starts below the maximum, so the click has something to change.
  info->RealPaylines = 1;
  slot->calls.clear();
  slot->OnClickMaxPayLinesButton();
  EXPECT_EQ(info->RealPaylines, info->PayLines);
  // The lines are shown before the bet change is reported.
  EXPECT_EQ(slot->calls, (std::vector<std::string>{"ShowAllLines", "BetChanged"}));
}

TEST_F(SpecialSlotTest, PressStakesWhatThePlayerHasAndPlaysTheResultTable) {
  TinySpecial* slot = Enter();
  struct Case {
    const char* name;
    uint64_t chips;
    bool ready;
    const char* payTableFault;
    bool staked;
  };
  // The stake is 300, so 299 and 300 chips test both sides of the limit: one short is refused, and
  // an exact balance is staked down to 0.
  const Case cases[] = {
      {"not ready", 10'000, false, "", false},
      {"too few chips", 299, true, "", false},
      {"a pay table refused", 10'000, true, "row 2: no pay", false},
      {"exactly the stake", 300, true, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    step(120);  // the last spin's reels stand
    info->SetBetIndex(0);
    // Agrees with the machine's set-up: three lines at the lowest bet of 100.
    info->TotalBet = 300;  // as the bet meter sets it
    info->IsReadyPlay = c.ready;
    info->IsStartSpin = true;
    slot->reelMachine->payTableFault = c.payTableFault;
    me->Chip = c.chips;
    me->MaxExp = 0;  // no level-up takes the experience
    // Read before the click because experience adds up from row to row on the same player.
    const uint64_t exp = me->Exp;
    // Drops the set-up hooks and those of earlier rows, so the list holds this press alone.
    slot->calls.clear();
    slot->OnClickSpinButton();
    // No frame is stepped after the click, so the stake, the experience and the result hooks all
    // have to be done within it.
    EXPECT_EQ(me->Chip, c.staked ? c.chips - 300 : c.chips);
    if (c.staked) {
      EXPECT_EQ(me->Exp, exp + 300) << "the result books the stake's experience";
      EXPECT_EQ(slot->calls, (std::vector<std::string>{"CountResult", "ReelResult", "Settled"}));
      EXPECT_FALSE(info->IsPressedStopButton);
    } else {
      EXPECT_EQ(me->Exp, exp);
      // A refused press runs no step of the result table that would reach the machine's hooks.
      EXPECT_TRUE(slot->calls.empty());
    }
  }
}

TEST_F(SpecialSlotTest, JoinsSeatReadiesAndCashOutBeginsOnce) {
  TinySpecial* slot = Enter();
  // The machine is closed at set-up, so it is this call that makes it ready.
  slot->SitDown();
  EXPECT_TRUE(info->IsReadyPlay);
  EXPECT_FALSE(slot->IsCashingOut());
  // An amount unlike the fixture's 10,000, so the last check sees this balance kept.
  me->Chip = 1'234;
  // The first call reports that it began and sets the leaving state, which then makes the second
  // return false.
  EXPECT_TRUE(slot->BeginCashOut());
  EXPECT_TRUE(slot->IsCashingOut());
  EXPECT_FALSE(slot->BeginCashOut()) << "a second Cash Out while leaving";
  EXPECT_EQ(me->Chip, 1'234u) << "the Cash Out's steps are the machine's; the chips stay";
}

}  // namespace
