// The thirty-line machines played from the lobby on scripted windows: the stake leaves at the
// press and is saved, the winning lines pay the bet per line each and count into the credits, a
// short balance opens the out-of-chips popup, the guards hold while a spin runs, and a level-up's
// overlay pays its bonuses on top of the win.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/paytable/PayTable.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILevelUp.h"
#include "engine/ui/UINumber.h"
#include "game_fixture.h"
#include "core/Util.h"
#include "lobby/UILoading.h"
#include "S000.h"
#include "S000ReelMachine.h"
#include "S000Template.h"
#include "S000Views.h"
#include "S014.h"
#include "plat/anim.h"
#include "plat/audio.h"
#include "plat/json.h"
#include "plat/random.h"

namespace game_test {
namespace {

// A window [row][reel] of symbols 0 and 1, row 0 on top.
using Window = std::array<std::array<int, 5>, 3>;

// Lines counted by hand over the thirty shapes.
const Window kNoLine{{{1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}}};
// Line 11 three alike, line 27 five alike.
const Window kFiveAndThree{{{0, 1, 0, 1, 1}, {0, 1, 1, 0, 0}, {1, 1, 0, 0, 0}}};
// Lines 12, 16, 20, 22 and 23, three alike each.
const Window kFiveLines{{{1, 0, 1, 1, 0}, {1, 1, 0, 0, 0}, {0, 1, 0, 0, 0}}};
// Every one of the thirty shapes runs through five equal symbols here, so all thirty lines win and
// the payout, bet times 30, equals the stake.
const Window kAllAlike{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}};

// Fixture shared by both machines: the test parameter is the machine's number. A test enters with
// Enter, queues a window with Script, fires it with Press and lets it land with WaitResult, so
// Script has to come before the Press it is meant for.
class ThirtyLineTest : public GameTest, public ::testing::WithParamInterface<int> {
 protected:
  // The slot list is written before Boot so that the lobby starts with just these two machines in
  // it. The balance is set last, after the first run as a guest and a second of settling, so
  // nothing in the start-up changes it afterwards.
  ThirtyLineTest() {
    writeResource("Json/SlotList.json", R"([{"SI":0,"J":0,"L":0,"LL":1},{"SI":14,"J":0,"L":0,"LL":1}])");
    Boot("Lobby_tidecrown");
    d().frames(1);
    PlayFirstRunAsGuest();
    EXPECT_TRUE(d().waitUntil([&] { return gui()->IsLobby() && !gui()->IsPopup(); }, 5.0f));
    d().seconds(1.0f);
    me().Chip = 10'000'000;
  }
  // The random source is global and holds the address of results_, so it is detached here, before
  // that member is destroyed.
  ~ThirtyLineTest() override { plat::ResultRandom::SetSource(nullptr); }

  // Opens the machine and waits until a press would spin (S014 after its opening block).
  S000* Enter() {
    gui()->CreateSlot(GetParam());
    // The 20 seconds leave room for S014, whose play opens ten seconds after it is set up.
    const bool ready = d().waitUntil([&] { return gui()->IsInGame() && info().IsReadyPlay && !LoadingShown(); }, 20.0f);
    EXPECT_TRUE(ready);
    // A helper that returns a value cannot use ASSERT, so a failed entry comes back as null and
    // each caller asserts on the pointer before using it.
    auto* machine = dynamic_cast<S000*>(gui()->CurrentSlot());
    EXPECT_NE(machine, nullptr);
    // Loading messages are dropped, so a later check for zero errors covers only what happened in
    // play.
    d().log().clear();
    return machine;
  }

  // The next spin's strips: each reel's landing cells hold the window, the rest symbol 0.
  void Script(const Window& window) {
    const int length = kS000Layout.stripLength;
    for (int reel = 0; reel < 5; ++reel)
      for (int p = 0; p < length; ++p) {
        int v = 0;
        // The three landing cells start one position further along the strip on each reel and run
        // from the bottom row up. Reel 0 takes positions 1, 2 and 3 for rows 2, 1 and 0; reel 4
        // takes 5, 6 and 7. The modulo wraps them round a short strip.
        for (int k = 0; k < 3; ++k)
          if ((reel + k + 1) % length == p) v = window[static_cast<size_t>(2 - k)][static_cast<size_t>(reel)];
        // Values are queued reel by reel and position by position, stripLength for each reel,
        // including the filler zeros. The machine has to draw its strips in that same order, or
        // the window lands shifted.
        results_.PushInt(v);
      }
    plat::ResultRandom::SetSource(&results_);
  }

