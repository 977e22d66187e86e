// Transform: world placement through parents, reparenting with and without keeping the world
// placement, sibling order, rects and bad input.
#include <gtest/gtest.h>

#include "plat/core.h"
#include "scene_fixture.h"

namespace plat {
namespace {

// Compares with a small tolerance because rotations leave rounding errors; 90 degrees does not
// turn (1, 0, 0) into an exact (0, 1, 0).
void ExpectNear(Vec3 got, Vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

class TransformTest : public testing::SceneFixture {};

TEST_F(TransformTest, WorldPlacementComposesScaleRotationAndTranslation) {
  // parent at (100, 50), turned 90 degrees about z, scaled 2; child at local (10, 0).
  Transform& p = create("p")->transform();
  p.localPosition = {100, 50, 0};
  p.localRotation = Quat::Euler(0, 0, 90);
  p.localScale = {2, 2, 1};
  Transform& c = create("c", &p.gameObject())->transform();
  c.localPosition = {10, 0, 0};
  c.localScale = {0.5f, 3, 1};

  // Scale comes first, then rotation, then translation: (10, 0) becomes (20, 0), turns to (0, 20)
  // and lands at (100, 70).
  ExpectNear(c.position(), {100, 70, 0}, "child world position");
  ExpectNear(c.lossyScale(), {1, 6, 1}, "lossy scale");
  ExpectNear(c.eulerAngles(), {0, 0, 90}, "world rotation");
  ExpectNear(c.TransformDirection({1, 0, 0}), {0, 1, 0}, "direction ignores scale and position");
  ExpectNear(p.InverseTransformPoint(c.position()), c.localPosition, "inverse point");
  // The child's own scale applies too: x = 2 becomes 1, the offset makes it 11, the parent doubles
  // it to 22 and turns it to +y, giving 50 + 22 = 72.
  ExpectNear(c.TransformPoint({2, 0, 0}), {100, 72, 0}, "point in child space");

  c.setPosition({90, 50, 0});
  // The same steps undone in reverse: (90, 50) less (100, 50) is (-10, 0), turned back it is (0,
  // 10), and halved it is (0, 5).
  ExpectNear(c.localPosition, {0, 5, 0}, "setPosition solves for local");
  ExpectNear(c.position(), {90, 50, 0}, "and round-trips");
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
  struct Case {
    bool keepWorld;
    Vec3 localPos, localScale;
    float localZ;
  };
  const Case cases[] = {
      {true, {0, -5, 0}, {0.5f, 0.5f, 1}, 270},  // world (20, 10) under a parent at (10, 10) turned 90, scaled 2
      {false, {20, 10, 0}, {1, 1, 1}, 0},
  };
  // Keeping the world placement turns the offset (10, 0) back to (0, -10) and halves it to (0,
  // -5); the angle -90 reads as 270. Keeping local values leaves the numbers alone, so the child
  // moves in the world, from (20, 10) to (-10, 50).
  for (const Case& k : cases) {
    SCOPED_TRACE(k.keepWorld ? "keep world" : "keep local");
    Transform& p = create("p")->transform();
    p.localPosition = {10, 10, 0};
    p.localRotation = Quat::Euler(0, 0, 90);
    p.localScale = {2, 2, 1};
    Transform& c = create("c")->transform();
    c.localPosition = {20, 10, 0};
    // Must be read before SetParent, while the child is still a root.
    Vec3 before = c.position();
    c.SetParent(&p, k.keepWorld);
    EXPECT_EQ(c.parent(), &p);
    ExpectNear(c.localPosition, k.localPos, "local position");
    ExpectNear(c.localScale, k.localScale, "local scale");
    EXPECT_NEAR(c.localEulerAngles().z, k.localZ, 1e-3f);
    if (k.keepWorld) {
      ExpectNear(c.position(), before, "world position kept");
      ExpectNear(c.lossyScale(), {1, 1, 1}, "world scale kept");
    }
  }
}

TEST_F(TransformTest, SiblingOrderIncludingSceneRoots) {
  GameObject* p = create("p");
  GameObject* a = create("a", p);
  GameObject* b = create("b", p);
  GameObject* c = create("c", p, false);  // inactive children count too
  // Joins the child names in sibling order, so each move can be checked as one short string.
  auto names = [&] {
    std::string s;
    for (Transform* t : p->transform().children()) s += t->name();
    return s;
  };
  EXPECT_EQ(names(), "abc");
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(names(), "cab");
  // Index 99 becomes the last place, 2: taking "a" out of "cab" leaves "cb", and it goes back in
  // at the end.
  a->transform().SetSiblingIndex(99);  // clamped
  EXPECT_EQ(names(), "cba");
  b->transform().SetAsLastSibling();
  EXPECT_EQ(names(), "cab");
  EXPECT_EQ(b->transform().GetSiblingIndex(), 2);
  EXPECT_EQ(p->transform().GetChild(0), &c->transform());
  EXPECT_EQ(p->transform().childCount(), 3);

  GameObject* r2 = create("r2");
  // Roots have sibling indexes as well, counted among the roots of their scene; p was created
  // before r2.
  EXPECT_EQ(p->transform().GetSiblingIndex(), 0);
  r2->transform().SetAsFirstSibling();
  EXPECT_EQ(SceneManager::GetActiveScene().roots(), (std::vector<GameObject*>{r2, p}));
  // A null parent turns the object into a scene root, placed after the existing ones.
  a->transform().SetParent(nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().roots(), (std::vector<GameObject*>{r2, p, a}));
  EXPECT_EQ(names(), "cb");
}

TEST_F(TransformTest, BadRequestsAreLoggedAndChangeNothing) {
  GameObject* p = create("p");
  GameObject* c = create("c", p);
  GameObject* g = create("g", c);
  // Accepting this would close a loop p, c, g, p. Making an object its own parent is refused with
  // the same message, which is why the count below is 2.
  p->transform().SetParent(&g->transform());
  EXPECT_EQ(p->transform().parent(), nullptr);
  p->transform().SetParent(&p->transform());
  EXPECT_EQ(p->transform().parent(), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error, "cannot move 'p' under its own descendant"), 2);
  EXPECT_EQ(p->transform().GetChild(1), nullptr);
  EXPECT_EQ(p->transform().GetChild(-1), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error, "Transform.GetChild():: index 1 out of range for 'p' (1 children)"), 1);
  log.clear();
}

TEST_F(TransformTest, RectFollowsSizeAndPivot) {
  Transform& t = create("ui")->transform();
  t.sizeDelta = {200, 100};
  // The rect is relative to the pivot, so its corner is minus pivot times size. The default pivot
  // is the centre: -0.5 * 200 = -100 and -0.5 * 100 = -50.
  EXPECT_EQ(t.rect(), Rect(-100, -50, 200, 100));
  t.pivot = {0, 1};
  // With the pivot at (0, 1) the corner is at x = 0 and y = -1 * 100 = -100.
  EXPECT_EQ(t.rect(), Rect(0, -100, 200, 100));
  t.setAnchoredPosition({5, 6});
  EXPECT_EQ(t.localPosition, Vec3(5, 6, 0));
}

TEST_F(TransformTest, MovingUnderAnotherScenesObjectMovesTheSubtree) {
  GameObject* keep = create("keep");
  DontDestroyOnLoad(keep);
  GameObject* o = create("o");
  GameObject* oc = create("oc", o);
  o->transform().SetParent(&keep->transform());
  // Only o was moved by hand; its child has to change scene along with it.
  EXPECT_EQ(oc->scene().name(), "DontDestroyOnLoad");
  // Both former roots are gone from the active scene: keep moved to the persistent one and o
  // became its child.
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

}  // namespace
}  // namespace plat
