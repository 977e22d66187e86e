// S016 entered from the lobby scene on a fixed frame with scripted draws: base spins stopping on
// the shuffled base strips, free games whose wild reels show under one overlay a reel, the box
// bonus with S016's prizes credited once, and base strip tables it cannot play.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/GUIManager.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "engine/reels/Reel.h"
#include "engine/reels/Symbol.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UIWin.h"
#include "plat/math.h"
#include "support/RectIn.h"
#include "VideoFixture.h"
#include "VideoViews.h"
#include "S016.h"

namespace {

using video_test::VideoFixture;

constexpr char kStrips[] = "Json/Slot_Reel_Stript_Info/ReelStript_Info_16.json";
constexpr char kFreeStrips[] = "Json/Slot_Reel_Stript_Info/FreeReelStript_Info_16.json";

class S016Test : public VideoFixture {
 protected:
  explicit S016Test(const std::function<void()>& change = {})
      : VideoFixture(&video_test::WithScene<RegisterS016>, s016::kNumber, s016::kSlotIndex, 1.0f / 60.0f,
                     [this, change] {
                       Copy(kStrips);
                       Copy(kFreeStrips);
                       if (change) change();
                     }) {}

  // Skips the total panel when it waits and opens a box when the bonus waits for a pick.
  void Answer() {
    if (reels->AnswerPath().empty()) return;
    if (VideoUIWin* panel = reels->free_ui_win.get(); panel && panel->Showing()) {
      panel->Skip();
      return;
    }
    VideoBonusGame* bonus = reels->bonusGame.get();
    if (!bonus) return;
    for (size_t k = 0; k < bonus->arr_select_btn.size(); ++k)
      if (VideoBonusButton* box = bonus->arr_select_btn[k].get(); box && !box->check_show && box->interactable()) {
        bonus->OnClickSelect(static_cast<int>(k));
        return;
      }
  }
  S016ReelMachine* Reels() const { return dynamic_cast<S016ReelMachine*>(reels); }
  const IntGrid& FreeStrips() const { return reels->GetJsonFreeReelStrips(); }
  void ScriptTrigger() { ScriptStripWindow({Pos(0, 21), Pos(1, 3), Pos(2, 21), Pos(3, 5), Pos(4, 21)}); }
  void ScriptBonus() { ScriptStripWindow({Pos(0, 22), Pos(1, 3), Pos(2, 22), Pos(3, 5), Pos(4, 22)}); }
  // The next free spin: each reel's start on the free strips, reels 2 to 4 wild where told.
  static void PushFreeSpin(plat::ScriptedSource& to, const std::array<int, 5>& positions,
                           const std::array<bool, 3>& wild) {
    for (int r = 0; r < 5; ++r) {
      to.PushInt(positions[static_cast<size_t>(r)]);
      if (r >= 1 && r <= 3) to.PushInt(wild[static_cast<size_t>(r - 1)] ? 0 : 9);
    }
  }
  void ScriptFreeSpin(const std::array<int, 5>& positions, const std::array<bool, 3>& wild) {
    PushFreeSpin(results, positions, wild);
  }
  // The free-strip starts of reels 1 and 5 that pay most with reels 2 to 4 wild.
  std::array<int, 5> RichestFreeSpin() const {
    auto pay = [&](const std::array<int, 5>& at) {
      plat::ScriptedSource draws(plat::ScriptedSource::Fallback::Seeded, 1);
      PushFreeSpin(draws, at, {true, true, true});
      ReelSetInfo info;
      video::SpinRecord spin;
      std::vector<int> wilds;
      s016::FreeSpin(draws, FreeStrips(), 1, info, spin, wilds);
      return spin.divided;
    };
    std::array<int, 5> best{0, 0, 0, 0, 0};
    for (int reel : {0, 4}) {
      int most = -1;
      std::array<int, 5> at = best;
      for (int p = 0; p < s016::kStripLength; ++p) {
        at[static_cast<size_t>(reel)] = p;
        if (const int d = pay(at); d > most) {
          most = d;
          best = at;
        }
      }
    }
    return best;
  }
  // Plays until the stopped reels have shown their result.
  bool Land() {
    return engine().RunUntil([&] { return reels->GetReel(0)->isSpinning; }, 3.0f) &&
           engine().RunUntil([&] { return reels->IsStoppedAllReels(); }, 15.0f);
  }
  // Frames until `done` holds (at most `seconds` of game time), in seconds.
  float Until(const std::function<bool()>& done, float seconds = 20.0f) {
    int frames = 0;
    while (!done() && frames < static_cast<int>(seconds * 60)) {
      step(1);
      ++frames;
    }
    return static_cast<float>(frames) / 60.0f;
  }
  std::string Door(size_t k) const {
    const plat::Animator* a = k < Reels()->doors.size() ? Reels()->doors[k].get() : nullptr;
    return a ? std::string(a->CurrentState()) : std::string("no door");
  }
};

// The door intro: "Reel_door_Init" at 1 s, ready at 3 s, presses before then ignored.
TEST_F(S016Test, TheDoorIntroMakesTheMachineReadyAtThreeSeconds) {
  ASSERT_NE(machine, nullptr);
  ASSERT_EQ(Reels()->doors.size(), 2u);
  seconds(0.9f);
  EXPECT_NE(Door(0), "Reel_door_Init");
  seconds(0.2f);
  EXPECT_EQ(Door(0), "Reel_door_Init");
  machine->OnClickSpinButton();
  seconds(1.7f);
  machine->OnClickSpinButton();
  EXPECT_EQ(data->spinLedger.SpinCount(), 0) << "presses before the machine is ready";
  seconds(0.3f);
  EXPECT_TRUE(info->IsReadyPlay);
  machine->OnClickSpinButton();
  EXPECT_EQ(data->spinLedger.SpinCount(), 1);
}

// A cell's box picture: shown in place of its symbol once, kept by a second call (which still
// takes the stop index), and hidden again by the next symbol.
TEST_F(S016Test, ACellShowsItsBoxPictureUntilItsNextSymbol) {
  ASSERT_TRUE(WaitReady());
  log.clear();
  auto* cell = dynamic_cast<S016Symbol*>(reels->VisibleCell(0, 1));
  ASSERT_NE(cell, nullptr);
  ASSERT_GT(cell->arrGoSymbols.size(), static_cast<size_t>(S016Symbol::kBoxPicture));
  auto shown = [&] {
    std::vector<int> on;
    for (size_t k = 0; k < cell->arrGoSymbols.size(); ++k)
      if (cell->arrGoSymbols[k]->activeSelf()) on.push_back(static_cast<int>(k));
    return on;
  };
  cell->SetSymbol(3, 2);
  ASSERT_EQ(shown(), std::vector<int>{3});
  struct Step {
    const char* what;
    std::function<void()> act;
    int index, stopIndex;
    std::vector<int> pictures;
  };
  const Step steps[] = {
      {"the box over symbol 3", [&] { cell->SetBoxSymbol(5); }, S016Symbol::kBoxPicture, 5, {S016Symbol::kBoxPicture}},
      {"the box again", [&] { cell->SetBoxSymbol(7); }, S016Symbol::kBoxPicture, 7, {S016Symbol::kBoxPicture}},
      {"the next symbol", [&] { cell->SetSymbol(21, 1); }, 21, 1, {11}},
      {"the box over the free symbol",
       [&] { cell->SetBoxSymbol(0); },
       S016Symbol::kBoxPicture,
       0,
       {S016Symbol::kBoxPicture}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(cell->Index, s.index);
    EXPECT_EQ(cell->stopIndex, s.stopIndex);
    EXPECT_EQ(shown(), s.pictures);
  }
  EXPECT_EQ(log.count(plat::LogLevel::Error, ""), 0) << log.dump();
}

// The developer loop plays the maths entry's very spins from the live strips on the source it is
// given, counting the specials with the controller's own count and shuffling the box prizes with
// its own shuffle, and leaves the live strips, the chips and the result stream as they were.
TEST_F(S016Test, TheDeveloperLoopPlaysTheMathsSpinsAndChangesNothing) {
  ASSERT_TRUE(WaitReady());
  log.clear();
  const IntGrid base = Strips();
  const IntGrid free = FreeStrips();
  const uint64_t chips = me->Chip;
  const size_t draws = results.tape().size();
  constexpr int kSpins = 4000;
  plat::Mt19937Source source(11);
  const video::SimulatedSpins tally = static_cast<const S016*>(machine)->testSpin(kSpins, source);
  EXPECT_TRUE(tally == video_test::MathsSpins(s016::kNumber, s016::StripsText(base, free), info->BetIndex, kSpins, 11));
  EXPECT_EQ(tally.spins, kSpins);
  EXPECT_GT(tally.freeGames, 0);
  EXPECT_GT(tally.bonuses, 0);
  EXPECT_EQ(Strips(), base) << "the live strips keep their order";
  EXPECT_EQ(FreeStrips(), free);
  EXPECT_EQ(me->Chip, chips);
  EXPECT_EQ(results.tape().size(), draws) << "no result drawn";

  IntGrid window(3, 5, 0);
  window(0, 0) = window(2, 4) = window(1, 2) = s016::kFreeSymbol;
  window(1, 1) = s016::kBonusSymbol;
  EXPECT_EQ(S016::CheckAllSpecialSymbol(window, s016::kFreeSymbol), 3);
  EXPECT_EQ(S016::CheckAllSpecialSymbol(window, s016::kBonusSymbol), 1);
  EXPECT_EQ(S016::CheckAllSpecialSymbol(window, 20), 0);
  EXPECT_EQ(log.count(plat::LogLevel::Error), 0) << log.dump();
}

// Press: door 0 closes, the reels start 0.5 s later; the last stop opens it and the result
// follows 0.45 s later.
TEST_F(S016Test, TheReelsSpinBehindTheDoors) {
  ASSERT_TRUE(WaitReady());
  ScriptStripWindow({Pos(0, 8), Pos(1, 8) - 2, Pos(2, 0), Pos(3, 0), Pos(4, 0)});
  machine->OnClickSpinButton();
  step(1);
  EXPECT_EQ(Door(0), "Reel_door_close");
  EXPECT_NE(Door(1), "Reel_door_close") << "the free games' door stays away in base games";
  // The first reel moves its hold after it is started.
  const auto* first = dynamic_cast<const VideoReel*>(reels->GetReel(0));
  ASSERT_NE(first, nullptr);
  seconds(S016ReelMachine::kReelsAfterDoors + first->holdSeconds - 0.05f);
  EXPECT_FALSE(reels->GetReel(0)->isSpinning) << "the reels wait for the doors";
  seconds(0.1f);
  EXPECT_TRUE(reels->GetReel(0)->isSpinning);
  ASSERT_TRUE(engine().RunUntil([&] { return reels->IsStoppedAllReels(); }, 10.0f));
  step(2);
  EXPECT_EQ(Door(0), "Reel_door_open");
  int frames = 0;
  while (Reels()->GetState<S016ReelMachine::States>() != S016ReelMachine::States::Result && frames < 120) {
    step(1);
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0f, S016ReelMachine::kResultAfterDoors, 3.0f / 60.0f) << "the result after the doors open";
}

TEST_F(S016Test, ALineWinStopsOnTheBaseStripsAndCountsAWinButNoSpin) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  // Reel 1 all symbol 8, reel 2 two 7s over an 8 (the end of the 7s' run): the lines through
  // reel 2's bottom row pay two 8s.
  ScriptStripWindow({Pos(0, 8), Pos(1, 8) - 2, Pos(2, 0), Pos(3, 0), Pos(4, 0)});
  machine->OnClickSpinButton();
  EXPECT_GT(info->WinTotalPayout, 0u);
  EXPECT_EQ(me->Chip, chips - info->TotalBet + info->WinTotalPayout);
  EXPECT_EQ(me->GetSpinData().WinCount, 1);
  EXPECT_EQ(me->GetSpinData().SpinCount, 0);
  ASSERT_TRUE(engine().RunUntil([&] { return reels->GetReel(0)->isSpinning; }, 2.0f));
  ASSERT_TRUE(engine().RunUntil([&] { return reels->IsStoppedAllReels(); }, 10.0f));
  EXPECT_EQ(Shown(), reels->record.window);
  EXPECT_EQ(Shown()(0, 0), 8);
  EXPECT_EQ(Shown()(2, 1), 8);
}

// Three free-game symbols: ten free games on the free strips, the wild reels under their
// overlays, the total panel waiting for its skip, and the trigger window again.
TEST_F(S016Test, FreeGamesTurnReelsTwoToFourWildUnderTheirOverlays) {
  ASSERT_TRUE(WaitReady());
  ScriptStripWindow({Pos(0, 21), Pos(1, 3), Pos(2, 21), Pos(3, 5), Pos(4, 21)});
  machine->OnClickSpinButton();
  ASSERT_TRUE(reels->record.freeGamesWon);
  EXPECT_EQ(info->WinTotalPayout, 0u);
  EXPECT_EQ(me->GetSpinData().FreeSpinCount, 1);
  const IntGrid trigger = reels->record.window;
  const uint64_t afterPress = me->Chip;
  int wildSpins = 0;
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        Answer();
        if (info->IsRemainFreeGames && reels->IsStoppedAllReels() && !reels->wild_index_list.empty()) {
          for (int k : reels->wild_index_list) {
            EXPECT_GE(k, 0);
            EXPECT_LE(k, 2);
            for (int row = 0; row < 3; ++row) EXPECT_EQ(reels->record.window(row, k + 1), 20);
          }
          ++wildSpins;
        }
        return !info->IsRemainFreeGames && Idle();
      },
      300.0f));
  EXPECT_GT(wildSpins, 0);
  EXPECT_EQ(me->Chip, afterPress + info->FreeGamesTotalPayout);
  EXPECT_EQ(Shown(), trigger);
  EXPECT_EQ(me->GetSpinData().SpinCount, 0);
}

