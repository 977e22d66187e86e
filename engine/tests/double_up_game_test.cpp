// The card double-up game played on the panel over the engine's controlled clock: rounds won and
// lost, collect, the automatic continue, the jackpot, refused stakes and the saves.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "double_up_fixture.h"
#include "core/Util.h"
#include "engine/ui/UIWin.h"

namespace double_up_test {
namespace {

// Adds the shared ending of a game to the fixture: the panel closes first, and the follow-up comes
// after the loading screen.
class DoubleUpGameTest : public DoubleUpFixture {
 protected:
  // Runs until the game is left, then checks the follow-up waits out the 3 s loading screen and
  // runs once.
  void ExpectLeftWithOneFollowUp(DoubleUp* game, const int& followUps, float within) {
    // `within` depends on the ending: a collected game is left almost at once, a lost one after
    // kFailExitSeconds.
    ASSERT_TRUE(engine().RunUntil([&] { return !game->IsPlaying(); }, within)) << "the game was not left";
    const float left = plat::Time::time();
    EXPECT_FALSE(gui->doubleUp_obj->activeSelf());
    EXPECT_EQ(followUps, 0) << "the follow-up runs after the loading screen, not before";
    ASSERT_TRUE(engine().RunUntil([&] { return followUps > 0; }, 5.0f));
    EXPECT_NEAR(plat::Time::time() - left, DoubleUp::kExitLoadingSeconds, 0.05f);
    // Long enough for a second follow-up to show itself, which would raise the count above 1.
    seconds(20.0f);
    EXPECT_EQ(followUps, 1);
  }
};

TEST_F(DoubleUpGameTest, RoundsWonAndLostPayWhatTheyShow) {
  // Moves: R right guess, W wrong guess, N no guess, D double up, C collect, A wait for the
  // automatic continue (then a press of collect pays nothing).
  struct Case {
    const char* what;
    std::string moves;
    // The stake leaves 9,000 and the prize is added to that: one right guess gives 9,000 + 2,000 =
    // 11,000, three give 9,000 + 8,000 = 17,000.
    uint64_t chipsAfter;   // from 10,000 with a stake of 1,000
    // The amount shown as lost is the stake in the first round and the prize at risk after that,
    // so "W" shows 1,000 and "RDW" 2,000.
    std::string failText;  // "" when the game ends by collect
    std::string winText;   // the last right-guess message
  };
  const std::vector<Case> cases = {
      {"right guess, collect: 2,000 won, chips 1,000 above", "RC", 11'000, "", "2,000"},
      {"wrong guess: 1,000 lost", "W", 9'000, "1,000", ""},
      {"no guess counts as wrong", "N", 9'000, "1,000", ""},
      {"right, double up, wrong: the 2,000 prize is lost", "RDW", 9'000, "2,000", "2,000"},
      {"right, automatic continue, right, collect: 4,000 won", "RARC", 13'000, "", "4,000"},
      {"three rights then collect: 8,000 won", "RDRDRC", 17'000, "", "8,000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one scene and one player, so the balance left by the case before is put
    // back.
    me().Chip = 10'000;
    int followUps = 0;
    DoubleUp* game = Start(1'000, [&] { ++followUps; });
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(me().Chip, 9'000u) << "the stake is taken back";
    EXPECT_EQ(savedChips(), 9'000u) << "and saved at once";
    EXPECT_EQ(Text(game->doubleup_bet_text), "1,000");
    EXPECT_EQ(Text(game->win_text), "2,000");
    // Remembered while the game runs, because the payment is later asked for by this spin number.
    const int64_t spin = DataManager::Instance()->spinLedger.SpinCount();
    EXPECT_EQ(game->PaidFor(spin), std::nullopt) << "nothing paid while the game runs";
    // Goes up on a right guess, so it already names the next round when D or A is handled.
    int round = 1;
    for (char m : c.moves) {
      switch (m) {
        case 'R':
        case 'W':
        case 'N':
          EXPECT_EQ(Text(game->arr_round_text[1]), fmt::format("ROUND {}", round));
          EXPECT_EQ(Text(game->arr_round_text[0]), fmt::format("Chanllenge {} winning", round));
          PlayRound(game, m == 'R' ? Guess::Right : m == 'W' ? Guess::Wrong : Guess::None);
          if (m == 'R') {
            // A right guess leaves its message waiting for collect, double up or the automatic
            // continue.
            EXPECT_TRUE(game->IsResultPending());
            ++round;
          }
          break;
        case 'D':
          game->OnClickDoubleUp();
          EXPECT_FALSE(game->IsResultPending());
          // The prize if the coming guess is right. After the first right guess round is 2, so
          // 1,000 << 2 = 4,000.
          EXPECT_EQ(Text(game->win_text), fmt::format("{}", Util::AddComma(uint64_t{1'000} << round)));
          break;
        case 'A':
          // Just past the limit, so the game must have moved to the next round by itself.
          seconds(DoubleUp::kAutoContinueSeconds + 0.1f);
          EXPECT_FALSE(game->IsResultPending());
          EXPECT_EQ(Text(game->arr_round_text[1]), fmt::format("ROUND {}", round));
          game->OnClickCollect();
          EXPECT_EQ(me().Chip, 9'000u) << "collect after the game moved on pays nothing";
          EXPECT_TRUE(game->IsPlaying());
          break;
        case 'C':
          game->OnClickCollect();
          game->OnClickCollect();  // a second press pays nothing more
          EXPECT_EQ(me().Chip, c.chipsAfter);
          EXPECT_EQ(savedChips(), c.chipsAfter) << "collect saves";
          break;
      }
    }
    if (!c.failText.empty()) {
      EXPECT_EQ(Text(game->fail_popup_text), c.failText);
    }
    if (!c.winText.empty()) {
      EXPECT_EQ(Text(game->win_popup_text), c.winText);
    }
    ExpectLeftWithOneFollowUp(game, followUps, c.failText.empty() ? 0.1f : DoubleUp::kFailExitSeconds + 0.1f);
    EXPECT_EQ(me().Chip, c.chipsAfter);
    // A lost game has nothing new to save: the 9,000 saved when the stake was taken still stands.
    EXPECT_EQ(savedChips(), c.failText.empty() ? c.chipsAfter : 9'000u);
    // The full payment, not the gain: 11,000 - 9,000 = 2,000 for "RC". A lost game answers 0,
    // which differs from the empty answer given while it ran.
    EXPECT_EQ(game->PaidFor(spin), std::optional<uint64_t>(c.chipsAfter - 9'000)) << "what it paid for the spin's win";
    EXPECT_EQ(game->PaidFor(spin + 1), std::nullopt) << "nothing for another spin";
  }
}

TEST_F(DoubleUpGameTest, FiveRightGuessesWinTheJackpotOverlay) {
  // 50 x stake + the integer part of a random real in [1, stake / 2].
  random->PushFloat(321.75f);
  // Empties the record of earlier draws, so that the front entry below is the first draw made by
  // this game.
  random->clearTape();
  int followUps = 0;
  DoubleUp* game = Start(1'000, [&] { ++followUps; });
  ASSERT_NE(game, nullptr);
  // 50 * 1,000 plus 321, the whole part of the pushed 321.75.
  EXPECT_EQ(game->jackpot_coin, 50'321u);
  ASSERT_EQ(random->tape().front().kind, plat::ScriptedSource::Kind::Float);
  // The upper end of the draw is half the stake: 1,000 / 2.
  EXPECT_EQ(random->tape().front().hi, 500.0);
  // Four rounds are won and doubled here; the fifth is played apart because it ends in the overlay
  // instead of a message.
  for (int round = 1; round <= 4; ++round) {
    PlayRound(game, Guess::Right);
    game->OnClickDoubleUp();
  }
  EXPECT_EQ(Text(game->arr_round_text[1]), "ROUND 5");
  EXPECT_EQ(Text(game->win_text), "JACKPOT");
  // The four cards already played show face up, in deck order.
  for (size_t i = 0; i < 4; ++i) {
    plat::Transform* face = game->arr_previous_cards_tf[i]->Find("cardface");
    EXPECT_TRUE(face->gameObject().activeSelf()) << i;
  }
  // Fetched before the last round, to show that the overlay stays hidden until the fifth guess is
  // right.
  UIWin* jackpot = gui->arr_ui_win_popup[3].get();
  ASSERT_NE(jackpot, nullptr);
  EXPECT_FALSE(jackpot->gameObject().activeSelf());
  PlayRound(game, Guess::Right);
  EXPECT_TRUE(jackpot->gameObject().activeSelf());
  EXPECT_EQ(jackpot->winChip, 50'321u);
  // The jackpot is credited when the overlay opens, not when it is collected: 9,000 + 50,321 =
  // 59,321.
  EXPECT_EQ(me().Chip, 9'000u + 50'321u);
  EXPECT_EQ(savedChips(), 9'000u + 50'321u) << "the jackpot saves";
  EXPECT_FALSE(game->IsResultPending()) << "no right-guess message after the fifth";
  EXPECT_TRUE(game->IsPlaying()) << "the game waits for the overlay";
  seconds(3.0f);
  jackpot->WinCountSkip();
  jackpot->OnClickCollect();
  EXPECT_FALSE(jackpot->gameObject().activeSelf());
  // Closing the overlay is what ends the game, so hardly any time is allowed.
  ExpectLeftWithOneFollowUp(game, followUps, 0.1f);
  EXPECT_EQ(me().Chip, 59'321u) << "collecting the overlay pays nothing twice";
}

TEST_F(DoubleUpGameTest, StakeTheChipsCannotCoverIsRefused) {
  struct Case {
    const char* what;
    uint64_t chips;
    uint64_t stake;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"stake equal to the chips", 1'000, 1'000, true},
      {"stake one above the chips", 999, 1'000, false},
      {"no chips at all", 0, 1, false},
      {"zero stake", 1'000, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    me().Chip = c.chips;
    // Saved as well, so that the check of the saved chips below compares with this case's balance
    // and not the previous one.
    me().LocalDataSave();
    // Drops earlier lines, so the count of one warning belongs to this case alone.
    log.clear();
    int followUps = 0;
    DoubleUp* game = Start(c.stake, [&] { ++followUps; });
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->IsPlaying(), c.accepted);
    // Start opens the panel before the stake is judged, so a refusal has to close it again.
    EXPECT_EQ(gui->doubleUp_obj->activeSelf(), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(me().Chip, c.chips - c.stake);
      EXPECT_EQ(followUps, 0);
      // A wrong guess brings the accepted game to its end, so the next case starts with none
      // running.
      PlayRound(game, Guess::Wrong);
      ExpectLeftWithOneFollowUp(game, followUps, DoubleUp::kFailExitSeconds + 0.1f);
    } else {
      EXPECT_EQ(me().Chip, c.chips) << "nothing is taken";
      EXPECT_EQ(savedChips(), c.chips);
      EXPECT_EQ(followUps, 1) << "the machine goes on at once";
      EXPECT_EQ(log.count(plat::LogLevel::Warning, "DoubleUp.StartDoubleUp()::"), 1);
      // A refused game goes through no loading screen; the wait shows that no second follow-up
      // comes later.
      seconds(10.0f);
      EXPECT_EQ(followUps, 1);
    }
  }
}

TEST_F(DoubleUpGameTest, ThePlayersSingleVoteMovesBetweenColours) {
  struct Case {
    const char* what;
    std::string clicks;  // B black, R red
    int redDelta;
    int blackDelta;
    bool blackSelected;
    bool redSelected;
  };
  const std::vector<Case> cases = {
      {"black", "B", 0, 1, true, false},
      {"black twice counts once", "BB", 0, 1, true, false},
      {"red then black moves the vote", "RB", 0, 1, true, false},
      {"black, red, red", "BRR", 1, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    me().Chip = 10'000;
    DoubleUp* game = Start(100, nullptr);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(engine().RunUntil([&] { return game->is_check; }, 10.0f));
    // A copy taken before any click, since the clicks change the game's own counts.
    const auto before = game->arr_team_player_count;
    EXPECT_EQ(before[0] + before[1], game->dummy_player_count);
    // The player is counted along with the dummies, even before voting.
    EXPECT_EQ(Text(game->player_text), fmt::format("{}/100", game->dummy_player_count + 1));
    for (char k : c.clicks) (k == 'B' ? game->OnClickBlack() : game->OnClickRed());
    EXPECT_EQ(game->arr_team_player_count[0], before[0] + c.redDelta);
    EXPECT_EQ(game->arr_team_player_count[1], before[1] + c.blackDelta);
    EXPECT_EQ(Text(game->arr_team_player_count_text[1]), fmt::format("{}", before[1] + c.blackDelta));
    // The buttons are ordered the other way round from the counts: button 0 is black and 1 red,
    // while count 0 is red and 1 black.
    EXPECT_EQ(game->arr_choice_btn[0]->GetComponent<plat::Animator>()->GetBool("IsSelect"), c.blackSelected);
    EXPECT_EQ(game->arr_choice_btn[1]->GetComponent<plat::Animator>()->GetBool("IsSelect"), c.redSelected);
    // True stands for black, false for red.
    EXPECT_EQ(game->answer, c.blackSelected);
    // The card turns only when the timer runs out, and a press after that changes nothing.
    EXPECT_TRUE(game->cards_ani->IsPlaying("card_back_on") || !game->cards_ani->isPlaying());
    ASSERT_TRUE(engine().RunUntil([&] { return !game->is_check; }, 20.0f));
    EXPECT_TRUE(game->cards_ani->IsPlaying("card_turn"));
    // Presses the colour not chosen, since pressing the chosen one again could not reveal a
    // change.
    const bool answer = game->answer;
    (answer ? game->OnClickRed() : game->OnClickBlack());
    EXPECT_EQ(game->answer, answer);
    // The card is not scripted, so the vote may be right or wrong. A wrong one leaves the game by
    // itself; a right one waits at its message and is collected.
    ASSERT_TRUE(engine().RunUntil([&] { return !game->IsPlaying() || game->IsResultPending(); }, 10.0f));
    if (game->IsResultPending()) game->OnClickCollect();
    ASSERT_TRUE(engine().RunUntil([&] { return !game->IsPlaying(); }, 10.0f));
    // Outlasts the 3 s loading screen, so it does not run into the next case.
    seconds(4.0f);
  }
}

TEST_F(DoubleUpGameTest, BigWinOverlayHandsItsWinAndFollowUpToTheGame) {
  me().Chip = 50'000;  // the win was credited when the spin was evaluated
  int followUps = 0;
  const float opened = plat::Time::time();
  gui->ShowWinPopup(
      WinType::BigWin, 7'000, "", [&] { ++followUps; }, false);
  UIWin* win = gui->arr_ui_win_popup[0].get();
  while (plat::Time::time() - opened < 3.0f) step();
  win->WinCountSkip();
  win->OnClickDoubleUp();
  auto* game = dynamic_cast<DoubleUp*>(gui->DoubleUpGame());
  ASSERT_NE(game, nullptr) << "the panel's game is mounted when the panel first shows";
  EXPECT_EQ(game, DoubleUp::Instance());
  EXPECT_TRUE(game->IsPlaying());
  EXPECT_EQ(Text(game->doubleup_bet_text), "7,000");
  // The win itself is the stake: 50,000 - 7,000 = 43,000. The right guess below pays twice that,
  // 14,000, which makes 57,000.
  EXPECT_EQ(me().Chip, 43'000u);
  EXPECT_FALSE(win->gameObject().activeSelf());
  PlayRound(game, Guess::Right);
  game->OnClickCollect();
  EXPECT_EQ(me().Chip, 57'000u);
  ExpectLeftWithOneFollowUp(game, followUps, 0.1f);
  EXPECT_TRUE(gui->IsLobby()) << "no machine is open: the lobby shows again";

  // A second game reuses the mounted panel; started without a follow-up, leaving runs nothing.
  gui->ShowDoubleUp();
  EXPECT_EQ(gui->DoubleUpGame(), game);
  game->StartDoubleUp(1'000, nullptr);
  // The round number must start over, although the game object is the same as before.
  EXPECT_EQ(Text(game->arr_round_text[1]), "ROUND 1");
  EXPECT_TRUE(game->loading_page_obj->activeSelf()) << "the loading page shows first";
  PlayRound(game, Guess::Wrong);
  ASSERT_TRUE(engine().RunUntil([&] { return !game->IsPlaying(); }, 6.0f));
  seconds(5.0f);
  // 57,000 less the lost stake of 1,000.
  EXPECT_EQ(me().Chip, 56'000u);
  EXPECT_EQ(log.errors(), 0);
}

}  // namespace
}  // namespace double_up_test
