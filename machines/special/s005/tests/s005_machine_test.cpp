// Machine 005 entered from the lobby on the fixture's clock: Join, the lever and the stop buttons,
// where the reels snap, one result a game, pays into the tray, replays, the bonus, the bet reset,
// the medal saves and Cash Out, the tension sound, the payout counts and the data window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "S005.h"
#include "support/ScaledPayLinesCheck.h"
#include "S005ReelMachine.h"
#include "S005Rules.h"
#include "S005Template.h"
#include "S005Views.h"
#include "SpecialFixture.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "plat/log.h"
#include "plat/resources.h"
#include "plat/ui.h"
#include "scene_fixture.h"

namespace {

// Stop positions (unsteered) that put these cells on the middle row: cell P - 3.
constexpr std::array<int, 3> kLose{3, 3, 6};     // 3 22 3
constexpr std::array<int, 3> kReplay{5, 3, 3};   // 22 22 22
constexpr std::array<int, 3> kBells{10, 7, 9};   // 2 2 2: 15 medals on the middle line
constexpr std::array<int, 3> kSevens{4, 4, 4};   // 5 5 5: 20 bonus games
constexpr std::array<int, 3> kDirect{3, 12, 6};  // 3 0 3: a direct pattern for the lamp draw
// 22 22 22 on the top row and nothing on any other line: a replay where the top row is lit.
constexpr std::array<int, 3> kTopReplay{1, 9, 7};
// Nothing on any of the five lines, and no lamp draw.
constexpr std::array<int, 3> kBlank{0, 0, 0};

class S005Test : public special_test::SpecialFixture<S005, S005ReelMachine> {
 protected:
  S005Test()
      : SpecialFixture(&special_test::WithScene<RegisterS005>, 5,
                       {"Json/Slot005_Normal_SymbolList.json", "Json/Slot_Win_Info/SymbolWin_Info5.json"}) {}

