// S001 played from the lobby: the jackpot figure, one spin at a time across the four reel
// machines, the evaluation of what the reels stopped on, and a machine that neither stakes, pays
// nor saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "engine/ui/UISingleJackpot.h"
#include "s001_fixture.h"
#include "plat/log.h"

namespace {

using s001_test::S001Fixture;

// Adds nothing to the fixture; it names the suite for the tests without parameters.
class S001Test : public S001Fixture {};

// Follows the figure through entry, two base spins, a free spin and a second opening of the
// machine. `jackpot` is the target and takes its new value at once, while `tjackpot` is the figure
// on display that counts up to it.
TEST_F(S001Test, TheJackpotCountsUpAtEntryAndRisesByOneStepPerBaseSpinOnly) {
  ASSERT_NE(machine, nullptr);
  UISingleJackpot* jackpot = machine->ui_jackpot.get();
  ASSERT_NE(jackpot, nullptr);
  EXPECT_EQ(jackpot, reels->ui_jackpot.get());
  EXPECT_EQ(jackpot->length, s001::kJackpotLength);
  EXPECT_EQ(jackpot->jackpot, s001::kJackpotStart);
  EXPECT_TRUE(jackpot->isShow) << "the figure counts up to its start";
  ASSERT_TRUE(engine().RunUntil([&] { return !jackpot->isShow; }, 5.0f));
  EXPECT_EQ(jackpot->tjackpot, s001::kJackpotStart);

  for (int spin = 1; spin <= 2; ++spin) {
    machine->OnClickSpinButton();
    // Checked before the reels stop, because the press itself raises the figure: 1,234,579,001
    // after the first spin and 1,234,590,112 after the second.
    EXPECT_EQ(machine->testjackpot, s001::kJackpotStart + static_cast<uint64_t>(spin) * s001::kJackpotStep);
    EXPECT_EQ(jackpot->jackpot, machine->testjackpot);
    // The next press would be ignored if the reels were still turning, and the figure would miss a
    // step.
    ASSERT_TRUE(RunUntilIdle());
  }
  EXPECT_EQ(jackpot->tjackpot, s001::kJackpotStart + 2 * s001::kJackpotStep);

  machine->ShowFreegame();
  Free(0)->Spin();
  // Proves that the free spin really started; otherwise the unchanged figure below would show
  // nothing.
  ASSERT_TRUE(info->IsStartSpin);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(machine->testjackpot, s001::kJackpotStart + 2 * s001::kJackpotStep);
  machine->HideFreegame();

  // A machine opened again starts from the beginning.
  machine->OnClickLobbyButton();
  step(2);
  gui->CreateSlot(s001::kNumber);
  ASSERT_TRUE(engine().RunUntil([&] { return gui->IsInGame() && gui->CurrentSlot(); }, 10.0f));
  // From here on the test uses the newly created slot. `machine` still refers to the one that was
  // left and must not be used again.
  auto* again = dynamic_cast<S001*>(gui->CurrentSlot());
  ASSERT_NE(again, nullptr);
  step(2);
  // The figure is a plain member with an initial value, so a new instance begins at the start
  // value.
  EXPECT_EQ(again->testjackpot, s001::kJackpotStart);
  EXPECT_EQ(again->ui_jackpot->jackpot, s001::kJackpotStart);
}

// ---- one spin at a time ----

enum class Press { BaseSpin, FreeSpin, Lobby, BackKey, ShowFree, HideFree };
// One press made during one kind of spin; `name` becomes the test's name, which gtest needs to be
// unique and alphanumeric.
struct PressCase {
  const char* name;
  Press press;
  bool duringFreeSpin;  // else during a base spin
};

class S001OneSpinAtATime : public S001Fixture, public ::testing::WithParamInterface<PressCase> {
 protected:
  // What the press changes, read as one line so a test can compare before and after.
  std::string Effect() const {
    // Compared before `machine` is read, since a successful lobby or back press leaves the
    // machine.
    const bool inGame = gui->IsInGame() && gui->CurrentSlot() == machine;
    if (!inGame) return "left";
    // Covers what the presses change: a base spin moves the jackpot, the pressed free spin starts
    // machine 2, and showing or hiding the free view flips the view flags. Machine 1 is the one
    // the test itself sets spinning.
    return fmt::format("jackpot {} free 1 {} free 2 {} base view {} free view {}", machine->testjackpot,
                       Free(0)->reels[0]->isSpinning, Free(1)->reels[0]->isSpinning,
                       machine->normal_game_obj->activeSelf(), machine->free_game_obj->activeSelf());
  }
  // Calls the handlers directly instead of clicking, so the guard inside each handler is tested
  // and not just the greyed button. The back key goes through the input queue. The closing step
  // gives the press a frame to take effect.
  void Do(Press press) {
    switch (press) {
      case Press::BaseSpin:
        machine->OnClickSpinButton();
        break;
      case Press::FreeSpin:
        Free(1)->Spin();
        break;
      case Press::Lobby:
        machine->OnClickLobbyButton();
        break;
      case Press::BackKey:
        PressBack();
        break;
      case Press::ShowFree:
        machine->ShowFreegame();
        break;
      case Press::HideFree:
        machine->HideFreegame();
        break;
    }
    step();
  }
  // The control the press is made on (none for the back key).
  const plat::Button* Control(Press press) const {
    // Indexed by the value of Press, so the entries must keep the order of that enumeration.
    // "btn_spin_2" belongs to Free(1), the machine Do spins.
    const char* paths[] = {"normal_game_obj/UIButton/btn_spin", "free_game_obj/btn_spin_2",
                           "normal_game_obj/btn_lobby",         nullptr,
                           "normal_game_obj/UIButton/btn_free", "free_game_obj/btn_back"};
    const char* path = paths[static_cast<int>(press)];
    // A path that matches nothing gives null just as the back key does; the test tells them apart
    // by asserting a control for the other presses.
    const plat::Transform* t = path ? machine->transform().Find(path) : nullptr;
    return t ? t->gameObject().GetComponent<plat::Button>() : nullptr;
  }
};

// Makes the same press twice, first during a spin and then with all reels standing. The second
// half matters as much as the first: a press that never did anything would also pass as ignored.
TEST_P(S001OneSpinAtATime, APressIsIgnoredWhileAnyReelMachineSpinsAndTakenOnceAllStand) {
  const PressCase& c = GetParam();
  ASSERT_NE(machine, nullptr);
  ASSERT_TRUE(info->IsReadyPlay);
  EXPECT_TRUE(SpinButton()->interactable);
  // A free machine spins in the free view; the base machine in the base view.
  if (c.duringFreeSpin) {
    machine->ShowFreegame();
    Free(0)->Spin();
  } else {
    machine->OnClickSpinButton();
  }
  // Leaves the machine a few frames to grey its buttons, as they are set in Update and not by the
  // press.
  step(3);
  ASSERT_TRUE(info->IsStartSpin);
  EXPECT_FALSE(SpinButton()->interactable);

  const plat::Button* control = Control(c.press);
  if (c.press != Press::BackKey) {
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->interactable) << "drawn greyed while its press does nothing";
  }
  // Taken with the spin under way. Up to the second reading at most three frames pass, far less
  // than the one second of spinDuration, so a reel coming to rest cannot be mistaken for an effect
  // of the press.
  const std::string spinning = Effect();
  Do(c.press);
  EXPECT_EQ(Effect(), spinning) << "a press while reels turn";
  EXPECT_TRUE(info->IsStartSpin) << "the press must not clear the spin flag";

