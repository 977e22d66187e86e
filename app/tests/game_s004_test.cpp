// A player enters S004 from the lobby and joins, plays one to three lines by hand and in auto play
// (a held spin button), watches the live pay table, swipes the full pay table in and puts it away,
// cashes out and finds the balance saved after a restart; the log stays clean.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include <string>
#include <vector>

#include "S004.h"
#include "S004ReelMachine.h"
#include "S004Views.h"
#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/ui/UIButton.h"
#include "engine/machine/Slot.h"
#include "entered_machine_fixture.h"
#include "every_machine.h"
#include "game_fixture.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/ui.h"
#include "support/RectIn.h"

namespace {

// The graphics drawn now, with a colour that shows.
std::vector<const plat::Graphic*> DrawnGraphics() {
  std::vector<const plat::Graphic*> drawn;
  for (const plat::DrawItem& item : plat::DrawOrder())
    if (const auto* g = dynamic_cast<const plat::Graphic*>(item.component); g && g->color.a > 0.05f) drawn.push_back(g);
  return drawn;
}

bool IsDrawn(const plat::GameObject& go) {
  for (const plat::Graphic* g : DrawnGraphics())
    if (&g->gameObject() == &go) return true;
  return false;
}

class S004GameTest : public EnteredMachineTest<S004> {
 protected:
  S004GameTest() : EnteredMachineTest({.machine = s004::kNumber, .seed = 4, .lines = 1, .chips = 50'000'000}) {}

  static std::string PathOf(plat::Button* button) { return plat::testing::GameDriver::PathOf(&button->gameObject()); }
  bool Click(plat::Button* button) { return d().click(PathOf(button)).invoked; }
  plat::Button* Info(int k) { return machine->uiButton->arrInfoButton[static_cast<size_t>(k)].get(); }
  plat::Button* Spin(int k) { return machine->uiButton->arrSpinButton[static_cast<size_t>(k)].get(); }
  bool Idle() {
    return d().waitUntil([&] { return player.Idle() && info().IsStartSpin && !machine->Busy(); }, 60.0f);
  }
};

TEST_F(S004GameTest, APlayerJoinsPlaysByHandAndInAutoPlaySwipesThePayTableAndCashesOut) {
  std::string why;
  S004ReelMachine* reels = machine->reelMachine.get();
  EXPECT_TRUE(info().IsReadyPlay);
  EXPECT_EQ(info().RealPaylines, 1);
  // Lines: up to three and no further; the bet up once and down again.
  ASSERT_TRUE(Click(Info(7)));
  ASSERT_TRUE(Click(Info(7)));
  Click(Info(7));
  EXPECT_EQ(info().RealPaylines, 3);
  EXPECT_FALSE(Info(3)->interactable);
  ASSERT_TRUE(Click(Info(4)));
  EXPECT_EQ(info().BetIndex, 1);
  ASSERT_TRUE(Click(Info(3)));
  EXPECT_EQ(info().BetIndex, 0);
  EXPECT_EQ(info().TotalBet, 3u * s004::kBets[0]);

  // Spins by hand until one shows a winning line; each spin's chips add up.
  bool shown = false;
  for (int k = 0; k < 30 && !shown; ++k) {
    const auto spin = player.Spin(why);
    ASSERT_TRUE(spin) << why;
    EXPECT_EQ(spin->chipsAfter,
              spin->chipsBefore - spin->outcome.stake + spin->outcome.won + spin->outcome.levelUpBonus);
    EXPECT_EQ(reels->livePayTable.Entries().empty(), false);
    shown = !reels->GetReelSetInfo()->winLineList.empty();
  }
  EXPECT_TRUE(shown);

  // A held spin button turns auto play on; three spins, then the auto button ends it.
  ASSERT_TRUE(Idle());
  const int64_t spins = ledger().SpinCount();
  d().hold(PathOf(Spin(UIButton::kSpin)), 1.1f);
  EXPECT_TRUE(info().IsAutoPlay);
  ASSERT_TRUE(d().waitUntil([&] { return ledger().SpinCount() >= spins + 3; }, 90.0f));
  ASSERT_TRUE(Click(Spin(UIButton::kAuto)));
  EXPECT_FALSE(info().IsAutoPlay);
  ASSERT_TRUE(Idle());
  d().seconds(3.0f);
  ASSERT_TRUE(Idle());

  // A swipe down slides the full pay table in; its button puts it away.
  ASSERT_TRUE(d().drag(plat::Vec2{960, 800}, plat::Vec2{960, 300}));
  d().seconds(0.7f);
  EXPECT_TRUE(machine->is_paytable);
  ASSERT_TRUE(Click(machine->paytable_hide_btn.get()));
  d().seconds(0.7f);
  EXPECT_FALSE(machine->is_move);
  // A short sideways drag does nothing.
  ASSERT_TRUE(d().drag(plat::Vec2{700, 500}, plat::Vec2{1100, 500}));
  d().seconds(0.7f);
  EXPECT_FALSE(machine->is_move);

  // Cash out with the back key; the balance is kept and saved.
  ASSERT_NO_FATAL_FAILURE(LeaveAndRestartHolding(me().Chip));
  const auto& log = d().log();
  EXPECT_EQ(log.errors(), 0) << log.dump();
  EXPECT_EQ(log.warnings(), 0) << log.dump();
}

// The live pay table, its plate with it, is on show from the press of spin until the result (or its
// win display) is over; between spins nothing of it is drawn, before the first spin too.
TEST_F(S004GameTest, TheLivePayTableIsOnShowOnlyFromASpinUntilItsResultIsOver) {
  S004PayTableDisPlay* display = machine->reelMachine->uipaytable_display.get();
  ASSERT_NE(display, nullptr);
  plat::Transform* plate = display->transform().FindDeep("plate");
  ASSERT_NE(plate, nullptr);
  d().seconds(0.5f);
  EXPECT_FALSE(IsDrawn(plate->gameObject())) << "before the first spin";
  // Three lines, so that wins come soon.
  ASSERT_TRUE(Click(Info(7)));
  ASSERT_TRUE(Click(Info(7)));
  std::string why;
  int losing = 0, winning = 0;
  for (int k = 0; k < 40 && (losing < 2 || winning < 2); ++k) {
    SCOPED_TRACE(fmt::format("spin {}", k));
    ASSERT_TRUE(player.PressSpin(why)) << why;
    d().frames(10);
    EXPECT_TRUE(IsDrawn(plate->gameObject())) << "while the reels turn";
    ASSERT_TRUE(Idle());
    // A jackpot or a bonus leaves the table on show until the next spin.
    if (info().IsWinJackpot || info().IsWinBonusGames || info().IsRemainBonusGames) continue;
    (machine->reelMachine->GetReelSetInfo()->winLineList.empty() ? losing : winning) += 1;
    d().seconds(3.0f);
    EXPECT_FALSE(IsDrawn(plate->gameObject())) << "between spins";
  }
  EXPECT_GT(losing, 0);
  EXPECT_GT(winning, 0);
}

}  // namespace

