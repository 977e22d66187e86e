// A player in the lobby scene enters the test machine and spins: the reels turn and stop on the
// scripted window, the win's line is drawn, the information bar counts the win, and the big win
// is taken into the card double-up, won once and collected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "engine/doubleup/DoubleUp.h"
#include "engine/paylines/PayLinesPool.h"
#include "core/SlotInfo.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIWin.h"
#include "game_fixture.h"
#include "lobby/UILoading.h"

namespace game_test {
namespace {

class MachineGameTest : public GameTest {
 protected:
  MachineGameTest() {
    Boot("Lobby_tidecrown");
    d().frames(1);
    PlayFirstRunAsGuest();
    EXPECT_TRUE(gui()->IsLobby());
  }
  bool LoadingShown() { return gui()->ui_loading->etc_obj->activeInHierarchy(); }
  GUIManager* gui() { return GUIManager::Instance(); }
  MyInfo& me() { return *DataManager::Instance()->myInfo; }
  SlotInfo& info() { return *DataManager::Instance()->slotInfo; }
  std::string PathOf(const plat::Component* c) { return plat::testing::GameDriver::PathOf(&c->gameObject()); }
};

TEST_F(MachineGameTest, ASpinStopsOnTheWindowDrawsTheLineCountsTheWinAndTheDoubleUpIsCollected) {
  gui()->CreateSlot(test_machine::kNumber);
  ASSERT_TRUE(d().waitUntil([&] { return gui()->IsInGame() && info().IsReadyPlay && !LoadingShown(); }, 10.0f));
  EXPECT_FALSE(gui()->IsLobby());
  auto* machine = dynamic_cast<TestMachine*>(gui()->CurrentSlot());
  ASSERT_NE(machine, nullptr);
  TestReelMachine* reels = machine->reelMachine.get();
  ASSERT_NE(reels->GetPayLinesPool(), nullptr);
  ASSERT_NE(machine->information.get(), nullptr);

  // Five of symbol 3 across the middle row (line 0), a win of ten total bets: a big win.
  const std::vector<int> window{1, 2, 4, 0, 1,  //
                                3, 3, 3, 3, 3,  //
                                0, 4, 2, 1, 0};
  const uint64_t bet = info().TotalBet;
  const uint64_t win = bet * 10;
  machine->nextWindow = window;
  machine->nextWin = win;
  machine->nextWinLines = {WinLine(0, 5, 10, 0)};
  const uint64_t before = me().Chip;

  const plat::testing::ClickResult spin = d().click(PathOf(machine->uiButton->arrSpinButton[UIButton::kSpin].get()));
  ASSERT_TRUE(spin.invoked) << "the press hit " << spin.hitPath;
  d().frames(5);
  EXPECT_TRUE(reels->GetReel(0)->isSpinning);
  EXPECT_EQ(me().Chip, before - bet + win) << "the result is paid at the press";
  ASSERT_TRUE(d().waitUntil([&] { return reels->IsStoppedAllReels(); }, 10.0f));
  for (int reel = 0; reel < 5; ++reel)
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(reels->VisibleCell(reel, row)->Index, window[static_cast<size_t>(row * 5 + reel)])
          << "reel " << reel << " row " << row;

  // The winning line is drawn, no other; the bar counts up towards the win.
  d().frames(2);
  const PayLinesPool* pool = reels->GetPayLinesPool();
  for (int l = 0; l < pool->LineCount(); ++l)
    EXPECT_EQ(pool->transform().GetChild(l)->gameObject().activeSelf(), l == 0) << "line " << l;
  const UIInformation* bar = machine->information.get();
  EXPECT_TRUE(bar->isSpinWin);
  const std::string early = bar->spin_win_text->text;
  d().seconds(0.4f);
  EXPECT_NE(bar->spin_win_text->text, early) << "the win line counts";

  // The big-win overlay counts the win and offers the double-up once its count ends.
  UIWin* bigWin = gui()->arr_ui_win_popup[0].get();
  ASSERT_TRUE(d().waitUntil([&] { return bigWin->gameObject().activeInHierarchy(); }, 5.0f));
  // The player skips the long count; the offer follows.
  ASSERT_TRUE(d().waitUntil([&] { return bigWin->btn_skip->interactable; }, 10.0f));
  ASSERT_TRUE(d().click(PathOf(bigWin) + "/btn_skip").invoked);
  ASSERT_TRUE(d().waitUntil([&] { return Active(PathOf(bigWin) + "/btn_doubleup"); }, 15.0f));
  ASSERT_TRUE(d().click(PathOf(bigWin) + "/btn_doubleup").invoked);
  auto* game = dynamic_cast<DoubleUp*>(gui()->DoubleUpGame());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(me().Chip, before - bet) << "the win is the stake";

  // The player picks the colour of the card about to turn, then collects twice the stake.
  ASSERT_TRUE(d().waitUntil([&] { return game->is_check; }, 15.0f));
  const bool black = DoubleUp::IsBlack(game->arr_card_symbol[static_cast<size_t>(game->questCount)]);
  ASSERT_TRUE(d().click(black ? "**/btn_black" : "**/btn_red").invoked);
  ASSERT_TRUE(d().waitUntil([&] { return Active("**/win_popup/content/btn_collect"); }, 15.0f));
  ASSERT_TRUE(d().click("**/win_popup/content/btn_collect").invoked);
  EXPECT_EQ(me().Chip, before - bet + 2 * win);

  // The loading screen takes the player back to the machine, ready for the next spin.
  ASSERT_TRUE(d().waitUntil([&] { return !game->IsPlaying() && !gui()->IsPopup(); }, 15.0f));
  ASSERT_TRUE(d().waitUntil([&] { return machine->uiButton->InteractableSpinButton(); }, 15.0f));
  EXPECT_TRUE(gui()->IsInGame());
  EXPECT_EQ(d().log().errors(), 0) << d().log().dump();
  d().restart();
  EXPECT_EQ(DataManager::Instance()->myInfo->Chip, before - bet + 2 * win) << "saved";
}

}  // namespace
}  // namespace game_test
