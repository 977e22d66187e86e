#pragma once
// A player in one of the video machines that play S021's game, entered from the lobby with
// chips: its controller and reel machine, the last spin booked, and a feature played to its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/GUIManager.h"
#include "engine/ui/UIWin.h"
#include "entered_machine_fixture.h"
#include "lobby/UILoading.h"
#include "plat/random.h"
#include "S013.h"
#include "S017.h"

template <class Machine, class Reels>
class VideoGameTest : public EnteredMachineTest<Machine> {
 protected:
  using Entered = EnteredMachineTest<Machine>;
  using Entered::info;
  using Entered::LastSpin;
  using Entered::machine;
  using Entered::player;

  VideoGameTest(int catalogue, uint64_t chips) : Entered({.machine = catalogue, .seed = 11, .chips = chips}) {}
  ~VideoGameTest() override { plat::ResultRandom::SetSource(previous); }

  void Bind() override {
    Entered::Bind();
    if (::testing::Test::HasFatalFailure()) return;
    reels = dynamic_cast<Reels*>(machine->reelMachine.get());
    ASSERT_NE(reels, nullptr);
  }

  // A spin with the cheat panel's free games; `choice` is the draw the choice screen takes
  // (below 5: the box bonus). Played until the machine is idle again.
  void PlayFeature(int choice) {
    machine->is_free_cheat = true;
    std::string why;
    ASSERT_TRUE(player.PressSpin(why)) << why;
    ASSERT_TRUE(player.driver().waitUntil([&] { return !reels->AnswerPath().empty(); }, 30.0f)) << "no choice screen";
    previous = &plat::ResultRandom::Source();
    results.PushInt(choice);
    plat::ResultRandom::SetSource(&results);
    ASSERT_TRUE(player.driver().waitUntil(
        [&] {
          player.AnswerOnce();
          return player.Idle();
        },
        400.0f))
        << "the feature did not end";
  }

  // Presses spin with the test panel's `cheat` on and plays until the machine is idle with no
  // feature left, the player answering its choices, picks and panels; the spin booked.
  const SpinOutcome& PlayCheat(bool Slot::*cheat) {
    machine->*cheat = true;
    std::string why;
    EXPECT_TRUE(player.PressSpin(why)) << why;
    EXPECT_TRUE(player.driver().waitUntil(
        [&] {
          player.AnswerOnce();
          return !info().IsRemainFreeGames && !info().IsRemainBonusGames && player.Idle();
        },
        400.0f))
        << "the feature did not end";
    return LastSpin();
  }

  // The big-win overlay, while one shows.
  UIWin* Overlay() const {
    for (const auto& ref : GUIManager::Existing()->arr_ui_win_popup)
      if (UIWin* o = ref.get(); o && o->gameObject().activeInHierarchy()) return o;
    return nullptr;
  }

  // The next free spin of S017, S011 or S013 with every cell of reels 2 to 5 wild and reel 1 all
  // aces (S017), melons (S011) or crowns (S013): every line pays five of a kind, a big win.
  void ScriptWildFreeSpin(int catalogue) {
    if (catalogue == s013::kNumber) {
      for (int row = 0; row < 3; ++row) results.PushInt(9);
      for (int cell = 0; cell < 12; ++cell) results.PushInt(0);
      return;
    }
    if (catalogue == s017::kNumber) {
      for (int row = 0; row < 3; ++row) results.PushInt(5);
      for (int cell = 0; cell < 12; ++cell) results.PushInt(reels->settings.draw.normalCount);
      return;
    }
    results.PushInt(1094);  // twelve wilds
    for (int reel = 1; reel < 5; ++reel)
      for (int row = 0; row < 3; ++row) results.PushInts({row, reel});
    for (int row = 0; row < 3; ++row) results.PushInt(5);
  }

  // The lobby button: the lobby at once under the loading screen, which goes 2 s later.
  void LeaveThroughTheLoadingScreen() {
    machine->OnClickLobbyButton();
    player.driver().seconds(0.5f);
    GUIManager* gui = GUIManager::Existing();
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui->slot_obj.get(), nullptr);
    const plat::GameObject* loading = gui->ui_loading ? gui->ui_loading->etc_obj.get() : nullptr;
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->activeInHierarchy()) << "the loading screen over the lobby";
    player.driver().seconds(2.0f);
    EXPECT_FALSE(loading->activeInHierarchy());
  }

  // Starts the game again: the player's `chips` were saved, and nothing went wrong on the way (the
  // lobby's popup not built yet aside).
  void ExpectSavedAfterRestart(uint64_t chips) {
    plat::ResultRandom::SetSource(previous);
    player.Restart();
    EXPECT_EQ(DataManager::Instance()->myInfo->Chip, chips) << "saved";
    const auto& log = player.driver().log();
    EXPECT_EQ(log.errors(), log.count(plat::LogLevel::Error, "no popup template 'Prefab/Newbie_Popup'")) << log.dump();
  }

  Reels* reels = nullptr;
  plat::ScriptedSource results{plat::ScriptedSource::Fallback::Seeded, 5};
  plat::RandomSource* previous = nullptr;
};
