// The recycling grid list: the pool it builds, the layout, and one row recycled per frame at each
// end of the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/UIScrollView.h"
#include "plat/builder.h"
#include "plat/core.h"
#include "plat/ui.h"
#include "scene_fixture.h"

namespace {

using plat::GameObject;

plat::GameObject* BuildItem(plat::Builder& b) { return b.root("cell", {100, 50}); }

class ScrollViewTest : public plat::testing::SceneFixture {
 protected:
  // Two columns, three rows visible and two kept beyond: a pool of ten 100 x 50 cells.
  void Make(int entries) {
    GameObject* view = create("list");
    view->transform().sizeDelta = plat::Vec2(220, 150);
    scroll = view->AddComponent<plat::ScrollRect>();
    GameObject* content = create("content", view);
    content->transform().sizeDelta = plat::Vec2(220, 150);
    content->transform().pivot = plat::Vec2(0.5f, 1);
    scroll->content = &content->transform();
    scroll->horizontal = false;
    list = view->AddComponent<UIScrollView>();
    list->CellSize = plat::Vec2(100, 50);
    list->Spacing = plat::Vec2(20, 10);
    list->Cols = 2;
    list->Rows = 3;
    list->init(
        entries, &item,
        [this](plat::Transform& t, int i) { filled.push_back(t.gameObject().name + "=" + std::to_string(i)); },
        [this] { done = true; });
  }
  plat::Transform& Content() { return *list->contentRect; }
  // The shown index of each pooled item, in pool order.
  std::vector<int> Shown() const { return list->itemIndex; }

  plat::Template item{"test/cell", &BuildItem};
  plat::ScrollRect* scroll = nullptr;
  UIScrollView* list = nullptr;
  std::vector<std::string> filled;
  bool done = false;
};

TEST_F(ScrollViewTest, InitBuildsThePoolLaidOutInColumnsFromTheTop) {
  Make(21);
  EXPECT_TRUE(done);
  EXPECT_EQ(list->showCount, 10);
  ASSERT_EQ(list->objectPool.size(), 10u);
  EXPECT_EQ(filled.front(), "item_0=0");
  EXPECT_EQ(filled.back(), "item_9=9");
  // 11 rows of 50 with 10 between.
  EXPECT_FLOAT_EQ(Content().sizeDelta.y, 11 * 50 + 10 * 10);
  const plat::Transform& fifth = *list->objectPool[5];
  EXPECT_EQ(fifth.gameObject().name, "item_5");
  EXPECT_FLOAT_EQ(fifth.localPosition.x, 120);
  EXPECT_FLOAT_EQ(fifth.localPosition.y, -25 - 60 * 2);

  Make(3);
  EXPECT_EQ(list->showCount, 3) << "a short list pools only its entries";
  EXPECT_FLOAT_EQ(Content().sizeDelta.y, 150) << "never shorter than the visible rows";
}

TEST_F(ScrollViewTest, ScrollingRecyclesOneRowPerFrameAndStopsAtTheEnds) {
  Make(13);  // seven rows, the last one short
  const float start = Content().localPosition.y;
  filled.clear();
  Content().localPosition.y = start + 500;  // far down: still one row per frame
  step();
  EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(filled, (std::vector<std::string>{"item_10=10", "item_11=11"}));
  EXPECT_FLOAT_EQ(list->objectPool[8]->localPosition.y, -25 - 60 * 5);
  step();
  EXPECT_EQ(Shown(), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_FALSE(list->objectPool[9]->gameObject().activeSelf()) << "the cell past the last entry is hidden";
  step();
  EXPECT_EQ(Shown().back(), 13) << "the end of the list: nothing more to show";

  Content().localPosition.y = start;  // back to the top
  step(3);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(list->objectPool[0]->gameObject().name, "item_0");
  step();
  EXPECT_EQ(Shown().front(), 0);
}

}  // namespace