namespace {

// Before Join, on every machine with a Join button: the button is drawn over nothing but the
// backdrops it stands on (graphics that hold it whole) and the mount it stands in: not over a reel
// window, the reel bases, the meters or any other part of the cabinet.
TEST(JoinGameTest, JoinIsDrawnClearOfEverythingButItsBackdropAndMount) {
  // A text's box reaches past its letters: an edge grazing the button by a few pixels covers nothing.
  constexpr float kGraze = 8;
  int joins = 0;
  for (const int number : every_machine::Machines()) {
    SCOPED_TRACE(fmt::format("machine {}", number));
    machine_play::MachinePlayer player(&game_test::RegisterWithTestMachine,
                                       {.machine = number, .seed = 4, .chips = 50'000'000});
    std::string why;
    ASSERT_TRUE(player.Start(why)) << why;
    ASSERT_TRUE(player.EnterDrawn(why)) << why;
    plat::testing::GameDriver& d = player.driver();
    d.seconds(2.0f);
    const Slot* machine = player.machine();
    ASSERT_NE(machine, nullptr);
    const plat::GameObject* join = nullptr;
    for (const plat::Button* b : machine->GetComponentsInChildren<plat::Button>())
      if (b->gameObject().name == "btn_join") join = &b->gameObject();
    if (!join || !IsDrawn(*join)) continue;
    ++joins;
    // A Join held in a group of its own (a ticket slot) stands in it.
    const plat::Transform* mount = join->transform().parent();
    if (mount == &machine->transform()) mount = &join->transform();
    const plat::Rect at = slot_test::ScreenRect(*join);
    std::vector<std::string> under;
    for (const plat::Graphic* g : DrawnGraphics()) {
      const plat::Transform& t = g->transform();
      if (t.IsChildOf(mount) || join->transform().IsChildOf(&t)) continue;
      if (const auto* text = dynamic_cast<const plat::Text*>(g); text && text->text.empty()) continue;
      const plat::Rect r = slot_test::ScreenRect(g->gameObject());
      const bool holdsIt =
          r.xMin() <= at.xMin() && r.yMin() <= at.yMin() && r.xMax() >= at.xMax() && r.yMax() >= at.yMax();
      const float w = std::min(r.xMax(), at.xMax()) - std::max(r.xMin(), at.xMin());
      const float h = std::min(r.yMax(), at.yMax()) - std::max(r.yMin(), at.yMin());
      if (!holdsIt && w > kGraze && h > kGraze)
        under.push_back(
            fmt::format("{} by {:.0f} x {:.0f}", plat::testing::GameDriver::PathOf(&g->gameObject()), w, h));
    }
    EXPECT_TRUE(under.empty()) << "JOIN is drawn over:\n" << fmt::format("{}", fmt::join(under, "\n"));
  }
  // S004, S005, S013 and the seated cabinets.
  EXPECT_GE(joins, 8);
}

}  // namespace
