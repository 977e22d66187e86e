#include "engine/ui/PagerButton.h"

#include <utility>

#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace {

class Paged : public plat::Component, public SwipePager {};

class PagerButtonTest : public plat::testing::SceneFixture {};

// A machine's button bound to the pager: its pointer down holds the drag off (and drops one under
// way), its pointer up lets drags start again; a trigger the button already has keeps its entries.
TEST_F(PagerButtonTest, ABoundButtonsPointerHoldsTheDragUntilItGoesUp) {
  Paged* paged = add<Paged>("Machine");
  plat::Button* button = add<plat::Button>("Button");
  auto* trigger = button->gameObject().AddComponent<plat::EventTrigger>();
  int clicks = 0;
  plat::EventTrigger::Entry click;
  click.callback.AddListener([&](plat::PointerEventData&) { ++clicks; });
  trigger->triggers.push_back(std::move(click));
  BindPagerButton(*paged, *button);
  ASSERT_EQ(button->gameObject().GetComponent<plat::EventTrigger>(), trigger);
  plat::PointerEventData data;
  paged->touch_started = true;
  trigger->OnPointerDown(data);
  EXPECT_TRUE(paged->is_btn_down);
  EXPECT_FALSE(paged->touch_started);
  trigger->OnPointerClick(data);
  EXPECT_EQ(clicks, 1);
  trigger->OnPointerUp(data);
  EXPECT_FALSE(paged->is_btn_down);
}

// A button with no trigger gets one.
TEST_F(PagerButtonTest, AButtonWithoutATriggerGetsOne) {
  Paged* paged = add<Paged>("Machine");
  plat::Button* button = add<plat::Button>("Button");
  BindPagerButton(*paged, *button);
  auto* trigger = button->gameObject().GetComponent<plat::EventTrigger>();
  ASSERT_NE(trigger, nullptr);
  plat::PointerEventData data;
  trigger->OnPointerDown(data);
  EXPECT_TRUE(paged->is_btn_down);
}

}  // namespace
