// S015 played through its controller on a fixed frame with scripted draws: the opening block and
// the hold into auto play, the level-up step on every path that ends a spin, the free games'
// timeline with its intro and result popup, the pick bonus decided before the tap, the symbols'
// flags, the pay table's arrows, and strips that keep the machine closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/Util.h"
#include "engine/paytable/PayTable.h"
#include "engine/ui/UIPayTable.h"
#include "engine/ui/UILevelUp.h"
#include "engine/ui/UIWin.h"
#include "plat/device.h"
#include "plat/log.h"
#include "plat/random.h"
#include "S015.h"
#include "StackedFixture.h"

namespace {

using stacked_test::kBonus;
using stacked_test::kFree;
using stacked_test::kJackpot;
using stacked_test::kLineWin;
using stacked_test::kNoWin;
using stacked_test::Window;

std::string ReadResource(const std::string& relative) {
  std::ifstream in(std::string(SLOT_RESOURCES_DIR) + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void CopyStrips(stacked_test::StackedFixture& f) {
  for (const char* name : {"ReelStript_Info_15.json", "FreeReelStript_Info_15.json"}) {
    const std::string path = std::string("Json/Slot_Reel_Stript_Info/") + name;
    f.WriteResource(path, ReadResource(path));
  }
}

class S015Test : public stacked_test::StackedFixture {
 protected:
  explicit S015Test(const std::function<void(StackedFixture&)>& before = CopyStrips)
      : StackedFixture(&stacked_test::WithScene<RegisterS015>, s015::kNumber, before) {}

  S015* Machine() const { return dynamic_cast<S015*>(machine); }
  S015BonusGame* Bonus() const { return dynamic_cast<S015BonusGame*>(reels->bonusGame.get()); }
  S015UIWin* Popup() const { return Machine()->free_result_popup.get(); }
  bool Press(const Window& window) {
    ScriptBase(window);
    const int64_t count = data->spinLedger.SpinCount();
    machine->OnClickSpinButton();
    return data->spinLedger.SpinCount() == count + 1;
  }
  UIWin* OpenOverlay() const {
    for (const auto& ref : gui->arr_ui_win_popup)
      if (UIWin* w = ref.get(); w && w->gameObject().activeInHierarchy()) return w;
    return nullptr;
  }
  UILevelUp* LevelUpOverlay() const {
    UILevelUp* l = gui->ui_levelUp_popup.get();
    return l && l->gameObject().activeInHierarchy() ? l : nullptr;
  }
  // Collects a win overlay, skips the result popup, picks in the bonus; never the level-up.
  void Answer() {
    if (UIWin* w = OpenOverlay()) {
      if (w->btn_collect && w->btn_collect->activeInHierarchy())
        w->OnClickCollect();
      else if (w->btn_skip && w->btn_skip->interactable)
        w->WinCountSkip();
    }
    if (Popup()->Showing() && Popup()->btn_skip->interactable) Popup()->Skip();
    if (Bonus()->WaitingForPick()) Bonus()->OnClickSelect(0);
  }
  bool Idle() const {
    return info->IsStartSpin && info->IsReadyPlay && !info->IsRemainFreeGames && !gui->IsPopup() &&
           SpinButton()->interactable && SpinButton()->gameObject().activeInHierarchy() && !Popup()->Showing() &&
           !LevelUpOverlay();
  }
  uint64_t Bet() const { return info->Bet; }
  uint64_t TotalBet() const { return info->TotalBet; }
};

TEST_F(S015Test, PressesWaitTwoSecondsThenSpinWithTheBasePayLinesMade) {
  ASSERT_NE(Machine(), nullptr);
  // The fixture entered the machine two frames ago.
  EXPECT_FALSE(info->IsReadyPlay);
  EXPECT_EQ(reels->GetPayLinesPool(), nullptr);
  EXPECT_FALSE(Press(kNoWin));
  seconds(1.9f);
  EXPECT_FALSE(Press(kNoWin));
  seconds(0.15f);
  EXPECT_TRUE(info->IsReadyPlay);
  EXPECT_NE(reels->GetPayLinesPool(), nullptr);
  EXPECT_TRUE(Press(kNoWin));
  EXPECT_EQ(PayTable::currentSlotIndex, 15);
  EXPECT_EQ(info->betList, s015::kBets);
  EXPECT_DOUBLE_EQ(info->baseJackpotList[0], 6000.0);
}

// The bar's buttons are drawn live only while their press acts: none through the opening or a
// hold for auto play, and a bet button not at the end of the bet list it steps towards.
TEST_F(S015Test, EachBarButtonIsLiveOnlyWhileItsPressActs) {
  ASSERT_NE(Machine(), nullptr);
  const auto press = [&](size_t k) { machine->uiButton->arrInfoButton.at(k)->onClick.Invoke(); };
  const int last = static_cast<int>(s015::kBets.size()) - 1;
  struct Step {
    const char* state;
    std::function<bool()> reach;
    std::string live;
  };
  const Step steps[] = {
      {"the opening", [] { return true; }, ""},
      {"ready at the lowest bet", [&] { return WaitReady(); }, "profile pays lobby shop bet+"},
      {"one bet up",
       [&] {
         press(6);
         return info->BetIndex == 1;
       },
       "profile pays lobby shop bet+ bet-"},
      {"the top bet",
       [&] {
         while (info->BetIndex < last) press(6);
         press(6);
         return info->BetIndex == last;
       },
       "profile pays lobby shop bet-"},
      {"a hold of the spin button",
       [&] {
         machine->OnSpinButtonDown();
         return info->IsCheckAutoPlay;
       },
       ""},
      {"the hold released early",
       [&] {
         machine->OnSpinButtonUp();
         return !info->IsCheckAutoPlay;
       },
       "profile pays lobby shop bet-"},
      {"the lowest bet again",
       [&] {
         while (info->BetIndex > 0) press(7);
         press(7);
         return info->BetIndex == 0;
       },
       "profile pays lobby shop bet+"},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(s.reach()) << s.state;
    step(1);
    EXPECT_EQ(LiveInfoButtons(), s.live) << s.state;
  }
}

// The developer's strip simulator over strips whose windows are known whatever the shuffle and the
// stops: what it counts per window, summed over the spins.
TEST_F(S015Test, TheStripSimulatorCountsFreeWindowsAndLineDividends) {
  ASSERT_NE(Machine(), nullptr);
  const uint64_t lines = s015::kLines;
  const uint64_t pay3 = static_cast<uint64_t>(PayTable::GetDicPayTable().at("3_5"));
  const uint64_t pay4 = static_cast<uint64_t>(PayTable::GetDicPayTable().at("4_3"));
  struct Case {
    const char* name;
    std::vector<int> reelSymbols;  // every cell of reel r holds reelSymbols[r]
    int freeWindows;               // per spin
    uint64_t dividend;             // per spin
  };
  const Case cases[] = {
      {"free on reels 1 to 3", {21, 21, 21, 0, 0}, 1, 0},
      {"three 4s on every line", {4, 4, 4, 0, 1}, 0, lines * pay4},
      {"five 3s on every line", {3, 3, 3, 3, 3}, 0, lines * pay3},
  };
  for (const Case& c : cases) {
    IntGrid strips(5, 40);
    for (int r = 0; r < 5; ++r)
      for (int k = 0; k < 40; ++k) strips(r, k) = c.reelSymbols[static_cast<size_t>(r)];
    plat::Mt19937Source draws(7);
    const s015::StripTest record = s015::TestSpin(strips, reels->evaluator, draws, 25);
    EXPECT_EQ(record.spins, 25) << c.name;
    EXPECT_EQ(record.freeWindows, 25 * c.freeWindows) << c.name;
    EXPECT_EQ(record.dividend, 25 * c.dividend) << c.name;
  }
}

TEST_F(S015Test, AHoldOfOneSecondTurnsAutoPlayOnAndSpinsAQuarterSecondLater) {
  ASSERT_TRUE(WaitReady());
  // A release before 1 s: the click gives one spin and nothing more.
  machine->OnSpinButtonDown();
  seconds(0.9f);
  machine->OnSpinButtonUp();
  EXPECT_TRUE(Press(kNoWin));
  EXPECT_FALSE(info->IsAutoPlay);
  ASSERT_TRUE(engine().RunUntil([&] { return Idle(); }, 20.0f));
  seconds(1.5f);
  EXPECT_FALSE(info->IsAutoPlay);
  const int64_t before = data->spinLedger.SpinCount();
  // A 1 s hold: auto play on, presses refused for 0.25 s, then its first spin.
  for (int k = 0; k < 3; ++k) ScriptBase(kNoWin);
  machine->OnSpinButtonDown();
  seconds(1.02f);
  EXPECT_TRUE(info->IsAutoPlay);
  EXPECT_FALSE(info->IsReadyPlay);
  EXPECT_EQ(data->spinLedger.SpinCount(), before);
  seconds(0.2f);
  EXPECT_EQ(data->spinLedger.SpinCount(), before);
  seconds(0.06f);
  EXPECT_EQ(data->spinLedger.SpinCount(), before + 1);
  EXPECT_TRUE(info->IsReadyPlay);
  machine->OnSpinButtonUp();
  machine->OnClickAutoButton();
}

// A level-up found after a base spin holds the next press until its overlay is collected, on every
// path that ends the spin; the bonus is paid once and saved, and auto play then goes on.
TEST_F(S015Test, APendingLevelUpHoldsSpinsUntilCollectedOnEveryEndPath) {
  struct Case {
    const char* name;
    const Window* window;
    bool autoPlay;
  };
  const Case cases[] = {{"no win", &kNoWin, false},           {"lines after 2 s", &kLineWin, false},
                        {"bonus end", &kBonus, false},        {"jackpot popup", &kJackpot, false},
                        {"end of free games", &kFree, false}, {"no win in auto play", &kNoWin, true}};
  constexpr uint64_t kLevelBonus = 77'777;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(engine().RunUntil(
        [&] {
          Answer();
          return Idle();
        },
        60.0f));
    const uint64_t chips = me->Chip;
    me->LevelUpBonusList.push_back(kLevelBonus);
    if (c.autoPlay) info->IsAutoPlay = true;
    ASSERT_TRUE(Press(*c.window));
    for (int k = 0; k < 3; ++k) ScriptBase(kNoWin);
    // Everything the spin started, then the overlay.
    ASSERT_TRUE(engine().RunUntil(
        [&] {
          Answer();
          return LevelUpOverlay() != nullptr;
        },
        200.0f));
    const int64_t spins = data->spinLedger.SpinCount();
    EXPECT_FALSE(Press(kNoWin)) << "a press waits for the overlay";
    const uint64_t won = data->spinLedger.Spin(spins - 1)->won;
    EXPECT_EQ(me->Chip, chips - TotalBet() + won) << "not paid before the collect";
    LevelUpOverlay()->OnClickCollect();
    step(2);
    EXPECT_TRUE(me->LevelUpBonusList.empty());
    EXPECT_EQ(me->Chip, chips - TotalBet() + won + kLevelBonus);
    MyInfo stored;
    EXPECT_EQ(stored.Load().LocalChip, me->Chip) << "saved at the collect";
    if (c.autoPlay) {
      ASSERT_TRUE(engine().RunUntil([&] { return data->spinLedger.SpinCount() > spins; }, 5.0f)) << "auto play goes on";
      machine->OnClickAutoButton();
      info->IsAutoPlay = false;
    } else {
      ASSERT_TRUE(engine().RunUntil([&] { return Idle(); }, 5.0f));
      EXPECT_TRUE(Press(kNoWin));
    }
    EXPECT_EQ(me->Chip >= chips - 2 * TotalBet(), true);
  }
}

