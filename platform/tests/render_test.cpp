// Render data: shader lookup, material properties, mesh checks, line positions, default materials.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/anim.h"
#include "plat/core.h"
#include "plat/render.h"
#include "scene_fixture.h"

namespace plat {
namespace {

// Each name is looked up twice: a known one must give the same pointer both times, while an
// unknown one must give null and warn on both calls. Matching is exact, so a change of case or a
// trailing space already makes a name unknown.
TEST(ShaderTest, FindGivesStablePointersForKnownNamesOnly) {
  struct Case {
    std::string name;
    bool known;
  };
  const std::vector<Case> cases = {
      {"Sprites/Default", true},  {"UI/Default", true},        {"Unlit/Color", true}, {"Unlit/Texture", true},
      {"sprites/default", false}, {"Sprites/Default ", false}, {"", false},           {"Nope", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps the warning counts separate, so the 2 expected below comes
    // from this case's two lookups alone.
    LogCapture cap;
    const Shader* a = Shader::Find(c.name);
    const Shader* b = Shader::Find(c.name);
    if (c.known) {
      // This must be an ASSERT because a is dereferenced below; a failure ends the whole test, not
      // just this case.
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a, b);
      EXPECT_EQ(a->name(), c.name);
      EXPECT_EQ(cap.warnings(), 0);
    } else {
      EXPECT_EQ(a, nullptr);
      EXPECT_EQ(cap.count(LogLevel::Warning, "Shader.Find()"), 2);
    }
  }
}

TEST(MaterialTest, HasPropertyFollowsTheShader) {
  struct Case {
    const char* shader;  // nullptr: a material without shader
    const char* property;
    bool has;
  };
  // The same property can differ by shader: _Color exists on Unlit/Color but not on Unlit/Texture.
  // Property names are case-sensitive, and a material without a shader has none.
  const std::vector<Case> cases = {
      {"Sprites/Default", "_Color", true}, {"Sprites/Default", "_MainTex", true}, {"Sprites/Default", "_color", false},
      {"Unlit/Texture", "_Color", false},  {"Unlit/Color", "_Color", true},       {nullptr, "_Color", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shader ? c.shader : "(none)") + " " + c.property);
    Material m(c.shader ? Shader::Find(c.shader) : nullptr);
    EXPECT_EQ(m.HasProperty(c.property), c.has);
  }
}

TEST(MeshTest, ProblemNamesTheBadListAndClearEmptiesEverything) {
  struct Case {
    const char* name;
    std::vector<int> triangles;
    size_t uvCount;
    size_t colorCount;
    const char* problem;  // substring; "" = drawable
  };
  // Every case uses the same four vertices, so valid indices run from 0 to 3, and uv and colors
  // must each be empty or hold exactly 4 entries. An index of 4 at position 2 is therefore
  // reported as "triangles[2] = 4".
  const std::vector<Case> cases = {
      {"quad", {0, 1, 2, 2, 1, 3}, 4, 0, ""},
      {"no triangles", {}, 0, 4, ""},
      {"index past the vertices", {0, 1, 4}, 4, 0, "triangles[2] = 4"},
      {"negative index", {0, -1, 2}, 4, 0, "triangles[1] = -1"},
      {"incomplete triangle", {0, 1, 2, 3}, 4, 0, "not a multiple of 3"},
      {"uv count", {0, 1, 2}, 3, 0, "uv holds 3"},
      {"color count", {0, 1, 2}, 0, 5, "colors holds 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m;
    m.name = "ribbon";
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    m.triangles = c.triangles;
    m.uv.assign(c.uvCount, Vec2{});
    m.colors.assign(c.colorCount, Color::white());
    const std::string problem = m.Problem();
    // The drawable cases need an exact comparison, since searching for an empty substring succeeds
    // in any message.
    if (std::string(c.problem).empty()) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
      EXPECT_NE(problem.find("ribbon"), std::string::npos) << problem;
    }
    // Clear drops the geometry but keeps the name, and the emptied mesh counts as free of problems
    // even after a bad case.
    m.Clear();
    EXPECT_EQ(m.vertexCount(), 0);
    EXPECT_TRUE(m.triangles.empty() && m.uv.empty() && m.colors.empty());
    EXPECT_EQ(m.Problem(), "");
    EXPECT_EQ(m.name, "ribbon");
  }
}

class RenderComponentsTest : public testing::SceneFixture {};

TEST_F(RenderComponentsTest, LinePositionsStayInRange) {
  LineRenderer* line = add<LineRenderer>("line");
  line->setPositionCount(3);
  line->SetPositions({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});  // the extra point is not taken
  EXPECT_EQ(line->positions(), (std::vector<Vec3>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
  line->SetPositions({{9, 9, 9}});  // fewer: the rest stay
  EXPECT_EQ(line->positions(), (std::vector<Vec3>{{9, 9, 9}, {2, 0, 0}, {3, 0, 0}}));

  // With three points the valid indices are 0 to 2, so 3 and -1 are the nearest misses on either
  // side. Each logs an error and leaves the count alone, whereas reading out of range yields a
  // zero vector.
  line->SetPosition(3, {5, 5, 5});
  line->SetPosition(-1, {5, 5, 5});
  EXPECT_EQ(log.count(LogLevel::Error, "LineRenderer.SetPosition()"), 2);
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(7), Vec3{});

  // A negative count logs an error and is treated as 0, which discards the old points. Growing to
  // 2 afterwards must give zeroed points, not the earlier {2, 0, 0} at index 1.
  line->setPositionCount(-2);
  EXPECT_EQ(line->positionCount(), 0);
  EXPECT_EQ(log.count(LogLevel::Error, "negative count"), 1);
  line->setPositionCount(2);
  EXPECT_EQ(line->GetPosition(1), Vec3{});
}

TEST_F(RenderComponentsTest, EachRendererStartsWithItsOwnColourMaterial) {
  GameObject* go = create("holder");
  std::vector<Renderer*> renderers = {go->AddComponent<SpriteRenderer>(), go->AddComponent<MeshRenderer>(),
                                      go->AddComponent<LineRenderer>()};
  for (Renderer* r : renderers) {
    ASSERT_TRUE(r->material);
    // Comparing pointers works because Shader::Find returns the same object for repeated lookups
    // of a known name.
    EXPECT_EQ(r->material->shader, Shader::Find("Sprites/Default"));
    EXPECT_TRUE(r->material->HasProperty("_Color"));
  }
  // Writing through one renderer's material and reading another's would expose a shared default,
  // since red would then show up on both.
  renderers[0]->material->color = Color::red();
  EXPECT_EQ(renderers[1]->material->color, Color::white());  // not shared
}

TEST_F(RenderComponentsTest, ClipsAnimateSpriteAlphaAndPicture) {
  const Sprite closed("door_closed", {64, 64}, Color::gray(), "CLOSED");
  const Sprite open("door_open", {64, 64}, Color::white(), "OPEN");
  AnimClip clip;
  clip.name = "Door/open";
  clip.length = 1;
  clip.sprites = {&closed, &open};
  clip.tracks.push_back(AnimTrack{"", AnimProp::Alpha, AnimCurve{{{0, 0}, {1, 1}}, AnimCurve::Interp::Linear}, ""});
  // The curve's value is an index into clip.sprites. Constant interpolation holds 0 (closed) until
  // the key at 0.25 s, then switches to 1 (open) with no values in between.
  clip.tracks.push_back(
      AnimTrack{"", AnimProp::SpriteIndex, AnimCurve{{{0, 0}, {0.25f, 1}}, AnimCurve::Interp::Constant}, ""});

  GameObject* go = create("door");
  SpriteRenderer* r = go->AddComponent<SpriteRenderer>();
  Animation* anim = go->AddComponent<Animation>();
  anim->clips = {&clip};
  // The clip is called "Door/open" but is played as "open", so the lookup has to accept the part
  // after the slash.
  ASSERT_TRUE(anim->Play("open"));
  // The expected alphas imply 64 steps per second: 8 steps reach 0.125 s, before the sprite key,
  // and 24 more reach 0.5 s, past it. Alpha rises from 0 to 1 over one second, so it equals the
  // elapsed time.
  step(8);
  EXPECT_FLOAT_EQ(r->color.a, 0.125f);
  EXPECT_EQ(r->sprite, &closed);
  step(24);
  EXPECT_FLOAT_EQ(r->color.a, 0.5f);
  EXPECT_EQ(r->sprite, &open);
  EXPECT_EQ(r->color.r, 1.0f);  // only the alpha is animated
  EXPECT_FALSE(log.contains("nothing on")) << log.dump();
}

}  // namespace
}  // namespace plat
