// A player enters the cabinets from the lobby: joins, swipes between the pages, spins, wins small
// and big, levels up, collects and cashes out, and finds the balance saved after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <regex>
#include <functional>
#include <string>

#include "CabinetDraw.h"
#include "CabinetMaths.h"
#include "CabinetReelMachine.h"
#include "CabinetSlot.h"
#include "CabinetViews.h"
#include "engine/ui/UIClassicLight.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/doubleup/DoubleUp.h"
#include "engine/reels/Reel.h"
#include "engine/reels/Symbol.h"
#include "engine/ui/UILevelUp.h"
#include "engine/ui/UIWin.h"
#include "entered_machine_fixture.h"
#include "every_machine.h"
#include "game_driver.h"
#include "game_registry.h"
#include "lobby/UILoading.h"
#include "machine_player.h"
#include "S006.h"
#include "S007.h"
#include "S007WheelMachine.h"
#include "S008.h"
#include "S009.h"
#include "S010.h"
#include "S020.h"
#include "core/CheatManager.h"
#include "plat/device.h"
#include "plat/files.h"
#include "plat/ui.h"
#include "plat/random.h"

namespace {

using States = CabinetReelMachine::States;

class CabinetGameTest : public EnteredMachineTest<CabinetSlot, ::testing::TestWithParam<int>> {
 protected:
  CabinetGameTest() : EnteredMachineTest({.machine = GetParam(), .seed = 5, .chips = 50'000'000}) {}
  ~CabinetGameTest() override { plat::ResultRandom::SetSource(previous); }

  void Bind() override {
    EnteredMachineTest::Bind();
    if (HasFatalFailure()) return;
    reels = machine->reelMachine.get();
    previous = &plat::ResultRandom::Source();
    plat::ResultRandom::SetSource(&results);
  }

  GUIManager& gui() { return *GUIManager::Instance(); }
  float Y() const { return machine->transform().localPosition.y; }
  // A spin drawing r, played to idle with the overlays collected.
  void SpinWith(int r) {
    results.PushInt(r);
    std::string why;
    ASSERT_TRUE(player.Spin(why)) << why;
  }

  CabinetReelMachine* reels = nullptr;
  plat::ScriptedSource results{plat::ScriptedSource::Fallback::Seeded, 9};
  plat::RandomSource* previous = nullptr;
};

TEST_P(CabinetGameTest, SwipesTurnThePagesWithinTheirClamps) {
  const plat::Vec2 centre{static_cast<float>(plat::Screen::width()) / 2,
                          static_cast<float>(plat::Screen::height()) / 2};
  const int top = machine->config.highestSwipePage;
  struct Case {
    const char* name;
    plat::Vec2 by;
    int page;  // -1: the cabinet stays where the finger left it
  };
  const Case cases[] = {
      {"down to page 0", {0, -500}, 0},
      {"down on page 0 glides back", {0, -500}, 0},
      {"up to page 1", {0, 500}, 1},
      {"up to the top page", {0, 500}, top},
      {"up on the top page glides back", {0, 500}, top},
      {"down to page 1", {0, -500}, top - 1 == 0 ? 0 : 1},
      {"a short drag glides back", {0, -200}, top - 1 == 0 ? 0 : 1},
      {"near-horizontal leaves it", {500, 100}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float before = Y();
    ASSERT_TRUE(d().drag(centre, centre + c.by, 8));
    ASSERT_TRUE(d().waitUntil([&] { return !machine->is_swipe_move; }, 10.0f));
    if (c.page < 0) {
      EXPECT_FLOAT_EQ(Y(), before + c.by.y);
    } else {
      EXPECT_EQ(machine->page_index, c.page);
      EXPECT_FLOAT_EQ(Y(), machine->config.pageY[static_cast<size_t>(c.page)]);
    }
  }
}

TEST_P(CabinetGameTest, SpinsWinsLevelsUpCashesOutAndKeepsTheBalance) {
  std::string why;
  const int loss = reels->table.range - 1;  // the last draw of every cabinet's range loses
  SpinWith(loss);
  SpinWith(150);  // a small win
  EXPECT_GT(DataManager::Instance()->spinLedger.Spin(1)->won, 0u);
  SpinWith(0);  // the table's top line: counted or shown in the overlay, collected
  const SpinOutcome* big = DataManager::Instance()->spinLedger.Spin(2);
  const uint64_t top = static_cast<uint64_t>(reels->table.rows[0].multiplier) * big->stake;
  // A top line that starts free games pays them on top.
  if (reels->table.hasFreeGames)
    EXPECT_GT(big->won, top);
  else
    EXPECT_EQ(big->won, top);
  // A level gained by the next press: the overlay is collected and the bonus paid and saved.
  me().Exp = me().MaxExp;
  const uint64_t before = me().Chip;
  SpinWith(loss);
  const SpinOutcome* levelled = DataManager::Instance()->spinLedger.Spin(3);
  EXPECT_GT(levelled->levelUpBonus, 0u);
  EXPECT_EQ(me().Chip, before - levelled->stake + levelled->levelUpBonus);
  // Cash Out: the meter counts down, the machine closes, the lobby shows.
  const uint64_t shown = me().Chip;
  machine->OnClickCashOutButton();
  ASSERT_TRUE(d().waitUntil([&] { return gui().IsLobby() && !gui().IsInGame(); }, 5.0f));
  player.Restart();
  EXPECT_EQ(me().Chip, shown);
  ASSERT_TRUE(player.Enter(why)) << why;
  Bind();
  SpinWith(150);
}

// The machine's name as a picture of the lobby writes it: the texts of `svg` at the heights where
// the tile and the loading page put the name, in order, one space between.
std::string NameIn(const std::string& svg, std::initializer_list<std::string_view> heights) {
  const std::string text = plat::ReadFile(std::filesystem::path(SLOT_RESOURCES_DIR) / svg).value_or("");
  static const std::regex kText(R"re(<text[^>]* y="([0-9.]+)"[^>]*>([^<]*)</text>)re");
  std::string name;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kText); it != std::sregex_iterator(); ++it)
    if (std::find(heights.begin(), heights.end(), (*it)[1].str()) != heights.end())
      name += (name.empty() ? "" : " ") + (*it)[2].str();
  return name;
}

