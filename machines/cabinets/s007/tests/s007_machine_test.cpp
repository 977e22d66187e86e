// Machine 007 in the lobby scene on a controlled clock: the bonus draw, the wheel's press, its
// travel and prize popup, the crediting count-up, the zero prize, the teaser, drags and the
// information move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CabinetFixture.h"
#include "S007.h"
#include "S007WheelMachine.h"
#include "core/SlotInfo.h"
#include "core/SpinData.h"
#include "engine/ui/UILevelUp.h"
#include "engine/ui/WheelTravel.h"
#include "core/Util.h"
#include "plat/input.h"
#include "plat/log.h"
#include "plat/script.h"

namespace {

class S007Test : public cabinet_test::CabinetFixture {
 protected:
  // r of the reel table that draws the bonus, and wheel draws by piece.
  static constexpr int kBonusDraw = 1300;
  static constexpr int kPiece1 = 0;   // x30
  static constexpr int kPiece8 = 99;  // nothing

  S007Test() : CabinetFixture(&cabinet_test::WithScene<RegisterS007>, 7) {}

  S007* Cabinet() const { return dynamic_cast<S007*>(machine); }
  S007WheelMachine* Wheel() const { return Cabinet()->wheelMachine.get(); }
  S007WheelResult* Popup() const { return Wheel()->ui_wheelgame_result.get(); }
  float WheelZ() const { return Wheel()->wheel->localEulerAngles().z; }
  std::string_view WheelState() const { return Wheel()->ani->CurrentState(); }
  bool PopupShown() const { return Popup()->gameObject().activeInHierarchy(); }

  // Join, then the bonus drawn and its result shown.
  bool ToBonus() {
    if (!info->IsReadyPlay && !Join()) return false;
    if (!SpinToResult(kBonusDraw)) return false;
    return info->IsRemainBonusGames;
  }
  // The wheel's button open, then pressed with the wheel's draw r.
  bool PressWheel(int r) {
    if (!Until([&] { return Wheel()->WaitsForPress(); }, 5.0f)) return false;
    Script(r);
    Wheel()->spin_btn->onClick.Invoke();
    return Wheel()->targetPrice >= 0;
  }
  // Until the wheel stands on its piece.
  bool Landed() {
    return Until([&] { return WheelState() == "wheel_rolling_beforewin"; }, 90.0f);
  }
  bool LevelUpShown() const {
    const UILevelUp* overlay = gui->ui_levelUp_popup.get();
    return overlay && overlay->gameObject().activeInHierarchy();
  }
  static float AngleGap(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360 - d);
  }
};

TEST_F(S007Test, ABonusDrawPaysNothingCountsAsABonusGameAndOpensTheWheelTwoSecondsAfterItsResult) {
  ASSERT_TRUE(Join());
  const SpinData before = me->GetSpinData();
  const uint64_t chips = me->Chip;
  Script(kBonusDraw);
  ASSERT_TRUE(Press());
  ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
  EXPECT_TRUE(info->IsRemainBonusGames);
  EXPECT_EQ(me->Chip, chips - info->TotalBet);
  const SpinOutcome* spin = data->spinLedger.Spin(Spins() - 1);
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->won, 0u);
  EXPECT_EQ(spin->features.count("bonus"), 1u);
  EXPECT_EQ(me->GetSpinData().BonusGameCount, before.BonusGameCount + 1);
  EXPECT_EQ(me->GetSpinData().SpinCount, before.SpinCount);
  EXPECT_EQ(me->GetSpinData().WinCount, before.WinCount);
  EXPECT_EQ(WheelState(), "wheel_rolling_ready");
  // The cabinet's own buttons wait while the bonus does.
  EXPECT_FALSE(Spin(UIButton::kSpin)->interactable);
  EXPECT_FALSE(Info(0)->interactable);
  Seconds(1.9f);
  EXPECT_FALSE(Wheel()->spin_btn->interactable);
  Seconds(0.2f);
  EXPECT_TRUE(Wheel()->spin_btn->interactable);
  EXPECT_EQ(machine->AnswerPath(), plat::script::PathOf(Wheel()->spin_btn->gameObject()));
}