TEST_F(S015Test, FreeGamesPlayTheIntroFivePortraitSpinsAndWaitForTheResultPopup) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  info->IsAutoPlay = true;  // the popup waits for its skip in auto play too
  ASSERT_TRUE(Press(kFree));
  ASSERT_TRUE(engine().RunUntil([&] { return info->IsRemainFreeGames; }, 20.0f))
      << static_cast<int>(machine->GetState<StackedSlot::States>()) << " "
      << static_cast<int>(reels->GetState<StackedReelMachine::States>());
  S015Animator* a = Machine()->Animator();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->free_intro_ani->CurrentState(), "EnterToFreegame_Monkey");
  seconds(3.4f);
  EXPECT_EQ(plat::Screen::orientation(), plat::ScreenOrientation::LandscapeLeft) << "the monkey plays first";
  seconds(0.15f);
  EXPECT_EQ(plat::Screen::orientation(), plat::ScreenOrientation::Portrait);
  EXPECT_EQ(machine->canvasScaler->referenceResolution.x, 1080);
  EXPECT_EQ(machine->canvasScaler->referenceResolution.y, 1920);
  for (const auto& img : a->arr_count_img) EXPECT_EQ(img->sprite, a->arr_num_sprites[5]);
  EXPECT_EQ(info->FreeGamesCount, 5);
  seconds(3.4f);
  EXPECT_EQ(info->FreeGamesCount, 5) << "3.5 s, then 0.3 s, before the first free spin";
  seconds(0.5f);
  EXPECT_EQ(info->FreeGamesCount, 4);
  // After each free spin with games left, image 1 shows the games left less one.
  auto collect = [&] {
    if (UIWin* w = OpenOverlay(); w && w->btn_collect && w->btn_collect->activeInHierarchy()) w->OnClickCollect();
  };
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        collect();
        return machine->EqualsState(StackedSlot::States::AutoPlay);
      },
      80.0f));
  EXPECT_EQ(a->arr_count_img[1]->sprite, a->arr_num_sprites[3]);
  const int64_t spins = data->spinLedger.SpinCount();
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        collect();
        return machine->EqualsState(StackedSlot::States::FreeGamesEndReady);
      },
      400.0f));
  EXPECT_EQ(info->FreeGamesCount, 0);
  EXPECT_EQ(data->spinLedger.SpinCount(), spins) << "free spins take no stake";
  float t = 0;
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        t += 1.0f / 60.0f;
        return plat::Screen::orientation() == plat::ScreenOrientation::LandscapeLeft;
      },
      10.0f));
  EXPECT_NEAR(t, 2.0f, 0.1f) << "1 s to the end, 1 s to the turn back";
  EXPECT_FALSE(Popup()->Showing());
  seconds(1.05f);
  ASSERT_TRUE(Popup()->Showing());
  const uint64_t total = info->FreeGamesTotalPayout;
  const uint64_t paid = data->spinLedger.Spin(spins - 1)->won;
  EXPECT_EQ(paid, total);
  EXPECT_EQ(me->Chip, chips - TotalBet() + total) << "every free win is in the chips at once";
  seconds(30);
  EXPECT_TRUE(Popup()->Showing()) << "it waits for the skip";
  EXPECT_EQ(data->spinLedger.SpinCount(), spins);
  Popup()->Skip();
  ASSERT_TRUE(engine().RunUntil([&] { return !Popup()->Showing(); }, 5.0f));
  EXPECT_FALSE(info->IsGreaterThanWin);
  EXPECT_FALSE(reels->EqualsState(StackedReelMachine::States::Win)) << "no stale lines";
  machine->OnClickAutoButton();
}

