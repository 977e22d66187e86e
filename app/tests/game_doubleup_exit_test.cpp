// The card double-up, left from an open machine, shows that machine's own loading page on the way
// back, whatever number it plays under (S021 plays under machine 17's, S017 under its own), and
// the machine keeps that number for its tables. Every catalogue machine, its double-up started
// from its screen, won once and collected.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "engine/doubleup/DoubleUp.h"
#include "every_machine.h"
#include "game_driver.h"
#include "game_registry.h"
#include "lobby/UILoading.h"
#include "machine_player.h"
#include "plat/object.h"

namespace {

class DoubleUpExitTest : public ::testing::TestWithParam<int> {};

TEST_P(DoubleUpExitTest, TheWayBackShowsTheMachinesOwnPage) {
  const int number = GetParam();
  machine_play::MachinePlayer player(&RegisterGame, {.machine = number, .seed = 5});
  std::string why;
  ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
  plat::testing::GameDriver& d = player.driver();
  GUIManager* gui = GUIManager::Instance();
  MyInfo* me = DataManager::Player();
  const int playsAs = me->SlotIndex;
  const UILoading* loading = dynamic_cast<const UILoading*>(gui->ui_loading.get());
  ASSERT_NE(loading, nullptr);
  ASSERT_LT(static_cast<size_t>(number), loading->arr_loading_page_tf.size());
  const plat::Transform* own = loading->arr_loading_page_tf[static_cast<size_t>(number)].get();
  ASSERT_NE(own, nullptr) << "the machine has no loading page";
  gui->ShowDoubleUp();
  auto* game = dynamic_cast<DoubleUp*>(gui->DoubleUpGame());
  ASSERT_NE(game, nullptr);
  game->StartDoubleUp(1'000, nullptr);
  ASSERT_TRUE(d.waitUntil([&] { return game->is_check; }, 15.0f));
  const bool black = DoubleUp::IsBlack(game->arr_card_symbol[static_cast<size_t>(game->questCount)]);
  ASSERT_TRUE(d.click(black ? "**/btn_black" : "**/btn_red").invoked);
  ASSERT_TRUE(d.waitUntil([&] { return d.shown("**/win_popup/content/btn_collect"); }, 15.0f)) << "no collect";
  ASSERT_TRUE(d.click("**/win_popup/content/btn_collect").invoked);
  ASSERT_FALSE(game->IsPlaying()) << "collecting did not end the game";
  d.frames(2);
  const plat::Transform* shown = loading->loading_page_tf.get();
  ASSERT_NE(shown, nullptr) << "no loading page on the way back";
  EXPECT_TRUE(shown->gameObject().activeInHierarchy()) << "the loading page is not drawn";
  EXPECT_EQ(shown, own) << "the way back shows " << shown->gameObject().name << ", not S"
                        << fmt::format("{:03}", number) << "'s page " << own->gameObject().name;
  EXPECT_EQ(me->SlotIndex, playsAs) << "the machine lost the number it plays under";
}

INSTANTIATE_TEST_SUITE_P(Machines, DoubleUpExitTest, ::testing::ValuesIn(every_machine::CatalogueMachines()),
                         [](const ::testing::TestParamInfo<int>& p) { return fmt::format("S{:03}", p.param); });

}  // namespace