TEST_F(S016Test, TheBoxBonusPaysItsPrizesOnceAndSavesThem) {
  ASSERT_TRUE(WaitReady());
  ASSERT_NE(reels->bonusGame.get(), nullptr);
  EXPECT_EQ(reels->bonusGame->arr_dividend, s016::kBoxPrizes);
  ScriptStripWindow({Pos(0, 22), Pos(1, 3), Pos(2, 22), Pos(3, 5), Pos(4, 22)});
  const uint64_t before = me->Chip;
  machine->OnClickSpinButton();
  EXPECT_FALSE(reels->record.freeGamesWon);
  EXPECT_EQ(info->WinTotalPayout, 0u);
  EXPECT_EQ(me->GetSpinData().BonusGameCount, 1);
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        Answer();
        return !info->IsRemainBonusGames && info->FreeGamesTotalPayout > 0 && Idle();
      },
      120.0f));
  const uint64_t total = info->FreeGamesTotalPayout;
  EXPECT_GE(total, 4 * info->TotalBet);
  EXPECT_LE(total, 101 * info->TotalBet);
  EXPECT_EQ(me->Chip, before - info->TotalBet + total);
  EXPECT_EQ(data->spinLedger.SpinCount(), 1);
}

// Free games on a controlled clock: the trigger, the counter and the doors of free games, each free
// spin behind every door with the overlay hidden until they open, then the total panel waiting for
// its skip, the trigger window again, the free doors leaving and, 0.5 s later, music and buttons.
TEST_F(S016Test, FreeGamesRunOnTheDoorTimeline) {
  ASSERT_TRUE(WaitReady());
  ScriptTrigger();
  machine->OnClickSpinButton();
  const IntGrid trigger = reels->record.window;
  ASSERT_TRUE(Land());
  Until([&] { return Door(0) == "Reel_door_open"; });
  // From the last stop (the doors open): the free doors 0.45 + 2 + 3 s later, the first free spin
  // 1.5 s after them. Each per-frame wait and state change ends on a frame, a frame or two late.
  const float doors = Until([&] { return Door(1) == "Reel_door_appear 1"; });
  EXPECT_NEAR(doors,
              S016ReelMachine::kResultAfterDoors + S016ReelMachine::kFreeStartWait + S016ReelMachine::kFreeDoorsAfter,
              6.0f / 60.0f);
  EXPECT_EQ(info->FreeGamesCount, 10);
  ScriptFreeSpin({0, 0, 0, 0, 0}, {false, true, false});
  const float first = Until([&] { return info->FreeGamesCount == 9; });
  EXPECT_NEAR(first, S016ReelMachine::kFirstFreeSpinAfter, 3.0f / 60.0f);
  step(1);
  EXPECT_EQ(Door(0), "Reel_door_close");
  EXPECT_EQ(Door(1), "Reel_door_close") << "every door closes in free games";
  EXPECT_EQ(reels->wild_machine->ActiveWildCount(), 0) << "the overlay hidden behind the doors";
  EXPECT_EQ(reels->wild_index_list, std::vector<int>{1});
  ASSERT_TRUE(Land());
  step(2);
  EXPECT_EQ(Door(1), "Reel_door_open");
  EXPECT_EQ(reels->wild_machine->ShownCells(), std::vector<int>{1}) << "reel 3's overlay as the doors open";

  // The other free spins, then the panel, which waits for its skip.
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        if (UIWin* o = Overlay()) o->OnClickCollect();
        return reels->free_ui_win->Showing();
      },
      200.0f));
  seconds(10.0f);
  ASSERT_TRUE(reels->free_ui_win->Showing()) << "the panel closes only by its skip";
  reels->free_ui_win->btn_skip->onClick.Invoke();
  ASSERT_TRUE(engine().RunUntil([&] { return !reels->free_ui_win->Showing(); }, 5.0f));
  EXPECT_EQ(Shown(), trigger) << "the window that won the free games";
  EXPECT_EQ(Door(1), "Reel_door_off");
  EXPECT_EQ(reels->wild_machine->ActiveWildCount(), 0);
  EXPECT_FALSE(Idle()) << "music and buttons wait 0.5 s";
  seconds(0.45f);
  EXPECT_FALSE(SpinButton()->interactable);
  seconds(0.1f);
  EXPECT_TRUE(SpinButton()->interactable);
  EXPECT_EQ(sound->BgmSoundName(), "bgm_normalgame");
}