  // True means that the click reached the button's handler, not that a spin began: a press refused
  // for lack of chips returns true as well.
  bool Press(S000* machine) {
    return d().click(PathOf(machine->uiButton->arrSpinButton[UIButton::kSpin].get())).invoked;
  }
  // Until the reels stand and the result step has run.
  bool WaitResult(S000* machine) {
    // Both conditions are needed, because the reels standing still does not by itself say that the
    // result step has cleared IsStartSpin.
    return d().waitUntil([&] { return !info().IsStartSpin && machine->reelMachine->IsStoppedAllReels(); }, 10.0f);
  }
  // Reads the label the player sees. It trails MyInfo::Chip, which already holds the win while the
  // reels are still turning.
  std::string Credits(S000* machine) {
    return machine->uiNumber->transform().Find("Credits")->gameObject().GetComponent<plat::Text>()->text;
  }
  // Channels may be empty or have no clip, so both are checked before the name is compared.
  bool Playing(std::string_view clip) {
    for (const auto& c : SoundManager::Instance()->Channels())
      if (c && c->isPlaying() && c->clip && c->clip->name == clip) return true;
    return false;
  }
  bool Active(std::string_view path) { return d().shown(path); }
  bool LoadingShown() { return gui()->ui_loading->etc_obj->activeInHierarchy(); }
  GUIManager* gui() { return GUIManager::Instance(); }
  MyInfo& me() { return *DataManager::Instance()->myInfo; }
  SlotInfo& info() { return *DataManager::Instance()->slotInfo; }
  std::string PathOf(const plat::Component* c) { return plat::testing::GameDriver::PathOf(&c->gameObject()); }
  const SpinLedger& ledger() { return DataManager::Instance()->spinLedger; }

  // Reads the game's own level table, so the level-up test takes its thresholds and bonuses from
  // the data. Text that does not parse gives an empty array.
  static plat::Json LevelTable() {
    std::ifstream in(std::string(SLOT_RESOURCES_DIR) + "/Json/level_Info.json");
    std::stringstream text;
    text << in.rdbuf();
    return plat::TryParseJson(text.str()).value_or(plat::Json::array());
  }