// A free spin: the three machines shuffle their strips at the press, then draw their windows in
// turn; machines 1 and 2 win, 3 does not. Each win is in the chips at once and in the free total,
// and machine 3 still sets the spin's win to their sum.
TEST_F(S015Test, AFreeSpinPaysEachMachinesLinesAtOnceAndTheLastSetsTheSpinsWin) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  ASSERT_TRUE(Press(kFree));
  // The press of the first free spin: 3 x 5 x 1000 swaps, each with cell 0, then the windows.
  std::vector<IntGrid> strips;
  for (int m = 0; m < 3; ++m) {
    strips.push_back(Free(m)->GetJsonFreeReelStrips());
    plat::ScriptedSource zeros;
    for (int k = 0; k < 5 * 1000; ++k) zeros.PushInt(0);
    stacked::ShuffleStrips(zeros, strips.back());
  }
  for (int k = 0; k < 3 * 5 * 1000; ++k) results.PushInt(0);
  // Windows with a win for machines 1 and 2 and none for machine 3, found on those strips.
  const stacked::LineEvaluator& evaluator = reels->evaluator;
  int dividends[3] = {};
  for (int m = 0; m < 3; ++m) {
    bool found = false;
    for (int b0 = 0; b0 < 1000 && !found; b0 += 7)
      for (int b1 = 0; b1 < 1000 && !found; b1 += 13) {
        plat::ScriptedSource draws;
        for (int b : {b0, b1, 0, 0, b0}) draws.PushInt(b);
        IntGrid window(3, 5);
        stacked::DrawStripFreeWindow(draws, strips[static_cast<size_t>(m)], window);
        ReelSetInfo scratch;
        const int d = stacked::LineDividend(evaluator, window, scratch);
        if (m < 2 ? d > 0 : d == 0) {
          found = true;
          dividends[m] = d;
          for (int b : {b0, b1, 0, 0, b0}) results.PushInt(b);
        }
      }
    ASSERT_TRUE(found) << "machine " << m + 1;
  }
  const uint64_t won = Bet() * static_cast<uint64_t>(dividends[0] + dividends[1]);
  ASSERT_TRUE(engine().RunUntil([&] { return info->FreeGamesCount == 4; }, 30.0f));
  EXPECT_EQ(me->Chip, chips - TotalBet() + won) << "both machines' wins at once";
  EXPECT_EQ(info->FreeGamesTotalPayout, won);
  EXPECT_EQ(info->WinTotalPayout, won) << "machine 3 sets the spin's win without one of its own";
  EXPECT_EQ(Machine()->free_spin_dividend, static_cast<uint64_t>(dividends[0] + dividends[1]));
  EXPECT_EQ(Machine()->WinLastReelSetIndex, 2) << "machine 2 won last";
  EXPECT_TRUE(Machine()->IsWin(0));
  EXPECT_TRUE(Machine()->IsWin(1));
  EXPECT_FALSE(Machine()->IsWin(2));
  // The windows shown are the ones drawn: reels 2 to 4 one symbol, the big reel's row.
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        if (UIWin* w = OpenOverlay(); w && w->btn_collect && w->btn_collect->activeInHierarchy()) w->OnClickCollect();
        return Machine()->IsDoneSpin();
      },
      90.0f));
  for (int m = 0; m < 3; ++m) {
    const IntGrid shown = Shown(*Free(m));
    EXPECT_EQ(shown(0, 0), Free(m)->serverReelStrips(0, 0));
    EXPECT_EQ(shown(2, 4), Free(m)->serverReelStrips(2, 4));
  }
}