TEST_F(S007Test, TheWheelsPressStakesNothingAndCreditsAndSavesThePrizeAtOnceWhileTheMeterStandsStill) {
  ASSERT_TRUE(ToBonus());
  const uint64_t bet = info->Bet;
  me->Chip = 0;
  me->OldChip = 0;
  machine->uiNumber->UpdateDisplayCredits();
  const std::string meter = Credits();
  const int64_t spins = Spins();
  const uint64_t exp = me->Exp;
  ASSERT_TRUE(PressWheel(kPiece1));
  EXPECT_EQ(Spins(), spins);  // no ledger spin of its own
  EXPECT_EQ(me->Chip, 30 * bet);
  EXPECT_EQ(me->Exp, exp + info->TotalBet);
  EXPECT_EQ(info->FreeGamesTotalPayout, 30 * bet);
  EXPECT_EQ(data->spinLedger.Spin(spins - 1)->won, 30 * bet);  // booked into the bonus-winning spin
  Seconds(0.5f);
  EXPECT_EQ(Credits(), meter);
  // The stored record holds it: a restart keeps it, once.
  Relaunch();
  EXPECT_EQ(DataManager::Player()->Chip, 30 * bet);
}

// The wheel's press is the cabinet's round: its one log line, no button or reel-start sound, the
// machine locked and the spin under way, the wheel turning with its sound while the reels stand.
TEST_F(S007Test, TheWheelsPressIsTheCabinetsRoundWithoutButtonSoundAndWithTheReelsStill) {
  ASSERT_TRUE(ToBonus());
  resetSounds();
  plat::LogCapture log;
  ASSERT_TRUE(PressWheel(kPiece1));
  EXPECT_EQ(log.count("Slot.OnClickSpinButton()::..."), 1);
  const std::vector<std::string> sounds = playing();
  for (const char* silent : {"se_button", "se_reelstart"})
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), silent), sounds.end()) << silent;
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "se_wheelspin"), sounds.end());
  EXPECT_FALSE(info->IsStartSpin);
  EXPECT_FALSE(info->IsInteractable);
  EXPECT_FALSE(info->IsPressedStopButton);
  for (int reel = 0; reel < cabinet::kReels; ++reel) EXPECT_FALSE(ReelSpinning(reel)) << reel;
}

TEST_F(S007Test, APrizeIsShownCountedInAndFollowedByAWaitingLevelUp) {
  ASSERT_TRUE(ToBonus());
  const uint64_t prize = 30 * info->Bet;
  NearLevelUp();
  ASSERT_TRUE(PressWheel(kPiece1));
  EXPECT_FALSE(me->LevelUpBonusList.empty());
  EXPECT_TRUE(info->IsReadyPlay);  // the level-up waits for the bonus's end
  ASSERT_TRUE(Landed());
  EXPECT_NEAR(AngleGap(WheelZ(), wheel::RestAngle(1)), 0, 1e-3);
  EXPECT_FALSE(PopupShown());
  Seconds(1.55f);
  ASSERT_TRUE(PopupShown());
  // The popup counts for 5 s, then waits for its skip.
  Seconds(5.2f);
  EXPECT_EQ(Popup()->textWinChip->text, Util::Long_ShortFormatNumber(prize, 30, false, true, true));
  Seconds(3);
  ASSERT_TRUE(PopupShown());
  const std::string skip = machine->AnswerPath();
  EXPECT_EQ(skip, plat::script::PathOf(Popup()->btn_skip->gameObject()));
  Popup()->Skip();
  Seconds(1.4f);
  EXPECT_FALSE(Popup()->ani->GetBool("IsSkip"));
  Seconds(0.2f);
  EXPECT_TRUE(Popup()->ani->GetBool("IsSkip"));
  ASSERT_TRUE(Until([&] { return !PopupShown(); }, 2.0f));  // the closing clip's End
  EXPECT_TRUE(info->IsRemainBonusGames);
  Seconds(1.4f);
  EXPECT_FALSE(info->IsGreaterThanWin);
  Seconds(0.2f);
  // The crediting step: the meter counts the prize in over 8 s; Cash Out and the back key wait.
  EXPECT_FALSE(info->IsRemainBonusGames);
  EXPECT_TRUE(info->IsGreaterThanWin);
  EXPECT_TRUE(machine->check_cash_out);
  EXPECT_EQ(me->OldChip + prize, me->Chip);
  machine->OnClickCashOutButton();
  EXPECT_FALSE(machine->IsCashingOut());
  EXPECT_FALSE(info->IsInteractable);
  Seconds(7.5f);
  EXPECT_TRUE(info->IsGreaterThanWin);
  Seconds(0.7f);
  EXPECT_FALSE(info->IsGreaterThanWin);
  EXPECT_FALSE(machine->check_cash_out);
  EXPECT_TRUE(InState(CabinetReelMachine::States::Win));
  EXPECT_FALSE(LevelUpShown());
  ASSERT_TRUE(Until([&] { return LevelUpShown(); }, 2.5f));
}