// The win display in free games: the reels under the overlay neither dim nor animate as winners,
// the others do.
TEST_F(S016Test, TheReelsUnderTheOverlayNeverDimNorWin) {
  ASSERT_TRUE(WaitReady());
  ScriptTrigger();
  machine->OnClickSpinButton();
  ASSERT_TRUE(Land());
  const std::array<int, 5> rich = RichestFreeSpin();
  ScriptFreeSpin(rich, {true, true, true});
  ASSERT_TRUE(engine().RunUntil([&] { return info->FreeGamesCount == 9; }, 20.0f));
  ASSERT_GT(reels->reelSetInfo->divided, 0);
  ASSERT_TRUE(engine().RunUntil([&] { return reels->VisibleCell(0, 0)->IsWinSymbol() || Overlay(); }, 15.0f));
  step(1);
  for (int reel = 1; reel <= 3; ++reel)
    for (int row = 0; row < 3; ++row) {
      const Symbol::States s = reels->VisibleCell(reel, row)->GetState();
      EXPECT_NE(s, Symbol::States::Off) << "reel " << reel + 1 << " row " << row;
      EXPECT_NE(s, Symbol::States::Win) << "reel " << reel + 1 << " row " << row;
    }
  bool lit = false;
  for (int row = 0; row < 3; ++row) lit = lit || reels->VisibleCell(0, row)->IsWinSymbol();
  EXPECT_TRUE(lit) << "reel 1 shows its winners";
}

