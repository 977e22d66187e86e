// Machine 004 entered from the lobby on the fixture's clock with scripted draws: the controls
// before and after Join, bets and lines at their ends, hold-to-auto and the auto play's pauses,
// the swipe, Cash Out, and the result displays of a jackpot, a bonus and its games, and a win.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "S004.h"
#include "S004ReelMachine.h"
#include "S004Template.h"
#include "S004Views.h"
#include "SpecialFixture.h"
#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/Util.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/machine/SlotSpinData.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISingleJackpot.h"
#include "plat/log.h"
#include "plat/ui.h"
#include "support/ScaledPayLinesCheck.h"

namespace {

// One line's draws: the middle row, then the two rows not played (a roll and four symbols each).
// A losing row, four 8s (80), the jackpot row, the bonus row with x5.
#define UNPLAYED 0, 1, 2, 3, 4, 0, 4, 3, 2, 1
const std::vector<int> kLose = {500, 5, 3, 9, 2, UNPLAYED};
const std::vector<int> kEights = {0, 20, UNPLAYED};
const std::vector<int> kJackpot = {0, 0, UNPLAYED};
const std::vector<int> kBonusRow = {0, 1, 8, 100, UNPLAYED};
#undef UNPLAYED

class S004Test : public special_test::SpecialFixture<S004, S004ReelMachine> {
 protected:
  explicit S004Test(bool open = true)
      : SpecialFixture(&special_test::WithScene<RegisterS004>, 4, {"Json/Slot_Win_Info/SymbolWin_Info4.json"}, open) {}

  void Join() {
    machine->OnClickJoinButton();
    ASSERT_TRUE(Until([&] { return info->IsReadyPlay; }, 3.0f));
    Seconds(1.1f);  // the credits' count-up
  }
  // The next draws of the result stream.
  void Next(std::initializer_list<std::vector<int>> draws) {
    for (const auto& d : draws)
      for (int v : d) results.PushInt(v);
  }
  bool Idle() {
    return Until([&] { return info->IsStartSpin && reels->InState(S004ReelMachine::States::None); }, 20.0f);
  }
  bool SpinEnabled() const {
    const plat::Button* spin = machine->uiButton->arrSpinButton[UIButton::kSpin].get();
    return spin && spin->interactable;
  }
  Symbol::States Cell(int reel, int row) const { return reels->GetReel(reel)->GetStopSymbol(row)->state; }

