// Every machine played sitting at its cabinet (the three-reel cabinets, S004, S005, S013) holds a
// Join by one rule: not under a popup, not while a level-up bonus waits for its overlay, not while
// a staked spin's reels still turn; its Join control is drawn greyed meanwhile, and the Join goes
// ahead once the hold is lifted. Join then Cash Out leaves the chips and the saved records right,
// and a kill during Cash Out leaves what the spins before it paid.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "CabinetSlot.h"
#include "S004.h"
#include "S005.h"
#include "S013.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/ui/UINumber.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"

namespace {

using machine_play::MachinePlayer;

MyInfo& Me() { return *DataManager::Player(); }
SlotInfo& Info() { return *DataManager::Instance()->slotInfo; }
GUIManager& Gui() { return *GUIManager::Instance(); }

// A seated machine: its Join control and handler, and whether a Join calls a Cash Out off (the
// player joins while leaving) rather than seating a player who stands.
struct Machine {
  const char* name;
  int number;
  plat::Button* (*join)(Slot&);
  void (*pressJoin)(Slot&);
  bool joinsWhileLeaving = false;
  // S005's Cash Out lights the wait lamp while a game runs; the others leave at once.
  bool cashesOutMidSpin = true;
};

template <class M>
plat::Button* JoinOf(Slot& s) {
  return dynamic_cast<M&>(s).btn_join.get();
}
template <class M>
void PressJoinOf(Slot& s) {
  dynamic_cast<M&>(s).OnClickJoinButton();
}

const Machine kCabinet{"S006", 6, &JoinOf<CabinetSlot>, &PressJoinOf<CabinetSlot>};
const Machine kS004{"S004", 4, &JoinOf<S004>, &PressJoinOf<S004>};
const Machine kS005{"S005", 5, &JoinOf<S005>, &PressJoinOf<S005>, false, false};
const Machine kS013{"S013", 13, &JoinOf<S013>, &PressJoinOf<S013>, true};
const Machine kSeated[] = {kCabinet, kS004, kS005, kS013};

enum class Hold { Popup, LevelUp, Spin };

struct Row {
  Machine machine;
  Hold hold;
};

std::string RowName(const Row& row) {
  return fmt::format("{}_{}", row.machine.name,
                     row.hold == Hold::Popup     ? "Popup"
                     : row.hold == Hold::LevelUp ? "LevelUp"
                                                 : "Spin");
}

void PrintTo(const Row& row, std::ostream* out) { *out << RowName(row); }
void PrintTo(const Machine& machine, std::ostream* out) { *out << machine.name; }

class SeatHoldTest : public ::testing::TestWithParam<Row> {
 protected:
  SeatHoldTest() : player(&RegisterGame, {.machine = GetParam().machine.number, .seed = 12, .chips = 50'000'000}) {}