// A free big win collected and the next free spin pressed at once: the chips keep the big win.
TEST_F(S016Test, AFreeBigWinIsKeptWhenTheNextFreeSpinIsPressedAtOnce) {
  ASSERT_TRUE(WaitReady());
  ScriptTrigger();
  machine->OnClickSpinButton();
  ASSERT_TRUE(Land());
  const uint64_t before = me->Chip;
  ScriptFreeSpin(RichestFreeSpin(), {true, true, true});
  ASSERT_TRUE(engine().RunUntil([&] { return Overlay() != nullptr; }, 30.0f)) << "no big-win overlay";
  ASSERT_TRUE(info->IsGreaterThanWin);
  const uint64_t bigWin = info->WinTotalPayout;
  EXPECT_EQ(me->Chip, before + bigWin);
  const int left = info->FreeGamesCount;
  Overlay()->OnClickCollect();
  machine->OnClickSpinButton();
  EXPECT_EQ(info->FreeGamesCount, left - 1) << "the next free spin ran";
  EXPECT_EQ(me->Chip, before + bigWin + info->WinTotalPayout);
  ASSERT_TRUE(Land());
  EXPECT_EQ(me->Chip, before + bigWin + info->WinTotalPayout);
}

// Free spins take no stake: with fewer chips than the total bet they run all the same.
TEST_F(S016Test, FreeSpinsRunWithChipsBelowTheTotalBet) {
  ASSERT_TRUE(WaitReady());
  ScriptTrigger();
  machine->OnClickSpinButton();
  me->Chip = me->OldChip = info->TotalBet / 2;
  const uint64_t left = me->Chip;
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        if (UIWin* o = Overlay()) o->OnClickCollect();
        if (reels->free_ui_win->Showing()) reels->free_ui_win->Skip();
        return !info->IsRemainFreeGames && Idle();
      },
      300.0f));
  EXPECT_EQ(info->FreeGamesCount, 0) << "all ten played";
  EXPECT_EQ(me->Chip, left + info->FreeGamesTotalPayout);
  EXPECT_EQ(data->spinLedger.SpinCount(), 1);
}

