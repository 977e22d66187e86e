// The machine preview pager: page layout around a catalogue position, slides, play and close.
#include <gtest/gtest.h>

#include "core/tests/gui_fixture.h"
#include "core/SlotList.h"
#include "lobby/UILoading.h"

namespace gui_test {
namespace {

// Works on the three page slots: 0 previous, 1 current, 2 next. An empty slot has two children,
// the frame and then the lock overlay; a picture goes in front of them as child 0. The helpers
// below rely on this order.
class LoadingPagerTest : public GuiFixture {
 protected:
  // Page pictures for machines 4, 5 and 6 (each with its own "Lock" mark); none for 7.
  void SetUp() override {
    loading = gui->ui_loading.get();
    plat::Transform* home = loading->loading_page_parent_tf.get();
    // The array is indexed by machine number, so entries 0 to 3 and 7 stay null, and numbers from
    // 8 upwards lie outside it.
    loading->arr_loading_page_tf.resize(8);
    for (int m : {4, 5, 6}) {
      plat::GameObject* page = plat::GameObject::Create(fmt::format("page_{}", m), home);
      plat::GameObject::Create("Lock", page)->SetActive(false);
      page->SetActive(false);
      loading->arr_loading_page_tf[static_cast<size_t>(m)] = &page->transform();
    }
    // The pager points at the fixture's own catalogue, which each test fills through Catalogue()
    // before it opens the pager.
    loading->slot_list = &catalogue;
    // Entries that need level 50 are therefore locked by level, and those that need 10 or less are
    // open.
    me().Level = 10;
    me().SlotIndex = -1;
    // Errors logged while the scene was built are left out of NewErrors().
    errorsBefore = log.errors();
  }
  void Catalogue(std::vector<SlotListInfo> entries) { catalogue.slotInfo_list = std::move(entries); }
  plat::Transform* Slot(int i) { return loading->arr_swap_parent_tf[static_cast<size_t>(i)].get(); }
  // Gives "frame" when the slot holds no picture.
  std::string First(int i) { return Slot(i)->GetChild(0)->gameObject().name; }
  // Counted from the end, because a picture at the front shifts the indices from the start.
  bool LockOverlay(int i) { return Slot(i)->GetChild(Slot(i)->childCount() - 1)->gameObject().activeSelf(); }
  bool FrameShown(int i) { return Slot(i)->GetChild(Slot(i)->childCount() - 2)->gameObject().activeSelf(); }
  plat::Transform* Page(int m) { return loading->arr_loading_page_tf[static_cast<size_t>(m)].get(); }
  // This mark is part of the picture and travels with it, unlike the overlay, which belongs to the
  // slot.
  bool LockMark(int m) { return Page(m)->Find("Lock")->gameObject().activeSelf(); }
  // Steps until the running slide has ended; the seconds it took.
  float FinishSlide() {
    // A frame is 1/64 s, so the limit is one second; a slide that never ends fails the check below
    // instead of hanging the test.
    int frames = 0;
    while (loading->is_move && frames < 64) {
      step();
      ++frames;
    }
    EXPECT_FALSE(loading->is_move);
    return static_cast<float>(frames) / 64;
  }

  int NewErrors() const { return log.errors() - errorsBefore; }

