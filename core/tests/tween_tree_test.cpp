// Whole-subtree driver operations (kill, flush, pause, resume), a driver's reset, a tween's own
// pause flag, and the colour, local-move and absolute-rotation tweens.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/tween/PropertyTweens.h"
#include "core/tween/Tweener.h"
#include "core/tween/TweenText.h"
#include "plat/core.h"
#include "plat/render.h"
#include "plat/ui.h"
#include "scene_fixture.h"

namespace {

using plat::GameObject;
using plat::Vec3;

// 1/64-s frames: a tween of 16/64 s ends on the 16th pass.
constexpr float kQuarter = 16.0f / 64;

class TweenTreeTest : public plat::testing::SceneFixture {
 protected:
  // root (driver) -> a (driver) -> a1 (driver); root -> b (no driver) -> b1 (driver). Each
  // driver runs a quarter-second move of +100 in y, chained to a second move, with an end event.
  void Build() {
    root = create("root");
    a = create("a", root);
    a1 = create("a1", a);
    b = create("b", root);
    b1 = create("b1", b);
    for (GameObject* o : {root, a, a1, b1}) {
      auto move = std::make_unique<TweenMoveTo>(0.0f, 100.0f, 0.0f, kQuarter, nullptr);
      move->Next(std::make_unique<TweenMoveTo>(0.0f, 1000.0f, 0.0f, kQuarter, nullptr));
      move->EndEvent([this, o] { ended.push_back(o->name); });
      AddTween(o, std::move(move));
    }
  }
  float Y(GameObject* o) const { return o->transform().localPosition.y; }