  // A member and not a local of Script, since the global source goes on using it in the frames
  // after Script returns.
  plat::ScriptedSource results_{plat::ScriptedSource::Fallback::Seeded, 3};
};

TEST_P(ThirtyLineTest, TheStakeLeavesAtThePressAndEachWinningLinePaysTheBetPerLine) {
  struct Case {
    const char* name;
    const Window* window;
    int betIndex;
    uint64_t lines;
  };
  // In the first window reel 0 holds only 1 and the other reels only 0: four alike ending at the
  // right edge pay nothing, so a run must start at the left. In the third, five lines at 400 pay
  // 2,000 against a stake of 12,000.
  const Case cases[] = {{"no line", &kNoLine, 0, 0},
                        {"a five-alike and a three-alike line", &kFiveAndThree, 0, 2},
                        {"five lines at bet 400", &kFiveLines, 1, 5},
                        {"every line", &kAllAlike, 8, 30}};
  S000* machine = Enter();
  ASSERT_NE(machine, nullptr);
  S000UIInformation* panel = machine->uIInformation.get();
  ASSERT_NE(panel, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine->ChangeBetting(c.betIndex);
    const uint64_t bet = S000::kBets[static_cast<size_t>(c.betIndex)];
    ASSERT_EQ(info().TotalBet, bet * 30);
    const uint64_t before = me().Chip;
    // The four spins run on one balance, so the expected amounts are worked out afresh from the
    // chips held just before each press.
    const uint64_t staked = before - bet * 30;
    Script(*c.window);
    const uint64_t win = bet * c.lines;
    ASSERT_TRUE(Press(machine));
    // Settled at the press, shown when the reels stop.
    EXPECT_EQ(me().Chip, staked + win);
    EXPECT_EQ(Credits(machine), Util::ShortFormatNumber(staked, 20, false, false, false));
    // The press has just added its spin to the ledger, so the newest entry is at SpinCount() - 1.
    EXPECT_EQ(ledger().Spin(ledger().SpinCount() - 1)->stake, bet * 30);
    EXPECT_EQ(ledger().Spin(ledger().SpinCount() - 1)->won, win);

    ASSERT_TRUE(WaitResult(machine));
    // Confirms that the scripted window really landed, so that a wrong line count below points at
    // the line evaluation and not at the script.
    for (int reel = 0; reel < 5; ++reel)
      for (int row = 0; row < 3; ++row)
        EXPECT_EQ(machine->reelMachine->VisibleCell(reel, row)->Index,
                  (*c.window)[static_cast<size_t>(row)][static_cast<size_t>(reel)])
            << "reel " << reel << " row " << row;
    EXPECT_EQ(machine->reelMachine->GetReelSetInfo()->winLineList.size(), c.lines);
    // Chips and ledger are checked a second time because the result step must only show the win;
    // paying it again would pass the checks made at the press.
    EXPECT_EQ(me().Chip, staked + win);
    EXPECT_EQ(ledger().Spin(ledger().SpinCount() - 1)->won, win);
    // These flags are true only while the numbers are moving, so they are read before the wait
    // that lets the count finish.
    if (c.lines > 0) {
      EXPECT_TRUE(panel->isSpinWin) << "the win counts up";
      EXPECT_TRUE(machine->uiNumber->isShowWinCredits) << "the credits count up";
    }
    d().seconds(1.2f);
    EXPECT_EQ(panel->win_text->text, Util::ShortFormatNumber(win, 19, false, false, false));
    EXPECT_EQ(Credits(machine), Util::ShortFormatNumber(staked + win, 20, false, false, false));
  }
  EXPECT_EQ(d().log().errors(), 0) << d().log().dump();
  // Copied out before the restart, which replaces the data in memory with what was saved.
  const uint64_t shown = me().Chip;
  d().restart();
  EXPECT_EQ(DataManager::Instance()->myInfo->Chip, shown);
}

TEST_P(ThirtyLineTest, TheRecordSavedAtThePressHoldsTheStakeAndTheWin) {
  S000* machine = Enter();
  ASSERT_NE(machine, nullptr);
  const uint64_t before = me().Chip;
  const uint64_t exp = me().Exp;
  const uint64_t stake = info().TotalBet;
  const uint64_t win = info().Bet * 30;  // every line wins
  Script(kAllAlike);
  ASSERT_TRUE(Press(machine));
  d().frames(2);
  // Makes sure the restart falls in the middle of the spin, before the result step could have
  // saved anything itself.
  ASSERT_TRUE(info().IsStartSpin);
  d().restart();
  // With every line winning, stake and win cancel out and the chips end where they began. It is
  // the experience, raised by the whole stake whatever the win, that shows the press was saved.
  EXPECT_EQ(DataManager::Instance()->myInfo->Chip, before - stake + win);
  EXPECT_EQ(DataManager::Instance()->myInfo->Exp, exp + stake);
}

TEST_P(ThirtyLineTest, APressThatTheBalanceCannotPayOpensTheOutOfChipsPopupAndChangesNothing) {
  S000* machine = Enter();
  ASSERT_NE(machine, nullptr);
  // One chip under the total bet, the highest balance that must still be refused.
  me().Chip = info().TotalBet - 1;
  const uint64_t exp = me().Exp;
  const int64_t spins = ledger().SpinCount();
  const std::string credits = Credits(machine);
  ASSERT_TRUE(Press(machine));
  d().frames(2);
  EXPECT_EQ(me().Chip, info().TotalBet - 1);
  EXPECT_EQ(me().Exp, exp);
  EXPECT_EQ(ledger().SpinCount(), spins);
  EXPECT_FALSE(info().IsStartSpin);
  EXPECT_FALSE(machine->reelMachine->GetReel(0)->isSpinning);
  // The label is compared with its own earlier text and not with Chip, which the test has
  // overwritten directly.
  EXPECT_EQ(Credits(machine), credits);
  EXPECT_NE(d().find("Canvas/Panel_Popup/All_In_Popup"), nullptr) << "the out-of-chips popup is open";
}

TEST_P(ThirtyLineTest, WhileASpinRunsThePressTheLobbyButtonAndTheBackKeyDoNothing) {
  S000* machine = Enter();
  ASSERT_NE(machine, nullptr);
  Script(kNoLine);
  ASSERT_TRUE(Press(machine));
  // Read after the press, so the running spin is already counted and its stake already taken; any
  // further change would come from the calls below.
  const int64_t spins = ledger().SpinCount();
  const uint64_t chips = me().Chip;
  d().frames(3);
  // The handlers are called directly, past the buttons, so the guards inside them are tested even
  // if the buttons themselves would refuse the click.
  machine->OnClickSpinButton();
  machine->OnClickLobbyButton();
  d().pressBack();
  d().frames(2);
  EXPECT_EQ(ledger().SpinCount(), spins);
  EXPECT_EQ(me().Chip, chips);
  EXPECT_TRUE(gui()->IsInGame());
  EXPECT_EQ(gui()->CurrentSlot(), machine);
  ASSERT_TRUE(WaitResult(machine));
  // Idle again: the back key leaves.
  d().pressBack();
  EXPECT_TRUE(d().waitUntil([&] { return gui()->IsLobby() && !gui()->IsInGame(); }, 10.0f));
}

TEST_P(ThirtyLineTest, MaxBetAtTheBestAffordableBetPlaysItsSoundAndChangesNothing) {
  S000* machine = Enter();
  ASSERT_NE(machine, nullptr);
  // 2,800 per line is affordable, 3,400 is not.
  me().Chip = 2800 * 30 + 100;
  machine->ChangeBetting(7);
  // Silences everything first, so the clip found afterwards can only come from the max-bet press.
  SoundManager::Instance()->StopAll();
  machine->OnClickMaxBetButton();
  EXPECT_TRUE(Playing("pachi_maxbet"));
  EXPECT_EQ(info().BetIndex, 7);
  EXPECT_EQ(info().TotalBet, 2800u * 30);
  // From a lower bet it moves to that best bet.
  machine->ChangeBetting(2);
  machine->OnClickMaxBetButton();
  EXPECT_EQ(info().BetIndex, 7);
}

TEST_P(ThirtyLineTest, APressGainingTwoLevelsOpensTheOverlayAfterTheResultAndItsCollectKeepsTheWin) {
  S000* machine = Enter();
  ASSERT_NE(machine, nullptr);
  machine->ChangeBetting(0);
  const uint64_t stake = info().TotalBet;
  // One chip short of two levels before the press.
  me().Level = 1;
  const plat::Json levels = LevelTable();
  me().MaxExp = levels[0]["EXP"].get<uint64_t>();
  // The press adds its stake to the experience, which then stands one above the sum of the first
  // two thresholds, enough for levels 1 and 2. The arithmetic is unsigned: that sum plus one must
  // not be smaller than the stake of 6,000, or it wraps round.
  me().Exp = levels[0]["EXP"].get<uint64_t>() + levels[1]["EXP"].get<uint64_t>() + 1 - stake;
  const uint64_t bonus = levels[0]["BC"].get<uint64_t>() + levels[1]["BC"].get<uint64_t>();
  const uint64_t before = me().Chip;
  Script(kFiveLines);
  ASSERT_TRUE(Press(machine));
  // The levels are gained at the press itself, and play closes at once, although the overlay opens
  // only after the result.
  EXPECT_EQ(me().Level, 3);
  EXPECT_EQ(me().LevelUpBonusList.size(), 2u);
  EXPECT_FALSE(info().IsReadyPlay);
  // Until the collect, no press, bet or leave does anything.
  const int64_t spins = ledger().SpinCount();
  ASSERT_TRUE(WaitResult(machine));
  UILevelUp* overlay = gui()->ui_levelUp_popup.get();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(d().waitUntil([&] { return overlay->gameObject().activeInHierarchy(); }, 2.0f));
  // One overlay for both levels, showing what its collect pays.
  EXPECT_EQ(overlay->bonus_chip_text->text, Util::Long_ShortFormatNumber(bonus, 30, false, true, true));
  const uint64_t win = S000::kBets[0] * 5;
  // The bonus is not in the chips yet: at 200 per line they stand 5,000 lower, 1,000 won against
  // 6,000 staked.
  EXPECT_EQ(me().Chip, before - stake + win);
  EXPECT_TRUE(machine->uiNumber->isShowWinCredits) << "the overlay opens during the count-up";
  machine->OnClickSpinButton();
  machine->OnClickBetUpButton();
  machine->OnClickLobbyButton();
  EXPECT_EQ(ledger().SpinCount(), spins);
  EXPECT_EQ(info().BetIndex, 0);
  EXPECT_TRUE(gui()->IsInGame());

  // The collect button appears later than the overlay, so the click has to wait for it.
  ASSERT_TRUE(d().waitUntil([&] { return Active(PathOf(overlay) + "/btn_collect"); }, 3.0f));
  ASSERT_TRUE(d().click(PathOf(overlay) + "/btn_collect").invoked);
  EXPECT_EQ(me().Chip, before - stake + win + bonus);
  // The emptied list means the same bonuses cannot be collected a second time.
  EXPECT_TRUE(me().LevelUpBonusList.empty());
  EXPECT_TRUE(info().IsReadyPlay);
  d().seconds(1.5f);
  EXPECT_EQ(Credits(machine), Util::ShortFormatNumber(before - stake + win + bonus, 20, false, false, false));
  EXPECT_TRUE(machine->uiButton->InteractableSpinButton());
  d().restart();
  EXPECT_EQ(DataManager::Instance()->myInfo->Chip, before - stake + win + bonus);
  EXPECT_EQ(DataManager::Instance()->myInfo->Level, 3);
}

TEST_P(ThirtyLineTest, LeavingDuringTheCountUpLosesNothing) {
  S000* machine = Enter();
  ASSERT_NE(machine, nullptr);
  const uint64_t before = me().Chip;
  machine->ChangeBetting(0);
  Script(kAllAlike);
  ASSERT_TRUE(Press(machine));
  ASSERT_TRUE(WaitResult(machine));
  ASSERT_TRUE(machine->uiNumber->isShowWinCredits);
  // Stake and win are both 6,000 and are written out to show that they cancel; a win lost on
  // leaving would show as 6,000 missing.
  const uint64_t settled = before - 200 * 30 + 200 * 30;
  EXPECT_EQ(me().Chip, settled);
  // Entry 2 is the lobby button, clicked here as a player would while the credits are still
  // counting.
  ASSERT_TRUE(d().click(PathOf(machine->uiButton->arrInfoButton[2].get())).invoked);
  ASSERT_TRUE(d().waitUntil([&] { return gui()->IsLobby() && !gui()->IsInGame(); }, 10.0f));
  // Gives anything still running after the machine has gone time to show itself as a logged error
  // or a changed balance.
  d().seconds(2.0f);
  EXPECT_EQ(me().Chip, settled);
  EXPECT_EQ(d().log().errors(), 0) << d().log().dump();
  d().restart();
  EXPECT_EQ(DataManager::Instance()->myInfo->Chip, settled);
}

// PayTable::payLines is a single static pointer shared by the machines, so each entry has to point
// it at its own table. Going from nine lines to thirty and back catches a table left over from the
// machine before.
TEST_P(ThirtyLineTest, AfterTheNineLineTestMachineItPlaysItsThirtyLinesAndTheTestMachineItsNineAfterIt) {
  auto enter = [&](int number) {
    gui()->CreateSlot(number);
    return d().waitUntil([&] { return gui()->IsInGame() && info().IsReadyPlay && !LoadingShown(); }, 20.0f);
  };
  auto leave = [&] {
    gui()->DestroySlot();
    return d().waitUntil([&] { return gui()->IsLobby() && !gui()->IsInGame(); }, 10.0f);
  };
  ASSERT_TRUE(enter(test_machine::kNumber));
  EXPECT_EQ(PayTable::payLines, &PayTable::payLines9);
  ASSERT_TRUE(leave());
  S000* machine = Enter();
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(PayTable::payLines, &PayTable::payLines30);
  ASSERT_NE(machine->reelMachine->GetPayLinesPool(), nullptr);
  EXPECT_EQ(machine->reelMachine->GetPayLinesPool()->LineCount(), 30);
  Script(kAllAlike);
  ASSERT_TRUE(Press(machine));
  ASSERT_TRUE(WaitResult(machine));
  EXPECT_EQ(machine->reelMachine->GetReelSetInfo()->winLineList.size(), 30u);
  ASSERT_TRUE(leave());
  ASSERT_TRUE(enter(test_machine::kNumber));
  EXPECT_EQ(PayTable::payLines, &PayTable::payLines9);
}

INSTANTIATE_TEST_SUITE_P(Machines, ThirtyLineTest, ::testing::Values(0, 14),
                         [](const ::testing::TestParamInfo<int>& p) { return fmt::format("S{:03}", p.param); });

// Machine 014 only.
class S014Test : public ThirtyLineTest {};

// Enter is not used because it returns only once play is open, and the closed period is what is
// measured here.
TEST_P(S014Test, PlayOpensTenSecondsAfterSetUp) {
  gui()->CreateSlot(s014::kNumber);
  S014* machine = nullptr;
  ASSERT_TRUE(d().waitUntil(
      [&] {
        // CurrentSlot may not be this machine yet while it loads, so each link is checked in turn;
        // the last of the five reels existing marks the end of the set-up.
        machine = dynamic_cast<S014*>(gui()->CurrentSlot());
        return machine && machine->reelMachine && machine->reelMachine->GetReel(4);
      },
      10.0f));
  // Set up in the frame just run.
  const int64_t spins = ledger().SpinCount();
  const int bet = info().BetIndex;
  d().seconds(9.9f);
  EXPECT_FALSE(info().IsReadyPlay);
  // The refused presses are shown: the spin button and the guarded information buttons (profile,
  // options, lobby, shop, bet up, bet down) are greyed until play opens; inbox and test panel not.
  EXPECT_FALSE(machine->uiButton->InteractableSpinButton());
  const auto infoLive = [&] {
    std::vector<bool> v;
    for (const auto& b : machine->uiButton->arrInfoButton) v.push_back(b->interactable);
    return v;
  };
  EXPECT_EQ(infoLive(), (std::vector<bool>{false, false, false, true, true, false, false, false}));
  machine->OnClickSpinButton();
  machine->OnClickBetUpButton();
  machine->OnClickMaxBetButton();
  machine->OnClickLobbyButton();
  d().pressBack();
  EXPECT_EQ(ledger().SpinCount(), spins);
  EXPECT_EQ(info().BetIndex, bet);
  EXPECT_TRUE(gui()->IsInGame());
  // Brings the time to 10.05 seconds after set-up, so the opening is pinned between 9.9 and 10.05.
  d().seconds(0.15f);
  EXPECT_TRUE(info().IsReadyPlay);
  EXPECT_TRUE(machine->uiButton->InteractableSpinButton());
  EXPECT_EQ(infoLive(), std::vector<bool>(8, true));
  // No window is scripted, as only the count of spins matters and not the result.
  machine->OnClickSpinButton();
  EXPECT_EQ(ledger().SpinCount(), spins + 1);
}

TEST_P(S014Test, TheSymbolFlagsFollowTheState) {
  S000* machine = Enter();
  ASSERT_NE(machine, nullptr);
  Symbol* cell = machine->reelMachine->VisibleCell(0, 0);
  ASSERT_NE(cell, nullptr);
  const plat::Animator* animator = cell->ShownPicture()->GetComponent<plat::Animator>();
  ASSERT_NE(animator, nullptr);
  struct Case {
    Symbol::States state;
    bool win;
    bool off;
  };
  // From Base each time, then the state; Spin keeps what the state before it set.
  const Case cases[] = {{Symbol::States::Win, true, false},
                        {Symbol::States::On, true, false},
                        {Symbol::States::Off, false, true},
                        {Symbol::States::Base, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // Going back to Base clears both flags, so a flag seen afterwards was set by this case and not
    // left by the one before.
    cell->ChangeState(Symbol::States::Base);
    cell->ChangeState(c.state);
    EXPECT_EQ(animator->GetBool("IsWin"), c.win);
    EXPECT_EQ(animator->GetBool("IsOff"), c.off);
    cell->ChangeState(Symbol::States::Spin);
    EXPECT_EQ(animator->GetBool("IsWin"), c.win);
    EXPECT_EQ(animator->GetBool("IsOff"), c.off);
  }
}

TEST_P(S014Test, PressingAndReleasingSpinDoesNothingBeyondTheClick) {
  S000* machine = Enter();
  ASSERT_NE(machine, nullptr);
  const plat::EventTrigger* trigger =
      machine->uiButton->arrSpinButton[UIButton::kSpin]->gameObject().GetComponent<plat::EventTrigger>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->triggers.size(), 2u) << "pointer down and pointer up";
  Script(kNoLine);
  const int64_t spins = ledger().SpinCount();
  const uint64_t before = me().Chip;
  ASSERT_TRUE(Press(machine));
  // Exactly one more: a click also sends pointer down and pointer up, and a trigger that spun on
  // either would add a second spin.
  EXPECT_EQ(ledger().SpinCount(), spins + 1);
  // The window has no winning line, so the chips fall by the full stake with no win to hide a
  // second charge.
  EXPECT_EQ(me().Chip, before - info().TotalBet);
  EXPECT_EQ(d().log().errors(), 0) << d().log().dump();
}

// GoogleTest instantiates by fixture, so this derived one needs its own line; the tests of
// ThirtyLineTest are not run again through it.
INSTANTIATE_TEST_SUITE_P(Machines, S014Test, ::testing::Values(14),
                         [](const ::testing::TestParamInfo<int>& p) { return fmt::format("S{:03}", p.param); });

}  // namespace
}  // namespace game_test
