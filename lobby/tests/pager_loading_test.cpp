// The loading screen: its minimum time, waiting for a slow template and the fixed-time form.
#include <gtest/gtest.h>

#include <vector>

#include "core/tests/gui_fixture.h"
#include "lobby/UILoading.h"

namespace gui_test {
namespace {

class LoadingScreenTest : public GuiFixture {
 protected:
  void SetUp() override {
    loading = gui->ui_loading.get();
    plat::Transform* home = loading->loading_page_parent_tf.get();
    loading->arr_loading_page_tf.resize(6);
    plat::GameObject* page = plat::GameObject::Create("page_5", home);
    page->SetActive(false);
    loading->arr_loading_page_tf[5] = &page->transform();
  }
  plat::Transform* Page(int m) { return loading->arr_loading_page_tf[static_cast<size_t>(m)].get(); }
  bool Shown() { return loading->etc_obj->activeSelf(); }

  UILoading* loading = nullptr;
};

// 64 frames a second: 3 s are 192 frames.
TEST_F(LoadingScreenTest, CachedTemplateCompletesAfterExactlyThreeSeconds) {
  EnterMachine();
  gui->DestroySlot();
  step();
  ASSERT_EQ(gui->dic_clone_slot_obj.count(kTestMachine), 1u);

  gui->CreateSlot(kTestMachine);
  EXPECT_FALSE(loading->is_loading);
  step(191);
  EXPECT_FALSE(gui->IsInGame());
  EXPECT_LT(loading->Progress(), 1.0f);
  step();
  EXPECT_TRUE(gui->IsInGame());
  EXPECT_EQ(loading->Progress(), 1.0f);
}

// The bar over the frames of entering the machine, on a first visit (the template loads) and on a
// return visit (it is cached): it starts empty, rises on every frame by about one frame's share of
// the 3 s, and is full on the frame the machine opens.
TEST_F(LoadingScreenTest, TheBarFillsSteadilyToFullOnFirstAndReturnVisits) {
  for (const bool returnVisit : {false, true}) {
    SCOPED_TRACE(returnVisit ? "return visit" : "first visit");
    if (returnVisit) {
      gui->DestroySlot();
      step();
    }
    gui->CreateSlot(kTestMachine);
    std::vector<float> fills{loading->Progress()};
    for (int frame = 0; frame < 400 && !gui->IsInGame(); ++frame) {
      step();
      fills.push_back(loading->Progress());
    }
    ASSERT_TRUE(gui->IsInGame());
    EXPECT_EQ(fills.front(), 0.0f);
    EXPECT_EQ(fills.back(), 1.0f);
    // The bar never runs ahead of the load: it may wait a frame or two for its first report.
    const float perFrame = 1.0f / (64 * UILoading::kMinimumLoadSeconds);
    int still = 0;
    for (size_t i = 1; i < fills.size(); ++i) {
      EXPECT_GE(fills[i], fills[i - 1]) << "frame " << i << ": the bar goes back";
      EXPECT_LE(fills[i] - fills[i - 1], 3 * perFrame) << "frame " << i << ": the bar jumps";
      still = fills[i] == fills[i - 1] ? still + 1 : 0;
      EXPECT_LE(still, 2) << "frame " << i << ": the bar stands still";
    }
  }
}

TEST_F(LoadingScreenTest, SlowLoadCompletesOnTheFirstFrameAfterItIsDone) {
  int runs = 0;
  loading->ShowLoading(5, [&] { ++runs; });
  EXPECT_EQ(me().SlotIndex, 5);
  EXPECT_EQ(loading->loading_page_tf.get(), Page(5));
  EXPECT_TRUE(Page(5)->gameObject().activeSelf());
  seconds(5);
  EXPECT_EQ(runs, 0) << "still loading";
  loading->SetProgress(0.8f);
  loading->is_loading = false;
  step();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(loading->Progress(), 1.0f);
  seconds(1);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(Page(5)->gameObject().activeSelf());
}

TEST_F(LoadingScreenTest, TimedLoadingWithoutAMachineFillsOverItsDurationThenHides) {
  me().SlotIndex = -1;
  int runs = 0;
  loading->ShowTimeLoading(-1, 2.0f, [&] { ++runs; });
  EXPECT_EQ(loading->loading_page_tf.get(), loading->default_page_tf.get());
  EXPECT_TRUE(loading->default_page_tf.get()->gameObject().activeSelf());
  EXPECT_TRUE(Shown());
  step(64);
  EXPECT_NEAR(loading->Progress(), 0.5f, 1.0f / 64);
  step(63);
  EXPECT_EQ(runs, 0);
  step();  // 2 s
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(loading->Progress(), 1.0f);
  step(19);
  EXPECT_TRUE(Shown());
  step();  // 0.3 s later, rounded up to a frame
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(loading->default_page_tf.get()->gameObject().activeSelf());
  EXPECT_FALSE(loading->swap_obj->activeSelf());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(me().SlotIndex, -1);
}

TEST_F(LoadingScreenTest, MachineNumberBeyondThePicturesShowsTheDefaultPicture) {
  loading->ShowTimeLoading(42, 1.0f, nullptr);
  EXPECT_EQ(loading->loading_page_tf.get(), loading->default_page_tf.get());
  EXPECT_TRUE(loading->default_page_tf.get()->gameObject().activeSelf());
  seconds(1.5f);
  EXPECT_FALSE(Shown());
}

TEST_F(LoadingScreenTest, ANewerLoadingScreenReplacesARunningOne) {
  int first = 0, second = 0;
  loading->ShowLoading(5, [&] { ++first; });
  step(10);
  loading->ShowTimeLoading(-1, 1.0f, [&] { ++second; });
  EXPECT_FALSE(Page(5)->gameObject().activeSelf()) << "the earlier picture does not stay under the new one";
  EXPECT_TRUE(loading->default_page_tf.get()->gameObject().activeSelf());
  loading->is_loading = false;
  seconds(4);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace gui_test