TEST_F(S007Test, APressSkipsThePrizeCountAndAnEndReachedTwiceCreditsOnce) {
  ASSERT_TRUE(ToBonus());
  ASSERT_TRUE(PressWheel(kPiece1));
  ASSERT_TRUE(Landed());
  ASSERT_TRUE(Until([&] { return PopupShown(); }, 2.0f));
  Popup()->Skip();
  Seconds(1.6f);
  Popup()->End();
  Popup()->End();
  Seconds(1.6f);
  EXPECT_TRUE(info->IsGreaterThanWin);
  Seconds(0.5f);
  machine->OnClickSpinButton();  // skips the count instead of spinning
  EXPECT_FALSE(info->IsGreaterThanWin);
  EXPECT_EQ(me->OldChip, me->Chip);
  EXPECT_TRUE(InState(CabinetReelMachine::States::Win));
  // One crediting step only: nothing starts the count again.
  Seconds(3);
  EXPECT_FALSE(info->IsGreaterThanWin);
  EXPECT_FALSE(machine->uiNumber->isShowWinCredits);
  ASSERT_TRUE(Until([&] { return info->IsReadyPlay && Spin(UIButton::kSpin)->interactable; }, 3.0f));
}

// The cabinet's separate auto button takes presses while the bonus runs. Neither it nor the spin
// button may start the wheel, turn it a second time or switch auto play on: the bonus pays one
// prize, as the maths does, and nothing is staked.
TEST_F(S007Test, CabinetPressesWhileTheWheelIsPendingTurningOrShowingItsResultStartNothing) {
  enum class When { Pending, Waiting, Turning, Result };
  struct Case {
    When when;
    int draw;
    uint64_t dividend;
  };
  const Case cases[] = {{When::Pending, kPiece1, 30},
                        {When::Waiting, kPiece1, 30},
                        {When::Turning, kPiece1, 30},
                        {When::Result, kPiece1, 30},
                        {When::Result, kPiece8, 0}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "phase " << static_cast<int>(c.when) << " draw " << c.draw);
    if (!first) {
      Relaunch();
      Open();
    }
    first = false;
    ASSERT_TRUE(ToBonus());
    const uint64_t chips = me->Chip;
    const uint64_t exp = me->Exp;
    const int64_t spins = Spins();
    const uint64_t prize = c.dividend * info->Bet;
    // The cabinet's spin presses, and the wheel's own button where it is not the press meant.
    auto pressAll = [&] {
      PressSpinButtons();
      if (c.when != When::Waiting) Tap(Wheel()->spin_btn.get());
    };
    if (c.when == When::Pending) {
      Seconds(0.5f);
      pressAll();
      EXPECT_EQ(WheelState(), "wheel_rolling_ready");
      EXPECT_EQ(me->Exp, exp);
    }
    if (c.when == When::Waiting) {
      ASSERT_TRUE(Until([&] { return Wheel()->WaitsForPress(); }, 5.0f));
      pressAll();
      EXPECT_TRUE(Wheel()->WaitsForPress());
      EXPECT_EQ(me->Exp, exp);
    }
    EXPECT_FALSE(info->IsAutoPlay);
    ASSERT_TRUE(PressWheel(c.draw));
    const uint64_t pressed = me->Exp;
    if (c.when == When::Turning) {
      Seconds(1);
      pressAll();
    }
    ASSERT_TRUE(Landed());
    if (c.when == When::Result) {
      Seconds(1.6f);  // the stop pause: the result is shown
      pressAll();
      Seconds(1);
      pressAll();
    }
    EXPECT_EQ(me->Exp, pressed);
    EXPECT_FALSE(info->IsAutoPlay);
    // The bonus plays out: the popup's skip where there is one, the count-up and the reels again.
    ASSERT_TRUE(Until(
        [&] {
          if (PopupShown() && Popup()->btn_skip->interactable) Popup()->Skip();
          return !info->IsRemainBonusGames && !info->IsGreaterThanWin && InState(CabinetReelMachine::States::None) &&
                 Spin(UIButton::kSpin)->interactable;
        },
        40.0f));
    EXPECT_EQ(me->Chip, chips + prize);
    EXPECT_EQ(Spins(), spins);
    EXPECT_EQ(data->spinLedger.Spin(spins - 1)->won, prize);
    EXPECT_EQ(me->Exp, exp + info->TotalBet);
    EXPECT_FALSE(info->IsAutoPlay);
  }
}