// Auto play with fewer chips than the total bet after a spin ends instead of spinning.
TEST_F(S016Test, AutoPlayEndsWhenTheChipsFallBelowTheTotalBet) {
  ASSERT_TRUE(WaitReady());
  me->Chip = info->TotalBet;
  ScriptStripWindow({Pos(0, 0), Pos(1, 1), Pos(2, 2), Pos(3, 3), Pos(4, 4)});
  machine->OnSpinButtonDown();
  seconds(1.3f);
  ASSERT_TRUE(info->IsAutoPlay);
  machine->OnSpinButtonUp();
  ASSERT_EQ(data->spinLedger.SpinCount(), 1);
  ASSERT_EQ(info->WinTotalPayout, 0u) << "a spin that pays nothing";
  ASSERT_TRUE(engine().RunUntil([&] { return !info->IsAutoPlay; }, 15.0f)) << "auto play ended";
  seconds(3.0f);
  EXPECT_EQ(data->spinLedger.SpinCount(), 1) << "no second spin";
}

// The total panel wires its skip itself and waits for it in auto play too.
TEST_F(S016Test, InAutoPlayTheTotalPanelWaitsForItsSkip) {
  ASSERT_TRUE(WaitReady());
  ScriptTrigger();
  machine->OnSpinButtonDown();
  seconds(1.02f);
  machine->OnSpinButtonUp();
  ASSERT_TRUE(info->IsAutoPlay);
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        if (UIWin* o = Overlay()) o->OnClickCollect();
        return reels->free_ui_win->Showing();
      },
      200.0f));
  seconds(12.0f);
  EXPECT_TRUE(reels->free_ui_win->Showing()) << "auto play does not close it";
  EXPECT_EQ(data->spinLedger.SpinCount(), 1);
  reels->free_ui_win->btn_skip->onClick.Invoke();
  ASSERT_TRUE(engine().RunUntil([&] { return !reels->free_ui_win->Showing(); }, 5.0f));
  EXPECT_TRUE(engine().RunUntil([&] { return data->spinLedger.SpinCount() == 2; }, 10.0f)) << "auto play goes on";
}

