// S017 entered from the lobby scene on a fixed frame with scripted draws: hold-to-auto with its
// clip on the game clock, the two ways out, the spin statistics, the box pictures by prize class
// and the pay table's units. (Its free games whatever the chips: app/tests, beside S011's.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GUIManager.h"
#include "core/SlotInfo.h"
#include "engine/ui/UIWin.h"
#include "lobby/UILoading.h"
#include "BoxBonus.h"
#include "VideoFixture.h"
#include "VideoViews.h"
#include "engine/ui/UIResultWin.h"
#include "VideoViews.h"
#include "plat/anim.h"
#include "S017.h"

namespace {

using video_test::VideoFixture;

const std::vector<std::vector<int>> kLineWin{{0, 1, 2, 3, 4}, {9, 9, 9, 5, 6}, {4, 3, 0, 1, 2}};

class S017Test : public VideoFixture {
 protected:
  S017Test() : VideoFixture(&video_test::WithScene<RegisterS017>, s017::kNumber, s017::kSlotIndex) {}

  int64_t Spins() const { return data->spinLedger.SpinCount(); }

  // Waits for the choice after a trigger and takes the free games.
  bool ChooseFreeGames() {
    if (!engine().RunUntil([&] { return !reels->AnswerPath().empty(); }, 15.0f)) return false;
    results.PushInt(7);  // the free-games face
    reels->OnClickSelectBonusGame(0);
    return true;
  }
};

// Through the drop-in SPIN is drawn greyed, and a press does nothing; once the symbols have landed
// it is live and a press spins.
TEST_F(S017Test, SpinIsGreyedUntilTheDropInHasLanded) {
  ASSERT_NE(machine, nullptr);
  int liveEarly = 0;
  for (int frame = 0; !info->IsReadyPlay && frame < 600; ++frame) {
    step(1);
    if (!info->IsReadyPlay && SpinButton()->interactable) ++liveEarly;
  }
  EXPECT_EQ(liveEarly, 0) << "frames with SPIN live before a press could spin";
  step(1);
  EXPECT_TRUE(SpinButton()->interactable);
  machine->OnClickSpinButton();
  EXPECT_EQ(Spins(), 1);
}

TEST_F(S017Test, AOneSecondHoldPlaysAutoAndSpinsAQuarterSecondLater) {
  ASSERT_TRUE(WaitReady());
  const plat::Animator* clip = SpinButton()->gameObject().GetComponent<plat::Animator>();
  ASSERT_NE(clip, nullptr) << "the spin button carries the Auto clip";
  const int64_t spins = Spins();
  machine->OnSpinButtonDown();
  seconds(0.98f);
  EXPECT_FALSE(info->IsAutoPlay);
  EXPECT_NE(clip->CurrentState(), "Auto");
  seconds(0.04f);
  EXPECT_TRUE(info->IsAutoPlay);
  EXPECT_EQ(clip->CurrentState(), "Auto");
  EXPECT_FALSE(info->IsReadyPlay) << "not ready while the clip plays";
  EXPECT_EQ(Spins(), spins);
  seconds(0.2f);
  EXPECT_EQ(Spins(), spins) << "no spin before 1.25 s";
  seconds(0.05f);
  EXPECT_EQ(Spins(), spins + 1) << "the first auto spin at 1.25 s";
  EXPECT_TRUE(info->IsReadyPlay);
  machine->OnSpinButtonUp();
  ASSERT_TRUE(engine().RunUntil([&] { return Spins() >= spins + 3; }, 60.0f)) << "auto play goes on";
}

TEST_F(S017Test, TheLobbyButtonShowsTheLoadingScreenForTwoSecondsAndTheBackKeyLeavesWithout) {
  ASSERT_TRUE(WaitReady());
  machine->OnClickLobbyButton();
  seconds(0.1f);
  EXPECT_EQ(gui->slot_obj.get(), nullptr) << "left";
  EXPECT_TRUE(LoadingShown());
  seconds(1.8f);
  EXPECT_TRUE(LoadingShown());
  seconds(0.5f);
  EXPECT_FALSE(LoadingShown()) << "gone after 2 s";

  EnterFromLobby(s017::kNumber, [](MyInfo&) {});
  ASSERT_TRUE(WaitReady());
  // Held spin button: the back key refuses.
  machine->OnSpinButtonDown();
  machine->OnClickCashOutButton();
  seconds(0.1f);
  EXPECT_NE(gui->slot_obj.get(), nullptr) << "the back key waits while the spin button is held";
  machine->OnSpinButtonUp();
  machine->OnClickCashOutButton();
  seconds(0.1f);
  EXPECT_EQ(gui->slot_obj.get(), nullptr);
  EXPECT_FALSE(LoadingShown());
}

TEST_F(S017Test, SpinCountRisesOnPlainBaseSpinsOnly) {
  ASSERT_TRUE(WaitReady());
  const int32_t before = me->GetSpinData().SpinCount;
  ScriptBaseWindow(kLineWin);
  machine->OnClickSpinButton();
  EXPECT_EQ(me->GetSpinData().SpinCount, before + 1) << "a plain base spin";
  ASSERT_TRUE(engine().RunUntil([&] { return Idle() && !gui->IsPopup(); }, 30.0f));
  machine->is_win_cheat = true;
  machine->win_cheat = WinType::BigWin;
  machine->OnClickSpinButton();
  EXPECT_EQ(me->GetSpinData().SpinCount, before + 1) << "a test-panel win";
  ASSERT_TRUE(engine().RunUntil([&] { return Overlay() != nullptr; }, 15.0f));
  UIWin* overlay = Overlay();
  overlay->WinCountSkip();
  overlay->OnClickCollect();
  ASSERT_TRUE(engine().RunUntil([&] { return Idle() && !gui->IsPopup(); }, 30.0f));
  // A drawn trigger: scatters on reels 1, 3 and 5.
  ScriptBaseWindow({{21, 1, 21, 3, 21}, {5, 6, 0, 1, 2}, {3, 4, 5, 6, 0}});
  machine->OnClickSpinButton();
  EXPECT_TRUE(reels->record.freeGamesWon);
  EXPECT_EQ(me->GetSpinData().SpinCount, before + 1) << "a trigger";
  ASSERT_TRUE(ChooseFreeGames());
  ASSERT_TRUE(engine().RunUntil([&] { return info->IsRemainFreeGames; }, 10.0f));
  const int left = info->FreeGamesCount;
  ASSERT_TRUE(engine().RunUntil([&] { return info->FreeGamesCount < left; }, 10.0f));
  EXPECT_EQ(me->GetSpinData().SpinCount, before + 1) << "a free spin";
}

struct BoxClass {
  double share;  // the prize in multiples of the total bet
  int picture;
};

class S017BoxClassTest : public S017Test, public ::testing::WithParamInterface<BoxClass> {};

TEST_P(S017BoxClassTest, APrizeTakesThePicturesOfItsClassWhenOpenedAndWhenRevealed) {
  const BoxClass c = GetParam();
  EXPECT_EQ(VideoBonusGame::GetBoxSpriteIndex(c.share * 1000, 1000), c.picture);
  ASSERT_TRUE(WaitReady());
  VideoBonusGame* bonus = reels->bonusGame.get();
  ASSERT_NE(bonus, nullptr);
  ASSERT_EQ(bonus->arr_box_sprites.size(), 3u);
  ASSERT_EQ(bonus->arr_open_box_sprites.size(), 3u);
  // Every prize of this class: the first pick opens one, the end reveals the rest.
  bonus->arr_dividend.assign(12, c.share);
  bonus->arr_dividend.insert(bonus->arr_dividend.end(), {0, 0, 0});
  uint64_t afterPress = 0;
  ASSERT_EQ(StartBoxBonus(afterPress), bonus);
  const auto pictures = [&](const VideoBonusButton& box) {
    return std::pair{box.box_img->sprite, box.open_box_img->sprite};
  };
  const auto expected = std::pair{bonus->arr_box_sprites[static_cast<size_t>(c.picture)],
                                  bonus->arr_open_box_sprites[static_cast<size_t>(c.picture)]};
  VideoBonusButton& first = *bonus->arr_select_btn[0];
  bonus->OnClickSelect(0);
  EXPECT_EQ(pictures(first), expected) << "opened";
  // Pick on until an empty box ends the game; every other prize box is revealed with its class.
  ASSERT_GE(PickToTheEnd(bonus), 1);
  int revealedPrizes = 0;
  for (int k = 0; k < static_cast<int>(bonus->arr_select_btn.size()); ++k)
    if (bonus->arr_win_dividend[static_cast<size_t>(k)] > 0) ++revealedPrizes;
  EXPECT_EQ(revealedPrizes, 12);
  for (const auto& box : bonus->arr_select_btn) {
    if (box->multi_text->text.empty() && box->dis_multi_text->text.empty()) continue;  // an empty box
    EXPECT_EQ(pictures(*box), expected) << box->gameObject().name;
  }
}

INSTANTIATE_TEST_SUITE_P(Shares, S017BoxClassTest,
                         ::testing::Values(BoxClass{0.59, 0}, BoxClass{0.6, 1}, BoxClass{0.99, 1}, BoxClass{1.0, 2}),
                         [](const auto& p) {
                           return "Picture" + std::to_string(p.param.picture) + "At" +
                                  std::to_string(static_cast<int>(p.param.share * 100));
                         });

// At the top bet a prize runs to ten digits: each figure is sized to stay inside its box.
TEST_F(S017Test, BoxPrizesAtTheTopBetStayInsideTheirBoxes) {
  ASSERT_TRUE(WaitReady());
  machine->ChangeBetting(static_cast<int>(s017::kBets.size()) - 1);
  me->Chip = 100'000'000'000;
  uint64_t afterPress = 0;
  VideoBonusGame* bonus = StartBoxBonus(afterPress);
  ASSERT_NE(bonus, nullptr);
  ASSERT_GE(PickToTheEnd(bonus), 2);
  size_t longest = 0;
  for (const auto& box : bonus->arr_select_btn)
    for (const plat::Text* t : {box->multi_text.get(), box->dis_multi_text.get()}) {
      if (t->text.empty()) continue;
      longest = std::max(longest, t->text.size());
      EXPECT_LE(VideoBonusButton::kFigureEm * static_cast<float>(t->fontSize * static_cast<int>(t->text.size())),
                VideoBonusButton::kFigureShare * t->transform().sizeDelta.x)
          << t->text << " at size " << t->fontSize;
    }
  EXPECT_GE(longest, 11u) << "ten digits and their separators";
}

TEST_F(S017Test, ThePayTableGivesEachPayInLineBets) {
  ASSERT_TRUE(WaitReady());
  machine->OnClickInfoButton();
  const auto* table = machine->paytable_obj->GetComponent<VideoPayTable>();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->pay_rows.size(), 10u);
  // Symbol 9 pays three, four and five of a kind and also two.
  const std::string row = table->pay_rows[9]->text;
  for (const char* run : {"5 = ", "4 = ", "3 = ", "2 = "}) {
    const size_t at = row.find(run);
    ASSERT_NE(at, std::string::npos) << row;
    EXPECT_NE(row.find("×BET", at), std::string::npos) << row;
  }
  EXPECT_EQ(table->pay_rows[0]->text.find("2 = "), std::string::npos) << "symbol 0 pays no two";
}