TEST_F(S015Test, LeavingDuringFreeGamesPutsTheLandscapeViewBack) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  ASSERT_TRUE(Press(kFree));
  ASSERT_TRUE(
      engine().RunUntil([&] { return plat::Screen::orientation() == plat::ScreenOrientation::Portrait; }, 30.0f));
  seconds(5);
  const uint64_t paid = me->Chip;
  machine->OnClickCashOutButton();
  step(3);
  EXPECT_EQ(plat::Screen::orientation(), plat::ScreenOrientation::LandscapeLeft);
  plat::CanvasScaler* scaler = gui->panel_slot_obj->GetComponent<plat::CanvasScaler>();
  EXPECT_EQ(scaler->referenceResolution.x, 1920);
  EXPECT_EQ(scaler->referenceResolution.y, 1080);
  seconds(10);  // nothing runs into the machine that is gone
  EXPECT_GE(me->Chip, paid);
  EXPECT_GE(me->Chip + TotalBet(), chips);
}

// The outcome is drawn before the tap: pressing button 4 instead of 0 gives the same total, the
// others show the rest of the row in button order, and the total is credited at the popup's close.
TEST_F(S015Test, ThePickBonusGivesTheDrawnOutcomeToWhicheverButtonIsTapped) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  ASSERT_TRUE(Press(kBonus));
  ASSERT_TRUE(engine().RunUntil([&] { return Bonus()->WaitingForPick(); }, 30.0f));
  const stacked::StageValues row = Bonus()->arr_win_dividend;
  Bonus()->OnClickSelect(4);
  EXPECT_FALSE(Bonus()->WaitingForPick()) << "one pick per stage";
  Bonus()->OnClickSelect(3);
  EXPECT_EQ(Bonus()->dividend, row[0]);
  seconds(1.1f);
  auto text = [&](int k) { return Bonus()->arr_bonus_btn[static_cast<size_t>(k)]->multi_text->text; };
  EXPECT_EQ(text(4), Util::AddComma(static_cast<double>(TotalBet()) * row[0]));
  for (int k = 0; k < 4; ++k)
    if (row[static_cast<size_t>(k + 1)] > 0) {
      EXPECT_EQ(text(k), Util::AddComma(static_cast<double>(TotalBet()) * row[static_cast<size_t>(k + 1)])) << k;
    }
  EXPECT_EQ(info->FreeGamesTotalPayout, TotalBet() * static_cast<uint64_t>(row[0]));
  // The remaining stages, then the popup.
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        if (Bonus()->WaitingForPick()) Bonus()->OnClickSelect(2);
        return Popup()->Showing();
      },
      120.0f));
  const uint64_t total = info->FreeGamesTotalPayout;
  EXPECT_GE(total, 2 * TotalBet()) << "stages 1 and 2 never give 0";
  EXPECT_LE(total, 70 * TotalBet());
  EXPECT_EQ(me->Chip, chips - TotalBet()) << "nothing credited while the popup shows";
  Popup()->Skip();
  EXPECT_EQ(Popup()->textWinChip->text, Util::Long_ShortFormatNumber(total, 30, false, true, true));
  EXPECT_EQ(me->Chip, chips - TotalBet());
  ASSERT_TRUE(engine().RunUntil([&] { return !Popup()->Showing(); }, 5.0f));
  EXPECT_EQ(me->Chip, chips - TotalBet() + total);
  MyInfo stored;
  EXPECT_EQ(stored.Load().LocalChip, me->Chip);
  EXPECT_EQ(data->spinLedger.Spin(data->spinLedger.SpinCount() - 1)->won, total);
}

