// Tweens of the transform: where each reads its start and where it ends.
#include <gtest/gtest.h>

#include <memory>

#include "core/tween/PropertyTweens.h"
#include "core/tween/Tweener.h"
#include "plat/core.h"
#include "scene_fixture.h"

namespace {

using plat::GameObject;
using plat::Vec3;

class PropertyTweenTest : public plat::testing::SceneFixture {};

// 1/64-s frames: a tween of 16/64 s ends on the 16th pass.
constexpr float kQuarter = 16.0f / 64;

TEST_F(PropertyTweenTest, MoveToIsRelativeToWhereTheObjectIsWhenItStarts) {
  GameObject* obj = create("reel");
  obj->transform().localPosition = Vec3(5, 3, 0);
  // The null easing runs linearly, as the halfway check further down shows: 8 of 16 frames cover 5
  // of the 10 units.
  AddTween(obj, std::make_unique<TweenMoveTo>(0.0f, -10.0f, 0.0f, kQuarter, nullptr));
  step(16);
  EXPECT_EQ(obj->transform().localPosition, Vec3(5, -7, 0));
  // The second tween reads its start anew, at y = -7 where the first one ended, so it passes -12
  // and ends at -17.
  AddTween(obj, std::make_unique<TweenMoveTo>(0.0f, -10.0f, 0.0f, kQuarter, nullptr));
  step(8);
  EXPECT_EQ(obj->transform().localPosition, Vec3(5, -12, 0));
  step(8);
  EXPECT_EQ(obj->transform().localPosition, Vec3(5, -17, 0));
}

TEST_F(PropertyTweenTest, MoveEndsAtTheWorldPositionWhereverItStarted) {
  struct Case {
    const char* name;
    Vec3 parentPos;
    Vec3 localPos;
  };
  // In the last row the object starts at world (103, -46, 5) and has to end at local (-99, 52, 3),
  // so a tween that wrote its target into localPosition would fail there.
  const Case cases[] = {
      {"root at the origin", {0, 0, 0}, {0, 0, 0}},
      {"root elsewhere", {0, 0, 0}, {-40, 7, 2}},
      {"child of a moved parent", {100, -50, 0}, {3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    GameObject* parent = create("parent");
    parent->transform().localPosition = c.parentPos;
    GameObject* obj = create("obj", parent);
    obj->transform().localPosition = c.localPos;
    AddTween(obj, std::make_unique<TweenMove>(1.0f, 2.0f, 3.0f, kQuarter, &Tween::easeOutCubic));
    step(16);
    // The comparison is exact, so the last draw has to land on the target itself, without a
    // rounding remainder from the cubic curve.
    EXPECT_EQ(obj->transform().position(), Vec3(1, 2, 3));
  }
}

TEST_F(PropertyTweenTest, ParabolaPeaksAtTheTargetHeightAndComesBack) {
  GameObject* obj = create("coin");
  obj->transform().localPosition = Vec3(0, 0, 0);
  // The arguments are the x target, the peak height and the z target. x and z run evenly, so they
  // stand at 4 and 2 at half time, while y follows the parabola up to 20 and back to 0.
  AddTween(obj, std::make_unique<TweenParabola>(8.0f, 20.0f, 4.0f, kQuarter));
  step(8);
  EXPECT_EQ(obj->transform().position(), Vec3(4, 20, 2));
  step(8);
  EXPECT_EQ(obj->transform().position(), Vec3(8, 0, 4));
}

TEST_F(PropertyTweenTest, ScaleAndPopStartFromTheirOwnStartValues) {
  GameObject* credit = create("credit");
  credit->transform().localScale = Vec3(2, 2, 2);
  // The target is an absolute scale, not a factor: halfway from 2 to 1.5 is 1.75, and halfway from
  // 2 to 1 is 1.5.
  AddTween(credit, std::make_unique<TweenScale>(1.5f, 1.5f, 1.0f, kQuarter, nullptr));
  EXPECT_EQ(credit->transform().localScale, Vec3(2, 2, 2)) << "first draw at progress 0";
  step(8);
  EXPECT_EQ(credit->transform().localScale, Vec3(1.75f, 1.75f, 1.5f));

  GameObject* badge = create("badge");
  badge->transform().localScale = Vec3(2, 2, 2);
  AddTween(badge, std::make_unique<TweenPop>(kQuarter));
  // AddTween draws at once, before any step. The pop ignores the scale of 2 it finds, begins just
  // above zero and always ends at 1.
  EXPECT_EQ(badge->transform().localScale, Vec3(0.0001f, 0.0001f, 0.0001f));
  step(16);
  EXPECT_EQ(badge->transform().localScale, Vec3(1, 1, 1));
}

TEST_F(PropertyTweenTest, Rotate2DTurnsRelativeToTheStartingRotation) {
  GameObject* obj = create("wheel");
  obj->transform().setLocalEulerAngles(Vec3(0, 0, 30));
  auto first = std::make_unique<Tween2DRotate>(90.0f, 2.0f, nullptr);
  // Next takes ownership of the second turn, so handing over the first one passes the whole chain
  // to the driver.
  first->Next(std::make_unique<Tween2DRotate>(90.0f, 2.0f, nullptr));
  AddTween(obj, std::move(first));
  step(64);
  // Half of the first turn: clockwise seen from the front lowers the z angle.
  EXPECT_NEAR(obj->transform().localEulerAngles().z, 345, 1e-3);
  step(64);
  // The first turn has ended and the second has taken its first step in the same pass.
  EXPECT_NEAR(obj->transform().localEulerAngles().z, 300 - 90.0f / 128, 1e-3);
  // The second turn lasts 128 passes and has already had one, so it ends at 300 - 90 = 210 with a
  // pass to spare, and the driver, left without tweens, is gone by the check below.
  step(128);
  EXPECT_NEAR(obj->transform().localEulerAngles().z, 210, 1e-3);
  EXPECT_EQ(obj->GetComponent<Tweener>(), nullptr);
}

}  // namespace