// The box bonus's taps: none counts during the intro, while a pick is shown or after the end; the
// end reveals the rest of the prizes in order, dimmed; the running total is shown.
TEST_F(S016Test, BoxTapsCountOnlyWhileAPickIsAwaitedAndTheEndRevealsTheRestDimmed) {
  ASSERT_TRUE(WaitReady());
  ScriptBonus();
  machine->OnClickSpinButton();
  VideoBonusGame* bonus = reels->bonusGame.get();
  ASSERT_TRUE(engine().RunUntil([&] { return bonus->gameObject().activeInHierarchy(); }, 15.0f));
  seconds(1.0f);
  bonus->OnClickSelect(0);
  EXPECT_EQ(bonus->click_count, 0) << "a tap during the intro";
  ASSERT_TRUE(engine().RunUntil([&] { return bonus->WaitingForPick(); }, 10.0f));
  const std::vector<double> prizes = bonus->arr_win_dividend;
  ASSERT_EQ(prizes.size(), 15u);
  EXPECT_GT(prizes[0], 0);
  EXPECT_GT(prizes[1], 0);
  uint64_t running = 0;
  int picks = 0;
  for (int box = 0; box < 15 && bonus->WaitingForPick(); ++box) {
    bonus->OnClickSelect(box);
    running += static_cast<uint64_t>(prizes[static_cast<size_t>(picks)]);
    ++picks;
    EXPECT_EQ(bonus->total_text->text, Util::AddComma(running));
    bonus->OnClickSelect(box);  // the same box again
    const bool ended = prizes[static_cast<size_t>(picks - 1)] == 0;
    EXPECT_EQ(bonus->click_count, ended ? 15 : picks) << "a tap on an opened box";
  }
  EXPECT_GE(picks, 3);
  EXPECT_EQ(prizes[static_cast<size_t>(picks - 1)], 0.0) << "an empty box ends it";
  // The rest revealed in order, dimmed.
  int k = picks;
  for (int box = picks; box < 15; ++box, ++k) {
    const VideoBonusButton* b = bonus->arr_select_btn[static_cast<size_t>(box)].get();
    EXPECT_TRUE(b->check_show);
    const double prize = prizes[static_cast<size_t>(k)];
    const std::string expected = prize > 0 ? "bonus_button_click_box_dim" : "bonus_button_click_collect_dim";
    EXPECT_EQ(b->ani->CurrentState(), expected) << "box " << box;
    if (prize > 0) {
      EXPECT_EQ(b->dis_multi_text->text, Util::AddComma(static_cast<uint64_t>(prize))) << "box " << box;
    }
  }
  bonus->OnClickSelect(14);
  EXPECT_EQ(bonus->click_count, 15) << "a tap after the end";
  EXPECT_EQ(info->FreeGamesTotalPayout, running);
}