// One name per cabinet: the lobby's tile, the pager's and loading page's picture, and the title
// plates on the cabinet's topper and base.
TEST_P(CabinetGameTest, TheTileTheLoadingPageAndTheTitlePlatesGiveOneName) {
  const std::string tile = NameIn(fmt::format("Art/lobby/tile_{:03}.svg", GetParam()), {"346", "394"});
  EXPECT_FALSE(tile.empty());
  EXPECT_EQ(NameIn(fmt::format("Art/loading/page_{:03}.svg", GetParam()), {"720"}), tile);
  for (const char* plate : {"Cabinet/topper/title", "Cabinet/base/title"}) {
    const plat::Transform* t = machine->transform().Find(plate);
    ASSERT_NE(t, nullptr) << plate;
    EXPECT_EQ(t->gameObject().GetComponent<plat::Text>()->text, tile) << plate;
  }
}

// Entered from the lobby, a cabinet finds what it loads, and every state of its light strips and
// classic light animates something of the template: no warning.
TEST_P(CabinetGameTest, EveryLightStateAnimatesTheTemplateAndTheEntryWarnsOfNothing) {
  EXPECT_EQ(d().log().count(plat::LogLevel::Warning, "Not loaded or Not found"), 0) << d().log().dump();
  UIClassicLight* light = reels->classicLight.get();
  ASSERT_NE(light, nullptr);
  ASSERT_EQ(reels->arr_reelLineEffect.size(), 3u);
  const std::function<void(CabinetReelLineEffect&)> strips[] = {
      [](CabinetReelLineEffect& e) { e.Show(); },
      [](CabinetReelLineEffect& e) { e.Show(WinType::Win); },
      [](CabinetReelLineEffect& e) { e.Show(WinType::BigWin); },
      [](CabinetReelLineEffect& e) { e.Show(WinType::MegaBigWin); },
      [](CabinetReelLineEffect& e) { e.Show(WinType::SuperBigWin); },
      [](CabinetReelLineEffect& e) { e.ShowFree(); },
      [](CabinetReelLineEffect& e) { e.SpecialShow(); },
      [](CabinetReelLineEffect& e) { e.Hide(); },
  };
  const std::function<void(UIClassicLight&)> lights[] = {
      [](UIClassicLight& l) { l.Show(); },
      [](UIClassicLight& l) { l.Show(WinType::Win); },
      [](UIClassicLight& l) { l.Show(WinType::BigWin); },
      [](UIClassicLight& l) { l.Show(WinType::MegaBigWin); },
      [](UIClassicLight& l) { l.Show(WinType::SuperBigWin); },
      [](UIClassicLight& l) { l.Hide(); },
  };
  for (size_t k = 0; k < std::size(strips); ++k) {
    for (const auto& ref : reels->arr_reelLineEffect) strips[k](*ref);
    if (k < std::size(lights)) lights[k](*light);
    d().frames(20);
  }
  EXPECT_EQ(d().log().count(plat::LogLevel::Warning, "Sample()"), 0) << d().log().dump();
}

