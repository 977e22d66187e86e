// Machine 006 in the lobby scene on a controlled clock: Join and Cash Out, the press's guards, the
// result timelines, the money, the reels landing on the draw and the teaser.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CabinetFixture.h"
#include "S006.h"
#include "core/SlotInfo.h"
#include "engine/ui/UILevelUp.h"
#include "plat/time.h"

namespace {

using States = CabinetReelMachine::States;

// Each test starts in the open cabinet with the player not yet seated. The scripted draws used
// below pick rows of the outcome table: 0 is the wild line at x1000, 150 three alike at x6, 1500
// one anchor at x2, and 9999 a loss.
class S006Test : public cabinet_test::CabinetFixture {
 protected:
  S006Test() : CabinetFixture(&cabinet_test::WithScene<RegisterS006>, 6) {}

  // The level-up overlay's collect, pressed as a player does.
  bool CollectLevelUp() {
    UILevelUp* overlay = gui->ui_levelUp_popup.get();
    // Collecting without a visible overlay counts as a failure, so a test cannot take a bonus the
    // player has not been shown.
    if (!overlay || !overlay->gameObject().activeInHierarchy()) return false;
    overlay->OnClickCollect();
    return true;
  }
  bool LevelUpShown() const {
    const UILevelUp* overlay = gui->ui_levelUp_popup.get();
    return overlay && overlay->gameObject().activeInHierarchy();
  }
  // A fresh machine in place of the open one.
  void Reopen() {
    gui->DestroySlot();
    step(2);
    gui->CreateSlot(6);
    ASSERT_TRUE(Until([&] { return gui->IsInGame() && gui->CurrentSlot(); }, 10.0f));
    // The fixture's pointers still refer to the destroyed slot, so both are taken again before a
    // test touches the new machine.
    machine = dynamic_cast<CabinetSlot*>(gui->CurrentSlot());
    reels = machine->reelMachine.get();
    step();
  }
};

TEST_F(S006Test, JoinSeatsThePlayerAndCountsTheMeterUpInOnePointSixSeconds) {
  EXPECT_FALSE(info->IsReadyPlay);
  EXPECT_EQ(me->OldChip, 0u);
  EXPECT_FALSE(Press());
  EXPECT_TRUE(Info(0)->interactable);   // Cash Out needs no Join
  EXPECT_FALSE(Info(1)->interactable);  // the others wait for it
  EXPECT_FALSE(Info(3)->interactable);
  const float y = CabinetY();
  EXPECT_FLOAT_EQ(y, 100);

  // Pressed directly, since the Join() helper would run the clock until the player is ready and
  // hide the steps between.
  machine->OnClickJoinButton();
  Seconds(0.55f);
  EXPECT_TRUE(machine->transform().Find("profile_UI")->gameObject().activeSelf());
  EXPECT_TRUE(Info(1)->interactable);
  Seconds(1.0f);
  // 1.55 s after the press: the meter has reached the balance, yet play opens only at 1.6 s. The
  // next 0.1 s carries the clock to 1.65 s, past that point.
  EXPECT_EQ(me->OldChip, me->Chip);  // the 1 s count has ended
  EXPECT_FALSE(info->IsReadyPlay);
  Seconds(0.1f);
  EXPECT_TRUE(info->IsReadyPlay);
  EXPECT_TRUE(machine->IsSeated());
  EXPECT_TRUE(Press());
}

// Each case reopens the machine, applies one obstacle and presses once. A refused press must book
// no spin and leave the chips alone; the last case has no obstacle and shows that the same press
// is otherwise accepted.
TEST_F(S006Test, ThePressIsRefusedWhereItsGuardsSay) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    bool booked;
  };
  // The setups reach the machine through the fixture's members when they are called, after Reopen,
  // so they act on the new machine and not on the one open when this list is built.
  const std::vector<Case> cases = {
      {"before Join", [] {}, false},
      {"popup open",
       [&] {
         ASSERT_TRUE(Join());
         gui->CreatePopup("GameOption");
         ASSERT_TRUE(gui->IsPopup());
       },
       false},
      {"page 2",
       [&] {
         ASSERT_TRUE(Join());
         machine->page_index = 2;
       },
       false},
      {"chips below the bet",
       [&] {
         ASSERT_TRUE(Join());
         // One chip short, the closest balance that must still be refused.
         me->Chip = info->TotalBet - 1;
       },
       false},
      {"spin running",
       [&] {
         ASSERT_TRUE(Join());
         Script(9999);
         // No time passes between this press and the one under test, so the second finds the first
         // spin's reels still turning.
         ASSERT_TRUE(Press());
       },
       false},
      {"seated and idle", [&] { ASSERT_TRUE(Join()); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reopen();
    // Set again for each case, because the one before may have left the balance below the bet.
    me->Chip = 10'000'000;
    c.setup();
    resetSounds();
    const uint64_t chips = me->Chip;
    Script(9999);
    EXPECT_EQ(Press(), c.booked);
    if (!c.booked) {
      EXPECT_EQ(me->Chip, chips);
    }
    // Closed here so that one case's popup cannot be what refuses the next case's press.
    gui->DestroyPopup();
  }
}

TEST_F(S006Test, TooFewChipsPlayTheButtonOnlyOutsideAutoPlay) {
  ASSERT_TRUE(Join());
  // Below the smallest bet of 1,000, so the press fails whatever bet is selected.
  me->Chip = 10;
  resetSounds();
  EXPECT_FALSE(Press());
  const std::vector<std::string> manual = playing();
  EXPECT_NE(std::find(manual.begin(), manual.end(), "se_button"), manual.end());
  // An open popup refuses a press by itself, so it is cleared to leave the chips as the only
  // obstacle.
  gui->DestroyPopup();
  // Set directly, since the auto button would make a spin press of its own before the sounds are
  // reset.
  info->IsAutoPlay = true;
  resetSounds();
  EXPECT_FALSE(Press());
  const std::vector<std::string> automatic = playing();
  EXPECT_EQ(std::find(automatic.begin(), automatic.end(), "se_button"), automatic.end());
}

TEST_F(S006Test, AHeldSpinButtonRefusesBetsAndCashOut) {
  ASSERT_TRUE(Join());
  // Holding the button sets IsCheckAutoPlay, and releasing it clears the flag. The bet press
  // repeated after the release goes through, which shows that the hold refused the first one and
  // not the end of the bet list.
  machine->OnSpinButtonDown();
  ASSERT_TRUE(info->IsCheckAutoPlay);
  const int bet = info->BetIndex;
  machine->OnClickBetUpButton();
  machine->OnClickCashOutButton();
  EXPECT_EQ(info->BetIndex, bet);
  EXPECT_TRUE(info->IsReadyPlay);
  machine->OnSpinButtonUp();
  EXPECT_FALSE(info->IsCheckAutoPlay);
  machine->OnClickBetUpButton();
  EXPECT_EQ(info->BetIndex, bet + 1);
}

TEST_F(S006Test, TheInformationButtonMovesTheCabinetDownAndASwipeGlidesItToItsPage) {
  machine->OnClickInfoButton();  // before Join: refused
  EXPECT_EQ(machine->page_index, 1);
  ASSERT_TRUE(Join());
  machine->OnClickInfoButton();
  EXPECT_EQ(machine->page_index, 0);
  Seconds(0.6f);
  // INFO lowers the cabinet by 840, from 100 to -740, which is not yet page 0's own resting height
  // of -1070.
  EXPECT_NEAR(CabinetY(), 100 - 840, 0.01f);
  machine->Swipe({960, 700}, {960, 300});  // downward, on page 0: stays there and glides
  EXPECT_TRUE(machine->up_move);
  step();
  // The glide moves 20 units a frame: one frame after the swipe the cabinet is at -760. The
  // remaining 310 is no multiple of 20, so the last step has to be cut short to land exactly on
  // -1070.
  EXPECT_NEAR(CabinetY(), 100 - 840 - 20, 0.01f);
  ASSERT_TRUE(Until([&] { return !machine->is_swipe_move; }, 5.0f));
  EXPECT_FLOAT_EQ(CabinetY(), -1070);
  // Only the index is set and the cabinet stays where it is; the index is what the INFO press is
  // refused on.
  machine->page_index = 2;
  machine->OnClickInfoButton();  // refused on page 2
  EXPECT_EQ(machine->page_index, 2);
}

TEST_F(S006Test, ThePayListStandsWholeWhereInfoLeavesTheCabinetAndOnPageZero) {
  ASSERT_TRUE(Join());
  machine->OnClickInfoButton();
  Seconds(0.6f);
  EXPECT_TRUE(TopperInView(CabinetY())) << "after INFO, y " << CabinetY();
  // The height is passed in, so pages 0 and 1 are checked without moving the cabinet there.
  EXPECT_TRUE(TopperInView(-1070)) << "page 0";
  EXPECT_FALSE(TopperInView(100)) << "page 1 shows the reels";
}

TEST_F(S006Test, JoinTakesTheTicketAndAutoPlayLightsTheAutoButton) {
  plat::Button* join = machine->btn_join.get();
  ASSERT_NE(join, nullptr);
  EXPECT_TRUE(join->interactable);
  machine->OnClickJoinButton();
  EXPECT_FALSE(join->interactable);  // the press is taken at once
  ASSERT_TRUE(Until([&] { return info->IsReadyPlay; }, 5.0f));
  EXPECT_FALSE(join->gameObject().activeInHierarchy());
  plat::Image* autoImage = Spin(UIButton::kAuto)->image();
  ASSERT_NE(autoImage, nullptr);
  const plat::Sprite* normal = autoImage->sprite;
  // Queued before the auto button, whose press starts the first spin at once.
  Script(9999);
  machine->OnClickAutoButton();
  ASSERT_TRUE(info->IsAutoPlay);
  ASSERT_NE(autoImage->sprite, nullptr);  // never an empty picture
  EXPECT_NE(autoImage->sprite, normal);
  EXPECT_EQ(autoImage->sprite->key, "006/btn_auto_on");
  // Pressed while that spin still runs: auto play ends and the normal picture returns without
  // waiting for the reels.
  machine->OnClickAutoButton();
  EXPECT_FALSE(info->IsAutoPlay);
  EXPECT_EQ(autoImage->sprite, normal);
}

TEST_F(S006Test, TheTestPanelButtonIsHiddenWithoutTheDeveloperSetting) {
  EXPECT_FALSE(Info(5)->gameObject().activeSelf());
  // Shown is not the same as live: before Join buttons 1 to 4 are greyed but still active objects.
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(Info(k)->gameObject().activeSelf()) << k;
}

TEST_F(S006Test, AutoPlayWaitsForJoin) {
  machine->OnClickAutoButton();
  EXPECT_FALSE(info->IsAutoPlay);
  ASSERT_TRUE(Join());
  Script(9999);
  machine->OnClickAutoButton();
  EXPECT_TRUE(info->IsAutoPlay);
  // Booked within the button's own call, with no frame run in between.
  EXPECT_EQ(Spins(), 1);
}

TEST_F(S006Test, ASmallWinCountsForASecondPausesTwoAndAutoPlayGoesOnHalfASecondLater) {
  ASSERT_TRUE(Join());
  Script(150);  // three of symbol 1, x6
  machine->OnClickAutoButton();
  ASSERT_EQ(Spins(), 1);
  ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
  EXPECT_TRUE(InState(States::Win));
  EXPECT_LT(me->OldChip, me->Chip);
  Seconds(1.05f);
  EXPECT_EQ(me->OldChip, me->Chip);
  Seconds(0.9f);  // 1.95 s into the pause
  EXPECT_TRUE(InState(States::Win));
  EXPECT_EQ(Spins(), 1);
  // The next spin is started by auto play, not by the test, so its draw must be queued before the
  // continuation runs.
  Script(9999);
  Seconds(0.2f);  // the pause is over, the continuation waits 0.5 s
  EXPECT_TRUE(InState(States::None));
  EXPECT_EQ(Spins(), 1);
  Seconds(0.4f);
  EXPECT_EQ(Spins(), 2);
}

// A win this large counts first and pauses after: the state stays None with IsGreaterThanWin set
// for 8 s, and only then turns to Win for the usual 2 s. The checks at 7.8 and 8.2 s bracket the
// change.
TEST_F(S006Test, ABigWinCountsEightSecondsAndASkipEndsItAtOnce) {
  ASSERT_TRUE(Join());
  ASSERT_TRUE(SpinToResult(0));  // the wild line, x1000
  EXPECT_TRUE(info->IsGreaterThanWin);
  EXPECT_TRUE(InState(States::None));
  Seconds(7.8f);
  EXPECT_TRUE(InState(States::None));
  EXPECT_TRUE(info->IsGreaterThanWin);
  machine->OnClickCashOutButton();  // refused during the count
  EXPECT_TRUE(info->IsReadyPlay);
  Seconds(0.4f);
  EXPECT_TRUE(InState(States::Win));
  EXPECT_FALSE(info->IsGreaterThanWin);

  // The first win's pause must be over before the next spin is pressed.
  ASSERT_TRUE(Until([&] { return InState(States::None); }, 3.0f));
  ASSERT_TRUE(SpinToResult(0));
  ASSERT_TRUE(info->IsGreaterThanWin);
  Seconds(1.0f);
  const int64_t spins = Spins();
  // While the count runs the spin button ends it instead of betting: the meter jumps to the
  // balance and the pause begins from this press, so it still holds after 1.9 s and is over after
  // 2.1 s.
  machine->OnClickSpinButton();  // skips, stakes nothing
  EXPECT_EQ(Spins(), spins);
  EXPECT_FALSE(info->IsGreaterThanWin);
  EXPECT_EQ(me->OldChip, me->Chip);
  EXPECT_TRUE(InState(States::Win));
  Seconds(1.9f);
  EXPECT_TRUE(InState(States::Win));
  Seconds(0.2f);
  EXPECT_TRUE(InState(States::None));
}

TEST_F(S006Test, ThePressSettlesFromTheStakeReducedMeterAndSaves) {
  ASSERT_TRUE(Join());
  const uint64_t before = me->Chip;
  const uint64_t bet = info->TotalBet;
  Script(1500);  // one anchor, x2
  ASSERT_TRUE(Press());
  // The press already settles the whole spin: the meter shows the balance less the stake, while
  // the balance also holds the win. With 10,000,000 chips and a bet of 1,000 at x2, the meter
  // reads 9,999,000 and the balance is 10,001,000.
  EXPECT_EQ(me->OldChip, before - bet);
  EXPECT_EQ(me->Chip, before - bet + 2 * bet);
  EXPECT_EQ(info->WinTotalPayout, 2 * bet);
  const SpinOutcome* booked = data->spinLedger.Spin(0);
  ASSERT_NE(booked, nullptr);
  EXPECT_EQ(booked->stake, bet);
  EXPECT_EQ(booked->won, 2 * bet);
  EXPECT_EQ(me->GetSpinData().SpinCount, 1);
  EXPECT_EQ(me->GetSpinData().WinCount, 1);
  const uint64_t settled = me->Chip;
  // No frame has run since the press, so the balance found after the restart must have been saved
  // by the press itself.
  Relaunch();
  EXPECT_EQ(me->Chip, settled);
}

TEST_F(S006Test, ALevelUpOnALosingSpinOpensTheOverlayAndItsCollectAddsAndSaves) {
  ASSERT_TRUE(Join());
  // Experience is put at the level's limit, so the stake of one spin is enough to pass it.
  NearLevelUp();
  const uint64_t before = me->Chip;
  const uint64_t bet = info->TotalBet;
  ASSERT_TRUE(SpinToResult(9999));
  EXPECT_FALSE(info->IsReadyPlay);  // held for the overlay
  step(2);
  ASSERT_TRUE(LevelUpShown());
  // A collect while the meter stands at 0 still adds the bonus to the balance.
  me->OldChip = 0;
  ASSERT_TRUE(CollectLevelUp());
  // 20,000 is the BC value of the first row in the fixture's level table. It is added to the
  // balance and not to the meter, which was set to 0 just above.
  EXPECT_EQ(me->Chip, before - bet + 20'000);
  EXPECT_TRUE(info->IsReadyPlay);
  const uint64_t collected = me->Chip;
  Relaunch();
  EXPECT_EQ(me->Chip, collected);
}

TEST_F(S006Test, CashOutInTheWinPauseLeavesUnlessALevelUpWaits) {
  // The same x6 win is played twice. The first also raises the level, and Cash Out is refused
  // until the bonus is collected; the second has no bonus waiting, and Cash Out is taken during
  // the pause.
  ASSERT_TRUE(Join());
  NearLevelUp();
  ASSERT_TRUE(SpinToResult(150));
  ASSERT_TRUE(InState(States::Win));
  machine->OnClickCashOutButton();  // the bonus waits for its overlay
  EXPECT_FALSE(machine->IsCashingOut());
  ASSERT_TRUE(Until([&] { return LevelUpShown(); }, 3.0f));
  ASSERT_TRUE(CollectLevelUp());
  ASSERT_TRUE(info->IsReadyPlay);

  ASSERT_TRUE(SpinToResult(150));
  ASSERT_TRUE(InState(States::Win));
  machine->OnClickCashOutButton();
  EXPECT_TRUE(machine->IsCashingOut());
  EXPECT_FALSE(info->IsReadyPlay);
  // The machine closes 2.5 s after Cash Out, so it is still open at 2.4 s and gone at 2.6 s.
  Seconds(2.4f);
  EXPECT_TRUE(gui->IsInGame());
  Seconds(0.2f);
  EXPECT_FALSE(gui->IsInGame());
}

TEST_F(S006Test, JoinAfterCashOutIsRefusedAndAJoinUnderWaySeatsNoOne) {
  machine->OnClickJoinButton();
  Seconds(0.3f);
  machine->OnClickCashOutButton();  // before Join's last step
  EXPECT_TRUE(machine->IsCashingOut());
  // 1.8 s after Join was pressed, past the 1.6 s at which it would have made the player ready. The
  // cabinet is still open, as it closes 2.5 s after Cash Out, so the second Join meets a machine
  // that is leaving.
  Seconds(1.5f);
  EXPECT_FALSE(info->IsReadyPlay);
  EXPECT_FALSE(machine->IsSeated());
  machine->OnClickJoinButton();
  Seconds(0.5f);
  EXPECT_FALSE(info->IsReadyPlay);
  EXPECT_TRUE(Until([&] { return !gui->IsInGame(); }, 1.0f));
}

// Every reel at rest shows its drawn column, with blanks and symbols alternating through the
// hidden cells; the teaser holds the last reel 3 s exactly for a wild or seven pair on reels 0 and
// 1; a forced stop shows no teaser and holds nothing.
TEST_F(S006Test, ReelsLandOnTheDrawAndTheTeaserFollowsTheLinePair) {
  ASSERT_TRUE(Join());
  // Draws below 1904 cover winning rows and the rest are losses. 0 and 2 put only wilds and sevens
  // on the line, so they guarantee a teaser pair whenever the reels are not forced.
  const int draws[] = {0, 2, 10, 30, 60, 150, 400, 800, 1300, 1600, 1700, 3000, 6000, 9999};
  int teasers = 0;
  int n = 0;
  for (uint32_t round = 0; round < 3; ++round) {
    for (int r : draws) {
      SCOPED_TRACE(testing::Message() << "r " << r << " round " << round);
      // Every third press is forced. With 14 draws a round the pattern shifts from round to round,
      // so over three rounds each draw is forced once and left to run twice.
      const bool forced = (n++ % 3) == 2;
      Script(r);
      const float start = plat::Time::time();
      ASSERT_TRUE(Press());
      if (forced) machine->OnClickStopButton();
      bool teaserSeen = false;
      ASSERT_TRUE(Until(
          [&] {
            // Kept once seen, so a teaser that begins and ends before the result step still
            // counts.
            teaserSeen = teaserSeen || reels->isPlayRainbowSound;
            return info->IsStartSpin;
          },
          30.0f));
      const float took = plat::Time::time() - start;
      const IntGrid& grid = reels->GetServerReelStrips();
      const bool pair = cabinet::TeaserPair(reels->table, grid(1, 0), grid(1, 1));
      EXPECT_EQ(teaserSeen, pair && !forced);
      if (pair && !forced) {
        ++teasers;
        // The 3 s hold keeps the two kinds of spin apart: one with the teaser takes over 4 s, one
        // without it under 3.5 s.
        EXPECT_GT(took, 4.0f);
      } else {
        EXPECT_LT(took, 3.5f);
      }
      for (int reel = 0; reel < 3; ++reel) {
        // VisibleCell takes the reel first, the grid takes the row first.
        for (int row = 0; row < 3; ++row) EXPECT_EQ(reels->VisibleCell(reel, row)->Index, grid(row, reel));
        // The five cells bottom to top alternate blank and symbol.
        std::vector<int> column(5, -2);
        // Cells are placed by stopIndex, so their order in symbolList does not matter. A slot that
        // no cell claims keeps -2, which is neither the blank nor a symbol.
        for (const auto& ref : reels->GetReel(reel)->symbolList)
          column[static_cast<size_t>(ref->stopIndex)] = ref->Index;
        // Exactly one of two neighbours may be blank; two blanks or two symbols in a row fail.
        for (int k = 0; k + 1 < 5; ++k)
          EXPECT_NE(column[static_cast<size_t>(k)] == cabinet::kBlank,
                    column[static_cast<size_t>(k + 1)] == cabinet::kBlank)
              << "reel " << reel << " slot " << k;
        EXPECT_FLOAT_EQ(reels->GetReel(reel)->transform().localPosition.y, 0);
      }
      // Both conditions are needed, since the state is also None while a big win counts. 12 s
      // leaves room for the 8 s count and the 2 s pause after it.
      ASSERT_TRUE(Until([&] { return InState(States::None) && !info->IsGreaterThanWin; }, 12.0f));
      if (info->IsGreaterThanWin) machine->OnClickSkipButton();
    }
  }
  EXPECT_GT(teasers, 0);
}

TEST_F(S006Test, TheDeveloperLoopDrawsNoResultAndChangesNothing) {
  ASSERT_TRUE(Join());
  // The tape's length is compared afterwards, to show that the million draws came from a source
  // other than the one that decides spins.
  const size_t resultDraws = results.tape().size();
  const uint64_t chips = me->Chip;
  const int bet = info->BetIndex;
  log.clear();
  const int hits = static_cast<S006*>(machine)->testSpin();
  // One sigma is the root of 1,000,000 x 0.1904 x 0.8096, about 392.
  EXPECT_NEAR(hits, 190'400, 1'960);  // a million draws at 1904 in 10,000: five sigma
  EXPECT_EQ(results.tape().size(), resultDraws);
  EXPECT_EQ(me->Chip, chips);
  EXPECT_EQ(info->BetIndex, bet);
  EXPECT_TRUE(info->IsReadyPlay);
  EXPECT_EQ(log.entries().size(), 0u) << log.dump();
}

// A cell of the cabinet: its win clip carries the picture index of the symbol shown (the wild's
// is 5, after the five normal symbols); the blank keeps no state.
TEST_F(S006Test, ACellsWinClipCarriesThePictureIndexAndTheBlankKeepsNoState) {
  S006Symbol* cell = create("cell")->AddComponent<S006Symbol>();
  // The wild's symbol value is 20, so its clip name cannot come straight from Index as it can for
  // symbol 2.
  cell->Index = cabinet::kWild;
  EXPECT_EQ(cell->ClipFor(Symbol::States::Win), "symbol5_win_ani");
  cell->Index = 2;
  EXPECT_EQ(cell->ClipFor(Symbol::States::Win), "symbol2_win_ani");
  cell->Index = cabinet::kBlank;
  // The blank has no win picture to play, so the change is ignored and the cell stays in Base.
  cell->ChangeState(Symbol::States::Win);
  EXPECT_EQ(cell->GetState(), Symbol::States::Base);
}

TEST_F(S006Test, OnlyCashOutIsDrawnLiveUntilThePlayerIsSeated) {
  // The check is handed Join as a function because it must look at the buttons before the player
  // is seated and again after.
  ExpectOnlyCashOutLiveUntilSeated([&] { return Join(); });
}

TEST_F(S006Test, ACashOutWhileTheReelsTurnIsLiveAndLeavesWithTheWinSaved) {
  // In this table the lowest small win is the x2 row, whose first draw is 1204, so the shared
  // check plays a spin that pays twice the bet.
  ExpectCashOutWhileTheReelsTurn([&] { return Join(); });
}

TEST_F(S006Test, TheSeatedPlateStaysPutAsTheCabinetMoves) {
  // The plate is a child of the cabinet, so as INFO takes the cabinet from 100 to -740 the plate's
  // own y has to rise by the same 840, frame by frame.
  ExpectTheSeatedPlateToStayPut([&] { return Join(); });
}

}  // namespace
