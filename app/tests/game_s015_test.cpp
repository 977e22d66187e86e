// A player enters S015 from the lobby, spins, plays the intro and the five portrait free games to
// their result popup, picks through the bonus, collects a jackpot and a level-up that held the
// next spin, and comes back after a restart to the balance saved. The bonus's result popup shows
// each of the bonus's drums and labels whole: wholly under the popup or wholly clear of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "feature_game_fixture.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/device.h"
#include "plat/ui.h"
#include "S015.h"
#include "StackedBonusGame.h"
#include "StackedReelMachine.h"

namespace {

class S015GameTest : public FeatureGameTest<S015> {
 protected:
  S015GameTest() : FeatureGameTest(s015::kNumber, 15) {}
};

TEST_F(S015GameTest, LinesFreeGamesBonusJackpotAndALevelUpAreAllPaidAndSaved) {
  std::string why;
  uint64_t lines = 0;
  for (int i = 0; i < 20; ++i) {
    const auto spin = player.Spin(why);
    ASSERT_TRUE(spin) << why;
    EXPECT_EQ(spin->chipsAfter, spin->chipsBefore - spin->outcome.stake + spin->outcome.won);
    lines += spin->outcome.won;
  }
  EXPECT_GT(lines, 0u) << "twenty spins win some lines";

  PlayFeature(&Slot::FreeCheat, StackedReelMachine::kFreeGames);
  EXPECT_FALSE(info().IsRemainFreeGames);
  EXPECT_EQ(info().FreeGamesCount, 0);
  EXPECT_EQ(plat::Screen::orientation(), plat::ScreenOrientation::LandscapeLeft);
  EXPECT_TRUE(machine->normal_game_obj->activeSelf());
  EXPECT_FALSE(machine->free_result_popup->Showing());

  PlayFeature(&Slot::BonusCheat, StackedReelMachine::kBonus);
  EXPECT_GE(LastSpin().won, 2 * info().TotalBet);

  PlayJackpot();

  // A level-up bonus found after a spin waits for its overlay, then is paid once.
  me().LevelUpBonusList.push_back(123'000);
  const uint64_t before = me().Chip;
  const auto spin = player.Spin(why);
  ASSERT_TRUE(spin) << why;
  EXPECT_TRUE(me().LevelUpBonusList.empty());
  EXPECT_EQ(me().Chip, before - spin->outcome.stake + spin->outcome.won + 123'000);

  LeaveAndComeBack();
}

// A graphic's rect in world space.
struct Box {
  float x0, y0, x1, y1;
};
Box BoxOf(const plat::Graphic& g) {
  plat::Vec3 c[4];
  g.GetWorldCorners(c);
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const plat::Vec3& p : c)
    b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
  return b;
}
bool Inside(const Box& in, const Box& out) {
  constexpr float e = 0.5f;
  return in.x0 >= out.x0 - e && in.y0 >= out.y0 - e && in.x1 <= out.x1 + e && in.y1 <= out.y1 + e;
}
bool Overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

TEST_F(S015GameTest, TheBonusResultPopupShowsEveryDrumAndLabelWholeOrNotAtAll) {
  machine->BonusCheat();
  std::string why;
  ASSERT_TRUE(player.PressSpin(why)) << why;
  const S015UIWin* popup = machine->free_result_popup.get();
  ASSERT_NE(popup, nullptr);
  // Picks drum after drum until the result popup shows.
  ASSERT_TRUE(player.driver().waitUntil(
      [&] {
        if (popup->Showing()) return true;
        if (std::string pick = machine->reelMachine->AnswerPath(); !pick.empty()) player.driver().click(pick);
        return false;
      },
      120.0f))
      << "no result popup after the picks";
  player.driver().seconds(0.5f);  // its opening clip has played
  const StackedBonusGame* bonus = machine->reelMachine->bonusGame.get();
  ASSERT_TRUE(bonus && bonus->gameObject().activeInHierarchy()) << "the drums stand under the popup";

  std::vector<Box> card;
  for (const plat::Graphic* g : popup->GetComponentsInChildren<plat::Graphic>())
    if (g->color.a > 0) card.push_back(BoxOf(*g));
  ASSERT_FALSE(card.empty());
  int under = 0;
  for (const plat::Graphic* g : bonus->GetComponentsInChildren<plat::Graphic>()) {
    if (g->color.a <= 0) continue;
    const Box b = BoxOf(*g);
    const bool covered = std::any_of(card.begin(), card.end(), [&](const Box& c) { return Inside(b, c); });
    const bool clear = std::none_of(card.begin(), card.end(), [&](const Box& c) { return Overlap(b, c); });
    EXPECT_TRUE(covered || clear) << g->gameObject().name << " under " << g->transform().parent()->gameObject().name
                                  << " shows cut at the popup's edge";
    under += covered ? 1 : 0;
  }
  EXPECT_GT(under, 0) << "the popup covers none of the bonus";
}

}  // namespace