TEST_F(S015Test, TheResultPopupOfNothingIsSilentAndItsCallbackWaitsForTheClosingClip) {
  ASSERT_TRUE(WaitReady());
  int called = 0;
  resetSounds();
  Popup()->ShowWin(
      WinType::BonusWin, 0, "se_result", [&] { ++called; }, 30);
  seconds(2);
  EXPECT_EQ(Popup()->textWinChip->text, "0");
  EXPECT_TRUE(playing().empty());
  Popup()->Skip();
  seconds(1.4f);
  EXPECT_EQ(called, 0) << "the flag comes 1.5 s after the skip, the callback at the clip's end";
  ASSERT_TRUE(engine().RunUntil([&] { return called > 0; }, 3.0f));
  // A sum loops its sound from the show to the end of the closing clip.
  Popup()->ShowWin(
      WinType::BonusWin, 123'456, "se_result", [&] { ++called; }, 30);
  seconds(1);
  std::vector<std::string> now = playing();
  EXPECT_NE(std::find(now.begin(), now.end(), "se_result"), now.end());
  Popup()->Skip();
  EXPECT_EQ(Popup()->textWinChip->text, Util::Long_ShortFormatNumber(uint64_t{123'456}, 30, false, true, true));
  seconds(1.45f);
  now = playing();
  EXPECT_NE(std::find(now.begin(), now.end(), "se_result"), now.end());
  ASSERT_TRUE(engine().RunUntil([&] { return called > 1; }, 3.0f));
  now = playing();
  EXPECT_EQ(std::find(now.begin(), now.end(), "se_result"), now.end());
  EXPECT_EQ(called, 2);
}

// The anticipation: two free symbols on reels 1 and 2 light effect 0 with "se_rwe" from reel 2's
// bounce to reel 3's; jackpot symbols on reels 1 to 4 light effect 2 until the last reel; a forced
// stop shows no effect and plays no landing sound.
TEST_F(S015Test, AnticipationLightsOnTheSpecialsAndAForcedStopShowsNothing) {
  const Window twoFree{{21, 0, 1, 2, 3}, {1, 21, 3, 4, 0}, {2, 3, 4, 0, 1}};
  const Window fourJackpots{{23, 0, 1, 2, 3}, {1, 23, 23, 4, 0}, {2, 3, 4, 23, 1}};
  struct Case {
    const char* name;
    const Window* window;
    bool forced;
    int effect;  // the effect that lights, -1: none
    std::vector<std::string> sounds;
  };
  const Case cases[] = {
      {"free on reels 1 and 2", &twoFree, false, 0, {"se_free0", "se_free1", "se_rwe", "se_reelstop"}},
      {"jackpots on reels 1 to 4", &fourJackpots, false, 2, {"se_rwe", "se_reelstop"}},
      {"forced stop", &twoFree, true, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(engine().RunUntil(
        [&] {
          Answer();
          return Idle();
        },
        30.0f));
    resetSounds();
    ASSERT_TRUE(Press(*c.window));
    if (c.forced) {
      step(1);
      machine->OnClickStopButton();
    }
    ASSERT_TRUE(engine().RunUntil([&] { return !reels->IsStoppedAllReels(); }, 2.0f));
    bool lit[5] = {};
    std::vector<std::string> heard;
    ASSERT_TRUE(engine().RunUntil(
        [&] {
          for (size_t k = 0; k < reels->arrReelLineEffect.size() && k < 5; ++k)
            lit[k] = lit[k] || reels->arrReelLineEffect[k]->animator->GetBool("IsShow");
          for (const std::string& name : playing())
            if (std::find(heard.begin(), heard.end(), name) == heard.end()) heard.push_back(name);
          return reels->IsStoppedAllReels();
        },
        20.0f));
    for (int k = 0; k < 5; ++k) EXPECT_EQ(lit[k], k == c.effect) << "effect " << k;
    for (const std::string& name : c.sounds)
      EXPECT_NE(std::find(heard.begin(), heard.end(), name), heard.end()) << name;
    if (c.forced) {
      for (const char* name : {"se_rwe", "se_reelstop", "se_free0", "se_free1"})
        EXPECT_EQ(std::find(heard.begin(), heard.end(), name), heard.end()) << name;
    }
    for (const auto& e : reels->arrReelLineEffect) EXPECT_FALSE(e->animator->GetBool("IsShow"));
    const std::vector<std::string> now = playing();
    EXPECT_EQ(std::find(now.begin(), now.end(), "se_rwe"), now.end()) << "the anticipation sound ends with the reels";
  }
}

TEST_F(S015Test, SymbolStatesSetTheCellsTwoFlags) {
  ASSERT_TRUE(WaitReady());
  Symbol* cell = reels->VisibleCell(0, 0);
  ASSERT_NE(cell, nullptr);
  plat::Animator* a = cell->gameObject().GetComponent<plat::Animator>();
  ASSERT_NE(a, nullptr);
  struct Case {
    Symbol::States state;
    bool win;
    bool off;
  };
  const Case cases[] = {{Symbol::States::Win, true, false},   {Symbol::States::Off, false, true},
                        {Symbol::States::On, true, false},    {Symbol::States::Hold, true, false},
                        {Symbol::States::Base, false, false}, {Symbol::States::Off, false, true},
                        {Symbol::States::Spin, false, true}};
  for (const Case& c : cases) {
    cell->ChangeState(c.state);
    EXPECT_EQ(a->GetBool("IsWin"), c.win) << static_cast<int>(c.state);
    EXPECT_EQ(a->GetBool("IsOff"), c.off) << static_cast<int>(c.state);
  }
}

TEST_F(S015Test, ThePayTableOpensOnPageOneAndItsArrowsStopAtBothEnds) {
  ASSERT_TRUE(WaitReady());
  machine->uiButton->arrInfoButton[1]->onClick.Invoke();
  auto* table = dynamic_cast<S015PayTable*>(machine->paytable_obj->GetComponent<UIPayTable>());
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(machine->paytable_obj->activeSelf());
  step(2);
  EXPECT_EQ(table->page, 0);
  EXPECT_FALSE(table->left_img->activeSelf());
  EXPECT_TRUE(table->right_img->activeSelf());
  EXPECT_NE(table->pay_rows[7]->text.find("5: 32"), std::string::npos) << table->pay_rows[7]->text;
  for (int k = 0; k < table->max_page + 2; ++k) {
    table->OnClickRightPage();
    seconds(0.6f);
  }
  EXPECT_EQ(table->page, table->max_page);
  EXPECT_TRUE(table->left_img->activeSelf());
  EXPECT_FALSE(table->right_img->activeSelf());
  for (int k = 0; k < table->max_page + 2; ++k) {
    table->OnClickLeftPage();
    seconds(0.6f);
  }
  EXPECT_EQ(table->page, 0);
  EXPECT_FALSE(table->left_img->activeSelf());
  EXPECT_TRUE(table->right_img->activeSelf());
}

// ---- bad strips ----

class S015BadStrips : public S015Test {
 protected:
  S015BadStrips()
      : S015Test([](StackedFixture& f) {
          CopyStrips(f);
          f.WriteResource("Json/Slot_Reel_Stript_Info/FreeReelStript_Info_15.json",
                          R"([{"SI": [0, 21], "COUNT": [500, 500]}])");
        }) {}
};

TEST_F(S015BadStrips, AFreeStripWithASpecialSendsThePlayerBackToTheLobby) {
  EXPECT_GE(log.count(plat::LogLevel::Error, "FreeReelStript_Info_15"), 1) << log.dump();
  EXPECT_FALSE(info->IsReadyPlay);
  ExpectRefusedToOpen(s015::kNumber);
}

}  // namespace