TEST_F(S007Test, AZeroPrizeOpensNoPopupAndTheReelsArePlayableThreeSecondsAfterTheStop) {
  ASSERT_TRUE(ToBonus());
  const uint64_t chips = me->Chip;
  ASSERT_TRUE(PressWheel(kPiece8));
  ASSERT_TRUE(Landed());
  EXPECT_NEAR(AngleGap(WheelZ(), wheel::RestAngle(8)), 0, 1e-3);
  Seconds(2.9f);
  EXPECT_FALSE(Spin(UIButton::kSpin)->interactable);
  Seconds(0.2f);
  EXPECT_FALSE(info->IsRemainBonusGames);
  EXPECT_TRUE(Spin(UIButton::kSpin)->interactable);
  EXPECT_TRUE(info->IsInteractable);  // the back key leaves again
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(me->Chip, chips);
  EXPECT_EQ(WheelState(), "wheel_rolling_none");
  Script(9999);
  EXPECT_TRUE(Press());
}

TEST_F(S007Test, AfterAZeroPrizeAutoPlayWithTooFewChipsEnds) {
  ASSERT_TRUE(Join());
  machine->OnClickAutoButton();  // the first auto spin draws the bonus
  ASSERT_TRUE(info->IsAutoPlay);
  Script(kBonusDraw);
  ASSERT_TRUE(Until([&] { return info->IsRemainBonusGames; }, 30.0f));
  me->Chip = info->TotalBet - 1;
  ASSERT_TRUE(PressWheel(kPiece8));
  ASSERT_TRUE(Landed());
  const int64_t spins = Spins();
  Seconds(3.7f);
  EXPECT_FALSE(info->IsAutoPlay);
  EXPECT_EQ(Spins(), spins);
}