  std::string Text(const char* name) const {
    plat::Transform* t = machine->uiNumber->transform().FindDeep(name);
    return t ? t->gameObject().GetComponent<plat::Text>()->text : std::string("<none>");
  }
  bool Join() {
    machine->OnClickJoinButton();
    if (!Until([&] { return info->IsReadyPlay; }, 5.0f)) return false;
    // The join's top-up ends just after the cabinet is ready.
    Seconds(1.2f);
    return true;
  }
  // The next lever's stop plan: reels stopped left to right at stop positions `at`.
  void Plan(const std::array<int, 3>& at) {
    results.PushInts({0, 0, 0});  // order 0, 2, 1
    results.PushInts({at[0], at[2], at[1]});
  }
  // Plays the stops of the plan as the model player does, until the result; `each` runs every frame.
  bool StopAll(const std::function<void()>& each = {}) {
    return Until(
        [&] {
          if (each) each();
          if (info->IsStartSpin) return true;
          // A press the model player asks for reaches the machine a frame later, as a click does.
          if (pending_ >= 0) {
            machine->OnClickStopButton(pending_);
            pending_ = -1;
          } else if (reels->StopsPressed() < 3 && !machine->KitAnswer().empty()) {
            pending_ = reels->Plan().order[static_cast<size_t>(reels->StopsPressed())];
          }
          return false;
        },
        20.0f);
  }
  bool Game(const std::array<int, 3>& at) {
    Plan(at);
    machine->OnClickSpinButton();
    if (info->IsStartSpin) return false;
    return StopAll();
  }
  // From now on, watches for `clip`: `at` becomes the number of reels at rest when it is first heard.
  std::function<void()> Listen(const char* clip, size_t& at) {
    resetSounds();
    at = 0;
    return [this, clip, &at] {
      const std::vector<std::string> now = playing();
      if (at == 0 && std::find(now.begin(), now.end(), clip) != now.end()) at = reels->stop_reel_index_list.size();
    };
  }
  std::string WinText() const { return reels->uiInformation->win_text->text; }
  // The win field's figure without its separators.
  std::string WinDigits() const {
    std::string figure = WinText();
    std::erase(figure, ',');
    return figure;
  }
  // The bonus plate's words, "" while it is put away.
  std::string BonusText() const {
    const S005UIInformation& panel = *reels->uiInformation;
    return panel.bonus_plate->activeSelf() ? panel.bonus_text->text : std::string();
  }
  // The line lamps lit, counted from the middle line's: -1 when a lamp is lit above an unlit one.
  int LitLamps() const {
    int lit = 0;
    for (size_t k = 0; k < machine->bet_effect->arr_bet_effect.size(); ++k) {
      const plat::Transform* on = machine->bet_effect->arr_bet_effect[k]->transform().Find("on");
      if (!on || !on->gameObject().activeSelf()) continue;
      if (lit != static_cast<int>(k)) return -1;
      ++lit;
    }
    return lit;
  }
  int pending_ = -1;
};

TEST_F(S005Test, EntryFillsTheTrayShowsZeroUntilJoinAndJoinCountsItIn) {
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(me->BetCoin, 50u);
  EXPECT_EQ(me->Chip, kChips - 50'000);
  EXPECT_EQ(Text("Credits"), "0");
  EXPECT_EQ(info->RealPaylines, 1);
  // The lever does nothing before Join.
  machine->OnClickSpinButton();
  EXPECT_TRUE(info->IsStartSpin);
  ASSERT_TRUE(Join());
  EXPECT_EQ(Text("Credits"), "50");
  EXPECT_EQ(me->Holdings(), kChips);
  EXPECT_EQ(MachineErrors(), 0) << log.dump();
}

TEST_F(S005Test, TheReelsSnapWhereTheStopsAimAndALossResetsNothingButTheBet) {
  ASSERT_TRUE(Join());
  machine->ChangeBetting(1);
  EXPECT_EQ(info->RealPaylines, 3);
  Plan(kLose);
  machine->OnClickSpinButton();
  // The stake leaves the tray at the lever.
  EXPECT_EQ(me->BetCoin, 48u);
  EXPECT_EQ(Spins(), 1);
  ASSERT_TRUE(StopAll());
  EXPECT_EQ(reels->Positions(), kLose);
  EXPECT_EQ(me->BetCoin, 48u);
  EXPECT_EQ(info->BetIndex, 0);
  EXPECT_EQ(info->RealPaylines, 1);
  EXPECT_EQ(me->Holdings(), kChips - 2'000);
  EXPECT_EQ(me->GetSpinData().SpinCount, 1);
}

TEST_F(S005Test, AWinPaysIntoTheTrayCapsItAt50AndHoldsTheLeverForASecond) {
  ASSERT_TRUE(Join());
  const uint64_t chips = me->Chip;
  ASSERT_TRUE(Game(kBells));
  EXPECT_EQ(info->WinTotalPayout, 15u);
  EXPECT_EQ(me->BetCoin, 64u);
  EXPECT_TRUE(machine->is_win_wait);
  machine->OnClickSpinButton();
  EXPECT_TRUE(info->IsStartSpin) << "the lever waits out the win";
  Seconds(1.2f);
  EXPECT_FALSE(machine->is_win_wait);
  EXPECT_EQ(me->BetCoin, 50u);
  EXPECT_EQ(me->Chip, chips + 14'000);
  EXPECT_EQ(Text("Payout"), "15");
  EXPECT_EQ(Text("Count"), "15");
  EXPECT_EQ(me->GetSpinData().WinCount, 1);
}

// The developer's window check: a replay symbol on any reel's middle row, and only there, marks a
// replay; it pays nothing. The lamp query is the lit lamp or this game's won draw.
TEST_F(S005Test, TheWindowCheckMarksAReplayOnTheMiddleRowOnlyAndTheLampQueryReadsBothLamps) {
  const int R = s005::kReplay;
  struct Case {
    std::array<std::array<int, 3>, 3> window;
    bool replay;
  };
  const Case cases[] = {{{{{R, R, R}, {1, 2, 3}, {R, R, R}}}, false},
                        {{{{1, 2, 3}, {R, 2, 3}, {1, 2, 3}}}, true},
                        {{{{1, 2, 3}, {1, 2, R}, {1, 2, 3}}}, true},
                        {{{{1, 2, 3}, {4, 5, 6}, {1, 2, 3}}}, false}};
  for (const Case& c : cases) {
    for (int row = 0; row < 3; ++row)
      for (int reel = 0; reel < 3; ++reel)
        reels->serverReelStrips(row, reel) = c.window[static_cast<size_t>(row)][static_cast<size_t>(reel)];
    info->IsWinBonusGames = false;
    EXPECT_EQ(reels->CheckPayOut(), 0);
    EXPECT_EQ(info->IsWinBonusGames, c.replay);
  }
  info->IsWinBonusGames = false;
  reels->is_win_gogobonus = false;
  EXPECT_EQ(reels->GetGoGoBonus(), reels->LampLit());
  reels->is_win_gogobonus = true;
  EXPECT_TRUE(reels->GetGoGoBonus());
  reels->is_win_gogobonus = false;
}

// While a replay is armed the cabinet stays not interactable, which is what the back key asks
// besides readiness: the back key waits until the replay game's result, and the CASH OUT button
// is the way out meanwhile.
TEST_F(S005Test, TheBackKeyWaitsOutAnArmedReplay) {
  ASSERT_TRUE(Join());
  const auto backKeyOpen = [&] { return info->IsInteractable && info->IsReadyPlay; };
  ASSERT_TRUE(Game(kLose));
  EXPECT_TRUE(backKeyOpen()) << "after a plain game";
  ASSERT_TRUE(Game(kReplay));
  Seconds(1.1f);
  ASSERT_TRUE(info->IsRemainBonusGames);
  EXPECT_FALSE(backKeyOpen()) << "a replay armed";
  ASSERT_TRUE(Game(kLose));
  EXPECT_TRUE(backKeyOpen()) << "the replay played";
}

TEST_F(S005Test, APureReplayPaysNothingArmsASecondLaterAndTheNextGameIsFree) {
  ASSERT_TRUE(Join());
  ASSERT_TRUE(Game(kReplay));
  EXPECT_EQ(me->BetCoin, 49u);
  EXPECT_FALSE(info->IsRemainBonusGames);
  Seconds(1.1f);
  EXPECT_TRUE(info->IsRemainBonusGames);
  EXPECT_EQ(me->GetSpinData().BonusGameCount, 1);
  EXPECT_EQ(me->GetSpinData().SpinCount, 0);
  ASSERT_TRUE(Game(kLose));
  EXPECT_EQ(me->BetCoin, 49u) << "the replay staked nothing";
  EXPECT_FALSE(info->IsRemainBonusGames);
  // Both games are one kit spin.
  EXPECT_EQ(Spins(), 1);
  EXPECT_EQ(data->spinLedger.Spin(0)->stake, 1'000u);
}

TEST_F(S005Test, FiveFiveFiveStartsTwentyBonusGamesAndTheLastResultEndsThem) {
  ASSERT_TRUE(Join());
  ASSERT_TRUE(Game(kSevens));
  EXPECT_TRUE(info->IsRemainFreeGames);
  EXPECT_EQ(info->FreeGamesCount, 20);
  int games = 0;
  while (info->IsRemainFreeGames && games < 25) {
    Seconds(1.2f);
    for (int k = 0; k < 3 && me->BetCoin < 1; ++k) machine->OnClickAddCoin();
    // Bonus games stop by the target tables: the plan only orders the presses.
    results.PushInts({0, 0, 0, 0, 0, 0});
    machine->OnClickSpinButton();
    ASSERT_FALSE(info->IsStartSpin) << "game " << games;
    ASSERT_TRUE(StopAll());
    ++games;
  }
  EXPECT_EQ(games, 20);
  EXPECT_FALSE(info->IsRemainFreeGames);
}

// The win field counts each paying game's win up to the chips it books, with the medal counters,
// on from what the play won before it: a replay's game adds to the game that armed it, and WIN
// ends at what the play's one spin books.
TEST_F(S005Test, TheWinFieldEndsEachPayingGameAtTheChipsItsPlayBooks) {
  const struct {
    const char* name;
    int betIndex;
    std::array<int, 3> at;
    const char* atLever;
    const char* shown;
  } cases[] = {{"15 medals on the middle line", 0, kBells, "0", "15,000"},
               {"15 medals on a diagonal", 2, {0, 0, 7}, "0", "15,000"},
               {"10 medals on the top row with a replay", 2, {9, 6, 8}, "0", "10,000"},
               {"the replay's game: 15 medals more on the middle line", 2, kBells, "10,000", "25,000"},
               {"a new play", 0, kBells, "0", "15,000"}};
  ASSERT_TRUE(Join());
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Seconds(1.2f);
    if (!info->IsRemainBonusGames) machine->ChangeBetting(k.betIndex);
    const uint64_t won = me->OpenSpin() ? data->spinLedger.Spin(Spins() - 1)->won : 0;
    Plan(k.at);
    machine->OnClickSpinButton();
    EXPECT_EQ(WinText(), k.atLever) << "at the lever";
    ASSERT_TRUE(StopAll());
    Seconds(1.1f);
    const uint64_t booked = data->spinLedger.Spin(Spins() - 1)->won - won;
    EXPECT_EQ(booked, reels->LastResult()->payout.medals * 1'000);
    EXPECT_EQ(WinText(), k.shown);
    EXPECT_EQ(WinDigits(), std::to_string(data->spinLedger.Spin(Spins() - 1)->won)) << "the play's spin";
    EXPECT_EQ(Text("Payout"), std::to_string(booked / 1'000));
  }
}

// A bonus announces its games on the plate beside the win field, counts them down at each lever,
// and once its last game is settled shows its total, as booked and as the COUNT meter ends.
TEST_F(S005Test, ABonusShowsItsGamesLeftAndItsTotalBeforeTheMachineIsReadyAgain) {
  ASSERT_TRUE(Join());
  ASSERT_TRUE(Game(kSevens));
  ASSERT_TRUE(info->IsRemainFreeGames);
  EXPECT_EQ(BonusText(), "BONUS  20 GAMES LEFT");
  uint64_t medals = reels->LastResult()->payout.medals;
  const int wins = me->GetSpinData().WinCount;
  while (info->IsRemainFreeGames) {
    Seconds(1.2f);
    for (int k = 0; k < 3 && me->BetCoin < 1; ++k) machine->OnClickAddCoin();
    results.PushInts({0, 0, 0, 0, 0, 0});
    machine->OnClickSpinButton();
    ASSERT_FALSE(info->IsStartSpin);
    const int left = info->FreeGamesCount;
    EXPECT_EQ(BonusText(), fmt::format("BONUS  {} GAME{} LEFT", left, left == 1 ? "" : "S"));
    ASSERT_TRUE(StopAll());
    medals += reels->LastResult()->payout.medals;
    ASSERT_LT(Spins(), 3) << "the bonus is one spin";
  }
  // The result of the last game: the total stands before the lever is free again.
  ASSERT_GT(medals, 0u);
  EXPECT_EQ(BonusText(), fmt::format("BONUS WON {} MEDALS", medals));
  EXPECT_EQ(data->spinLedger.Spin(Spins() - 1)->won, medals * 1'000);
  Seconds(1.2f);
  EXPECT_EQ(Text("Count"), std::to_string(medals));
  EXPECT_EQ(WinDigits(), std::to_string(medals * 1'000)) << "WIN counts the whole bonus, as its one spin books";
  EXPECT_EQ(me->GetSpinData().WinCount, wins) << "the last game's win is the bonus's too";
  // The next lever puts the plate away.
  ASSERT_TRUE(Game(kBlank));
  EXPECT_EQ(BonusText(), "");
}

TEST_F(S005Test, TwoReelsStoppedTogetherGiveOneResult) {
  ASSERT_TRUE(Join());
  Plan(kLose);
  machine->OnClickSpinButton();
  ASSERT_TRUE(Until([&] { return reels->GetReel(2)->isSpinning; }, 2.0f));
  // Reel 0 first, then reels 1 and 2 in one frame.
  machine->OnClickStopButton(0);
  Seconds(0.05f);
  machine->OnClickStopButton(1);
  machine->OnClickStopButton(2);
  ASSERT_TRUE(Until([&] { return info->IsStartSpin; }, 5.0f));
  Seconds(0.5f);
  EXPECT_EQ(me->GetSpinData().SpinCount + me->GetSpinData().BonusGameCount, 1);
}

TEST_F(S005Test, ClosingTheMachineFoldsTheTrayIntoTheSavedChips) {
  ASSERT_TRUE(Join());
  ASSERT_TRUE(Game(kBells));
  const uint64_t held = me->Holdings();
  gui->DestroySlot();
  step(3);
  EXPECT_EQ(me->BetCoin, 0u);
  EXPECT_EQ(me->Chip, held);
  EXPECT_EQ(me->Load().LocalChip, held);
}

TEST_F(S005Test, CashOutWithTwelveMedalsAddsTheirChipsSavesAndLeaves) {
  ASSERT_TRUE(Join());
  me->Chip += 38'000;
  me->BetCoin = 12;
  const uint64_t chips = me->Chip;
  machine->OnClickCashOutButton();
  machine->OnClickCashOutButton();
  Seconds(3.0f);
  EXPECT_EQ(me->Chip, chips + 12'000);
  EXPECT_EQ(me->BetCoin, 0u);
  EXPECT_EQ(me->Load().LocalChip, chips + 12'000);
  EXPECT_EQ(gui->CurrentSlot(), nullptr);
}

TEST_F(S005Test, ACashOutDuringJoinClosesTheMachineWithNoGameAndTheTrayFoldedOnce) {
  // Join's ready step comes 2 s after its press; a Cash Out inside that time, or a Join pressed
  // while a Cash Out closes the machine, must never make it ready again. The lever is pulled on
  // every frame until the machine has gone.
  const struct {
    const char* name;
    bool cashOutFirst;
    float gap;  // seconds from the first press to the second
  } cases[] = {
      {"Cash Out in Join's frame", false, 0.0f},
      {"Cash Out before the zoom", false, 0.25f},
      {"Cash Out just after the zoom", false, 0.55f},
      {"Cash Out during the count-up", false, 1.0f},
      {"Cash Out a frame before ready", false, 2.0f - 2 * kFrame},
      {"Join while a Cash Out closes", true, 0.1f},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    if (&k != &cases[0]) Open();
    // Holdings new to the record in each case, so that its save is seen.
    me->Chip += 38'000 + 1'000 * static_cast<uint64_t>(&k - cases);
    me->BetCoin = 12;
    const uint64_t held = me->Holdings();
    const int saves = prefs->saveCount();
    const int64_t spins = Spins();
    if (k.cashOutFirst)
      machine->OnClickCashOutButton();
    else
      machine->OnClickJoinButton();
    Seconds(k.gap);
    if (k.cashOutFirst)
      machine->OnClickJoinButton();
    else
      machine->OnClickCashOutButton();
    bool ready = false;
    bool staked = false;
    ASSERT_TRUE(Until(
        [&] {
          if (gui->CurrentSlot() != machine) return true;
          ready = ready || info->IsReadyPlay;
          machine->OnClickSpinButton();
          staked = staked || !info->IsStartSpin;
          return false;
        },
        4.0f));
    machine = nullptr;
    EXPECT_FALSE(ready);
    EXPECT_FALSE(staked);
    EXPECT_EQ(Spins(), spins);
    EXPECT_EQ(me->BetCoin, 0u);
    EXPECT_EQ(me->Chip, held);
    EXPECT_EQ(me->Load().LocalChip, held);
    EXPECT_EQ(prefs->saveCount(), saves + 1);
  }
  // The player comes back to the machine: the tray is filled from the folded chips, Join makes
  // it ready and a game plays.
  const uint64_t held = me->Chip;
  gui->CreateSlot(5);
  ASSERT_TRUE(Until([&] { return gui->IsInGame() && gui->CurrentSlot(); }, 10.0f));
  machine = dynamic_cast<S005*>(gui->CurrentSlot());
  ASSERT_NE(machine, nullptr);
  reels = machine->reelMachine.get();
  ASSERT_TRUE(Join());
  EXPECT_EQ(me->Holdings(), held);
  ASSERT_TRUE(Game(kLose));
  EXPECT_EQ(me->Holdings(), held - 1'000);
  EXPECT_EQ(me->Load().LocalChip, held - 1'000);
}

TEST_F(S005Test, BetCyclesOneTwoThreeMedalsWithOneThreeFiveLinesAndMaxBetFitsTheTray) {
  ASSERT_TRUE(Join());
  const int lines[] = {3, 5, 1, 3};
  for (int k = 0; k < 4; ++k) {
    machine->OnClickBetButton();
    EXPECT_EQ(info->BetIndex, (k + 1) % 3);
    EXPECT_EQ(info->RealPaylines, lines[k]);
  }
  me->BetCoin = 2;
  machine->OnClickMaxBetButton();
  EXPECT_EQ(info->BetIndex, 1);
  EXPECT_EQ(info->RealPaylines, 3);
}

// A game of 1, 2 or 3 medals lights 1, 2 or 3 lamps for 1, 3 or 5 lines; a replay keeps that bet
// for the free game (and a replay won there for the next); the first result that is no replay
// puts the bet back to one medal on the middle line, its lamp alone lit.
TEST_F(S005Test, TheLampsLitAreTheLinesPlayedAndTheMedalsTakenOverAGameAndItsReplays) {
  const struct {
    const char* name;
    int medals;
    bool maxBet;  // placed by MAX BET, else by BET presses
    int lines;
  } cases[] = {{"one medal", 1, false, 1}, {"two medals by BET", 2, false, 3}, {"three medals by MAX BET", 3, true, 5}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    if (&k != &cases[0]) Open();
    ASSERT_TRUE(Join());
    EXPECT_EQ(LitLamps(), 1) << "at Join";
    if (k.maxBet) {
      machine->OnClickMaxBetButton();
    } else {
      for (int press = 1; press < k.medals; ++press) machine->OnClickBetButton();
    }
    Seconds(0.2f);
    ASSERT_EQ(info->BetIndex, k.medals - 1);
    EXPECT_EQ(LitLamps(), k.medals);
    // A paid game, a replay on the middle line; then the free game, three replays on the top row.
    const std::array<int, 3>* games[] = {&kReplay, &kTopReplay, &kBlank};
    const bool topRowLit = k.lines >= 3;
    const int played = topRowLit ? 3 : 2;
    for (int g = 0; g < played; ++g) {
      SCOPED_TRACE(g);
      const uint64_t tray = me->BetCoin;
      EXPECT_EQ(LitLamps(), k.medals);
      EXPECT_EQ(info->RealPaylines, k.lines);
      ASSERT_TRUE(Game(*games[g]));
      EXPECT_EQ(tray - me->BetCoin, g == 0 ? static_cast<uint64_t>(k.medals) : 0u) << "medals taken";
      EXPECT_EQ(reels->LastResult()->lines, k.lines);
      EXPECT_EQ(reels->LastResult()->payout.replay, g == 0 || (g == 1 && topRowLit));
      Seconds(1.2f);
    }
    // The bet is placed again for each paid game.
    EXPECT_EQ(LitLamps(), 1);
    EXPECT_EQ(info->BetIndex, 0);
    const uint64_t tray = me->BetCoin;
    ASSERT_TRUE(Game(kTopReplay));
    EXPECT_EQ(tray - me->BetCoin, 1u);
    EXPECT_EQ(reels->LastResult()->lines, 1);
    EXPECT_FALSE(reels->LastResult()->payout.replay) << "the top row is not lit at one medal";
  }
}

TEST_F(S005Test, TheLeverDoesNothingOnTheTrayPage) {
  ASSERT_TRUE(Join());
  machine->page_index = 2;
  machine->OnClickSpinButton();
  EXPECT_TRUE(info->IsStartSpin);
}

// Each cabinet button is drawn live only while its press acts (a game, a bet, the wait lamp,
// medals bought, a reel stopped, Join, Cash Out), over the machine's states in turn.
TEST_F(S005Test, EachButtonIsLiveOnlyWhileItsPressActs) {
  const auto live = [&] {
    std::string v;
    const auto add = [&](const char* name, const plat::Button* b) {
      if (b && b->interactable) v += v.empty() ? name : fmt::format(" {}", name);
    };
    add("lever", machine->uiButton->arrSpinButton[UIButton::kSpin].get());
    for (int k = 0; k < 3; ++k)
      add(fmt::format("stop{}", k).c_str(), machine->arr_stop_btn[static_cast<size_t>(k)].get());
    add("bet", machine->btn_bet.get());
    add("max", machine->btn_max_bet.get());
    add("add", machine->btn_add_coin.get());
    add("join", machine->btn_join.get());
    add("cash", machine->btn_cash_out.get());
    return v;
  };
  struct Step {
    const char* state;
    std::function<bool()> reach;
    const char* live;
  };
  const Step steps[] = {
      {"before Join, the tray full", [] { return true; }, "join cash"},
      {"ready at one medal", [&] { return Join(); }, "lever bet max cash"},
      {"at the most medals",
       [&] {
         machine->OnClickMaxBetButton();
         return info->BetIndex == 2;
       },
       "lever bet cash"},
      {"the reels turning",
       [&] {
         Plan(kLose);
         machine->OnClickSpinButton();
         return Until([&] { return reels->GetReel(2)->isSpinning; });
       },
       "lever stop0 stop1 stop2 bet max add cash"},
      {"reel 0 told to stop",
       [&] {
         machine->OnClickStopButton(0);
         Seconds(0.05f);
         return !info->IsStartSpin;
       },
       "lever stop1 stop2 bet max add cash"},
      {"after the loss, medals missing",
       [&] {
         if (!StopAll()) return false;
         Seconds(0.1f);
         return me->BetCoin == 47u;
       },
       "lever bet max add cash"},
      {"on the data page",
       [&] {
         machine->page_index = 2;
         Seconds(0.05f);
         return true;
       },
       "bet max add cash"},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(step.reach()) << step.state;
    EXPECT_EQ(live(), step.live) << step.state;
  }
}

// The controls left live while the reels turn answer with the wait lamp, and change nothing else.
TEST_F(S005Test, EachCabinetButtonPressedWhileTheReelsTurnLightsTheWaitLamp) {
  ASSERT_TRUE(Join());
  Plan(kLose);
  machine->OnClickSpinButton();
  ASSERT_TRUE(Until([&] { return reels->GetReel(2)->isSpinning; }));
  const plat::Animation* wait = machine->bet_effect->arr_states_effect[2].get();
  const struct {
    const char* button;
    std::function<void()> press;
    // clang-format off
  } presses[] = {
      {"lever", [&] { machine->OnClickSpinButton(); }},
      {"BET", [&] { machine->OnClickBetButton(); }},
      {"MAX BET", [&] { machine->OnClickMaxBetButton(); }},
      {"add medals", [&] { machine->OnClickAddCoin(); }},
      {"cash out", [&] { machine->OnClickCashOutButton(); }},
  };
  // clang-format on
  for (const auto& p : presses) {
    SCOPED_TRACE(p.button);
    ASSERT_FALSE(wait->IsPlaying("state_on_off"));
    const int bet = info->BetIndex;
    const uint64_t tray = me->BetCoin;
    const uint64_t chips = me->Chip;
    const int64_t spins = Spins();
    p.press();
    EXPECT_TRUE(wait->IsPlaying("state_on_off"));
    EXPECT_EQ(info->BetIndex, bet);
    EXPECT_EQ(me->BetCoin, tray);
    EXPECT_EQ(me->Chip, chips);
    EXPECT_EQ(Spins(), spins);
    EXPECT_FALSE(info->IsStartSpin);
    // The lamp's blink ends; the reels still turn.
    Seconds(0.7f);
  }
  EXPECT_TRUE(gui->CurrentSlot() != nullptr);
  ASSERT_TRUE(StopAll());
}

// Pressed again while the wait lamp still blinks, the lever lights it anew: a player pressing
// again and again sees it lit until half a second after the last press, never dark in between.
TEST_F(S005Test, TheWaitLampStaysLitUntilHalfASecondAfterTheLastRefusedPress) {
  ASSERT_TRUE(Join());
  Plan(kLose);
  machine->OnClickSpinButton();
  ASSERT_TRUE(Until([&] { return reels->GetReel(2)->isSpinning; }));
  const plat::Transform* lit = machine->bet_effect->arr_states_effect[2]->transform().Find("on");
  ASSERT_NE(lit, nullptr);
  for (int press = 0; press < 4; ++press) {
    SCOPED_TRACE(press);
    machine->OnClickSpinButton();
    Seconds(0.45f);
    EXPECT_TRUE(lit->gameObject().activeSelf());
  }
  Seconds(0.15f);
  EXPECT_FALSE(lit->gameObject().activeSelf());
  ASSERT_TRUE(StopAll());
}

TEST_F(S005Test, TheLeverRefusesTooFewMedalsAndAGameRunningButAnArmedReplayNeedsNone) {
  ASSERT_TRUE(Join());
  machine->ChangeBetting(2);
  me->Chip += me->BetCoin * 1'000 - 2'000;
  me->BetCoin = 2;
  machine->OnClickSpinButton();
  EXPECT_TRUE(info->IsStartSpin) << "two medals do not cover three";
  machine->ChangeBetting(0);
  ASSERT_TRUE(Game(kReplay));
  Seconds(1.1f);
  // An empty tray and no chips: the armed replay still plays.
  me->Chip = 0;
  me->BetCoin = 0;
  Plan(kLose);
  machine->OnClickSpinButton();
  EXPECT_FALSE(info->IsStartSpin);
  const int64_t spins = Spins();
  machine->OnClickSpinButton();
  EXPECT_EQ(Spins(), spins) << "a second lever while the game runs";
  ASSERT_TRUE(StopAll());
  EXPECT_EQ(me->BetCoin, 0u);
}

TEST_F(S005Test, ExperienceIsTheMedalsStakedAndAReplayAddsNone) {
  ASSERT_TRUE(Join());
  const uint64_t exp = me->Exp;
  machine->ChangeBetting(1);
  ASSERT_TRUE(Game(kReplay));
  EXPECT_EQ(me->Exp, exp + 2'000);
  Seconds(1.1f);
  ASSERT_TRUE(Game(kLose));
  EXPECT_EQ(me->Exp, exp + 2'000);
}

TEST_F(S005Test, MedalsAddedJustBeforeTheLeverStayStaked) {
  ASSERT_TRUE(Join());
  me->Chip += 10'000;
  me->BetCoin = 40;
  machine->OnClickAddCoin();
  EXPECT_EQ(me->BetCoin, 50u);
  Seconds(0.3f);
  ASSERT_TRUE(Game(kLose));
  Seconds(1.0f);
  EXPECT_EQ(me->BetCoin, 49u);
  EXPECT_EQ(me->Holdings(), kChips - 1'000);
}

TEST_F(S005Test, EachResultIsSavedWithTheTray) {
  ASSERT_TRUE(Join());
  ASSERT_TRUE(Game(kBells));
  const uint64_t held = me->Holdings();
  EXPECT_EQ(me->Load().LocalChip, held);
}

TEST_F(S005Test, ALitLampSurvivesLosingAndReplayGamesAndSteersTheFirstReels) {
  ASSERT_TRUE(Join());
  Plan(kDirect);
  results.PushInt(0);  // the lamp draw wins
  machine->OnClickSpinButton();
  ASSERT_TRUE(StopAll());
  EXPECT_TRUE(reels->LampLit());
  EXPECT_TRUE(reels->LastResult()->lampLit);
  // A lamp game: the aimed line (the only one at one medal), then the plan; the last reel to stop
  // draws 99 and stands unsteered on a replay: 5 22 5 loses.
  Seconds(0.2f);
  results.PushInt(0);
  Plan({0, 3, 0});
  results.PushInt(99);
  size_t tension = 0;
  const auto listen = Listen("pachi_tention", tension);
  machine->OnClickSpinButton();
  ASSERT_TRUE(StopAll(listen));
  EXPECT_EQ(reels->Positions(), (std::array<int, 3>{4, 3, 4}));
  EXPECT_EQ(tension, 2u) << "two 5s on the aimed line sound with the chance display off";
  EXPECT_TRUE(reels->LampLit()) << "a losing game keeps the lamp";
  EXPECT_TRUE(reels->GetGoGoBonus()) << "a lit lamp with no draw won this game";
  EXPECT_EQ(Spins(), 1) << "the lamp games belong to the spin that lit it";
}

TEST_F(S005Test, ALevelUpIsCreditedAtTheLeverAndStoredWithTheTray) {
  ASSERT_TRUE(Join());
  me->Exp = me->MaxExp - 1;
  const uint64_t chips = me->Chip;
  Plan(kLose);
  machine->OnClickSpinButton();
  EXPECT_TRUE(me->LevelUpBonusList.empty());
  EXPECT_GT(me->Chip, chips);
  EXPECT_EQ(data->spinLedger.Spin(0)->levelUpBonus, me->Chip - chips);
  EXPECT_EQ(me->Load().LocalChip, me->Holdings());
  ASSERT_TRUE(StopAll());
}

TEST_F(S005Test, TheTensionSoundPlaysAtTheSecondStopForTwoFivesOnALitLine) {
  // Reels stop 0, 2, 1. Reel 0 at 3 shows 5 on top, at 4 in the middle; reel 2 at 10 shows 5 on
  // top, at 11 in the middle; reel 1 at 2 or 3 shows neither a pay nor a lamp pattern with them.
  const struct {
    const char* name;
    int betIndex;
    std::array<int, 3> at;
    bool heard;
  } cases[] = {
      {"two 5s on the middle line", 0, {4, 3, 11}, true},
      {"two 5s on the top line, not lit at one medal", 0, {3, 2, 10}, false},
      {"two 5s on the top line, lit at three medals", 2, {3, 2, 10}, true},
      {"a 5 on the top row and one in the middle, on no common line", 2, {3, 2, 11}, false},
  };
  ASSERT_TRUE(Join());
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Seconds(1.2f);
    machine->ChangeBetting(k.betIndex);
    size_t heardAt = 0;  // reels at rest when it was first heard
    const auto listen = Listen("pachi_tention", heardAt);
    Plan(k.at);
    machine->OnClickSpinButton();
    ASSERT_FALSE(info->IsStartSpin);
    ASSERT_TRUE(StopAll(listen));
    EXPECT_EQ(reels->Positions(), k.at);
    EXPECT_EQ(reels->LastResult()->payout.medals, 0u);
    EXPECT_EQ(heardAt, k.heard ? 2u : 0u);
  }
}

TEST_F(S005Test, AWinBelowFifteenCountsPayoutOnlyAndFifteenCountsCountWithIt) {
  ASSERT_TRUE(Join());
  auto* numbers = dynamic_cast<S005UINumber*>(machine->uiNumber.get());
  ASSERT_NE(numbers, nullptr);
  const struct {
    uint64_t medals;
    const char* count;
  } cases[] = {{14, "0"}, {15, "15"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.medals);
    numbers->PayoutSet(0);
    numbers->CountSet(0);
    // The result's pay lands in the tray of 48 medals; the count shows it.
    me->Chip += me->BetCoin * 1'000 - 48'000;
    me->BetCoin = 48 + k.medals;
    me->BetOldCoin = 48;
    me->OldChip = me->Chip;
    const uint64_t chips = me->Chip;
    numbers->UpdateWinPayout(k.medals);
    Seconds(0.5f);
    EXPECT_NE(Text("Payout"), "0");
    EXPECT_EQ(Text("Count") == "0", k.medals < 15) << "mid-count " << Text("Count");
    Seconds(0.6f);
    EXPECT_FALSE(numbers->Counting());
    EXPECT_EQ(Text("Payout"), std::to_string(k.medals));
    EXPECT_EQ(Text("Count"), k.count);
    EXPECT_EQ(Text("Credits"), "50");
    EXPECT_EQ(me->BetCoin, 50u);
    EXPECT_EQ(me->Chip, chips + (48 + k.medals - 50) * 1'000);
  }
}

TEST_F(S005Test, ALeverThatCutsAPayoutCountKeepsTheMedalsAboveFiftyUntilTheNextCountEnds) {
  ASSERT_TRUE(Join());
  ASSERT_TRUE(Game(kBells));
  const uint64_t held = me->Holdings();
  // The lever is free again a second after the win, a frame before the count's last step.
  ASSERT_TRUE(Until([&] { return !machine->is_win_wait; }, 2.0f));
  ASSERT_EQ(me->BetCoin, 64u) << "the count had already ended";
  Plan(kLose);
  machine->OnClickSpinButton();
  ASSERT_FALSE(info->IsStartSpin);
  EXPECT_EQ(Text("Credits"), "63");
  ASSERT_TRUE(StopAll());
  Seconds(1.2f);
  // The cut count skipped its last step: no cap, nothing written, nothing lost.
  EXPECT_EQ(me->BetCoin, 63u);
  EXPECT_EQ(Text("Payout"), "0");
  EXPECT_EQ(me->Holdings(), held - 1'000);
  // The next count that ends caps the tray.
  const uint64_t chips = me->Chip;
  ASSERT_TRUE(Game(kBells));
  Seconds(1.2f);
  EXPECT_EQ(me->BetCoin, 50u);
  EXPECT_EQ(me->Chip, chips + (63 - 1 + 15 - 50) * 1'000);
  EXPECT_EQ(Text("Credits"), "50");
}

TEST_F(S005Test, TheLeverJustAfterJoinKeepsTheMedalsTheTopUpBuysAndShowsThem) {
  // 40 medals at Join: the top-up just after the cabinet is ready buys 10 more, or 11 after a
  // lever's stake. The lever comes in the ready frame, before the top-up, or during its count.
  const struct {
    const char* name;
    float after;
    uint64_t atLever;  // the tray just after the stake
    uint64_t tray;     // the tray and the balance once the game is over
    const char* chips;
  } cases[] = {{"in the ready frame", 0.0f, 39, 50, "9,949,000"},
               {"during the top-up count", 0.5f, 49, 49, "9,950,000"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    if (&k != &cases[0]) Open();
    me->Chip += 10'000;
    me->BetCoin = 40;
    machine->OnClickJoinButton();
    ASSERT_TRUE(Until([&] { return info->IsReadyPlay; }, 5.0f));
    Seconds(k.after);
    Plan(kLose);
    machine->OnClickSpinButton();
    ASSERT_FALSE(info->IsStartSpin);
    ASSERT_EQ(me->BetCoin, k.atLever);
    ASSERT_TRUE(StopAll());
    Seconds(1.2f);
    EXPECT_EQ(me->BetCoin, k.tray);
    EXPECT_EQ(me->Holdings(), kChips - 1'000);
    EXPECT_EQ(me->Load().LocalChip, me->Holdings());
    EXPECT_EQ(Text("Credits"), std::to_string(k.tray));
    EXPECT_EQ(Text("Balance"), k.chips);
    EXPECT_EQ(me->OldChip, me->Chip);
  }
}

TEST_F(S005Test, TheDataWindowRisesOverAnHourOfFrameTimeAndThenStands) {
  plat::Transform* panel = machine->transform().FindDeep("SpinDataWindow");
  ASSERT_NE(panel, nullptr);
  auto* window = panel->gameObject().GetComponent<S005SpinDataWindow>();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->is_start_update);
  auto shown = [&](const char* name) { return panel->FindDeep(name)->gameObject().GetComponent<plat::Text>()->text; };
  window->arr_dummy_count = {7, 3, 99'999};
  window->dummy_spin_count = 1'000;
  // Whole frames from the window's start to 1,800 s, to 3,600 s, and on past the hour.
  const struct {
    float at;
    const char* bb;
    const char* rb;
    const char* spins;
  } cases[] = {{1'800, "3", "1", "50999"}, {3'600, "7", "3", "100999"}, {3'700, "7", "3", "100999"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.at);
    window->timer = k.at - kFrame;
    step(1);
    EXPECT_FLOAT_EQ(window->timer, std::min(k.at, S005SpinDataWindow::kHour));
    EXPECT_EQ(shown("bb_text"), k.bb);
    EXPECT_EQ(shown("today_bb_text"), k.bb);
    EXPECT_EQ(shown("rb_text"), k.rb);
    EXPECT_EQ(shown("today_rb_text"), k.rb);
    EXPECT_EQ(shown("today_spin_text"), k.spins);
  }
}

class S005SymbolTest : public plat::testing::SceneFixture {};

TEST_F(S005SymbolTest, TheReplaysWinClipIsRespinAndEveryOtherNamesItsSymbol) {
  S005Symbol* cell = add<S005Symbol>("Symbol1");
  cell->Index = s005::kReplay;
  EXPECT_EQ(cell->ClipFor(Symbol::States::Win), "symbol_Respin_win_ani");
  cell->Index = 3;
  EXPECT_EQ(cell->ClipFor(Symbol::States::Win), "symbol3_win_ani");
  EXPECT_EQ(cell->ClipFor(Symbol::States::Spin), "SymbolSpin");
}

// The machine draws no pay lines (its lamps show the lines played); asked for a pool, it draws its
// five lines through the symbols at the canvas's size.
TEST_F(S005Test, CreatePayLineDrawsTheFiveLinesThroughTheSymbolsAtTheCanvasSize) {
  ASSERT_NE(reels, nullptr);
  EXPECT_EQ(reels->GetPayLinesPool(), nullptr) << "a pool built in play";
  reels->CreatePayLine();
  slot_test::ExpectScaledPayLines(*reels, ReelMachine::ScaledPayLinesFor(ReelMachine::CanvasScaleFactor()),
                                  s005::kLines);
  EXPECT_EQ(MachineErrors(), 0) << log.dump();
}

}  // namespace
