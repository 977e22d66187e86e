// A player enters S005 from the lobby, joins, plays games at three medals stopping the reels by
// hand, sees wins (WIN at the chips each booked), replays, the lit GOGO lamp and a bonus with its
// total, swipes the cabinet's pages, cashes out with the back key and finds the chips saved after a
// restart; the log stays clean.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "S005.h"
#include "S005ReelMachine.h"
#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/Util.h"
#include "engine/machine/MachineMaths.h"
#include "entered_machine_fixture.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/anim.h"
#include "plat/log.h"
#include "plat/random.h"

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

// A cabinet press the machine cannot take during a game lights the wait lamp and changes nothing:
// the bet, the tray, the chips and the seat stay as they were and the game plays on.
TEST_F(S005GameTest, EveryCabinetPressRefusedDuringAGameLightsTheWaitLamp) {
  const char* presses[] = {"UIButton/btn_bet", "UIButton/btn_max_bet", "UIButton/btn_add_coin", "btn_cash_out",
                           "UIButton/btn_lever"};
  plat::Animation* waitLamp = machine->bet_effect->arr_states_effect[2].get();
  ASSERT_NE(waitLamp, nullptr);
  plat::Transform* lit = waitLamp->transform().Find("on");
  ASSERT_NE(lit, nullptr);
  for (const char* name : presses) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(d().waitUntil(
        [&] {
          return info().IsStartSpin && !machine->is_win_wait &&
                 !machine->reelMachine->InState(S005ReelMachine::States::Respin) && !lit->gameObject().activeSelf();
        },
        10.0f));
    ASSERT_TRUE(d().click("**/Slot005/UIButton/btn_lever").invoked);
    d().frames(20);
    ASSERT_FALSE(info().IsStartSpin) << "no game runs";
    ASSERT_FALSE(lit->gameObject().activeSelf());
    const int bet = info().BetIndex;
    const uint64_t tray = me().BetCoin, chips = me().Chip;
    const plat::testing::ClickResult click = d().click(fmt::format("**/Slot005/{}", name));
    EXPECT_TRUE(click.invoked) << "the press hit " << click.hitPath;
    EXPECT_TRUE(d().waitUntil([&] { return lit->gameObject().activeSelf(); }, 0.2f)) << "no wait lamp";
    EXPECT_EQ(info().BetIndex, bet);
    EXPECT_EQ(me().BetCoin, tray);
    EXPECT_EQ(me().Chip, chips);
    EXPECT_TRUE(machine->Joined());
    EXPECT_FALSE(machine->IsCashingOut());
    // The game is played out by the model player.
    ASSERT_TRUE(d().waitUntil(
        [&] {
          if (const std::string stop = machine->KitAnswer(); !stop.empty() && !info().IsStartSpin) d().click(stop);
          return info().IsStartSpin;
        },
        30.0f));
  }
  EXPECT_EQ(Errors(), 0);
}

// A player places a bet of their own for every game of a play (the bet falls back to one medal
// after each result): the play's last journal, replayed as a start after a kill replays it, stakes
// what the ledger booked for the play and wins what it won. Every bonus play of the first ones on
// this seed is checked, its games played at 3, 1, 2, 3, ... medals.
TEST_F(S005GameTest, ABonusPlayAtThePlayersOwnBetsReplaysFromItsLastJournalToWhatItBooked) {
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(s005::kNumber);
  ASSERT_NE(entry, nullptr);
  const std::string lever = "**/Slot005/UIButton/btn_lever";
  int bonuses = 0;
  for (int play = 0; play < 400 && bonuses < 2; ++play) {
    const int64_t number = ledger().SpinCount();
    std::optional<SpinJournal> last;
    int game = 0;
    // One game: the bet placed with BET, medals added when short, the lever, the reels stopped as
    // the model player stops them, then the wait for the result and its show.
    do {
      const int bet = game % 3 == 0 ? 2 : game % 3 - 1;
      for (int k = 0; k < 3 && info().BetIndex != bet; ++k) {
        ASSERT_TRUE(d().click("**/Slot005/UIButton/btn_bet").invoked);
        d().frames(2);
      }
      ASSERT_EQ(info().BetIndex, bet);
      if (me().BetCoin < 3) {
        ASSERT_TRUE(d().click("**/Slot005/UIButton/btn_add_coin").invoked);
        d().frames(80);
      }
      ASSERT_TRUE(d().click(lever).invoked) << "play " << play << " game " << game;
      ASSERT_TRUE(d().waitUntil(
          [&] {
            if (me().OpenSpin()) last = me().OpenSpin();
            if (!info().IsStartSpin) {
              if (const std::string stop = machine->KitAnswer(); !stop.empty()) d().click(stop);
              return false;
            }
            return !machine->is_win_wait && !machine->reelMachine->InState(S005ReelMachine::States::Respin);
          },
          30.0f))
          << "play " << play << " game " << game;
      ++game;
    } while (!machine->reelMachine->Game().Plain());
    d().frames(5);
    ASSERT_FALSE(me().OpenSpin().has_value()) << "play " << play << ": its journal stayed open";
    ASSERT_EQ(ledger().SpinCount(), number + 1);
    const SpinOutcome booked = *ledger().Spin(number);
    if (!booked.features.count("bonus 20") && !booked.features.count("bonus 10")) continue;
    ++bonuses;
    SCOPED_TRACE(fmt::format("play {}: {} games, stake {}, won {}", play, game, booked.stake, booked.won));
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->stake + last->laterStakes, booked.stake);
    plat::Mt19937Source stream(0);
    ASSERT_TRUE(stream.SetState(last->stream));
    std::unique_ptr<MachineMaths> maths = entry->create();
    ASSERT_TRUE(maths->RestoreState(last->state));
    ASSERT_TRUE(maths->Force(last->forced));
    maths->ReplayAnswers(&stream, last->answers);
    const SpinOutcome replayed = maths->Spin(stream, last->betIndex);
    EXPECT_EQ(replayed.stake, booked.stake);
    EXPECT_EQ(replayed.won, booked.won);
  }
  EXPECT_EQ(bonuses, 2);
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