// The box bonus over the reels: door 0 leaves at its start, the boxes wait 4.5 s, no tap sound,
// the panel 3 s after the end with door 0 back, at the screen's centre; at its close the music,
// the total credited once and saved, then the done clip; the machine never slides.
TEST_F(S016Test, TheBoxBonusPlaysOverTheReelsWithoutASlide) {
  ASSERT_TRUE(WaitReady());
  ScriptBonus();
  const float y = machine->transform().localPosition.y;
  machine->OnClickSpinButton();
  const uint64_t afterPress = me->Chip;
  VideoBonusGame* bonus = reels->bonusGame.get();
  ASSERT_TRUE(engine().RunUntil([&] { return bonus->gameObject().activeInHierarchy(); }, 15.0f));
  EXPECT_EQ(Door(0), "Reel_door_off");
  const float intro = Until([&] { return bonus->WaitingForPick(); });
  EXPECT_NEAR(intro, s016::kBoxIntroWait, 2.0f / 60.0f);
  resetSounds();
  int picks = 0;
  while (bonus->WaitingForPick()) {
    for (size_t k = 0; k < bonus->arr_select_btn.size(); ++k)
      if (!bonus->arr_select_btn[k]->check_show) {
        bonus->OnClickSelect(static_cast<int>(k));
        break;
      }
    ++picks;
    const std::vector<std::string> p = playing();
    EXPECT_EQ(std::count(p.begin(), p.end(), "se_button"), 0) << "no tap sound";
  }
  EXPECT_GE(picks, 3);
  const float end = Until([&] { return reels->free_ui_win->Showing(); });
  EXPECT_NEAR(end, s016::kBoxEndWait, 2.0f / 60.0f);
  EXPECT_EQ(Door(0), "Reel_door_on");
  EXPECT_EQ(reels->free_ui_win->transform().localPosition, (plat::Vec3{0, 0, 0}));
  EXPECT_EQ(machine->transform().localPosition.y, y) << "no slide";
  const uint64_t total = info->FreeGamesTotalPayout;
  EXPECT_EQ(me->Chip, afterPress) << "credited at the close";
  seconds(6.0f);
  ASSERT_TRUE(reels->free_ui_win->Showing()) << "the panel waits for its skip";
  reels->free_ui_win->Skip();
  ASSERT_TRUE(engine().RunUntil([&] { return !reels->free_ui_win->Showing(); }, 5.0f));
  EXPECT_EQ(sound->BgmSoundName(), "bgm_normalgame");
  EXPECT_EQ(me->Chip, afterPress + total);
  EXPECT_EQ(bonus->ani->CurrentState(), "bonus_game_off");
  EXPECT_EQ(Reels()->GetState<S016ReelMachine::States>(), S016ReelMachine::States::WinBonusEnd);
  ASSERT_TRUE(engine().RunUntil([&] { return Idle(); }, 5.0f));
  EXPECT_FALSE(bonus->gameObject().activeInHierarchy()) << "the screen left with its clip";
  EXPECT_EQ(machine->transform().localPosition.y, y);
  EXPECT_EQ(me->Chip, afterPress + total) << "credited once";
  EXPECT_EQ(data->spinLedger.SpinCount(), 1);
  restartApp();
  EXPECT_EQ(DataManager::Instance()->myInfo->Chip, afterPress + total) << "saved";
}

// The box screen, drawn over the reels, stands clear of the machine's title and of every meter and
// control along the bottom, so the title still says whose bonus it is and nothing is cut.
TEST_F(S016Test, TheBoxScreenStandsClearOfTheTitleAndTheControls) {
  const plat::Transform& root = machine->transform();
  const plat::Transform* bg = root.Find("BonusGame/bg");
  const plat::Transform* logo = root.Find("logo");
  ASSERT_NE(bg, nullptr);
  ASSERT_NE(logo, nullptr);
  const plat::Rect box = slot_test::RectIn(*bg, root);
  EXPECT_FALSE(box.Overlaps(slot_test::RectIn(*logo, root))) << "over the title";
  std::vector<const plat::Button*> controls;
  for (const auto& b : machine->uiButton->arrInfoButton) controls.push_back(b.get());
  for (const auto& b : machine->uiButton->arrSpinButton) controls.push_back(b.get());
  for (const plat::Button* button : controls) {
    if (!button) continue;
    EXPECT_FALSE(box.Overlaps(slot_test::RectIn(*button, root))) << "over " << button->gameObject().name;
  }
  const std::vector<plat::Text*> meters = machine->uiNumber->gameObject().GetComponentsInChildren<plat::Text>();
  ASSERT_GE(meters.size(), 8u);
  for (const plat::Text* meter : meters)
    EXPECT_FALSE(box.Overlaps(slot_test::RectIn(*meter, root))) << "over the meter " << meter->gameObject().name;
}

// ---- landing sounds ----

struct Landing {
  const char* name;
  int reel;
  bool freeSymbolInColumn;
  bool forced;
  std::string sound;
};
void PrintTo(const Landing& l, std::ostream* out) { *out << l.name; }

class S016LandingTest : public S016Test, public ::testing::WithParamInterface<Landing> {};