  ASSERT_TRUE(RunUntilIdle());
  // RunUntilIdle returns as soon as the flag and states are clear; one more frame lets Update make
  // the buttons interactable again.
  step();
  EXPECT_TRUE(SpinButton()->interactable);
  // A free machine spins, and the view is hidden, from the free view.
  if (c.press == Press::FreeSpin || c.press == Press::HideFree) machine->ShowFreegame();
  if (control) {
    EXPECT_TRUE(control->interactable) << "live again once all reels stand";
  }
  // Read again after the view may have been switched, so that the comparison shows the press
  // alone.
  const std::string idle = Effect();
  Do(c.press);
  EXPECT_NE(Effect(), idle) << "the same press once all reels stand";
  if (c.press == Press::BaseSpin || c.press == Press::FreeSpin) {
    EXPECT_FALSE(SpinButton()->interactable);
  }
}

// All six presses are tried during a base spin. During a free spin BaseSpin and ShowFree are left
// out, as their buttons belong to the base view.
INSTANTIATE_TEST_SUITE_P(Presses, S001OneSpinAtATime,
                         ::testing::Values(PressCase{"BaseSpinDuringBaseSpin", Press::BaseSpin, false},
                                           PressCase{"FreeSpinDuringBaseSpin", Press::FreeSpin, false},
                                           PressCase{"LobbyDuringBaseSpin", Press::Lobby, false},
                                           PressCase{"BackKeyDuringBaseSpin", Press::BackKey, false},
                                           PressCase{"ShowFreeDuringBaseSpin", Press::ShowFree, false},
                                           PressCase{"HideFreeDuringBaseSpin", Press::HideFree, false},
                                           PressCase{"FreeSpinDuringFreeSpin", Press::FreeSpin, true},
                                           PressCase{"LobbyDuringFreeSpin", Press::Lobby, true},
                                           PressCase{"BackKeyDuringFreeSpin", Press::BackKey, true},
                                           PressCase{"HideFreeDuringFreeSpin", Press::HideFree, true}),
                         [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

// ---- what stopped ----

TEST_F(S001Test, TheWindowReadAfterTheStopIsTheStripCellsAfterEachStopIndex) {
  ASSERT_NE(machine, nullptr);
  // Every press draws new strips, so a dozen spins check a dozen drawn windows.
  for (int spin = 0; spin < 12; ++spin) {
    machine->OnClickSpinButton();
    // Worked out right after the press, while the reels still turn, so the expectation does not
    // depend on what they end up showing. With a stop index of 10 on a strip of 12, the bottom row
    // is cell 11, the middle row cell 0 and the top row cell 1.
    const IntGrid expected = Landing(*reels);
    ASSERT_TRUE(RunUntilIdle()) << "spin " << spin;
    // Two readings must agree with the strips: the window the evaluation works on and the symbols
    // in the visible cells.
    EXPECT_EQ(reels->GetServerReelStrips(), expected) << "spin " << spin;
    EXPECT_EQ(Shown(*reels), expected) << "spin " << spin;
  }
}

TEST_F(S001Test, TwoSpinsOfOneFreeMachineStopOnTheSameWindow) {
  ASSERT_NE(machine, nullptr);
  machine->ShowFreegame();
  S001FreeReelMachine* m = Free(2);
  // A copy, so the comparison at the end can show that neither spin altered the strips.
  const IntGrid strips = m->GetReelStrips();
  m->Spin();
  ASSERT_TRUE(RunUntilIdle());
  const IntGrid first = Shown(*m);
  m->Spin();
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(Shown(*m), first);
  EXPECT_EQ(m->GetReelStrips(), strips);
  // Two equal windows could both be wrong; this ties them to the strip cells as well.
  EXPECT_EQ(first, Landing(*m));
}

// `window` lists rows from the top down, with one entry per reel, and must be 3 by 5.
struct ResultCase {
  const char* name;
  bool free;
  std::vector<std::vector<int>> window;
  std::vector<int> lines;    // winning line numbers, in order
  Symbol::States allOthers;  // the state of every cell off the winning lines
};

class S001Results : public S001Fixture, public ::testing::WithParamInterface<ResultCase> {};

// Puts a known window on the strips, lets the reels land on it, then checks the reported lines and
// the state of all 15 cells.
TEST_P(S001Results, TheStoppedWindowLightsExactlyItsWinningLines) {
  const ResultCase& c = GetParam();
  ASSERT_NE(machine, nullptr);
  ReelMachine* m = reels;
  if (c.free) {
    machine->ShowFreegame();
    m = Free(0);
    // Written ahead of the spin, as a free machine draws no strips that would replace them. For
    // the base machine the order is the other way round.
    Script(*m, c.window);
    Free(0)->Spin();
  } else {
    machine->OnClickSpinButton();
    Script(*m, c.window);  // the press drew the strips; the reels land on these
  }
  ASSERT_TRUE(RunUntilIdle());
  std::vector<int> lines;
  for (const WinLine& line : m->GetReelSetInfo()->winLineList) lines.push_back(line.Line);
  EXPECT_EQ(lines, c.lines);

  // Marks the cells that should be lit, [row, reel]. A line counts from the left for SameCount
  // reels only: with 5 5 5 5 1 in the middle row the first four cells are in Win and the fifth is
  // dimmed with the rest.
  std::vector<std::vector<bool>> onLine(3, std::vector<bool>(5, false));
  for (const WinLine& line : m->GetReelSetInfo()->winLineList)
    for (int reel = 0; reel < line.SameCount; ++reel)
      onLine[static_cast<size_t>((*PayTable::payLines)(line.Line, reel))][static_cast<size_t>(reel)] = true;
  for (int reel = 0; reel < 5; ++reel)
    for (int row = 0; row < 3; ++row) {
      // A cell shared by several winning lines is expected in Win once, and a cell on none of them
      // in the state the case names.
      const Symbol* cell = m->VisibleCell(reel, row);
      ASSERT_NE(cell, nullptr);
      EXPECT_TRUE(
          cell->Equals(onLine[static_cast<size_t>(row)][static_cast<size_t>(reel)] ? Symbol::States::Win : c.allOthers))
          << "reel " << reel << " row " << row << " state " << static_cast<int>(cell->GetState());
    }
}

// Lines 0, 1 and 2 run along the middle, top and bottom rows.
INSTANTIATE_TEST_SUITE_P(
    Windows, S001Results,
    ::testing::Values(
        ResultCase{"BaseSpinWithoutAWin",
                   false,
                   {{0, 1, 2, 3, 4}, {5, 6, 7, 0, 1}, {2, 3, 4, 5, 6}},
                   {},
                   Symbol::States::Base},
        ResultCase{
            "BaseWinDimsTheRest", false, {{0, 1, 2, 3, 4}, {5, 5, 5, 5, 1}, {2, 3, 4, 0, 6}}, {0}, Symbol::States::Off},
        ResultCase{"FreeSpinWithoutAWinDimsTheWindow",
                   true,
                   {{0, 1, 2, 3, 4}, {5, 6, 7, 0, 1}, {2, 3, 4, 5, 6}},
                   {},
                   Symbol::States::Off},
        ResultCase{"ALineOfWildsPaysAsTheWild",
                   false,
                   {{20, 20, 20, 20, 20}, {22, 22, 22, 22, 22}, {23, 23, 23, 23, 23}},
                   {1},
                   Symbol::States::Off},
        ResultCase{"WildsStandInForTheSymbolTheyJoin",
                   false,
                   {{22, 22, 22, 22, 22}, {3, 20, 3, 20, 6}, {23, 23, 23, 23, 23}},
                   {0},
                   Symbol::States::Off},
        ResultCase{"ASpecialSymbolEndsALine",
                   false,
                   {{23, 0, 1, 2, 3}, {4, 4, 22, 4, 4}, {1, 1, 1, 23, 1}},
                   {2, 18},
                   Symbol::States::Off}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

// ---- money and the ledger ----

TEST_F(S001Test, NothingIsStakedPaidOrSavedAndEachBasePressBooksOneSpinOfStakeZero) {
  ASSERT_NE(machine, nullptr);
  const uint64_t chips = me->Chip;
  const uint64_t oldChip = me->OldChip;
  const uint64_t exp = me->Exp;
  const int level = me->Level;
  // Kept together with the number of saves, because writing the same values again would leave the
  // stored map equal and show up in the count alone.
  const plat::PrefsMap stored = prefs->saved();
  const int saves = prefs->saveCount();
  SpinLedger& ledger = data->spinLedger;
  // The ledger is compared with its count at this point, so spins booked earlier do not matter.
  const int64_t booked = ledger.SpinCount();

  for (int spin = 0; spin < 5; ++spin) {
    machine->OnClickSpinButton();
    // Waiting is needed for the count: a press during a spin is ignored and would book nothing.
    ASSERT_TRUE(RunUntilIdle());
  }
  EXPECT_EQ(ledger.SpinCount(), booked + 5);
  // Looks at the five new entries, numbered from `booked` to `booked + 4`.
  for (int64_t k = booked; k < booked + 5; ++k) {
    EXPECT_EQ(ledger.Spin(k)->stake, 0u);
    EXPECT_EQ(ledger.Spin(k)->won, 0u);
  }
  machine->ShowFreegame();
  for (size_t k = 0; k < 3; ++k) {
    Free(k)->Spin();
    ASSERT_TRUE(RunUntilIdle());
  }
  EXPECT_EQ(ledger.SpinCount(), booked + 5) << "a free machine's spin books nothing";
  machine->HideFreegame();

  EXPECT_EQ(me->Chip, chips);
  EXPECT_EQ(me->OldChip, oldChip);
  EXPECT_EQ(me->Exp, exp);
  EXPECT_EQ(me->Level, level);
  // Checked after the last spin has ended, with all four reel machines standing.
  EXPECT_FALSE(me->OpenSpin().has_value()) << "no spin journal: there is nothing to settle";
  EXPECT_EQ(prefs->saveCount(), saves);
  EXPECT_EQ(prefs->saved(), stored);
}

// ---- bad data ----

struct BadTable {
  // `key` joins symbol and run length: "20_5" is five wilds in a row.
  const char* name;
  const char* key;  // "SI_WL", left out of the table
};

class S001BadPayTable : public S001Fixture, public ::testing::WithParamInterface<BadTable> {
 protected:
  // Replaces the pay table before the game starts, since the fixture's constructor already enters
  // the machine. The nine paid symbols with runs of 3, 4 and 5 make 27 rows, of which 26 are
  // written.
  S001BadPayTable()
      : S001Fixture([](S001Fixture& f) {
          std::string rows = "[";
          for (int symbol : s001::kPaidSymbols)
            for (int run = 3; run <= 5; ++run) {
              if (fmt::format("{}_{}", symbol, run) == GetParam().key) continue;
              // A length above 1 means a row already follows the opening bracket, so the comma is
              // right whichever row is left out. A row looks like {"SI":3,"WL":5,"WP":5}.
              rows += fmt::format(R"({}{{"SI":{},"WL":{},"WP":{}}})", rows.size() > 1 ? "," : "", symbol, run, run);
            }
          f.Write(s001_test::kPayTable, rows + "]");
        }) {}
};

TEST_P(S001BadPayTable, SendsThePlayerBackToTheLobbyNamingTheTableAndTheKey) {
  bool named = false;
  // The refusal took place while the fixture was being set up, so the test body only reads the
  // log. The word "key " in front and the space behind keep "3_4" from matching inside a longer
  // key such as "23_4".
  for (const plat::LogEntry& e : log.entries())
    named = named || (e.level == plat::LogLevel::Error && e.text.find("SymbolWin_Info1") != std::string::npos &&
                      e.text.find(std::string("key ") + GetParam().key + " ") != std::string::npos);
  EXPECT_TRUE(named) << "an error naming the table and " << GetParam().key;
  EXPECT_FALSE(info->IsReadyPlay);
  ExpectRefusedToOpen(s001::kNumber);
}

// One key of the wild and one of a normal symbol, so both kinds of paid symbol are covered.
INSTANTIATE_TEST_SUITE_P(MissingKeys, S001BadPayTable,
                         ::testing::Values(BadTable{"WildsLongestRun", "20_5"}, BadTable{"NormalRunOfFour", "3_4"}),
                         [](const ::testing::TestParamInfo<BadTable>& info) { return std::string(info.param.name); });

class S001WithoutSymbolList : public S001Fixture {
 protected:
  // No resource is replaced; false just leaves the symbol list out of the files the fixture
  // copies.
  S001WithoutSymbolList() : S001Fixture({}, false) {}
};

// No spin reads the symbol list, but the machine reads it: a missing one is damaged game data.
TEST_F(S001WithoutSymbolList, NamesTheMissingTableAndSendsThePlayerBackToTheLobby) {
  bool named = false;
  // The level is compared too, so a mere warning with the same text would not do.
  for (const plat::LogEntry& e : log.entries())
    named = named || (e.level == plat::LogLevel::Error &&
                      e.text.find("Json/Slot_Normal_SymbolList' is missing") != std::string::npos);
  EXPECT_TRUE(named);
  EXPECT_FALSE(info->IsReadyPlay);
  ExpectRefusedToOpen(s001::kNumber);
}

}  // namespace