TEST_F(S007Test, WhateverTheFrameTimesTheWheelEndsExactlyOnItsPiece) {
  const std::vector<std::vector<float>> patterns = {{1.0f / 240}, {1.0f / 30, 1.0f / 144, 0.09f}, {0.5f}};
  const std::pair<int, int> draws[] = {{kPiece1, 1}, {20, 4}, {kPiece8, 8}};
  ASSERT_TRUE(Join());
  for (const auto& [r, piece] : draws)
    for (const std::vector<float>& pattern : patterns) {
      SCOPED_TRACE(::testing::Message() << "piece " << piece << ", first step " << pattern[0]);
      ASSERT_TRUE(Until([&] { return info->IsReadyPlay && Spin(UIButton::kSpin)->interactable; }, 40.0f));
      ASSERT_TRUE(ToBonus());
      ASSERT_TRUE(PressWheel(r));
      float elapsed = 0;
      for (size_t i = 0; elapsed < 120 && WheelState() != "wheel_rolling_beforewin"; ++i) {
        const float dt = pattern[i % pattern.size()];
        engine().Step(dt);
        elapsed += dt;
      }
      ASSERT_EQ(WheelState(), "wheel_rolling_beforewin");
      EXPECT_NEAR(AngleGap(WheelZ(), wheel::RestAngle(piece)), 0, 1e-3);
      EXPECT_NEAR(WheelZ(), wheel::RestAngle(piece), 1e-3);
      // Through the popup, if any, back to the reels.
      ASSERT_TRUE(Until(
          [&] {
            if (Popup()->btn_skip->interactable && PopupShown()) Popup()->Skip();
            if (info->IsGreaterThanWin) machine->OnClickSpinButton();
            return !info->IsRemainBonusGames && !info->IsGreaterThanWin;
          },
          30.0f));
    }
}

TEST_F(S007Test, TheIntroNeverAimsAtPieceNineAndPaysNothing) {
  const uint64_t chips = me->Chip;
  for (int k = 0; k < 60; ++k) {
    gui->DestroySlot();
    step(2);
    gui->CreateSlot(7);
    ASSERT_TRUE(Until([&] { return gui->IsInGame() && gui->CurrentSlot(); }, 10.0f));
    machine = dynamic_cast<CabinetSlot*>(gui->CurrentSlot());
    reels = machine->reelMachine.get();
    step();
    const int target = Wheel()->targetPrice;
    EXPECT_GE(target, 0);
    EXPECT_LT(target, 9);
  }
  ASSERT_TRUE(Until([&] { return AngleGap(WheelZ(), wheel::RestAngle(Wheel()->targetPrice)) < 1e-3f; }, 60.0f));
  EXPECT_EQ(me->Chip, chips);
  EXPECT_EQ(info->FreeGamesTotalPayout, 0u);
  EXPECT_FALSE(Wheel()->spin_btn->interactable);
}

TEST_F(S007Test, ABonusOpenedWhileTheIntroTurnsStopsItSoOneRoutineTurnsTheWheel) {
  // The intro again on a slow curve, so that it would still turn long after the bonus's travel.
  S007WheelMachine* wheel = Wheel();
  const plat::AnimCurve authored = wheel->aniFrontCurve;
  wheel->StopRoutine(std::string_view("IntroSpin"));
  wheel->aniFrontCurve.keys = {{0, 0.05f}, {1, 0.05f}};
  wheel->targetPrice = 3;
  wheel->StartRoutine(wheel->IntroSpin(), "IntroSpin");
  wheel->aniFrontCurve = authored;
  ASSERT_TRUE(ToBonus());
  ASSERT_TRUE(PressWheel(kPiece1));
  const float full = kFrame * wheel::kTravelSpeed;
  float last = WheelZ();
  float largest = 0;
  for (int frame = 0; WheelState() != "wheel_rolling_beforewin" && frame < 60 * 120; ++frame) {
    step();
    const float z = WheelZ();
    if (WheelState() != "wheel_rolling_beforewin") largest = std::max(largest, AngleGap(z, last));
    last = z;
  }
  EXPECT_LE(largest, full + 1e-3f);
  // The wheel stays on the drawn piece while it rests before the result.
  for (int frame = 0; frame < 80; ++frame) {
    EXPECT_NEAR(AngleGap(WheelZ(), wheel::RestAngle(1)), 0, 1e-3) << frame;
    step();
  }
}

TEST_F(S007Test, TheAuthoredCurveStaysAboveZeroAndIsFastAtTheStart) {
  const plat::AnimCurve& curve = Wheel()->aniFrontCurve;
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 1);
  for (int k = 0; k <= 100; ++k) EXPECT_GT(curve.Evaluate(static_cast<float>(k) / 100), 0.05f) << k;
  EXPECT_LT(curve.Evaluate(0), curve.Evaluate(0.5f));
}

