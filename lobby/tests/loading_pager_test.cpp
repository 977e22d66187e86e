// The machine preview pager's page layout around a catalogue position.
#include <gtest/gtest.h>

#include "core/tests/gui_fixture.h"
#include "lobby/SlotList.h"
#include "lobby/UILoading.h"

namespace gui_test {
namespace {

class LoadingPagerTest : public GuiFixture {
 protected:
  // Page pictures for machines 5 and 6 (each with its own "Lock" mark); none for 7.
  void SetUp() override {
    loading = gui->ui_loading.get();
    plat::Transform* home = loading->loading_page_parent_tf.get();
    loading->arr_loading_page_tf.resize(8);
    for (int m : {5, 6}) {
      plat::GameObject* page = plat::GameObject::Create(fmt::format("page_{}", m), home);
      plat::GameObject::Create("Lock", page)->SetActive(false);
      page->SetActive(false);
      loading->arr_loading_page_tf[static_cast<size_t>(m)] = &page->transform();
    }
    loading->slot_list = &catalogue;
    me().Level = 10;
  }
  void Catalogue(std::vector<SlotListInfo> entries) { catalogue.slotInfo_list = std::move(entries); }
  plat::Transform* Slot(int i) { return loading->arr_swap_parent_tf[static_cast<size_t>(i)].get(); }
  std::string First(int i) { return Slot(i)->GetChild(0)->gameObject().name; }
  bool LockOverlay(int i) { return Slot(i)->GetChild(Slot(i)->childCount() - 1)->gameObject().activeSelf(); }
  plat::Transform* Page(int m) { return loading->arr_loading_page_tf[static_cast<size_t>(m)].get(); }

  SlotList catalogue;
  UILoading* loading = nullptr;
};

TEST_F(LoadingPagerTest, OneEntryCatalogueEndsWithItsPictureInTheNextSlot) {
  Catalogue({{5, false, false, 0}});
  gui->ShowDeepLobby(0);
  EXPECT_EQ(First(2), "page_5");
  EXPECT_EQ(First(1), "frame");
  EXPECT_EQ(First(0), "frame");
  EXPECT_TRUE(loading->swap_obj->activeSelf());
  EXPECT_TRUE(loading->swap_ui_obj->activeSelf());
}

TEST_F(LoadingPagerTest, NeighboursWrapAndShowTheirLocks) {
  // 5 open, 6 locked by level, 7 without a picture.
  Catalogue({{5, false, false, 0}, {6, false, false, 50}, {7, false, true, 0}});
  struct Case {
    int position;
    std::string prev, current, next;
    bool prevLocked, currentLocked, nextLocked;
  };
  const std::vector<Case> cases = {
      {0, "frame", "page_5", "page_6", true, false, true},
      {2, "page_6", "page_000", "page_5", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    gui->ShowDeepLobby(c.position);
    EXPECT_EQ(First(0), c.prev);
    EXPECT_EQ(First(1), c.current);
    EXPECT_EQ(First(2), c.next);
    EXPECT_EQ(LockOverlay(0), c.prevLocked);
    EXPECT_EQ(LockOverlay(1), c.currentLocked);
    EXPECT_EQ(LockOverlay(2), c.nextLocked);
    EXPECT_TRUE(Page(6)->Find("Lock")->gameObject().activeSelf());
    loading->SwapImageReset();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Slot(i)->childCount(), 2) << "pictures went home";
    EXPECT_EQ(Page(5)->parent(), loading->loading_page_parent_tf.get());
    EXPECT_FALSE(Page(5)->gameObject().activeSelf());
  }
}

}  // namespace
}  // namespace gui_test