  // Where the player may press Join: standing before it, or leaving where Join calls the leave
  // off; with a spin's reels still turning for the spin hold (S004 stood up by its menu during the
  // spin, S013 cashing out during it, where the leave comes before the reels stand).
  bool Reach(std::string& why) {
    const Row& row = GetParam();
    if (!player.Start(why)) return false;
    if (row.hold == Hold::Spin) {
      if (!player.Enter(why) || !player.PressSpin(why)) return false;
      player.driver().frames(10);
      if (row.machine.joinsWhileLeaving)
        machine()->OnClickCashOutButton();
      else
        dynamic_cast<S004&>(*machine()).OnClickMenuButton();
      player.driver().frames(2);
      if (Info().IsStartSpin) why = "the reels stood before the player could join";
      return why.empty();
    }
    if (row.machine.joinsWhileLeaving) {
      if (!player.Enter(why)) return false;
      machine()->OnClickCashOutButton();
    } else if (!player.EnterDrawn(why)) {
      return false;
    }
    player.driver().frames(2);
    return true;
  }
  void Set(Hold hold) {
    if (hold == Hold::Popup) Gui().CreatePopup("Shop_popup");
    if (hold == Hold::LevelUp) Me().LevelUpBonusList = {20'000};
  }
  // The hold gone: the popup closed, the bonus collected, the reels stood.
  bool Lift(Hold hold) {
    if (hold == Hold::Popup) Gui().DestroyPopup();
    if (hold == Hold::LevelUp) Me().CollectLevelUpBonuses();
    return player.driver().waitUntil([&] { return !Gui().IsPopup() && Info().IsStartSpin; }, 20.0f);
  }
  Slot* machine() { return player.machine(); }
  plat::Button* Join() { return GetParam().machine.join(*machine()); }

  MachinePlayer player;
};

TEST_P(SeatHoldTest, JoinIsHeldAndGreyedThenGoesAheadOnceTheHoldIsLifted) {
  const Row& row = GetParam();
  std::string why;
  ASSERT_TRUE(Reach(why)) << why;
  ASSERT_FALSE(Info().IsReadyPlay);
  ASSERT_NE(Join(), nullptr);
  Set(row.hold);
  player.driver().frames(2);
  EXPECT_FALSE(Join()->interactable) << "the Join control is greyed while held";
  const uint64_t chips = Me().Chip;
  row.machine.pressJoin(*machine());
  if (row.machine.joinsWhileLeaving) {
    // The refused Join leaves the count-down to 0 running, and the leave with it.
    EXPECT_TRUE(machine()->uiNumber->isShowZeroCredits);
  }
  if (row.machine.joinsWhileLeaving && row.hold == Hold::Spin) {
    // The leave comes before the reels stand: JOIN stays greyed until the machine is gone.
    bool live = false;
    EXPECT_TRUE(player.driver().waitUntil(
        [&] {
          live = live || (Gui().IsInGame() && Join()->interactable);
          return !Gui().IsInGame();
        },
        3.0f));
    EXPECT_FALSE(live);
    return;
  }
  ASSERT_TRUE(Lift(row.hold));
  if (!row.machine.joinsWhileLeaving) {
    player.driver().seconds(2.5f);
    EXPECT_FALSE(Info().IsReadyPlay) << "the held press seated no one";
  }
  player.driver().frames(2);
  EXPECT_TRUE(Join()->interactable) << "live again once the hold is lifted";
  row.machine.pressJoin(*machine());
  EXPECT_TRUE(player.driver().waitUntil([&] { return Info().IsReadyPlay; }, 3.0f));
  player.driver().seconds(1.0f);
  EXPECT_TRUE(Gui().IsInGame());
  if (row.hold != Hold::Spin) {
    EXPECT_EQ(Me().Chip, row.hold == Hold::LevelUp ? chips + 20'000 : chips);
  }
}

std::vector<Row> HoldRows() {
  std::vector<Row> rows;
  for (const Machine& m : kSeated) {
    rows.push_back({m, Hold::Popup});
    rows.push_back({m, Hold::LevelUp});
  }
  // Only these two let a player join while a staked spin's reels turn: a cabinet's and S005's
  // Cash Out leave for good, and neither spins before Join.
  rows.push_back({kS004, Hold::Spin});
  rows.push_back({kS013, Hold::Spin});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Seated, SeatHoldTest, ::testing::ValuesIn(HoldRows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return RowName(info.param); });

class SeatLeaveTest : public ::testing::TestWithParam<Machine> {};

// A player joins, spins, and cashes out: the lobby shows with the chips the spin left, a restart
// finds them saved with no spin owed; a kill halfway through the Cash Out leaves the same.
TEST_P(SeatLeaveTest, JoinSpinAndCashOutLeaveTheChipsSavedAndAKillMidwayLosesNothing) {
  for (const bool kill : {false, true}) {
    SCOPED_TRACE(kill ? "killed while leaving" : "left");
    MachinePlayer player(&RegisterGame, {.machine = GetParam().number, .seed = 12, .chips = 50'000'000});
    std::string why;
    ASSERT_TRUE(player.Start(why)) << why;
    ASSERT_TRUE(player.Enter(why)) << why;
    const auto spin = player.Spin(why);
    ASSERT_TRUE(spin) << why;
    const uint64_t after = Me().Holdings();
    EXPECT_EQ(after, spin->chipsAfter);
    player.machine()->OnClickCashOutButton();
    if (kill) {
      player.driver().seconds(1.0f);
      ASSERT_TRUE(Gui().IsInGame()) << "still leaving";
      player.Kill();
    } else {
      ASSERT_TRUE(player.driver().waitUntil([&] { return !Gui().IsInGame(); }, 5.0f));
      EXPECT_TRUE(Gui().IsLobby());
      EXPECT_EQ(Me().Holdings(), after);
      player.Restart();
    }
    EXPECT_EQ(Me().Holdings(), after);
    EXPECT_FALSE(Me().OpenSpin().has_value());
    EXPECT_FALSE(Me().InterruptedSpin().has_value());
    EXPECT_TRUE(Me().LevelUpBonusList.empty());
  }
}

// A Cash Out pressed while the spin's reels turn, the game killed before the machine is gone: the
// next start settles the spin to the chips it leaves played through.
TEST_P(SeatLeaveTest, ACashOutDuringASpinKilledWhileLeavingIsSettledOnTheNextStart) {
  const Machine& m = GetParam();
  if (!m.cashesOutMidSpin) GTEST_SKIP() << m.name << "'s Cash Out waits for the game's end";
  const machine_play::PlayerOptions options{.machine = m.number, .seed = 12, .chips = 50'000'000};
  std::string why;
  uint64_t whole = 0;
  {
    MachinePlayer player(&RegisterGame, options);
    ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
    const auto spin = player.Spin(why);
    ASSERT_TRUE(spin) << why;
    whole = spin->chipsAfter;
  }
  MachinePlayer player(&RegisterGame, options);
  ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
  ASSERT_TRUE(player.PressSpin(why)) << why;
  player.driver().frames(5);
  ASSERT_FALSE(Info().IsStartSpin);
  player.machine()->OnClickCashOutButton();
  player.driver().seconds(0.5f);
  ASSERT_TRUE(Gui().IsInGame()) << "still leaving";
  player.Kill();
  EXPECT_EQ(Me().Holdings(), whole);
  EXPECT_FALSE(Me().InterruptedSpin().has_value());
  EXPECT_FALSE(Me().OpenSpin().has_value());
}

INSTANTIATE_TEST_SUITE_P(Seated, SeatLeaveTest, ::testing::ValuesIn(kSeated),
                         [](const ::testing::TestParamInfo<Machine>& info) { return std::string(info.param.name); });

}  // namespace