TEST_F(S007Test, OnlyTwoEqualTeaserSymbolsOnReelsZeroAndOneHoldTheLastReel) {
  struct Case {
    int first, second;
    bool teases;
  };
  const Case cases[] = {{22, 22, true}, {4, 4, true}, {22, 4, false}, {4, 22, false}, {3, 3, false}, {0, 22, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << " " << c.second);
    reels->serverReelStrips = IntGrid(3, 3, cabinet::kBlank);
    reels->serverReelStrips(1, 0) = c.first;
    reels->serverReelStrips(1, 1) = c.second;
    reels->serverReelStrips(1, 2) = 1;
    reels->isForcedStopReels = false;
    EXPECT_EQ(reels->CheckReelSpinDelay(reels->lastReelIndex - 1), c.teases);
  }
}

TEST_F(S007Test, DragsAreRefusedDuringAutoPlayAndWhileTheBonusWaits) {
  ASSERT_TRUE(Join());
  auto drag = [&] {
    const float y = CabinetY();
    plat::InputQueue& input = plat::InputQueue::Of(engine());
    input.PointerDown({960, 700});
    step();
    input.PointerMove({960, 600});
    step();
    const float moved = CabinetY() - y;
    input.PointerUp({960, 600});
    step();
    Seconds(1);
    return moved;
  };
  EXPECT_NE(drag(), 0);  // seated and idle: the cabinet follows the finger
  ASSERT_TRUE(Until([&] { return !machine->is_swipe_move; }, 3.0f));
  info->IsAutoPlay = true;
  EXPECT_EQ(drag(), 0);
  info->IsAutoPlay = false;
  ASSERT_TRUE(ToBonus());
  EXPECT_EQ(drag(), 0);
}

TEST_F(S007Test, TheInformationMoveRefusesSpinsForItsHalfSecondAndACashOutDuringItLeavesTheCabinetNotReady) {
  ASSERT_TRUE(Join());
  machine->OnClickInfoButton();
  EXPECT_FALSE(info->IsReadyPlay);
  Script(9999);
  EXPECT_FALSE(Press());
  Seconds(0.45f);
  EXPECT_FALSE(info->IsReadyPlay);
  Seconds(0.1f);
  EXPECT_TRUE(info->IsReadyPlay);
  EXPECT_NEAR(CabinetY(), 100 - 870, 1e-3);

  machine->Swipe({960, 300}, {960, 900});
  ASSERT_TRUE(Until([&] { return !machine->is_swipe_move; }, 5.0f));
  machine->OnClickInfoButton();
  machine->OnClickCashOutButton();
  EXPECT_TRUE(machine->IsCashingOut());
  Seconds(0.6f);
  EXPECT_FALSE(info->IsReadyPlay);
}

TEST_F(S007Test, MaxBetPlaysItsOwnSoundAndTooFewChipsOpenThePopupSilently) {
  ASSERT_TRUE(Join());
  resetSounds();
  machine->OnClickMaxBetButton();
  std::vector<std::string> sounds = playing();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "pachi_maxbet"), sounds.end());
  EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "se_button"), sounds.end());
  me->Chip = 0;
  resetSounds();
  EXPECT_FALSE(Press());
  sounds = playing();
  EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "se_button"), sounds.end());
  EXPECT_TRUE(gui->IsPopup());
}

TEST_F(S007Test, TheWinTestReplacesADrawnBonusAndTheBonusTestStaysArmedForTheNextDraw) {
  ASSERT_TRUE(Join());
  machine->is_win_cheat = true;
  machine->win_cheat = WinType::BigWin;
  machine->is_bonus_cheat = true;
  ASSERT_TRUE(SpinToResult(kBonusDraw));
  EXPECT_FALSE(info->IsRemainBonusGames);
  EXPECT_EQ(reels->outcome.multiplier, 15);  // the lowest row past the big-win threshold
  EXPECT_TRUE(machine->is_bonus_cheat);
  ASSERT_TRUE(Until([&] {
    if (info->IsGreaterThanWin) machine->OnClickSpinButton();
    return info->IsReadyPlay && Spin(UIButton::kSpin)->interactable;
  }));
  ASSERT_TRUE(SpinToResult(0));  // three 4 drawn, the bonus written instead
  EXPECT_FALSE(machine->is_bonus_cheat);
  EXPECT_TRUE(info->IsRemainBonusGames);
  EXPECT_EQ(reels->outcome.multiplier, 0);
}