  plat::LogCapture log;
};

class S004NotOpen : public S004Test {
 protected:
  S004NotOpen() : S004Test(false) {}
};

TEST_F(S004NotOpen, EveryControlWaitsForJoinEvenWhenTheMachineBeforeLeftItReady) {
  plat::ResultRandom::SetSource(&results);
  Restart();
  EnterFromLobby(
      4,
      [](MyInfo& me) {
        me.Chip = 1'000'000;
        if (DataManager* d = DataManager::Existing()) d->slotInfo->IsReadyPlay = true;
      },
      2);
  ASSERT_NE(machine, nullptr);
  plat::LogCapture log;
  EXPECT_FALSE(info->IsReadyPlay);
  EXPECT_FALSE(data->spinLedger.countsStatistics);
  EXPECT_EQ(info->RealPaylines, 1);
  const int64_t spins = Spins();
  machine->OnClickSpinButton();
  machine->OnClickPayLinesUpButton();
  machine->OnClickShowPaytable();
  machine->OnClickCashOutButton();
  Seconds(2.0f);
  EXPECT_EQ(Spins(), spins);
  EXPECT_EQ(me->Chip, 1'000'000u);
  EXPECT_EQ(info->RealPaylines, 1);
  EXPECT_FALSE(machine->is_move);
  EXPECT_TRUE(gui->CurrentSlot() != nullptr);  // Cash Out refused before Join
  EXPECT_EQ(machine->AnswerPath().empty(), false);
  Join();
  EXPECT_TRUE(machine->AnswerPath().empty());
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

TEST_F(S004Test, BetsAndLinesStopAtTheirEndsAndTheEndButtonsAreNotInteractable) {
  Join();
  plat::Button* down = machine->uiButton->arrInfoButton[3].get();
  plat::Button* up = machine->uiButton->arrInfoButton[4].get();
  EXPECT_EQ(info->BetIndex, 0);
  EXPECT_FALSE(down->interactable);
  machine->ChangeBetIndex(false);
  EXPECT_EQ(info->BetIndex, 0);
  for (size_t k = 0; k + 1 < s004::kBets.size(); ++k) machine->ChangeBetIndex(true);
  EXPECT_EQ(info->BetIndex, static_cast<int>(s004::kBets.size()) - 1);
  EXPECT_FALSE(up->interactable);
  EXPECT_TRUE(down->interactable);
  machine->ChangeBetIndex(true);
  EXPECT_EQ(info->BetIndex, static_cast<int>(s004::kBets.size()) - 1);
  machine->ChangeBetting(0);
  machine->OnClickPayLinesDownButton();
  EXPECT_EQ(info->RealPaylines, 1);
  for (int k = 0; k < 4; ++k) machine->OnClickPayLinesUpButton();
  EXPECT_EQ(info->RealPaylines, 3);
  EXPECT_EQ(info->TotalBet, 3u * s004::kBets[0]);
}

TEST_F(S004Test, TheStakeLeavesAtThePressAndTheWinComesInTheSameClick) {
  Join();
  const uint64_t before = me->Chip;
  Next({kEights});
  machine->OnClickSpinButton();
  EXPECT_EQ(me->Chip, before - 1'000 + 80'000);
  EXPECT_EQ(me->GetSpinData().SpinCount, 1);
  EXPECT_EQ(me->GetSpinData().WinCount, 1);
  ASSERT_TRUE(Until([&] { return reels->InState(S004ReelMachine::States::Win); }));
  // The line with its amount, the pay line drawn, every other cell Off.
  const plat::GameObject* infoObj = reels->uiInformation->arr_pay_info[0].get();
  EXPECT_TRUE(infoObj->activeSelf());
  EXPECT_EQ(infoObj->transform().GetChild(0)->gameObject().GetComponent<plat::Text>()->text, "x80");
  for (int reel = 0; reel < 4; ++reel) EXPECT_EQ(Cell(reel, 1), Symbol::States::Win);
  EXPECT_EQ(Cell(0, 0), Symbol::States::Off);
  // All lines 2.2 s, then the cycle; the amounts are gone.
  Seconds(2.3f);
  EXPECT_FALSE(infoObj->activeSelf());
  EXPECT_TRUE(reels->InState(S004ReelMachine::States::WinLineEnd));
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

TEST_F(S004Test, AHoldOfASecondTurnsAutoPlayOnAndItsPausesFollowTheResult) {
  Join();
  info->RealPaylines = 1;
  Next({kLose, kLose, kEights, kLose});
  machine->OnSpinButtonDown();
  Seconds(0.5f);
  EXPECT_FALSE(info->IsAutoPlay);
  Seconds(0.6f);
  EXPECT_TRUE(info->IsAutoPlay);
  EXPECT_EQ(Spins(), 1);
  // The next spin 0.3 s after a losing result.
  ASSERT_TRUE(Until(
      [&] { return reels->InState(S004ReelMachine::States::Result) || machine->InState(S004::States::AutoPlay); }));
  ASSERT_TRUE(Until([&] { return machine->InState(S004::States::AutoPlay); }));
  Seconds(0.25f);
  EXPECT_EQ(Spins(), 1);
  Seconds(0.1f);
  EXPECT_EQ(Spins(), 2);
  // Too few chips switch auto play off instead of spinning.
  ASSERT_TRUE(Until([&] { return machine->InState(S004::States::AutoPlay); }));
  me->Chip = 10;
  Seconds(0.4f);
  EXPECT_FALSE(info->IsAutoPlay);
  EXPECT_EQ(Spins(), 2);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

TEST_F(S004Test, AutoPlayWaitsLongerAfterAWinAJackpotAndABonus) {
  Join();
  const struct {
    const char* name;
    std::vector<int> first;
    S004ReelMachine::States shown;  // the state the result step leaves
    float seconds;                  // from the result step to the next press
    int after;                      // losing spins played after it (a bonus: its ten games)
  } cases[] = {
      {"a win", kEights, S004ReelMachine::States::Win, 2.2f + 0.3f, 1},
      {"a jackpot", kJackpot, S004ReelMachine::States::None, 2.0f + 0.3f, 1},
      {"a bonus", kBonusRow, S004ReelMachine::States::BonusWin, 1.5f + 0.3f, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Idle());
    for (int v : c.first) results.PushInt(v);
    for (int k = 0; k < c.after; ++k)
      for (int v : kLose) results.PushInt(v);
    const int64_t spins = Spins();
    machine->OnSpinButtonDown();
    ASSERT_TRUE(Until([&] { return Spins() == spins + 1; }, 2.0f));
    ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
    EXPECT_TRUE(reels->InState(c.shown));
    int frames = 0;
    // The next press clears IsStartSpin (a bonus game opens no spin of its own).
    while (info->IsStartSpin && frames < 64 * 5) {
      step(1);
      ++frames;
    }
    EXPECT_NEAR(frames * kFrame, c.seconds, 3 * kFrame);
    // The auto button takes a press again after every result.
    EXPECT_TRUE(machine->uiButton->arrSpinButton[UIButton::kAuto]->interactable);
    machine->OnClickAutoButton();
    while (info->IsRemainBonusGames) {
      ASSERT_TRUE(Idle());
      machine->OnClickSpinButton();
      step(1);
    }
  }
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

// The developer's simulation over a scripted stream: on three lines, top row 8-8-8-8 (80, halved
// on the top line), middle 7-7-7-7 (60) and a losing bottom row; then the jackpot on the top row
// (halved) over two losing rows; then a bonus row on the middle line.
TEST_F(S004Test, TheSimulationCountsTheDrawnRowsWithTheSideLinesPaysHalved) {
  Join();
  machine->OnClickMaxPayLinesButton();
  ASSERT_EQ(info->RealPaylines, 3);
  const std::vector<int> order = {0, 1, 2};  // rows 0, 1, 2: lines 1, 0, 2
  const std::vector<int> losing = {500, 1, 4, 1, 4};
  Next({order, {0, 20}, {0, 50}, losing});
  Next({order, {0, 0}, losing, losing});
  Next({order, losing, {0, 1, 8, 100}, losing});
  const SlotSpinData d = reels->test(results, 3);
  EXPECT_EQ(results.remaining(), 0u);
  EXPECT_EQ(d.spin_count, 3);
  EXPECT_EQ(d.total_bet, 9.0);
  EXPECT_EQ(d.hitrate, 2) << "the bonus row pays nothing";
  EXPECT_EQ(d.normal_win, 40.0 + 60.0 + 10'000.0);
  EXPECT_EQ(d.jackpot, 1);
  EXPECT_EQ(d.dividend80, 1);
  EXPECT_EQ(d.dividend100, 0);
  EXPECT_EQ(d.win_free_count, 1);
}

// The special combinations' plates follow the played line as the reels stop: a jackpot row on the
// middle line leaves only 9-6-5-4 shown, and the next spin hides it.
TEST_F(S004Test, TheSpecialCombinationPlatesFollowThePlayedLineAndTheNextSpinHidesThem) {
  Join();
  S004PayTableDisPlay* panel = reels->uipaytable_display.get();
  ASSERT_EQ(panel->special_symbol_9.size(), 4u);
  ASSERT_EQ(panel->special_symbol_0.size(), 3u);
  const auto shown = [](const std::vector<plat::Ref<plat::GameObject>>& plates) {
    std::vector<bool> v;
    for (const auto& p : plates) v.push_back(p->activeSelf());
    return v;
  };
  Next({kJackpot});
  machine->OnClickSpinButton();
  ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
  EXPECT_EQ(shown(panel->special_symbol_9), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(shown(panel->special_symbol_0), (std::vector<bool>{false, false, false}));
  ASSERT_TRUE(Idle());
  Seconds(3);
  Next({kLose});
  machine->OnClickSpinButton();
  EXPECT_EQ(shown(panel->special_symbol_9), (std::vector<bool>{false, false, false, false}));
  ASSERT_TRUE(Idle());
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

// Standing, before Join and after the menu button, every play control refuses its press and is
// drawn greyed; seated, they are live again.
TEST_F(S004Test, StandingGreysThePlayControlsAndJoinBringsThemBack) {
  const auto live = [&] {
    std::vector<bool> v;
    for (const auto& b : machine->uiButton->arrInfoButton) v.push_back(b->interactable);
    v.push_back(machine->uiButton->arrSpinButton[UIButton::kSpin]->interactable);
    return v;
  };
  const std::vector<bool> none(machine->uiButton->arrInfoButton.size() + 1, false);
  EXPECT_EQ(live(), none) << "before Join";
  Join();
  std::vector<bool> seated(none.size(), true);
  seated[3] = false;  // bet down at the lowest bet
  seated[6] = false;  // lines down at one line
  EXPECT_EQ(live(), seated) << "seated";
  machine->OnClickMenuButton();
  EXPECT_EQ(live(), none) << "after the menu button";
  const int64_t spins = Spins();
  machine->OnClickSpinButton();
  EXPECT_EQ(Spins(), spins);
  Join();
  EXPECT_EQ(live(), seated) << "seated again";
}

// Seated, a line button is live only where its press changes the lines played: down above one
// line, up and max below every line.
TEST_F(S004Test, LineButtonsAreLiveOnlyWhereTheyChangeTheLines) {
  Join();
  const int all = info->PayLines;
  machine->OnClickMaxPayLinesButton();
  ASSERT_EQ(info->RealPaylines, all);
  struct Case {
    int lines;
    bool down, up, max;
  };
  const Case cases[] = {{all, true, false, false}, {2, true, true, true}, {1, false, true, true}};
  for (const Case& c : cases) {
    while (info->RealPaylines > c.lines) machine->OnClickPayLinesDownButton();
    ASSERT_EQ(info->RealPaylines, c.lines);
    const auto& b = machine->uiButton->arrInfoButton;
    EXPECT_EQ(b[6]->interactable, c.down) << c.lines << " lines: down";
    EXPECT_EQ(b[7]->interactable, c.up) << c.lines << " lines: up";
    EXPECT_EQ(b[8]->interactable, c.max) << c.lines << " lines: max";
  }
  machine->OnClickMaxPayLinesButton();
  EXPECT_EQ(info->RealPaylines, all);
  EXPECT_FALSE(machine->uiButton->arrInfoButton[8]->interactable) << "max lines once every line plays";
  // A result gives the information buttons back, but not those at an end.
  Next({kLose});
  machine->OnClickSpinButton();
  ASSERT_TRUE(Idle());
  EXPECT_TRUE(machine->uiButton->arrInfoButton[6]->interactable) << "after a spin: down";
  EXPECT_FALSE(machine->uiButton->arrInfoButton[7]->interactable) << "after a spin: up";
  EXPECT_FALSE(machine->uiButton->arrInfoButton[8]->interactable) << "after a spin: max";
  EXPECT_FALSE(machine->uiButton->arrInfoButton[3]->interactable) << "after a spin: bet down at the lowest bet";
}

// CASH OUT is greyed through the opening, live once Join seats the player, and greyed again once
// pressed, with every other control of the seat: the machine closes a second later, so a spin or a
// bet begun then would never be shown.
TEST_F(S004Test, CashOutIsLiveFromJoinUntilPressed) {
  EXPECT_FALSE(machine->btn_cash_out->interactable) << "before Join";
  Join();
  EXPECT_TRUE(machine->btn_cash_out->interactable) << "seated";
  machine->OnClickCashOutButton();
  EXPECT_FALSE(machine->btn_cash_out->interactable) << "cashing out";
  Seconds(0.5f);
  std::string live;
  for (const auto& b : machine->uiButton->arrInfoButton)
    if (b && b->interactable) live += b->gameObject().name + " ";
  for (const auto& b : machine->uiButton->arrSpinButton)
    if (b && b->interactable && b->gameObject().activeInHierarchy()) live += b->gameObject().name + " ";
  EXPECT_EQ(live, "") << "cashing out";
}

TEST_F(S004Test, SpinIsGreyedWhileTheReelsTurnAndLiveTheFrameTheyStand) {
  Join();
  Next({kLose});
  machine->OnClickSpinButton();
  Seconds(0.1f);
  ASSERT_FALSE(info->IsStartSpin);
  EXPECT_FALSE(SpinEnabled()) << "its press would do nothing";
  ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
  EXPECT_TRUE(SpinEnabled());
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

TEST_F(S004Test, SpinStaysLiveWhileTheReelsTurnOnceTheChipsNoLongerCoverTheBet) {
  Join();
  me->Chip = info->TotalBet;
  Next({kLose});
  machine->OnClickSpinButton();
  Seconds(0.1f);
  ASSERT_FALSE(info->IsStartSpin);
  ASSERT_EQ(me->Chip, 0u);
  ASSERT_TRUE(SpinEnabled());
  const int64_t spins = Spins();
  machine->OnClickSpinButton();
  EXPECT_TRUE(gui->IsPopup()) << "the out-of-chips popup";
  EXPECT_EQ(Spins(), spins);
}

TEST_F(S004Test, AShortPressSpinsOnce) {
  Join();
  Next({kLose});
  machine->OnSpinButtonDown();
  Seconds(0.2f);
  machine->OnClickSpinButton();
  Seconds(2.0f);
  EXPECT_FALSE(info->IsAutoPlay);
  EXPECT_FALSE(info->IsCheckAutoPlay);
  EXPECT_EQ(Spins(), 1);
}

TEST_F(S004Test, AJackpotOnlySpinShowsItsRowAndCountsTheCounterUp) {
  Join();
  Next({kJackpot});
  machine->OnClickSpinButton();
  EXPECT_EQ(info->WinTotalPayout, 20'000u * s004::kBets[0]);
  ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
  step(1);
  for (int reel = 0; reel < 4; ++reel) {
    EXPECT_EQ(Cell(reel, 1), Symbol::States::Win);
    EXPECT_EQ(Cell(reel, 0), Symbol::States::Off);
  }
  EXPECT_FALSE(SpinEnabled());
  const PayLinesPool* pool = reels->GetPayLinesPool();
  if (pool) {
    for (const auto& line : pool->lineList) EXPECT_FALSE(line && line->gameObject().activeSelf());
  }
  Seconds(1.2f);
  EXPECT_EQ(reels->uiInformation->win_text->text,
            Util::ShortFormatNumber(20'000u * s004::kBets[0], 19, false, false, false));
  Seconds(0.9f);
  EXPECT_TRUE(SpinEnabled());
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

TEST_F(S004Test, ABonusShowsAfterItsPauseAndItsGamesFollowTheMultiplier) {
  Join();
  Next({kBonusRow});
  for (int k = 0; k < 10; ++k) Next({kLose});
  Next({kLose});
  machine->OnClickSpinButton();
  EXPECT_EQ(me->GetSpinData().BonusGameCount, 1);
  ASSERT_TRUE(Until([&] { return reels->InState(S004ReelMachine::States::BonusWin); }));
  EXPECT_TRUE(info->IsRemainBonusGames);
  EXPECT_EQ(info->FreeGamesCount, 10);
  EXPECT_EQ(reels->uipaytable_display->GetMultiIndex(), s004::MultiDisplayIndex(5));
  Seconds(1.0f);
  EXPECT_NE(Cell(0, 1), Symbol::States::Win);            // no display before 1.5 s
  EXPECT_EQ(reels->uiInformation->win_text->text, "0");  // and no count-up
  Seconds(0.6f);
  EXPECT_EQ(Cell(0, 1), Symbol::States::Win);
  EXPECT_EQ(Cell(3, 1), Symbol::States::Win);
  // The frames show x5's display.
  const int shown = s004::MultiDisplayIndex(5);
  EXPECT_TRUE(reels->arr_reel_frame[0]->transform().GetChild(shown)->gameObject().activeSelf());
  EXPECT_TRUE(SpinEnabled());
  EXPECT_EQ(machine->AnswerPath().empty(), false);
  EXPECT_TRUE(machine->Busy());
  // Ten bonus games: each takes the stake and adds it to the spin that won the bonus.
  const int64_t spins = Spins();
  for (int game = 0; game < 9; ++game) {
    machine->OnClickSpinButton();
    ASSERT_TRUE(Idle()) << "game " << game;
  }
  // The tenth game's result spends a frame ending the bonus games before its own display.
  machine->OnClickSpinButton();
  ASSERT_TRUE(Until([&] { return reels->InState(S004ReelMachine::States::Result); }));
  EXPECT_TRUE(info->IsRemainBonusGames);
  step(1);
  EXPECT_TRUE(reels->InState(S004ReelMachine::States::Result));
  EXPECT_FALSE(info->IsRemainBonusGames);
  step(1);
  EXPECT_FALSE(reels->InState(S004ReelMachine::States::Result));
  ASSERT_TRUE(Idle());
  EXPECT_FALSE(info->IsRemainBonusGames);
  EXPECT_EQ(reels->multi_bonus, 1);
  EXPECT_EQ(reels->uipaytable_display->GetMultiIndex(), s004::kNoMultiDisplay);
  EXPECT_EQ(Spins(), spins);
  EXPECT_EQ(data->spinLedger.Spin(Spins() - 1)->stake, 11u * s004::kBets[0]);
  EXPECT_EQ(me->GetSpinData().SpinCount, 0);
  EXPECT_FALSE(machine->Busy());
  // The first spin after the bonus clears the frames.
  machine->OnClickSpinButton();
  step(1);
  EXPECT_FALSE(reels->arr_reel_frame[0]->transform().GetChild(shown)->gameObject().activeSelf());
  EXPECT_EQ(Spins(), spins + 1);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

TEST_F(S004Test, AScatteredPearlLineLightsOnlyItsPearls) {
  Join();
  // Pay row 0 (f from 5,500): one 0 anywhere in the middle row, the rest drawn.
  results.PushInts({0, 6'000});
  machine->OnClickSpinButton();
  ASSERT_TRUE(Until([&] { return reels->InState(S004ReelMachine::States::Win); }));
  ASSERT_EQ(reels->GetReelSetInfo()->winLineList.size(), 1u);
  EXPECT_EQ(reels->GetReelSetInfo()->winLineList[0].StartIndex, s004::kReels);
  int pearls = 0;
  for (int reel = 0; reel < 4; ++reel) {
    const bool pearl = reels->LastDraw().window[1][static_cast<size_t>(reel)] == 0;
    pearls += pearl ? 1 : 0;
    EXPECT_EQ(Cell(reel, 1), pearl ? Symbol::States::Win : Symbol::States::Off) << "reel " << reel;
  }
  EXPECT_EQ(pearls, 1);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

TEST_F(S004Test, AJackpotBeforeABonusInTheSameSpinIsShownAndCounted) {
  Join();
  info->RealPaylines = 2;
  machine->ChangeBetting(0);
  const uint64_t before = me->Chip;
  // Rows 0, 1: the jackpot on row 0 (line 1), the bonus row on row 1 (line 0).
  results.PushInts({0, 0, 0, 0, 3, 9, 249, 0, 1, 2, 3, 4});
  machine->OnClickSpinButton();
  EXPECT_EQ(me->Chip, before - 2'000 + 20'000'000);
  ASSERT_TRUE(Until([&] { return reels->InState(S004ReelMachine::States::BonusWin); }));
  for (int reel = 0; reel < 4; ++reel) EXPECT_EQ(Cell(reel, 0), Symbol::States::Win);
  Seconds(1.2f);
  EXPECT_EQ(reels->uiInformation->win_text->text, Util::ShortFormatNumber(20'000'000, 19, false, false, false));
  EXPECT_EQ(me->GetSpinData().WinCount, 1);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

TEST_F(S004NotOpen, ALevelUpBonusIsCreditedInTheClickAndStored) {
  writeResource("Json/level_Info.json", R"([{"EXP":500,"BC":5000},{"EXP":2100000000,"BC":20}])");
  Open();
  Join();
  const uint64_t before = me->Chip;
  Next({kLose});
  machine->OnClickSpinButton();
  EXPECT_TRUE(me->LevelUpBonusList.empty());
  EXPECT_GT(me->Chip, before - 1'000);
  MyInfo stored;
  EXPECT_EQ(stored.Load().LocalChip, me->Chip);
}

TEST_F(S004Test, ASwipeDownOfMoreThan200PixelsSlidesThePayTableIn) {
  Join();
  const struct {
    plat::Vec2 end;
    bool slides;
  } cases[] = {{{0, -150}, false}, {{300, 0}, false}, {{0, 250}, false}, {{0, -201}, true}};
  for (const auto& c : cases) {
    machine->start_touch_position = {0, 0};
    machine->Swipe(c.end);
    EXPECT_EQ(machine->is_move, c.slides) << c.end.x << "," << c.end.y;
  }
  Seconds(0.6f);
  EXPECT_TRUE(machine->is_paytable);
  machine->OnClickHidePaytable();
  Seconds(0.6f);
  EXPECT_FALSE(machine->is_move);
  EXPECT_EQ(machine->transform().localPosition.y, 0.0f);
}

TEST_F(S004Test, CashOutCountsDownAndLeavesWithTheChipsSaved) {
  Join();
  Next({kLose});
  machine->OnClickSpinButton();
  ASSERT_TRUE(Idle());
  const uint64_t chips = me->Chip;
  machine->OnClickCashOutButton();
  Seconds(0.9f);
  EXPECT_TRUE(gui->CurrentSlot() != nullptr);
  Seconds(0.3f);
  EXPECT_EQ(gui->CurrentSlot(), nullptr);
  EXPECT_EQ(me->Chip, chips);
  MyInfo stored;
  EXPECT_EQ(stored.Load().LocalChip, chips);
}

// The machine draws its three lines at set-up at the size the canvas's scale factor gives, half
// scale or less, through the symbols.
TEST_F(S004Test, TheLinesAreDrawnAtTheCanvasSizeThroughTheSymbols) {
  ASSERT_NE(reels, nullptr);
  const ReelMachine::ScaledPayLines size = ReelMachine::ScaledPayLinesFor(ReelMachine::CanvasScaleFactor());
  EXPECT_LE(size.scale, 0.6f);
  slot_test::ExpectScaledPayLines(*reels, size, S004::kPayLines);
}

}  // namespace
