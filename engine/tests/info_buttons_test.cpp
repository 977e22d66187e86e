/*
 * Checks that WireInfoButtons pairs actions with buttons by place. Each test wires three
 * index-recording actions to a button list, invokes onClick directly, then compares the recorded
 * indexes, the returned buttons and the error log.
 */
#include "engine/ui/InfoButtons.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/ui.h"
#include "scene_fixture.h"

namespace {

// The expected error text starts with this type's name, so the two must change together.
class Cabinet : public plat::Component {};

class InfoButtonsTest : public plat::testing::SceneFixture {
 protected:
  // A button list of `places` places, `emptyPlace` holding no button.
  UIButton* Buttons(int places, int emptyPlace = -1) {
    UIButton* view = add<UIButton>("UIButton");
    // An empty place still takes an entry, so later buttons keep their index.
    for (int k = 0; k < places; ++k)
      view->arrInfoButton.emplace_back(k == emptyPlace ? nullptr : add<plat::Button>("info" + std::to_string(k)));
    return view;
  }
  // Three actions, each recording its index when clicked.
  std::vector<plat::Action> Actions() {
    return {[this] { clicked.push_back(0); }, [this] { clicked.push_back(1); }, [this] { clicked.push_back(2); }};
  }
  Cabinet* owner = add<Cabinet>("Prefab/006");
  std::vector<int> clicked;
};

TEST_F(InfoButtonsTest, EachActionGoesToTheButtonOfItsPlaceAndSpareButtonsStayUnbound) {
  UIButton* buttons = Buttons(4);
  const std::vector<plat::Button*> bound = WireInfoButtons(*buttons, *owner, Actions());
  ASSERT_EQ(bound.size(), 3u);
  // The shuffled order shows which action each button holds; place 3 has none, so four clicks
  // record only 2, 0, 1.
  for (int k : {2, 0, 1, 3}) buttons->arrInfoButton[static_cast<size_t>(k)]->onClick.Invoke();
  EXPECT_EQ(clicked, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(bound[1], buttons->arrInfoButton[1].get());
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

TEST_F(InfoButtonsTest, TooFewButtonsIsAnErrorNamingTheOwnerAndTheOnesThereStillWork) {
  UIButton* buttons = Buttons(2, 0);
  const std::vector<plat::Button*> bound = WireInfoButtons(*buttons, *owner, Actions());
  // Two places for three actions give two results, the empty one kept as null.
  ASSERT_EQ(bound.size(), 2u);
  EXPECT_EQ(bound[0], nullptr);
  buttons->arrInfoButton[1]->onClick.Invoke();
  EXPECT_EQ(clicked, (std::vector<int>{1}));
  EXPECT_EQ(log.errors(), 1);
  EXPECT_TRUE(log.contains("Cabinet.WireButtons():: 'Prefab/006' has 2 information buttons, 3 are wired"))
      << log.dump();
}

}  // namespace
