// Entering and leaving a machine through the loading screen.
#include <gtest/gtest.h>

#include "core/tests/gui_fixture.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "lobby/UILoading.h"
#include "plat/time.h"

namespace gui_test {
namespace {

class SlotEntryTest : public GuiFixture {
 protected:
  // Seconds from CreateSlot until the machine is open, and every bar value seen meanwhile.
  float TimeToEnter(std::vector<float>* bar = nullptr) {
    // Time is the engine's own, moved on by step(), so the result does not depend on the speed of
    // the computer. The loop gives up after 10 such seconds instead of hanging.
    const float start = plat::Time::time();
    gui->CreateSlot(kTestMachine);
    // The machine's number is set as soon as CreateSlot returns, well before the loading screen
    // ends; it does not tell that the machine is open.
    EXPECT_EQ(me().SlotIndex, kTestMachine);
    while (!gui->IsInGame() && plat::Time::time() - start < 10) {
      step();
      if (bar) bar->push_back(gui->ui_loading->Progress());
    }
    return plat::Time::time() - start;
  }
};

TEST_F(SlotEntryTest, LoadingLastsThreeSecondsFirstAndCachedAndFirstLoadReportsProgress) {
  std::vector<float> bar;
  const float first = TimeToEnter(&bar);
  EXPECT_GE(first, 3.0f);
  EXPECT_LT(first, 3.1f);
  // The template's progress climbs on the bar before it is filled at completion.
  bool partial = false;
  for (float v : bar) partial = partial || (v > 0 && v < 1);
  EXPECT_TRUE(partial);
  EXPECT_EQ(gui->dic_clone_slot_obj.count(kTestMachine), 1u);
  EXPECT_FALSE(gui->IsLobby());
  ASSERT_NE(gui->CurrentSlot(), nullptr);

  gui->DestroySlot();
  step();
  // The second entry finds the machine already in dic_clone_slot_obj and still takes three
  // seconds, so the wait is a minimum and not the cost of loading.
  const float cached = TimeToEnter();
  EXPECT_GE(cached, 3.0f);
  EXPECT_LT(cached, 3.1f);
  // The screen hides 0.3 s after completing.
  seconds(0.35f);
  EXPECT_FALSE(gui->ui_loading->etc_obj->activeSelf());
}

TEST_F(SlotEntryTest, LeavingShowsTheLobbyKeepsThePopupAndCancelsTheMachinesDelays) {
  EnterMachine();
  plat::GameObject* machine = gui->slot_obj.get();
  ASSERT_NE(machine, nullptr);
  bool delayed = false;
  auto delay = std::make_unique<TweenDelay>(0.5f);
  delay->EndEvent([&] { delayed = true; });
  // The delay is tied to the machine's object, which is what lets it end with the machine.
  AddTween(machine, std::move(delay));
  gui->CreatePopup("GameOption");
  step(31);  // the delay is due in the very next frame (32 x 1/64 s)
  ASSERT_FALSE(delayed);

  gui->DestroySlot();
  EXPECT_FALSE(gui->IsInGame());
  EXPECT_EQ(me().SlotIndex, -1);
  EXPECT_TRUE(gui->IsLobby());
  EXPECT_NE(gui->popup_obj.get(), nullptr);
  EXPECT_TRUE(gui->IsPopup());
  // Well past the due time: 31/64 s had gone by before leaving, and a surviving delay would fire
  // at 32/64 s.
  seconds(1.0f);
  EXPECT_FALSE(delayed);
  EXPECT_NE(gui->popup_obj.get(), nullptr);
}

TEST_F(SlotEntryTest, OverlayCallbackIntoALeftMachineIsSkippedWithAWarning) {
  EnterMachine();
  int paid = 0;
  gui->ShowWinPopup(
      WinType::BigWin, 500, "", [&] { ++paid; }, false);
  gui->DestroySlot();
  step();
  // The overlay outlives the machine and can still be pressed. Its action is dropped, so nothing
  // is paid, but the overlay closes all the same.
  gui->arr_ui_win_popup[0]->OnClickCollect();
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(log.contains("Bind():: skipped a call to destroyed GameObject"));
  EXPECT_FALSE(gui->IsPopup());
}

TEST_F(SlotEntryTest, MissingMachineTemplateIsLoggedAndTheLobbyStays) {
  // Set beforehand so that the later check shows that the failed call left the number alone.
  me().SlotIndex = -1;
  gui->CreateSlot(123);
  EXPECT_TRUE(log.contains("no machine template 'Prefab/123'"));
  EXPECT_EQ(me().SlotIndex, -1);
  // Longer than the three seconds a normal entry takes, so an entry that was merely late would
  // show.
  seconds(4.0f);
  EXPECT_FALSE(gui->IsInGame());
  EXPECT_TRUE(gui->IsLobby());
  EXPECT_FALSE(gui->ui_loading->etc_obj->activeSelf());
}

TEST_F(SlotEntryTest, TimedLoadingFillsOverItsDurationAndRunsItsActionOnce) {
  int runs = 0;
  gui->ShowTimeLoading(-1, 2.0f, [&] { ++runs; });
  EXPECT_EQ(me().SlotIndex, -1);
  seconds(1.0f);
  EXPECT_NEAR(gui->ui_loading->Progress(), 0.5f, 0.02f);
  EXPECT_EQ(runs, 0);
  // Now 2.05 s in: the 2 s bar is full and its action has run, while the screen stays up until
  // about 2.3 s.
  seconds(1.05f);
  EXPECT_EQ(runs, 1);
  EXPECT_FLOAT_EQ(gui->ui_loading->Progress(), 1.0f);
  EXPECT_TRUE(gui->ui_loading->etc_obj->activeSelf());
  seconds(0.35f);
  EXPECT_FALSE(gui->ui_loading->etc_obj->activeSelf());
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace gui_test