  SlotList catalogue;
  UILoading* loading = nullptr;
  int errorsBefore = 0;
};

// With one entry the previous, current and next machine are all 5, but its picture is a single
// object and can have only one parent. It ends up in the next slot, and the other two show just
// their frames. Paging either way wraps from position 0 to 0.
TEST_F(LoadingPagerTest, OneEntryCatalogueEndsWithItsPictureInTheNextSlotAndPagesOntoItself) {
  Catalogue({{5, false, false, 0}});
  gui->ShowDeepLobby(0);
  EXPECT_EQ(First(2), "page_5");
  EXPECT_EQ(First(1), "frame");
  EXPECT_EQ(First(0), "frame");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(FrameShown(i));
  EXPECT_TRUE(loading->swap_obj->activeSelf());
  EXPECT_TRUE(loading->swap_ui_obj->activeSelf());

  for (bool next : {true, false}) {
    SCOPED_TRACE(next);
    next ? loading->OnClickNextButton() : loading->OnClickPrevButton();
    FinishSlide();
    EXPECT_EQ(loading->page_index, 0);
    EXPECT_EQ(First(2), "page_5");
    EXPECT_EQ(Slot(2)->childCount(), 3) << "one picture, in one slot";
  }
}

TEST_F(LoadingPagerTest, PagesShowTheirNeighboursAndLocks) {
  // 4 and 5 open, 6 locked by level, 7 locked by its flag and without a picture.
  Catalogue({{4, false, false, 0}, {5, false, false, 0}, {6, false, false, 50}, {7, false, true, 0}});
  struct Case {
    int position;
    std::string prev, current, next;
    bool prevLocked, currentLocked, nextLocked;
  };
  // A missing picture shows differently by slot: machine 7 gives "page_loading" as the current
  // page but leaves a neighbour slot empty, so First() gives "frame". At position 3 the next page
  // wraps to the start, machine 4; at position 0 the previous one wraps to machine 7.
  const std::vector<Case> cases = {
      // a locked next page beside an open previous one
      {1, "page_4", "page_5", "page_6", false, false, true},
      // a current machine without a picture shows the default; the previous page wraps to the end
      {3, "page_6", "page_loading", "page_4", true, true, false},
      {0, "frame", "page_4", "page_5", true, false, false},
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
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(FrameShown(i));
    // Holds at position 0 as well, where picture 6 is in none of the slots.
    EXPECT_TRUE(LockMark(6));
    EXPECT_FALSE(LockMark(4));
    EXPECT_FALSE(LockMark(5));
  }
  loading->SwapImageReset();
  // Two children are the frame and the lock overlay, so no picture is left.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Slot(i)->childCount(), 2) << "pictures went home";
  for (int m : {4, 5, 6}) {
    EXPECT_EQ(Page(m)->parent(), loading->loading_page_parent_tf.get());
    EXPECT_FALSE(Page(m)->gameObject().activeSelf());
  }
}

// The second opening must first send home what the first one placed. Three children in the next
// slot are one picture, the frame and the overlay; a leftover page_5 would make four.
TEST_F(LoadingPagerTest, ReopeningWithoutClosingLeavesNoStalePicture) {
  Catalogue({{4, false, false, 0}, {5, false, false, 0}, {6, false, false, 0}, {7, false, false, 0}});
  gui->ShowDeepLobby(0);  // the next slot holds page_5
  gui->ShowDeepLobby(3);  // pages 6, default, 4
  EXPECT_EQ(Slot(2)->childCount(), 3);
  EXPECT_EQ(First(2), "page_4");
  EXPECT_EQ(Page(5)->parent(), loading->loading_page_parent_tf.get());
  EXPECT_FALSE(Page(5)->gameObject().activeSelf());
}

// Numbers outside the array are treated like a missing picture, without an index error or a log
// entry: the current page falls back to the default and a neighbour stays empty. With three
// entries, position 0 has -3 as its previous machine, and position 2 has 30 as its next.
TEST_F(LoadingPagerTest, MachineNumbersWithoutAPictureEntryShowNone) {
  // 30 lies beyond the picture array, -3 before it.
  Catalogue({{30, false, false, 0}, {5, false, false, 0}, {-3, false, false, 0}});
  gui->ShowDeepLobby(0);
  EXPECT_EQ(First(0), "frame");
  EXPECT_EQ(First(1), "page_loading");
  EXPECT_EQ(First(2), "page_5");
  gui->ShowDeepLobby(2);
  EXPECT_EQ(First(0), "page_5");
  EXPECT_EQ(First(1), "page_loading");
  EXPECT_EQ(First(2), "frame");
  EXPECT_EQ(NewErrors(), 0);
}

// In a catalogue of one entry, -1 and 1 are the nearest positions on either side of the valid 0.
// Both must log the reason and leave the pager hidden.
TEST_F(LoadingPagerTest, OpeningOutsideTheCatalogueIsRefused) {
  Catalogue({{4, false, false, 0}});
  for (int position : {-1, 1}) {
    gui->ShowDeepLobby(position);
    EXPECT_TRUE(log.contains(fmt::format("no catalogue entry at position {} (of 1)", position)));
    EXPECT_FALSE(loading->swap_obj->activeSelf());
  }
}

TEST_F(LoadingPagerTest, SlidesWrapAtBothEndsOverAFifthOfASecond) {
  Catalogue({{4, false, false, 0}, {5, false, false, 0}, {6, false, false, 0}});
  struct Case {
    int from;
    bool next;
    int to;
    std::string current;
  };
  // Next from the last position, 2, wraps to 0, and previous from 0 wraps to 2; the third case
  // moves without a wrap.
  const std::vector<Case> cases = {{2, true, 0, "page_4"}, {0, false, 2, "page_6"}, {0, true, 1, "page_5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    gui->ShowDeepLobby(c.from);
    c.next ? loading->OnClickNextButton() : loading->OnClickPrevButton();
    EXPECT_TRUE(loading->is_move);
    // 6 / 64 s is 0.09375 s of the 0.2 s slide. The pager should be about 1,142 of its 2,436 units
    // along, to the left for next and to the right for previous.
    step(6);
    // Linear: 6 frames of 0.2 s are 0.46875 of the way.
    EXPECT_NEAR(loading->swap_obj->transform().localPosition.x, (c.next ? -1 : 1) * 2436.0f * 0.46875f, 0.5f);
    // The index changes only when the slide ends, so it still names the old page here.
    EXPECT_EQ(loading->page_index, c.from);
    // Twelve frames are 0.1875 s, so the slide cannot end before the 13th, at 0.203 s. The upper
    // bound, about 0.223 s, leaves room for one frame more.
    const float took = 6.0f / 64 + FinishSlide();
    EXPECT_GE(took, 0.2f);
    EXPECT_LT(took, 0.2f + 1.5f / 64);
    EXPECT_EQ(loading->page_index, c.to);
    EXPECT_EQ(First(1), c.current);
    // After the slide the whole strip is back at its origin with the new page in the middle slot,
    // ready to move again from the same place.
    EXPECT_EQ(loading->swap_obj->transform().localPosition.x, 0.0f);
  }
}

// The last entry is a machine that can be entered, so a play click that was remembered and acted
// on after the slide would show in SlotIndex and etc_obj. In the same way, a remembered close
// click would hide swap_ui_obj.
TEST_F(LoadingPagerTest, ButtonsDuringASlideAreIgnored) {
  Catalogue({{4, false, false, 0}, {5, false, false, 0}, {kTestMachine, false, false, 0}});
  gui->ShowDeepLobby(1);
  loading->OnClickNextButton();
  step(3);
  loading->OnClickNextButton();
  loading->OnClickPrevButton();
  loading->OnClickPlayButton();
  loading->OnClickCloseButton();
  FinishSlide();
  EXPECT_EQ(loading->page_index, 2) << "exactly one page on";
  EXPECT_TRUE(loading->swap_ui_obj->activeSelf());
  // 20 frames are 0.31 s, longer than a whole slide, so a queued page click would have moved the
  // strip or the index by now.
  step(20);
  EXPECT_EQ(loading->swap_obj->transform().localPosition.x, 0.0f) << "no second slide";
  EXPECT_EQ(me().SlotIndex, -1);
  EXPECT_FALSE(loading->etc_obj->activeSelf());
}

// The machine needs level 50 and the player has 10. The four seconds match the time the next test
// allows for entering an open machine, so a late entry would be noticed here too.
TEST_F(LoadingPagerTest, PlayOnALockedMachineDoesNothing) {
  Catalogue({{kTestMachine, false, false, 50}, {4, false, false, 0}});
  gui->ShowDeepLobby(0);
  loading->OnClickPlayButton();
  EXPECT_EQ(me().SlotIndex, -1);
  EXPECT_TRUE(loading->swap_ui_obj->activeSelf());
  seconds(4);
  EXPECT_FALSE(gui->IsInGame());
  EXPECT_FALSE(loading->etc_obj->activeSelf());
  EXPECT_EQ(NewErrors(), 0);
}

// The required level equals the player's, 10, which is already enough to open the machine.
TEST_F(LoadingPagerTest, PlayOnAnOpenMachineEntersItBehindTheLoadingScreen) {
  Catalogue({{4, false, false, 0}, {kTestMachine, false, false, 10}});
  gui->ShowDeepLobby(1);
  loading->OnClickPlayButton();
  EXPECT_EQ(me().SlotIndex, kTestMachine);
  EXPECT_FALSE(loading->swap_ui_obj->activeSelf());
  EXPECT_TRUE(loading->etc_obj->activeSelf());
  // The pictures go back at the click itself, before the machine has loaded.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Slot(i)->childCount(), 2) << "the pager's pictures went home";
  ASSERT_TRUE(engine().RunUntil([&] { return gui->IsInGame(); }, 4.0f));
  EXPECT_FALSE(gui->IsLobby());
  // The loading screen outlasts the moment the game counts as entered, so its objects are checked
  // a little later.
  seconds(0.35f);
  EXPECT_FALSE(loading->swap_obj->activeSelf());
  EXPECT_FALSE(loading->etc_obj->activeSelf());
}

// Position 1 of three puts all three pictures into slots, so each one has to travel home.
TEST_F(LoadingPagerTest, CloseTakesThePicturesHomeAndHidesThePager) {
  Catalogue({{4, false, false, 0}, {5, false, false, 0}, {6, false, false, 0}});
  gui->ShowDeepLobby(1);
  loading->OnClickCloseButton();
  EXPECT_FALSE(loading->swap_obj->activeSelf());
  EXPECT_FALSE(loading->swap_ui_obj->activeSelf());
  for (int m : {4, 5, 6}) {
    EXPECT_EQ(Page(m)->parent(), loading->loading_page_parent_tf.get());
    EXPECT_FALSE(Page(m)->gameObject().activeSelf());
  }
}

}  // namespace
}  // namespace gui_test
