/*
 * Exercises the machine's number labels in simulated time and compares label text, chips, sounds
 * and callbacks. The fixture builds the labels and hands the component one machine info and one
 * player, which the tests then change directly. Chip is the real balance and moves as soon as a
 * stake or win is booked, while OldChip goes with the credits label and catches up when a count
 * ends. A count-up therefore needs a stake, then a win, then UpdateWinCredits, in that order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/SpinLedger.h"
#include "engine/ui/UINumber.h"
#include "plat/log.h"
#include "plat/ui.h"
#include "support/SlotFixture.h"

namespace {

using slot_test::SlotFixture;

class UINumberTest : public SlotFixture {
 protected:
  // A frame of 1/64 s is exact in binary, so frame times add up without rounding. The first bet of
  // 100 on 25 lines makes a total bet of 2,500.
  explicit UINumberTest(float frame = 1.0f / 64.0f) : SlotFixture(frame) {
    plat::GameObject* root = create("UINumber");
    for (const char* name : {"Line", "Bet", "TotalBet", "Credits"}) create(name, root)->AddComponent<plat::Text>();
    numbers = root->AddComponent<UINumber>();
    numbers->SetLenght(30, 30, 30);
    info->betList = {100, 200, 500};
    info->betLevelLimit = {0, 0, 0};
    info->Init(1, 25, 0);
    me->Chip = 1'000'000;
    numbers->Set(info, me);
    resetSounds();
  }

  std::string credits() const { return numbers->textCredits->text; }

  // The stake of a spin, then its win credited by the result step.
  void SpinWith(uint64_t win) {
    // A failed ASSERT leaves only this helper, not the test that called it. On success OldChip
    // stays at the balance after the stake, which leaves the win as the distance to count.
    ASSERT_TRUE(numbers->UpdateBettingCredits({}));
    me->CreditWin(SpinLedger::kBase, win);
  }

  UINumber* numbers = nullptr;
};

class UINumberAt60Test : public UINumberTest {
 protected:
  // 1/60 s has no exact binary form, so here the frame times add up with rounding.
  UINumberAt60Test() : UINumberTest(1.0f / 60.0f) {}
};

TEST_F(UINumberTest, SetShowsTheMachinesNumbersAndFindsItsLabels) {
  ASSERT_NE(numbers->textCredits.get(), nullptr);
  EXPECT_EQ(numbers->textLine->text, "25");
  EXPECT_EQ(numbers->textBet->text, "100");
  EXPECT_EQ(numbers->textTotalBet->text, "2,500");
  EXPECT_EQ(credits(), "1,000,000");
  EXPECT_EQ(me->OldChip, 1'000'000u);

  info->SetBetIndex(2);
  info->RealPaylines = 10;
  numbers->UpdateBet();
  EXPECT_EQ(numbers->textLine->text, "10");
  EXPECT_EQ(info->Bet, 500u);
  EXPECT_EQ(info->TotalBet, 5000u);
  EXPECT_EQ(numbers->textTotalBet->text, "5,000");
}

TEST_F(UINumberTest, BetLabelUsesTheViewsOwnLength) {
  numbers->SetLenght(5, 6, 15);
  numbers->SetBet(1'234'567, 10);
  const std::string shortForm = numbers->textBet->text;
  numbers->SetLenght(10, 6, 15);
  // The second argument contradicts the configured length: with length 10 and argument 5 all nine
  // characters still appear, so SetLenght decides.
  numbers->SetBet(1'234'567, 5);
  EXPECT_NE(shortForm, numbers->textBet->text);
  EXPECT_EQ(numbers->textBet->text, "1,234,567");
}

TEST_F(UINumberTest, TheStakeIsTakenAndShownAtTheSpinsStart) {
  struct Case {
    const char* name;
    uint64_t chip;
    uint64_t totalBet;
    bool taken;
    uint64_t left;
    const char* shown;
  };
  const std::vector<Case> cases{
      {"a normal stake", 1'000'000, 2'500, true, 997'500, "997,500"},
      {"the last chips", 2'500, 2'500, true, 0, "0"},
      {"a stake above the chips is refused", 1'000, 2'500, false, 1'000, "1,000,000"},
  };
  plat::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    me->Chip = c.chip;
    info->TotalBet = c.totalBet;
    const uint64_t statsBefore = me->GetSpinData().TotalBet;
    const uint64_t oldChipBefore = me->OldChip;
    // No accepted case produces this text, so a refused stake can be seen to leave the label
    // alone.
    numbers->textCredits->text = "1,000,000";
    EXPECT_EQ(numbers->UpdateBettingCredits({}), c.taken);
    EXPECT_EQ(me->Chip, c.left);
    EXPECT_EQ(me->OldChip, c.taken ? c.left : oldChipBefore);
    EXPECT_EQ(credits(), c.shown);
    EXPECT_EQ(me->GetSpinData().TotalBet, statsBefore + (c.taken ? c.totalBet : 0));
    EXPECT_EQ(me->OpenSpin().has_value(), c.taken);
    if (c.taken) {
      EXPECT_EQ(me->OpenSpin()->stake, c.totalBet);
    }
    // The spin is closed so that the next case finds none open; the refused case expects exactly
    // that.
    me->EndSpin();
  }
  EXPECT_EQ(log.count(plat::LogLevel::Error, "the stake 2500 exceeds the 1000 chips"), 1);
}

TEST_F(UINumberAt60Test, ACountUpReachesTheChipsExactlyAfterOneSecond) {
  info->TotalBet = 2'500;
  SpinWith(12'345'679);  // large enough for single-precision steps to be approximate
  const uint64_t target = me->Chip;
  numbers->UpdateWinCredits(std::string("se_credit"));
  EXPECT_TRUE(numbers->isShowWinCredits);
  EXPECT_EQ(playing(), std::vector<std::string>{"se_credit"});

  uint64_t last = me->OldChip;
  // Fifty-nine frames of 1/60 s stay just short of the one-second count. No shown value may fall
  // below the one before it or pass the target, 1,000,000 - 2,500 + 12,345,679 = 13,343,179.
  for (int frame = 0; frame < 59; ++frame) {
    step(1);
    const std::string shown = credits();
    std::string digits;
    // std::stoull stops at the first character that is not a digit, so "13,343,179" would read as
    // 13 with its commas left in.
    for (char ch : shown)
      if (ch != ',') digits += ch;
    const uint64_t value = std::stoull(digits);
    EXPECT_GE(value, last);
    EXPECT_LE(value, target);
    last = value;
  }
  step(3);
  EXPECT_FALSE(numbers->isShowWinCredits);
  EXPECT_EQ(me->OldChip, target);
  EXPECT_EQ(credits(), "13,343,179");
  EXPECT_TRUE(playing().empty());  // the looping count sound stopped
}

// A win of 0 leaves Chip equal to the shown 997,500. Both overloads then start no count and no
// sound, and the callback is dropped rather than run at once.
TEST_F(UINumberTest, NothingToCountStartsNothing) {
  info->TotalBet = 2'500;
  SpinWith(0);
  int calls = 0;
  numbers->UpdateWinCredits(1.0f, "se_credit", [&] { ++calls; });
  numbers->UpdateWinCredits(std::string("se_credit"));
  EXPECT_FALSE(numbers->isShowWinCredits);
  seconds(2);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(playing().empty());
  EXPECT_EQ(credits(), "997,500");
}

TEST_F(UINumberTest, ATimedCountUpRunsItsCallbackOnceAtItsEnd) {
  info->TotalBet = 2'500;
  SpinWith(10'000);
  int calls = 0;
  int ignored = 0;
  numbers->UpdateWinCredits(2.0f, "se_credit", [&] { ++calls; });
  // A second count-up while one runs changes nothing.
  numbers->UpdateWinCredits(1.0f, "other", [&] { ++ignored; });
  numbers->UpdateWinCredits(std::string("other"));
  EXPECT_EQ(numbers->countingSound, "se_credit");
  seconds(1.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(numbers->isShowWinCredits);
  seconds(1.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ignored, 0);
  EXPECT_EQ(credits(), "1,007,500");
  EXPECT_EQ(me->OldChip, me->Chip);
  EXPECT_TRUE(playing().empty());
  seconds(1.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(UINumberTest, SkipEndsOnlyATimedCountUpAndStopsItsSound) {
  struct Case {
    const char* name;
    bool timed;
    bool skipped;
  };
  const std::vector<Case> cases{
      {"a timed count-up ends at once", true, true},
      {"a plain count-up is not skipped", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case leaves 1,047,500 chips, so balance and label are put back each time:
    // 1,000,000 - 2,500 + 50,000 = 1,047,500 in both cases.
    me->Chip = 1'000'000;
    numbers->UpdateDisplayCredits();
    resetSounds();
    info->TotalBet = 2'500;
    SpinWith(50'000);
    int ended = 0;
    int skipDone = 0;
    if (c.timed)
      numbers->UpdateWinCredits(1.0f, "se_credit", [&] { ++ended; });
    else
      numbers->UpdateWinCredits(std::string("se_credit"));
    step(5);
    numbers->SkipWinCredits([&] { ++skipDone; });
    EXPECT_EQ(skipDone, c.skipped ? 1 : 0);
    EXPECT_EQ(numbers->isShowWinCredits, !c.skipped);
    if (c.skipped) {
      EXPECT_EQ(credits(), "1,047,500");
      EXPECT_EQ(me->OldChip, me->Chip);
      EXPECT_TRUE(playing().empty());
    } else {
      EXPECT_EQ(playing(), std::vector<std::string>{"se_credit"});
    }
    // The plain count that refused the skip runs out by itself within these 2 s, so both cases end
    // with the same label and no sound.
    seconds(2);
    // The skipped count-up never reaches its own end.
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(numbers->isShowWinCredits);
    EXPECT_EQ(credits(), "1,047,500");
    EXPECT_TRUE(playing().empty());
  }
}

TEST_F(UINumberTest, ANewSpinEndsTheRunningCountUpWithoutTouchingTheStake) {
  info->TotalBet = 2'500;
  SpinWith(100'000);
  numbers->UpdateWinCredits(std::string("se_credit"));
  step(10);
  // The running count aims at 1,097,500; the label must jump at once to 1,097,500 - 2,500 =
  // 1,095,000, and later frames must not write the old target over it. The sound is checked only
  // after one more frame.
  ASSERT_TRUE(numbers->UpdateBettingCredits({}));  // the next spin: stake from the chips already won
  EXPECT_EQ(credits(), "1,095,000");
  step(1);
  EXPECT_TRUE(playing().empty());
  seconds(2);
  EXPECT_EQ(credits(), "1,095,000");
  EXPECT_EQ(me->OldChip, 1'095'000u);
}

TEST_F(UINumberTest, CountDownToZeroLeavesTheChips) {
  // Only the label and OldChip run down to 0. Chip keeps its 1,000,000, so this count takes
  // nothing from the player.
  numbers->UpdateZeroChip("se_credit");
  EXPECT_TRUE(numbers->isShowZeroCredits);
  seconds(1.5f);
  EXPECT_FALSE(numbers->isShowZeroCredits);
  EXPECT_EQ(credits(), "0");
  EXPECT_EQ(me->OldChip, 0u);
  EXPECT_EQ(me->Chip, 1'000'000u);
}

}  // namespace