INSTANTIATE_TEST_SUITE_P(Cabinets, CabinetGameTest,
                         ::testing::Values(s006::kNumber, s007::kNumber, s008::kNumber, s009::kNumber, s010::kNumber,
                                           s020::kNumber),
                         [](const auto& info) { return fmt::format("S{:03}", info.param); });

// The test panel's tiers on every cabinet, over a losing draw: the window forced is the fill of a
// row of the machine's own table, credited at that row's multiplier, showing at least the tier and
// starting no feature; it shows exactly the tier where the table pays one of it, and only those
// tiers are offered (S006, S007 and S020 pay nothing from x9 to x14: no big win).
TEST(CabinetTestPanel, EachForcedTierIsARowOfTheMachinesOwnTableCreditedAsItPays) {
  struct Machine {
    int number;
    cabinet::OutcomeTable (*table)();
    std::array<bool, 3> offered;  // big, mega, super
  };
  const Machine machines[] = {
      {s006::kNumber, &s006::Table, {false, true, true}}, {s007::kNumber, &s007::Table, {false, true, true}},
      {s008::kNumber, &s008::Table, {true, true, true}},  {s009::kNumber, &s009::Table, {true, true, true}},
      {s010::kNumber, &s010::Table, {true, true, true}},  {s020::kNumber, &s006::Table, {false, true, true}}};
  constexpr std::array<int, 3> kTiers{8, 14, 20};
  constexpr uint64_t kBet = 1'000;
  for (const Machine& m : machines) {
    const cabinet::OutcomeTable t = m.table();
    for (WinType tier : {WinType::BigWin, WinType::MegaBigWin, WinType::SuperBigWin}) {
      const bool offered = m.offered[static_cast<size_t>(static_cast<int>(tier) - static_cast<int>(WinType::BigWin))];
      SCOPED_TRACE(fmt::format("S{:03} tier {}", m.number, static_cast<int>(tier)));
      plat::ScriptedSource results(plat::ScriptedSource::Fallback::Seeded, 3);
      results.PushInt(t.range - 1);
      cabinet::Outcome drawn;
      const SpinOutcome spin = cabinet::PlayReels(t, kBet, results, {.win = true, .tier = tier}, drawn);
      ASSERT_GT(drawn.category, 0);
      const cabinet::OutcomeRow& row = t.rows[static_cast<size_t>(drawn.category - 1)];
      EXPECT_FALSE(row.bonus);
      EXPECT_FALSE(drawn.bonus);
      EXPECT_EQ(drawn.freeGames, 0);
      EXPECT_EQ(drawn.multiplier, row.multiplier);
      EXPECT_EQ(spin.won, kBet * static_cast<uint64_t>(row.multiplier));
      EXPECT_GE(cabinet::TierOf(row.multiplier, kTiers), tier);
      EXPECT_EQ(cabinet::ProducesTier(t, tier, kTiers), offered);
      if (offered) {
        EXPECT_EQ(cabinet::TierOf(row.multiplier, kTiers), tier);
      }
      EXPECT_EQ(drawn.marked, (std::array<bool, 3>{true, true, true}));
    }
  }
}

// S007's bonus played as a player plays it: the wheel's button, the prize popup's collect and the
// count-up's skip pressed as the machine asks for them.
class S007GameTest : public CabinetGameTest {};