TEST_F(S017Test, TheDeveloperLoopDrawsNoResultAndChangesNothing) {
  ASSERT_TRUE(WaitReady());
  const size_t resultDraws = results.tape().size();
  const uint64_t chips = me->Chip;
  log.clear();
  const int hits = static_cast<const S017*>(machine)->testSpin();
  EXPECT_NEAR(hits, 215'500, 2'060);  // a million draws at 2155 in 10,000: five sigma
  EXPECT_EQ(results.tape().size(), resultDraws);
  EXPECT_EQ(me->Chip, chips);
  EXPECT_TRUE(info->IsReadyPlay);
  EXPECT_EQ(log.entries().size(), 0u) << log.dump();
}

// The total panel counted up by itself keeps its final figure up, SKIP greyed, for 1.5 s before
// it closes.
TEST_F(S017Test, TheTotalPanelKeepsItsTotalUpAfterItsCount) {
  ASSERT_TRUE(WaitReady());
  VideoUIWin* panel = reels->free_ui_win.get();
  ASSERT_NE(panel, nullptr);
  bool closed = false;
  panel->ShowWin(
      WinType::Win, 123'456, std::string(), [&] { closed = true; }, 30);
  seconds(UIResultWin::kCount + 0.05f);
  EXPECT_EQ(panel->textWinChip->text, "123,456");
  EXPECT_FALSE(panel->btn_skip->interactable);
  seconds(UIResultWin::kSkipFlagDelay - 0.1f);
  EXPECT_TRUE(panel->Showing()) << "the total still up";
  EXPECT_FALSE(closed);
  EXPECT_TRUE(engine().RunUntil([&] { return closed; }, 5.0f)) << "then it closes";
}

}  // namespace
