// A player enters S003 from the lobby, watches the opening cards flip, chooses lines and bet with
// the buttons, spins and sees the winning hands labelled, plays auto, levels up and collects, opens
// and closes the pay table, cashes out with the back key and finds the balance saved after a
// restart; the log stays clean. Its screen keeps the meters readable under the controls, and the
// jackpot it shows is the one its lobby tile shows.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "S003.h"
#include "S003ReelMachine.h"
#include "S003Views.h"
#include "S004.h"
#include "S004Draw.h"
#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UISingleJackpot.h"
#include "entered_machine_fixture.h"
#include "game_driver.h"
#include "game_registry.h"
#include "lobby/UISlot.h"
#include "lobby_tile.h"
#include "machine_player.h"
#include "plat/device.h"
#include "plat/ui.h"

namespace {

class S003GameTest : public EnteredMachineTest<S003> {
 protected:
  S003GameTest() : EnteredMachineTest({.machine = s003::kNumber, .seed = 3, .lines = 1, .chips = 50'000'000}) {}

  bool Click(plat::Button* button) {
    return d().click(plat::testing::GameDriver::PathOf(&button->gameObject())).invoked;
  }
  plat::Button* Info(int k) { return machine->uiButton->arrInfoButton[static_cast<size_t>(k)].get(); }
  plat::Button* Spin(int k) { return machine->uiButton->arrSpinButton[static_cast<size_t>(k)].get(); }
  bool Idle() {
    return d().waitUntil([&] { return player.Idle() && info().IsStartSpin; }, 30.0f);
  }
};

TEST_F(S003GameTest, APlayerChoosesLinesAndBetSpinsPlaysAutoLevelsUpAndCashesOut) {
  std::string why;
  S003ReelMachine* reels = machine->reelMachine.get();
  EXPECT_EQ(info().RealPaylines, 1);
  // Lines up once, then all nine; the bet up twice.
  ASSERT_TRUE(Click(Info(10)));
  EXPECT_EQ(info().RealPaylines, 2);
  ASSERT_TRUE(Click(Info(9)));
  EXPECT_EQ(info().RealPaylines, 9);
  ASSERT_TRUE(Click(Info(7)));
  ASSERT_TRUE(Click(Info(7)));
  EXPECT_EQ(info().BetIndex, 2);
  EXPECT_EQ(info().TotalBet, 5'000u * 9);

  // Spins until one wins (nearly every spin at nine lines does): each winning line is labelled.
  bool labelled = false;
  for (int k = 0; k < 5 && !labelled; ++k) {
    const uint64_t before = me().Chip;
    ASSERT_TRUE(Click(Spin(UIButton::kSpin)));
    ASSERT_TRUE(Idle());
    const SpinLedger& ledger = DataManager::Instance()->spinLedger;
    const SpinOutcome& spin = *ledger.Spin(ledger.SpinCount() - 1);
    EXPECT_EQ(me().Chip, before - spin.stake + spin.won);
    for (const WinPokerLine& w : reels->WinLines()) {
      plat::GameObject* row = reels->uiInformation->arr_pay_info[static_cast<size_t>(w.Line)].get();
      EXPECT_TRUE(row->activeSelf());
      EXPECT_EQ(row->transform().GetChild(0)->gameObject().GetComponent<plat::Text>()->text,
                S003UIInformation::CheckPay(w.Dividend));
      labelled = true;
    }
  }
  EXPECT_TRUE(labelled);

  // Auto play for three spins, then off.
  const int64_t spins = DataManager::Instance()->spinLedger.SpinCount();
  ASSERT_TRUE(Click(Spin(UIButton::kAuto)));
  ASSERT_TRUE(d().waitUntil([&] { return DataManager::Instance()->spinLedger.SpinCount() >= spins + 3; }, 60.0f));
  ASSERT_TRUE(Click(Spin(UIButton::kAuto)));
  // A continuation already timed still spins once after auto play is switched off.
  ASSERT_TRUE(Idle());
  d().seconds(3.0f);
  ASSERT_TRUE(Idle());
  EXPECT_FALSE(info().IsAutoPlay);
  EXPECT_FALSE(Spin(UIButton::kStop)->gameObject().activeSelf()) << "the stop button is gone once auto play ends";

  // A level-up: the overlay after the result, collected, its bonus on top of the spin.
  me().Exp = me().MaxExp - 1;
  const auto levelled = player.Spin(why);
  ASSERT_TRUE(levelled) << why;
  EXPECT_GT(levelled->outcome.levelUpBonus, 0u);
  EXPECT_EQ(levelled->chipsAfter,
            levelled->chipsBefore - levelled->outcome.stake + levelled->outcome.won + levelled->outcome.levelUpBonus);

  // The pay table: no spin while it shows or moves.
  ASSERT_TRUE(info().IsReadyPlay);
  ASSERT_TRUE(Click(Info(5)));
  EXPECT_FALSE(info().IsReadyPlay);
  d().seconds(0.7f);
  EXPECT_TRUE(machine->paytable_ani->GetBool("IsShow"));
  EXPECT_FALSE(info().IsReadyPlay);
  ASSERT_TRUE(Click(machine->paytable_hide_btn.get()));
  d().seconds(0.7f);
  EXPECT_TRUE(info().IsReadyPlay);

  // Cash out with the back key; the balance is kept and saved.
  ASSERT_NO_FATAL_FAILURE(LeaveAndRestartHolding(me().Chip));
  const auto& log = d().log();
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

// The screen rect of a graphic, in pixels.
struct ScreenRect {
  float left, bottom, right, top;
  bool Overlaps(const ScreenRect& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
};
ScreenRect RectOf(const plat::Graphic& g) {
  plat::Vec3 corners[4];
  g.GetWorldCorners(corners);
  const plat::Vec2 a = plat::WorldToScreenPoint(g.gameObject(), corners[0]);
  const plat::Vec2 b = plat::WorldToScreenPoint(g.gameObject(), corners[2]);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Every control drawn stands inside the screen and over none of the meters' texts (captions and
// figures), and the figures at the top say what they are.
TEST_F(S003GameTest, ControlsStandOnTheScreenClearOfTheMetersAndTheTopFiguresAreLabelled) {
  std::vector<const plat::Text*> meters;
  for (const plat::Text* t : machine->uiNumber->gameObject().GetComponentsInChildren<plat::Text>()) meters.push_back(t);
  plat::GameObject* top = d().find("**/Slot003/credits_top");
  ASSERT_NE(top, nullptr);
  for (const plat::Text* t : top->GetComponentsInChildren<plat::Text>()) meters.push_back(t);
  ASSERT_GE(meters.size(), 8u);
  std::vector<plat::Button*> controls;
  for (const auto& b : machine->uiButton->arrInfoButton) controls.push_back(b.get());
  for (const auto& b : machine->uiButton->arrSpinButton) controls.push_back(b.get());
  const float w = static_cast<float>(plat::Screen::width());
  const float h = static_cast<float>(plat::Screen::height());
  for (const plat::Button* button : controls) {
    if (!button || !button->gameObject().activeInHierarchy()) continue;
    const plat::Graphic* g = button->targetGraphic.get();
    ASSERT_NE(g, nullptr) << button->gameObject().name;
    const ScreenRect r = RectOf(*g);
    SCOPED_TRACE(plat::testing::GameDriver::PathOf(&button->gameObject()));
    EXPECT_TRUE(r.left >= 0 && r.bottom >= 0 && r.right <= w && r.top <= h)
        << "off the screen: " << r.left << "," << r.bottom << " to " << r.right << "," << r.top;
    for (const plat::Text* t : meters)
      EXPECT_FALSE(r.Overlaps(RectOf(*t)))
          << "over the meter text '" << t->text << "' (" << plat::testing::GameDriver::PathOf(&t->gameObject()) << ")";
  }
  EXPECT_EQ(d().text("**/Slot003/UISingleJackpot/caption"), "JACKPOT");
  EXPECT_EQ(d().text("**/Slot003/credits_top/caption"), "CREDIT");
}

// The machines whose jackpot meter has a lobby tile of its own: each keeps its own pool for the
// run, the tile shows it as the meter shows it on entry, and the tile after a visit shows what
// that visit's spins fed.
TEST(SpecialJackpotTileGameTest, TheTileShowsTheMachinesOwnPoolAsItsMeterShowsItOnEntry) {
  struct Case {
    int machine;
    const char* path;  // the machine's root
    std::function<const UISingleJackpot*(Slot*)> meter;
  };
  const Case cases[] = {
      {s003::kNumber, "Slot003",
       [](Slot* m) {
         auto* s = dynamic_cast<S003*>(m);
         return s ? s->uiJackpot.get() : nullptr;
       }},
      {s004::kNumber, "Slot004",
       [](Slot* m) {
         auto* s = dynamic_cast<S004*>(m);
         return s ? s->uiJackpot.get() : nullptr;
       }},
  };
  std::vector<uint64_t> opened;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    machine_play::MachinePlayer player(&RegisterGame, {.machine = c.machine, .seed = 3, .betIndex = 0});
    std::string why;
    ASSERT_TRUE(player.Start(why)) << why;
    plat::testing::GameDriver& d = player.driver();
    ASSERT_NE(game_test::LobbyTile(d, c.machine), nullptr);
    auto tileText = [&] { return game_test::OwnPoolTileText(d, c.machine); };
    const std::string shown = tileText();
    ASSERT_TRUE(player.Enter(why)) << why;
    const UISingleJackpot* meter = c.meter(player.machine());
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(UISlot::JackpotText(meter->jackpot), shown) << "the meter as entered";
    opened.push_back(meter->jackpot);
    ASSERT_TRUE(player.Spin(why)) << why;
    ASSERT_EQ(DataManager::Instance()->slotInfo->BetIndex, 0);
    const uint64_t left = meter->jackpot;
    ASSERT_TRUE(player.Leave(why)) << why;
    d.frames(1);
    EXPECT_EQ(tileText(), UISlot::JackpotText(left)) << "the tile as the meter was left";
    EXPECT_NE(left, opened.back()) << "the spin fed nothing";
    ASSERT_TRUE(player.Enter(why)) << why;
    meter = c.meter(player.machine());
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->jackpot, left) << "a new pool drawn at the second entry";
  }
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[0], opened[1]) << "S003 and S004 open on one pool";
}

}  // namespace