// The end step the zero prize returns through, run on a bonus total: the win display counts to it
// in 1 s, the meter counts the lagging chips in with "se_credit", the spin button is back 1.5 s
// later, and neither the chips nor the bonus flags change.
TEST_F(S007Test, TheWinCallbackShowsTheTotalCountsTheMeterAndGivesTheButtonBackWithoutCrediting) {
  ASSERT_TRUE(Join());
  info->FreeGamesTotalPayout = 45'000;
  me->Chip += 45'000;  // credited at its draw; the meter lags
  const uint64_t chips = me->Chip;
  const std::string meter = Credits();
  machine->uiButton->ChangeState(UIButton::State::FreeBonusStop, false);
  ASSERT_FALSE(Spin(UIButton::kSpin)->interactable);
  resetSounds();
  std::vector<std::string> heard;
  Wheel()->WinCallback();
  const CabinetUIInformation* panel = reels->uiInformation.get();
  ASSERT_TRUE(Until(
      [&] {
        Heard("se_credit", heard);
        return !panel->isSpinWin;
      },
      1.2f));
  EXPECT_TRUE(Heard("se_credit", heard));
  EXPECT_EQ(panel->win_text->text, "45,000");
  EXPECT_FALSE(Spin(UIButton::kSpin)->interactable);
  Seconds(0.6f);
  EXPECT_TRUE(Spin(UIButton::kSpin)->interactable);
  EXPECT_EQ(me->Chip, chips);
  EXPECT_NE(Credits(), meter);
  EXPECT_FALSE(info->IsRemainBonusGames);
}

// The developer loop over every r of the table once, each of the 200 bonus draws followed by the
// wheel's r (0 to 99, twice over): the reels' 9,665 and the wheel's 2 x 330 bets, at the bet in
// play, from the game's shared random source alone.
TEST_F(S007Test, TheDeveloperLoopPaysTheTablesReturnAtTheBetInPlayAndDrawsNoResult) {
  ASSERT_TRUE(Join());
  machine->OnClickBetUpButton();
  const uint64_t bet = info->Bet;
  const cabinet::OutcomeTable table = s007::Table();
  plat::ScriptedSource shared(plat::ScriptedSource::Fallback::Fail);
  int bonuses = 0;
  for (int r = 0; r < table.range; ++r) {
    shared.PushInt(r);
    const int category = cabinet::CategoryOf(table, r);
    if (category > 0 && table.rows[static_cast<size_t>(category - 1)].bonus) shared.PushInt(bonuses++ % 100);
  }
  ASSERT_EQ(bonuses, 200);
  const size_t resultDraws = results.tape().size();
  const uint64_t chips = me->Chip;
  plat::Random::SetSource(&shared);
  const uint64_t paid = S007::testSpin(table.range);
  plat::Random::SetSource(nullptr);
  EXPECT_EQ(shared.remaining(), 0u);
  EXPECT_EQ(paid, (9'665 + 2 * 330) * bet);
  EXPECT_EQ(results.tape().size(), resultDraws);
  EXPECT_EQ(me->Chip, chips);
}

TEST_F(S007Test, OnlyCashOutIsDrawnLiveUntilThePlayerIsSeated) {
  ExpectOnlyCashOutLiveUntilSeated([&] { return Join(); });
}

TEST_F(S007Test, ACashOutWhileTheReelsTurnIsLiveAndLeavesWithTheWinSaved) {
  ExpectCashOutWhileTheReelsTurn([&] { return Join(); });
}

TEST_F(S007Test, TheSeatedPlateStaysPutAsTheCabinetMoves) {
  ExpectTheSeatedPlateToStayPut([&] { return Join(); });
}

}  // namespace
