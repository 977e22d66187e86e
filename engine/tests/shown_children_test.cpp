/*
 * Checks the helpers that find, show and query the children of a transform by index. Each test
 * builds a parent with a given pattern of shown and hidden children, calls a helper and reads the
 * pattern back. Indexes outside the parent and a null parent are ordinary input here: they change
 * nothing and log no error.
 */
#include "engine/ui/ShownChildren.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace {

// Parent writes a pattern into the scene and States reads it back in child order, so a test can
// compare whole patterns and notice a neighbour changed by mistake.
class ShownChildrenTest : public plat::testing::SceneFixture {
 protected:
  // A parent with `count` children, child k shown as `shown[k]`.
  plat::Transform* Parent(const std::vector<bool>& shown) {
    plat::GameObject* parent = create("lines");
    for (size_t k = 0; k < shown.size(); ++k) create("line_" + std::to_string(k), parent, shown[k]);
    return &parent->transform();
  }
  static std::vector<bool> States(const plat::Transform* parent) {
    std::vector<bool> states;
    // activeSelf is the child's own flag, so the result does not depend on whether the parent is
    // shown.
    for (int k = 0; k < parent->childCount(); ++k) states.push_back(parent->GetChild(k)->gameObject().activeSelf());
    return states;
  }
};

TEST_F(ShownChildrenTest, AChildOutsideTheParentIsNoneAndShowingItChangesNothingAndLogsNothing) {
  plat::Transform* parent = Parent({true, false, true});
  // For three children these are one below the first index, one past the last, and far past it.
  for (int k : {-1, 3, 40}) {
    EXPECT_EQ(shown_children::Child(parent, k), nullptr) << k;
    shown_children::Show(parent, k, false);
  }
  EXPECT_EQ(shown_children::Child(nullptr, 0), nullptr);
  shown_children::Show(nullptr, 0, true);
  shown_children::ShowEach(nullptr, [](int) { return true; });
  EXPECT_EQ(States(parent), (std::vector<bool>{true, false, true}));
  // Child 1 is hidden and is still found: the lookup goes by index, not by visibility.
  EXPECT_EQ(shown_children::Child(parent, 1), &parent->GetChild(1)->gameObject());
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

TEST_F(ShownChildrenTest, ShowSetsOneChildAndShowEachSetsEveryChildByItsIndex) {
  plat::Transform* parent = Parent({false, false, false, false});
  shown_children::Show(parent, 2, true);
  EXPECT_EQ(States(parent), (std::vector<bool>{false, false, true, false}));
  // ShowEach hides as well as shows. Child 2, shown just above, is switched off because 2 <= 1 is
  // false.
  shown_children::ShowEach(parent, [](int k) { return k <= 1; });
  EXPECT_EQ(States(parent), (std::vector<bool>{true, true, false, false}));
}

// A parent with no children, and no parent at all, both count as all shown, since no hidden child
// exists to say otherwise.
TEST_F(ShownChildrenTest, AllShownAsksEveryChildItsOwnActivity) {
  // Activity of the child itself: a hidden parent does not make its shown children hidden.
  const struct {
    std::vector<bool> children;
    bool parentActive;
    bool all;
  } cases[] = {{{}, true, true},
               {{true, true, true}, true, true},
               {{true, true, false}, true, false},
               {{false, true}, true, false},
               {{true, true}, false, true}};
  for (const auto& c : cases) {
    plat::Transform* parent = Parent(c.children);
    // Set after the children are made, so the last case has two children active in themselves
    // under an inactive parent and still expects true.
    parent->gameObject().SetActive(c.parentActive);
    EXPECT_EQ(shown_children::AllShown(parent), c.all) << c.children.size() << " children";
  }
  EXPECT_TRUE(shown_children::AllShown(nullptr));
}

}  // namespace
