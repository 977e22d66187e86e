// A player enters S005 from the lobby, joins, plays games at three medals stopping the reels by
// hand, sees wins (WIN at the chips each booked), replays, the lit GOGO lamp and a bonus with its
// total, swipes the cabinet's pages, cashes out with the back key and finds the chips saved after a
// restart; the log stays clean.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "S005.h"
#include "S005ReelMachine.h"
#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/Util.h"
#include "entered_machine_fixture.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/log.h"

namespace {

class S005GameTest : public EnteredMachineTest<S005> {
 protected:
  S005GameTest() : EnteredMachineTest({.machine = s005::kNumber, .seed = 5, .chips = 50'000'000}) {}

  std::string Text(const char* name) {
    plat::Transform* t = machine->uiNumber->transform().FindDeep(name);
    return t ? t->gameObject().GetComponent<plat::Text>()->text : std::string();
  }
  int Errors() {
    int n = 0;
    for (const plat::LogEntry& e : d().log().entries())
      if (e.level == plat::LogLevel::Error) {
        ADD_FAILURE() << e.text;
        ++n;
      }
    return n;
  }
};

TEST_F(S005GameTest, APlayerJoinsPlaysSeesWinsReplaysTheLampAndABonusSwipesAndCashesOut) {
  EXPECT_TRUE(machine->Joined());
  EXPECT_EQ(info().BetIndex, 2);
  EXPECT_EQ(info().RealPaylines, 5);
  EXPECT_EQ(me().BetCoin, 50u);
  std::set<std::string> seen;
  int paidGames = 0;
  std::string why;
  for (int k = 0; k < 400 && seen.size() < 4; ++k) {
    const std::optional<machine_play::SpinReport> spin = player.Spin(why);
    ASSERT_TRUE(spin) << why;
    const SpinOutcome& o = spin->outcome;
    if (o.won > 0) seen.insert("win");
    if (o.won > 0 && o.features.empty()) {
      // A single paying game: once its count has ended, WIN reads what the spin booked.
      d().frames(5);
      EXPECT_EQ(machine->reelMachine->uiInformation->win_text->text,
                Util::ShortFormatNumber(o.won, SpecialUIInformation::kNumberLength, false, false, false));
      ++paidGames;
    }
    for (const char* feature : {"replay", "lamp"})
      if (o.features.count(feature)) seen.insert(feature);
    if (o.features.count("bonus 20") || o.features.count("bonus 10")) {
      seen.insert("bonus");
    }
    // A spin ends with the machine plain again.
    EXPECT_TRUE(machine->reelMachine->Game().Plain());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"bonus", "lamp", "replay", "win"}));
  EXPECT_GT(paidGames, 0);

  // The pages: a swipe down shows the data window, up again the reels, a short drag glides back.
  d().swipe(-500);
  d().frames(120);
  EXPECT_EQ(machine->Page(), 0);
  EXPECT_FLOAT_EQ(machine->transform().localPosition.y, S005::kPageY[0]);
  d().swipe(500);
  d().frames(120);
  EXPECT_EQ(machine->Page(), 1);
  d().swipe(60);
  d().frames(60);
  EXPECT_EQ(machine->Page(), 1);
  EXPECT_FLOAT_EQ(machine->transform().localPosition.y, S005::kPageY[1]);

  const uint64_t held = me().Holdings();
  ASSERT_TRUE(player.Leave(why)) << why;
  EXPECT_EQ(me().BetCoin, 0u);
  EXPECT_EQ(me().Chip, held);
  player.Restart();
  EXPECT_EQ(me().Chip, held);
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
