// Fades: which colour holder an object's fade reads and writes, and how the fade spreads over
// the children.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/tween/TweenAlpha.h"
#include "core/tween/Tweener.h"
#include "plat/core.h"
#include "plat/render.h"
#include "plat/ui.h"
#include "scene_fixture.h"

namespace {

using plat::Color;
using plat::GameObject;

class TweenAlphaTest : public plat::testing::SceneFixture {};

constexpr float kQuarter = 16.0f / 64;  // 16 passes at 1/64 s

// The colour that a fade of this object is seen in (the first holder in the fade's order).
Color Seen(GameObject* go) {
  // The order decides when an object has several holders: a sprite renderer is found before any
  // other renderer, and an image last. Without a holder the default colour comes back.
  if (auto* s = go->GetComponent<plat::SpriteRenderer>()) return s->color;
  if (auto* r = go->GetComponent<plat::Renderer>()) return r->material->color;
  if (auto* l = go->GetComponent<plat::Light>()) return l->color;
  if (auto* i = go->GetComponent<plat::Image>()) return i->color;
  return {};
}

TEST_F(TweenAlphaTest, FadeFromTheCurrentAlphaOfEachKindOfHolder) {
  struct Case {
    const char* name;
    std::function<void(GameObject*)> build;  // gives the object alpha 0.5 in its holder
    float halfway;                           // alpha seen after half the fade to 0
    float end;
  };
  // Three different colour parts, so that a fade writing to the wrong one would show. From alpha
  // 0.5 to 0 over 16 passes, 8 passes give 0.25.
  const Color start{0.2f, 0.4f, 0.6f, 0.5f};
  const Case cases[] = {
      {"sprite renderer", [&](GameObject* go) { go->AddComponent<plat::SpriteRenderer>()->color = start; }, 0.25f, 0},
      {"sprite renderer before an image",
       [&](GameObject* go) {
         // Added first and fully opaque: if the fade went by the order of adding, the sprite
         // renderer's alpha would stay at 0.5.
         go->AddComponent<plat::Image>()->color = Color(1, 1, 1, 1);
         go->AddComponent<plat::SpriteRenderer>()->color = start;
       },
       0.25f, 0},
      {"mesh renderer material",
       [&](GameObject* go) { go->AddComponent<plat::MeshRenderer>()->material->color = start; }, 0.25f, 0},
      {"light", [&](GameObject* go) { go->AddComponent<plat::Light>()->color = start; }, 0.25f, 0},
      {"ui image", [&](GameObject* go) { go->AddComponent<plat::Image>()->color = start; }, 0.25f, 0},
      {"material without _Color is left alone",
       [&](GameObject* go) {
         auto* r = go->AddComponent<plat::MeshRenderer>();
         // This shader has no _Color, so the fade has nothing to write and alpha stays 0.5 to the
         // end.
         r->material = std::make_shared<plat::Material>(plat::Shader::Find("Unlit/Texture"));
         r->material->color = start;
       },
       0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    GameObject* obj = create("obj");
    c.build(obj);
    // A null easing function means a linear fade, which is what the halfway values rely on.
    AddTween(obj, std::make_unique<TweenAlpha>(0.0f, kQuarter, nullptr));
    step(8);
    EXPECT_FLOAT_EQ(Seen(obj).a, c.halfway);
    step(8);
    EXPECT_FLOAT_EQ(Seen(obj).a, c.end);
    EXPECT_EQ(Seen(obj).r, 0.2f) << "only the alpha changes";
    EXPECT_EQ(Seen(obj).b, 0.6f);
  }
}

TEST_F(TweenAlphaTest, ChildrenFadeFromTheirOwnAlphaLinearlyOverTheSameTime) {
  GameObject* parent = create("reels");
  parent->AddComponent<plat::SpriteRenderer>()->color = Color(1, 1, 1, 0.5f);
  GameObject* a = create("a", parent);
  a->AddComponent<plat::SpriteRenderer>()->color = Color(1, 1, 1, 1);
  // Inactive from the start, yet it is given its fade with the others; its time only runs once it
  // is active.
  GameObject* b = create("b", parent, /*active=*/false);
  b->AddComponent<plat::SpriteRenderer>()->color = Color(1, 1, 1, 0.5f);
  GameObject* grandchild = create("g", a);
  grandchild->AddComponent<plat::Light>()->color = Color(1, 1, 1, 0.25f);
  bool ended = false;
  // The easing applies to the parent alone; the children get a linear fade of the same length, so
  // halfway through they have covered a larger share of it.
  auto fade = std::make_unique<TweenAlpha>(0.0f, kQuarter, &Tween::easeInQuad);
  fade->EndEvent([&] { ended = true; });
  AddTween(parent, std::move(fade));
  ASSERT_NE(a->GetComponent<Tweener>(), nullptr) << "children start fading inside AddTween";
  step(8);
  EXPECT_FLOAT_EQ(Seen(parent).a, 0.375f);  // easeInQuad: 0.5 - 0.5 * 0.25
  EXPECT_FLOAT_EQ(Seen(a).a, 0.5f);         // linear from 1
  EXPECT_FLOAT_EQ(Seen(grandchild).a, 0.125f);
  EXPECT_FLOAT_EQ(Seen(b).a, 0.5f) << "an inactive child stands still";
  b->SetActive(true);
  // The fades began together, but b has only these 8 of its 16 passes: it goes from 0.5 to 0.25,
  // and the parent's end event does not wait for it.
  step(8);
  EXPECT_TRUE(ended);
  EXPECT_FLOAT_EQ(Seen(parent).a, 0);
  EXPECT_FLOAT_EQ(Seen(a).a, 0);
  EXPECT_FLOAT_EQ(Seen(grandchild).a, 0);
  EXPECT_FLOAT_EQ(Seen(b).a, 0.25f) << "it continues when active again";
}

TEST_F(TweenAlphaTest, FixedStartAppliesToTheWholeSubtreeAndAMaterialWithoutColourStillSpreads) {
  GameObject* parent = create("panel");
  auto* r = parent->AddComponent<plat::MeshRenderer>();
  r->material = std::make_shared<plat::Material>(plat::Shader::Find("Unlit/Texture"));
  GameObject* child = create("child", parent);
  child->AddComponent<plat::SpriteRenderer>()->color = Color(1, 1, 1, 0.1f);
  // With a start given, the child begins at 1 whatever alpha it had, so its 0.1 is overwritten.
  // The parent's material cannot show the fade but still passes it on.
  AddTween(parent, std::make_unique<TweenAlpha>(1.0f, 0.5f, kQuarter, nullptr));
  EXPECT_FLOAT_EQ(Seen(child).a, 1) << "first draw at the given start";
  step(16);
  EXPECT_FLOAT_EQ(Seen(child).a, 0.5f);
  EXPECT_EQ(r->material->color, Color::white());
}

}  // namespace