TEST_P(S016LandingTest, SoundsAsTheColumnSays) {
  const Landing& c = GetParam();
  ASSERT_TRUE(WaitReady());
  IntGrid window(3, 5, 0);
  if (c.freeSymbolInColumn) window(1, c.reel) = s016::kFreeSymbol;
  reels->serverReelStrips = window;
  reels->isForcedStopReels = c.forced;
  const auto* reel = dynamic_cast<const S016Reel*>(reels->GetReel(c.reel));
  ASSERT_NE(reel, nullptr);
  EXPECT_EQ(reel->LandingSound(), c.sound);
}

INSTANTIATE_TEST_SUITE_P(Reels, S016LandingTest,
                         ::testing::Values(Landing{"FreeSymbolOnReel1", 0, true, false, "se_free0"},
                                           Landing{"FreeSymbolOnReel2", 1, true, false, "se_free1"},
                                           Landing{"FreeSymbolOnReel5", 4, true, false, "se_free4"},
                                           Landing{"PlainReel3", 2, false, false, "se_reelstop"},
                                           Landing{"ForcedStopNotTheLast", 2, true, true, ""},
                                           Landing{"ForcedStopTheLast", 4, true, true, "se_reelstop"}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- a template with a box too few ----

plat::GameObject* BuildWith14Boxes(plat::Builder& b) { return s016::BuildMachine(b, 14); }
void RegisterWith14Boxes(plat::Registries& r) {
  slot_test::RegisterLobbyScene(r);
  RegisterS016(r, &BuildWith14Boxes);
}

class S016FourteenBoxesTest : public VideoFixture {
 protected:
  S016FourteenBoxesTest()
      : VideoFixture(&RegisterWith14Boxes, s016::kNumber, s016::kSlotIndex, 1.0f / 60.0f, [this] {
          Copy(kStrips);
          Copy(kFreeStrips);
        }) {}
};

TEST_F(S016FourteenBoxesTest, SendsThePlayerBackToTheLobbyAndSaysWhy) {
  ExpectRefusedToOpen(s016::kNumber);
  EXPECT_FALSE(info->IsReadyPlay);
  EXPECT_EQ(data->spinLedger.SpinCount(), 0);
  EXPECT_EQ(log.count(plat::LogLevel::Error, "Prefab/016: BonusGame holds 14 boxes"), 1) << log.dump();
}

// ---- a base strip table it cannot play ----

struct BadStrips {
  const char* name;
  std::string text;
  std::vector<std::string> said;
};

void PrintTo(const BadStrips& b, std::ostream* out) { *out << b.name; }

std::string Reel(const std::string& si, const std::string& count) {
  return R"({"SI": [)" + si + R"(], "COUNT": [)" + count + "]}";
}
std::string Table(const std::string& first, const std::string& second) {
  const std::string plain = Reel("0, 1, 2, 21, 22", "300, 300, 300, 50, 50");
  return "[" + first + "," + second + "," + plain + "," + plain + "," + plain + "]";
}
const std::string kPlain = Reel("0, 1, 2, 21, 22", "300, 300, 300, 50, 50");

class S016BadStripsTest : public S016Test, public ::testing::WithParamInterface<BadStrips> {
 protected:
  S016BadStripsTest() : S016Test([this] { writeResource(kStrips, GetParam().text); }) {}
};

TEST_P(S016BadStripsTest, IsRefusedNamingTheReelAndTheLobbyIsShown) {
  seconds(1.0f);
  EXPECT_EQ(gui->slot_obj.get(), nullptr) << "back in the lobby";
  EXPECT_EQ(data->spinLedger.SpinCount(), 0);
  EXPECT_GE(log.count(plat::LogLevel::Error, "Json/Slot_Reel_Stript_Info/ReelStript_Info_16"), 1) << log.dump();
  for (const std::string& word : GetParam().said) EXPECT_GE(log.count(plat::LogLevel::Error, word), 1) << word;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, S016BadStripsTest,
    ::testing::Values(BadStrips{"Reel1OnlySpecials", Table(Reel("21, 22", "500, 500"), kPlain), {"reel 1"}},
                      BadStrips{"Reel2OnlyFreeSymbols", Table(kPlain, Reel("21", "1000")), {"reel 2"}},
                      BadStrips{
                          "RunsPastTheStrip", Table(Reel("0, 21", "990, 20"), kPlain), {"reel 1", "\"COUNT\"[1]"}},
                      BadStrips{"UnknownSymbol", Table(Reel("0, 23", "990, 10"), kPlain), {"reel 1", "symbol 23"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
