// The meters a player reads against the record: the profile's statistics after spins on every
// family's machine, a machine's credit text after a reward paid while it is open, and the lobby's
// jackpot tickers.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SpinData.h"
#include "core/Util.h"
#include "engine/machine/Slot.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UISingleJackpot.h"
#include "entered_machine_fixture.h"
#include "game_driver.h"
#include "game_registry.h"
#include "lobby/RewardPopups.h"
#include "lobby/UISlot.h"
#include "lobby_tile.h"
#include "machine_player.h"
#include "S002.h"
#include "S012.h"
#include "S015.h"
#include "plat/ui.h"

#include <algorithm>
#include <any>

namespace {

MyInfo& Me() { return *DataManager::Instance()->myInfo; }

struct StatsCase {
  int machine;
  int spins;
  // Arms the one feature spin played after the plain ones; null: none.
  std::function<void(Slot&)> arm;
  int freeGames = 0;
  int bonusGames = 0;
  bool bigWin = false;
  // The feature is dealt (free games or a bonus game): one of the two counts it.
  bool dealt = false;
};

class MetersGameTest : public EnteredMachineTest<Slot, ::testing::TestWithParam<StatsCase>> {
 protected:
  MetersGameTest() : EnteredMachineTest({.machine = GetParam().machine, .seed = 5, .chips = 50'000'000}) {}
};

TEST_P(MetersGameTest, TheProfileCountsEverySpinWinAndFeature) {
  const StatsCase& c = GetParam();
  std::string why;
  const SpinData before = Me().GetSpinData();
  int wins = 0;
  uint64_t biggest = 0;
  const int total = c.spins + (c.arm ? 1 : 0);
  for (int i = 0; i < total; ++i) {
    if (c.arm && i == c.spins) c.arm(*player.machine());
    const auto spin = player.Spin(why);
    ASSERT_TRUE(spin) << why;
    if (spin->outcome.won > 0) ++wins;
    if (i == c.spins) biggest = spin->outcome.won;
  }
  ASSERT_TRUE(player.Leave(why)) << why;
  ASSERT_GT(wins, 0) << "the seed plays no win";
  const SpinData& after = Me().GetSpinData();
  EXPECT_EQ(after.SpinCount - before.SpinCount, total);
  EXPECT_EQ(after.WinCount - before.WinCount, wins);
  if (c.dealt) {
    EXPECT_EQ(after.FreeSpinCount - before.FreeSpinCount + after.BonusGameCount - before.BonusGameCount, 1);
  } else {
    EXPECT_EQ(after.FreeSpinCount - before.FreeSpinCount, c.freeGames);
    EXPECT_EQ(after.BonusGameCount - before.BonusGameCount, c.bonusGames);
  }
  if (c.bigWin) {
    EXPECT_EQ(after.BigWin, std::max(before.BigWin, biggest));
  }

  // Saved at quit and read back at the next start.
  const SpinData counted = after;
  player.Restart();
  EXPECT_EQ(Me().GetSpinData().SpinCount, counted.SpinCount);
  EXPECT_EQ(Me().GetSpinData().WinCount, counted.WinCount);
}

INSTANTIATE_TEST_SUITE_P(Machines, MetersGameTest,
                         ::testing::Values(StatsCase{0, 12, nullptr},
                                           StatsCase{9, 12, [](Slot& s) { s.WinCheat(WinType::BigWin); }, 0, 0, true},
                                           StatsCase{12, 8, [](Slot& s) { s.BonusCheat(); }, 0, 1},
                                           StatsCase{15, 8, [](Slot& s) { s.FreeCheat(); }, 1, 0},
                                           StatsCase{21, 8, [](Slot& s) { s.FreeCheat(); }, 0, 0, false, true}),
                         [](const auto& info) { return "S" + std::to_string(info.param.machine); });

// A reward paid while a machine is open: within a second its credit text shows the record.
struct CreditCase {
  int machine;
  const char* reward;
};

class CreditTextGameTest : public EnteredMachineTest<Slot, ::testing::TestWithParam<CreditCase>> {
 protected:
  CreditTextGameTest() : EnteredMachineTest({.machine = GetParam().machine, .seed = 3, .chips = 5'000'000}) {}
};

TEST_P(CreditTextGameTest, TheCreditTextFollowsARewardWithinASecond) {
  const CreditCase& c = GetParam();
  std::string why;
  ASSERT_TRUE(player.Spin(why)) << why;
  UINumber* numbers = machine->uiNumber.get();
  ASSERT_TRUE(numbers && numbers->textCredits);
  const uint64_t chips = Me().Chip;
  const std::string reward = c.reward;
  GUIManager* gui = GUIManager::Instance();
  if (reward == "shop advert") {
    CustomPopup* popup = gui->CreatePopup("AD_Bonus_Popup");
    ASSERT_NE(popup, nullptr);
    popup->Init(PopupParams(std::vector<std::any>{std::any(uint64_t{500'000})}));
  } else if (reward == "time bonus") {
    ASSERT_NE(dynamic_cast<Allin*>(gui->CreatePopup("All_In_Popup")), nullptr);
    Me().time_bonus_last_time = 0;
    d().frames(2);
    ASSERT_TRUE(d().click("Canvas/Panel_Popup/All_In_Popup/btn_yes").invoked);
  } else {
    const int level = Me().Level;
    Me().Exp = Me().MaxExp - 1;
    ASSERT_TRUE(player.Spin(why)) << why;
    ASSERT_GT(Me().Level, level);
    ASSERT_GT(DataManager::Instance()->spinLedger.Spin(1)->levelUpBonus, 0u);
  }
  // The advert stand-in plays its video first; the second counts from the credit.
  ASSERT_TRUE(d().waitUntil([&] { return Me().Chip > chips; }, 120.0f)) << "the reward paid";
  d().seconds(1.0f);
  // What the meter shows for the record's chips, in its own format.
  const std::string shown = numbers->textCredits->text;
  numbers->SetCredits(Me().Chip, numbers->chipLenght);
  EXPECT_EQ(shown, numbers->textCredits->text) << "chips " << Me().Chip;
}

INSTANTIATE_TEST_SUITE_P(Rewards, CreditTextGameTest,
                         ::testing::Values(CreditCase{21, "shop advert"}, CreditCase{21, "time bonus"},
                                           CreditCase{21, "level-up"}, CreditCase{12, "shop advert"},
                                           CreditCase{12, "time bonus"}, CreditCase{12, "level-up"},
                                           CreditCase{6, "shop advert"}, CreditCase{6, "time bonus"},
                                           CreditCase{6, "level-up"}),
                         [](const auto& info) {
                           std::string name = "S" + std::to_string(info.param.machine) + "_" + info.param.reward;
                           for (char& ch : name)
                             if (ch == ' ' || ch == '-') ch = '_';
                           return name;
                         });

// The lobby's jackpot tickers run on across a visit to a machine, inside their pill.
TEST(LobbyTickerGameTest, ATickerKeepsItsValueAcrossAMachineVisit) {
  machine_play::MachinePlayer player(&RegisterGame, {.machine = 21, .seed = 3});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  plat::testing::GameDriver& d = player.driver();
  UISlot* tile = d.component<UISlot>("Canvas/Panel_Lobby/**/slot_0");
  ASSERT_TRUE(tile && tile->is_jackpot_show);
  const uint64_t start = tile->start_jackpot_chip;
  const float shownBefore = tile->timer;
  ASSERT_TRUE(player.Enter(why)) << why;
  ASSERT_TRUE(player.Spin(why)) << why;
  ASSERT_TRUE(player.Leave(why)) << why;
  d.frames(1);
  tile = d.component<UISlot>("Canvas/Panel_Lobby/**/slot_0");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->start_jackpot_chip, start);
  EXPECT_GT(tile->timer, shownBefore) << "counted on, not restarted";
  EXPECT_LE(tile->jackpot_txt->text.size(), static_cast<size_t>(UISlot::kJackpotLength)) << tile->jackpot_txt->text;
}

// S012's tile shows the pool of S012's own meter: the meter as the machine is entered shows the
// tile's amount, and the tile after each visit shows what that visit's spins fed, with no new
// pool drawn at a later entry.
TEST(LobbyTickerGameTest, S012sTileAndItsMeterShowOnePoolAcrossVisits) {
  machine_play::MachinePlayer player(&RegisterGame, {.machine = s012::kNumber, .seed = 3, .betIndex = 0});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  plat::testing::GameDriver& d = player.driver();
  ASSERT_NE(game_test::LobbyTile(d, s012::kNumber), nullptr);
  auto tileText = [&] { return game_test::OwnPoolTileText(d, s012::kNumber); };
  std::string shown = tileText();
  for (int visit = 0; visit < 3; ++visit) {
    SCOPED_TRACE(testing::Message() << "visit " << visit);
    ASSERT_TRUE(player.Enter(why)) << why;
    const auto* machine = dynamic_cast<const StackedSlot*>(player.machine());
    ASSERT_TRUE(machine && machine->uiJackpot);
    const UISingleJackpot& meter = *machine->uiJackpot;
    EXPECT_EQ(UISlot::JackpotText(meter.jackpot), shown) << "the meter as entered";
    for (int spin = 0; spin < 3; ++spin) ASSERT_TRUE(player.Spin(why)) << why;
    ASSERT_EQ(DataManager::Instance()->slotInfo->BetIndex, 0);
    const uint64_t left = meter.jackpot;
    ASSERT_TRUE(player.Leave(why)) << why;
    d.frames(1);
    const std::string after = tileText();
    EXPECT_EQ(after, UISlot::JackpotText(left)) << "the tile as the meter was left";
    EXPECT_NE(after, shown) << "the visit's spins fed the pool";
    shown = after;
  }
}

}  // namespace

namespace {

// The jackpot text of machine `machine`'s lobby tile, or why there is none.
std::string TileJackpotText(plat::testing::GameDriver& d, int machine) {
  const SlotList& list = *DataManager::Instance()->slotList;
  for (int i = 0; i < list.Count(); ++i) {
    if (list.GetSlotIndex(i) != machine) continue;
    const UISlot* tile = d.component<UISlot>(fmt::format("Canvas/Panel_Lobby/**/slot_{}", i));
    if (!tile || !tile->jackpot_txt) return "(no tile text)";
    if (tile->is_jackpot_show) return "(the lobby's climbing ticker)";
    return tile->jackpot_txt->text;
  }
  return "(not in the catalogue)";
}

struct TileCase {
  const char* name;
  int machine;
};

class TileJackpotGameTest : public ::testing::TestWithParam<TileCase> {};

// At every lobby visit a stacked machine's tile shows the jackpot its meter opens on at the next
// entry, whether the machine keeps its jackpot for the run (S012), draws one for each opening
// (S015) or plays the slot record's (S002); and that jackpot is a real one, not an empty pool.
TEST_P(TileJackpotGameTest, ATilesJackpotIsTheOneItsMachineOpensOn) {
  const TileCase& c = GetParam();
  machine_play::MachinePlayer player(&RegisterGame, {.machine = c.machine, .seed = 4, .betIndex = 0});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  plat::testing::GameDriver& d = player.driver();
  for (int visit = 0; visit < 3; ++visit) {
    SCOPED_TRACE(testing::Message() << "visit " << visit);
    const std::string shown = TileJackpotText(d, c.machine);
    ASSERT_TRUE(player.Enter(why)) << why;
    const auto* machine = dynamic_cast<const StackedSlot*>(player.machine());
    ASSERT_TRUE(machine && machine->uiJackpot);
    const uint64_t opened = machine->uiJackpot->jackpot;
    EXPECT_EQ(shown, UISlot::JackpotText(opened)) << "the tile before entering, the meter as entered";
    EXPECT_GT(opened, 15'000u) << "a base times the bet over the pool";
    for (int spin = 0; spin < 2; ++spin) ASSERT_TRUE(player.Spin(why)) << why;
    ASSERT_TRUE(player.Leave(why)) << why;
    d.frames(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Stacked, TileJackpotGameTest,
                         ::testing::Values(TileCase{"S012", s012::kNumber}, TileCase{"S015", s015::kNumber},
                                           TileCase{"S002", s002::kNumber}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