  GameObject *root = nullptr, *a = nullptr, *a1 = nullptr, *b = nullptr, *b1 = nullptr;
  std::vector<std::string> ended;
};

TEST_F(TweenTreeTest, KillDropsOnlyThatObjectsDriverWithNoFinalDrawChainOrEndEvent) {
  Build();
  step(4);
  const float before = Y(root);
  KillTween(root);
  EXPECT_EQ(FindTweener(root), nullptr) << "the next AddTween makes a new driver";
  step(40);
  EXPECT_EQ(Y(root), before) << "no final draw and no chained move";
  EXPECT_EQ(root->GetComponent<Tweener>(), nullptr);
  EXPECT_EQ(Y(a), 1100.0f) << "children keep their own drivers";
  EXPECT_EQ(ended, (std::vector<std::string>{"a", "a1", "b1"}));
  KillTween(b);  // no driver: nothing happens
}

TEST_F(TweenTreeTest, FlushPauseAndResumeWalkDownThroughObjectsThatCarryDrivers) {
  struct Case {
    const char* name;
    void (*op)(GameObject*);
    float rootY, aY, a1Y, b1Y;  // after one more frame
  };
  // After 4 of 16 frames every move stands at 25. Flushing jumps a move to its end (100) and the
  // chained move starts there in the same pass; b1 sits under b, which has no driver.
  const float next = 100.0f + 1000.0f / 16;
  const Case cases[] = {
      {"flush", &FlushTween, next, next, next, 31.25f},
      {"pause", &PauseTween, 25.0f, 25.0f, 25.0f, 31.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    ended.clear();
    Build();
    step(4);
    c.op(root);
    step();
    EXPECT_FLOAT_EQ(Y(root), c.rootY);
    EXPECT_FLOAT_EQ(Y(a), c.aY);
    EXPECT_FLOAT_EQ(Y(a1), c.a1Y);
    EXPECT_FLOAT_EQ(Y(b1), c.b1Y);
  }
  // Resumed, the paused moves go on from where they stood.
  ResumeTween(root);
  step();
  EXPECT_FLOAT_EQ(Y(a1), 31.25f);
}

TEST_F(TweenTreeTest, ResetSendsEveryTweenBackToItsStartAndFinishesIt) {
  GameObject* obj = create("obj");
  obj->transform().localPosition = Vec3(0, 10, 0);
  bool done = false;
  auto move = std::make_unique<TweenMoveTo>(0.0f, 100.0f, 0.0f, kQuarter, nullptr);
  move->EndEvent([&] { done = true; });
  Tweener* driver = AddTween(obj, std::move(move));
  step(8);
  driver->Reset();
  step();
  EXPECT_EQ(obj->transform().localPosition, Vec3(0, 10, 0));
  EXPECT_TRUE(done);
}

TEST_F(TweenTreeTest, APausedTweenNeitherAdvancesNorDrawsWhileItsNeighboursRun) {
  GameObject* obj = create("obj");
  auto held = std::make_unique<TweenScale>(2.0f, 2.0f, 2.0f, kQuarter, nullptr);
  Tween* heldRaw = held.get();
  AddTween(obj, std::move(held), std::make_unique<TweenMoveTo>(0.0f, 100.0f, 0.0f, kQuarter, nullptr));
  heldRaw->bPause = true;
  step(8);
  EXPECT_EQ(obj->transform().localScale, Vec3(1, 1, 1));
  EXPECT_EQ(obj->transform().localPosition, Vec3(0, 50, 0));
  EXPECT_FALSE(heldRaw->EndCheck());
  heldRaw->bPause = false;
  step(16);
  EXPECT_EQ(obj->transform().localScale, Vec3(2, 2, 2));
}

TEST_F(TweenTreeTest, MoveLocalEndsAtTheLocalPositionUnderAMovedParent) {
  GameObject* parent = create("parent");
  parent->transform().localPosition = Vec3(100, 100, 0);
  GameObject* obj = create("obj", parent);
  obj->transform().localPosition = Vec3(5, 5, 0);
  AddTween(obj, std::make_unique<TweenMoveLocal>(1.0f, 2.0f, 3.0f, kQuarter, nullptr));
  step(8);
  EXPECT_EQ(obj->transform().localPosition, Vec3(3, 3.5f, 1.5f));
  step(8);
  EXPECT_EQ(obj->transform().localPosition, Vec3(1, 2, 3));
}

TEST_F(TweenTreeTest, RotateToReachesTheAbsoluteAngleWhateverTheStart) {
  const float starts[] = {0.0f, 30.0f, -120.0f};
  for (float start : starts) {
    SCOPED_TRACE(start);
    GameObject* obj = create("obj");
    obj->transform().setLocalEulerAngles(Vec3(0, 0, start));
    AddTween(obj, std::make_unique<Tween2DRotateTo>(90.0f, kQuarter, nullptr));
    step(16);
    // 90 in the sense of Tween2DRotate (clockwise from the front) is -90 about z.
    EXPECT_NEAR(plat::Quat::Angle(obj->transform().localRotation, plat::Quat::Euler(0, 0, -90)), 0.0f, 0.05f);
  }
}

TEST_F(TweenTreeTest, UIColorEasesTheImageAndColorSpreadsToActiveChildren) {
  GameObject* panel = create("panel");
  plat::Image* image = panel->AddComponent<plat::Image>();
  image->color = plat::Color(0, 0, 0, 1);
  AddTween(panel, std::make_unique<TweenUIColor>(plat::Color(1, 0.5f, 0, 0), kQuarter, nullptr));
  step(8);
  EXPECT_FLOAT_EQ(image->color.r, 0.5f);
  EXPECT_FLOAT_EQ(image->color.g, 0.25f);
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);

  GameObject* root = create("root");
  auto* rootSprite = root->AddComponent<plat::SpriteRenderer>();
  GameObject* on = create("on", root);
  auto* onSprite = on->AddComponent<plat::SpriteRenderer>();
  GameObject* off = create("off", root, false);
  auto* offSprite = off->AddComponent<plat::SpriteRenderer>();
  const plat::Color red(1, 0, 0, 1);
  AddTween(root, std::make_unique<TweenColor>(red, kQuarter, nullptr));
  step(16);
  EXPECT_EQ(rootSprite->color, red);
  EXPECT_EQ(onSprite->color, red);
  EXPECT_EQ(offSprite->color, plat::Color(1, 1, 1, 1)) << "an inactive child is left alone";
}

TEST_F(TweenTreeTest, TweenTextCountsInTheShortCurrencyForm) {
  GameObject* obj = create("count");
  plat::Text* text = obj->AddComponent<plat::Text>();
  AddTween(obj, std::make_unique<Util::TweenText>(0, 2'500'000, 9, kQuarter, nullptr));
  step(8);
  EXPECT_EQ(text->text, "$1.25M");
  step(8);
  EXPECT_EQ(text->text, "$2.5M");
}

}  // namespace