TEST_P(S007GameTest, TheBonusTurnsTheWheelShowsThePrizeCountsItInAndReturnsToTheReels) {
  S007WheelMachine* wheel = dynamic_cast<S007*>(machine)->wheelMachine.get();
  ASSERT_NE(wheel, nullptr);
  // The bonus drawn on the reels (its fill draws nothing), then the wheel's r 0: piece 1, x30.
  results.PushInt(1300);
  results.PushInt(0);
  bool popupSeen = false;
  std::string why;
  ASSERT_TRUE(player.PressSpin(why)) << why;
  ASSERT_TRUE(d().waitUntil(
      [&] {
        popupSeen = popupSeen || wheel->ui_wheelgame_result->gameObject().activeInHierarchy();
        player.AnswerOnce();
        return !info().IsRemainBonusGames && player.Idle();
      },
      120.0f));
  EXPECT_TRUE(popupSeen);
  const SpinOutcome* bonus = DataManager::Instance()->spinLedger.Spin(0);
  EXPECT_EQ(bonus->features.count("bonus"), 1u);
  EXPECT_EQ(bonus->won, 30 * bonus->stake);
  EXPECT_EQ(me().Chip, 50'000'000 - bonus->stake + 30 * bonus->stake);

  // Forced from the test panel over a drawn line of 4 (whose fill draws nothing); the wheel's
  // r 99 pays nothing: no popup, and the reels play again 3 s after the wheel stops.
  CheatManager::Instance()->OnClickBonusGameCheat();
  results.PushInt(0);
  results.PushInt(99);
  ASSERT_TRUE(player.PressSpin(why)) << why;
  ASSERT_TRUE(d().waitUntil(
      [&] {
        player.AnswerOnce();
        return wheel->ani->CurrentState() == "wheel_rolling_beforewin";
      },
      60.0f));
  int frames = 0;
  ASSERT_TRUE(d().waitUntil(
      [&] {
        ++frames;
        EXPECT_FALSE(wheel->ui_wheelgame_result->gameObject().activeInHierarchy());
        return player.Idle();
      },
      5.0f));
  EXPECT_NEAR(frames / 60.0f, 3.0f, 0.1f);
  const SpinOutcome* zero = DataManager::Instance()->spinLedger.Spin(1);
  EXPECT_EQ(zero->features.count("bonus"), 1u);
  EXPECT_EQ(zero->won, 0u);
  // Ready again, the back key leaves (Cash Out first).
  ASSERT_TRUE(player.Leave(why)) << why;
}

INSTANTIATE_TEST_SUITE_P(Cabinets, S007GameTest, ::testing::Values(s007::kNumber),
                         [](const auto& info) { return fmt::format("S{:03}", info.param); });

// S020's big win taken from its overlay into the double-up: back at the reels, WIN reads what the
// double-up paid (0 lost, the doubled stake collected), no cell still shows the win it took, and
// the cabinet is released as after a collect (the Win pause, Cash Out open again).
class S020GameTest : public CabinetGameTest {};

TEST_P(S020GameTest, BackFromTheDoubleUpWinReadsWhatItPaidAndTheCabinetIsReleased) {
  for (const bool won : {false, true}) {
    SCOPED_TRACE(won ? "won once and collected" : "lost");
    std::string why;
    ASSERT_TRUE(player.Idle());
    CheatManager::Instance()->OnClickWinCheat(WinType::MegaBigWin);
    ASSERT_TRUE(player.PressSpin(why)) << why;
    DoubleUp* game = nullptr;
    bool taken = false;
    ASSERT_TRUE(d().waitUntil(
        [&] {
          for (const plat::Ref<UIWin>& ref : gui().arr_ui_win_popup)
            if (UIWin* overlay = ref.get(); !taken && overlay && overlay->gameObject().activeInHierarchy()) {
              overlay->WinCountSkip();
              overlay->OnClickDoubleUp();
              taken = true;
            }
          game = dynamic_cast<DoubleUp*>(gui().DoubleUpGame());
          return game && game->is_check;
        },
        30.0f));
    const uint64_t stake = game->stake_;
    EXPECT_EQ(stake, LastSpin().won);
    const bool black = DoubleUp::IsBlack(game->arr_card_symbol[static_cast<size_t>(game->questCount)]);
    black == won ? game->OnClickBlack() : game->OnClickRed();
    if (won) {
      ASSERT_TRUE(d().waitUntil([&] { return game->IsResultPending(); }, 20.0f));
      game->OnClickCollect();
    }
    ASSERT_TRUE(d().waitUntil([&] { return reels->InState(States::Win); }, 30.0f)) << "not released";
    EXPECT_EQ(every_machine::Digits(d().text("**/win_text")), static_cast<int64_t>(won ? 2 * stake : 0));
    for (const auto& reel : reels->reels)
      for (const auto& cell : reel->symbolList) EXPECT_FALSE(cell->Equals(Symbol::States::Win));
    EXPECT_FALSE(info().IsGreaterThanWin);
    EXPECT_FALSE(machine->check_cash_out);
    ASSERT_TRUE(d().waitUntil(
        [&] {
          const UILoading* loading = gui().ui_loading.get();
          return !(loading && loading->etc_obj && loading->etc_obj->activeInHierarchy()) && player.Idle();
        },
        10.0f));
  }
}

INSTANTIATE_TEST_SUITE_P(Cabinets, S020GameTest, ::testing::Values(s020::kNumber),
                         [](const auto& info) { return fmt::format("S{:03}", info.param); });

}  // namespace
