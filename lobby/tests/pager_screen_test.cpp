// The loading screen as the lobby scene builds it from the catalogue: pictures, slots and the
// pager's buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/tests/gui_fixture.h"
#include "lobby/UILoading.h"
#include "plat/ui.h"

namespace gui_test {
namespace {

// Boots the real lobby scene from a catalogue written by the test, then drives the pager through
// its buttons and inspects the scene objects. Boot has to come first, since it fills the pointers
// the helpers use. ShowDeepLobby opens the pager at a catalogue position, a click starts a slide
// that is over when is_move clears, and play hands over to the loading screen. Pages live under a
// hidden home parent and are lent to three slots while the pager shows them.
class PagerScreenTest : public core_test::CoreFixture {
 protected:
  void Boot(std::string_view catalogue) {
    // Both tables must be on disk before the restart, because the scene builds its pages from
    // them. Machine 900 is the test machine.
    writeResource("Json/Cheat_Info.json", R"([{"SI":900,"F":0,"B":1,"J":1}])");
    writeResource("Json/SlotList.json", catalogue);
    plat::EngineConfig cfg = config();
    cfg.registerGame = &RegisterForTests;
    restart(std::move(cfg));
    engine().LoadScene(kLobbyScene);
    step();
    gui = GUIManager::Instance();
    loading = gui->ui_loading.get();
    ASSERT_NE(loading, nullptr);
    // Level 10 lies between the unlock levels the catalogues use: "LL" 1 is open and "LL" 50 is
    // locked.
    DataManager::Instance()->myInfo->Level = 10;
    // Counted only after the scene is up, so errors reported about the catalogue itself do not
    // show in NewErrors().
    errorsBefore = log.errors();
  }
  int NewErrors() const { return log.errors() - errorsBefore; }
  // A click on one of the pager's buttons, which must be showing.
  void Click(const char* name) {
    plat::Transform* t = loading->swap_ui_obj->transform().Find(name);
    // A failed ASSERT leaves only this helper, not the calling test, which carries on with its
    // next line.
    ASSERT_NE(t, nullptr) << name;
    ASSERT_TRUE(t->gameObject().activeInHierarchy()) << name;
    plat::Button* button = t->gameObject().GetComponent<plat::Button>();
    ASSERT_NE(button, nullptr) << name;
    // Invokes the handler directly instead of sending a pointer click, so a handler runs even when
    // its button is not interactable.
    button->onClick.Invoke();
  }
  // Slot 1 holds the page in view; 0 and 2 hold its neighbours to the left and right.
  plat::Transform* Slot(int i) { return loading->arr_swap_parent_tf[static_cast<size_t>(i)].get(); }
  // A page is put in front of the slot's own "frame" and "lock", so child 0 is the page if there
  // is one and "frame" if the slot is empty.
  std::string First(int i) { return Slot(i)->GetChild(0)->gameObject().name; }

  GUIManager* gui = nullptr;
  UILoading* loading = nullptr;
  int errorsBefore = 0;
};

TEST_F(PagerScreenTest, EveryCatalogueMachineHasAHiddenPictureWithItsLockMark) {
  Boot(R"([{"SI":3,"J":0,"L":0,"LL":1},{"SI":12,"J":0,"L":0,"LL":50},{"SI":3,"J":0,"L":0,"LL":1},
           {"SI":5000,"J":0,"L":0,"LL":1}])");
  EXPECT_TRUE(log.contains("\"Json/SlotList\" element 3: machine number \"SI\" 5000 is outside"));
  // The array is indexed by machine number: the highest accepted number is 12, which gives 13
  // entries, empty except at 3 and 12. The repeated 3 adds no second page, and 5000 is reported
  // and left out.
  ASSERT_EQ(loading->arr_loading_page_tf.size(), 13u);
  for (size_t m = 0; m < loading->arr_loading_page_tf.size(); ++m) {
    SCOPED_TRACE(m);
    plat::Transform* page = loading->arr_loading_page_tf[m].get();
    ASSERT_EQ(page != nullptr, m == 3 || m == 12);
    if (!page) continue;
    EXPECT_EQ(page->parent(), loading->loading_page_parent_tf.get());
    EXPECT_FALSE(page->gameObject().activeSelf());
    ASSERT_NE(page->Find("Lock"), nullptr);
    EXPECT_FALSE(page->Find("Lock")->gameObject().activeSelf());
  }
  ASSERT_NE(loading->default_page_tf.get(), nullptr);
  EXPECT_EQ(loading->default_page_tf->parent(), loading->loading_page_parent_tf.get());
  EXPECT_FALSE(loading->default_page_tf->gameObject().activeSelf());
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Slot(i)->childCount(), 2);
    EXPECT_EQ(Slot(i)->GetChild(0)->gameObject().name, "frame");
    EXPECT_EQ(Slot(i)->GetChild(1)->gameObject().name, "lock");
  }
  EXPECT_FALSE(loading->swap_obj->activeSelf());
  EXPECT_FALSE(loading->swap_ui_obj->activeSelf());
  EXPECT_FALSE(loading->etc_obj->activeSelf());
  EXPECT_EQ(NewErrors(), 0);
}

TEST_F(PagerScreenTest, ButtonsPageThroughTheCatalogueAndPlayEntersTheMachine) {
  Boot(R"([{"SI":3,"J":0,"L":0,"LL":1},{"SI":12,"J":0,"L":0,"LL":50},{"SI":900,"J":0,"L":0,"LL":1}])");
  gui->ShowDeepLobby(0);
  EXPECT_EQ(First(1), "page_003");
  EXPECT_EQ(First(2), "page_012");

  Click("btn_prev");  // wraps to the test machine
  ASSERT_TRUE(engine().RunUntil([&] { return !loading->is_move; }, 1.0f));
  EXPECT_EQ(loading->page_index, 2);
  EXPECT_EQ(First(1), "page_900");

  // From position 2 the first step wraps to 0 and the second reaches 1. The test waits for is_move
  // to clear before the next click, so that it acts on a settled page.
  Click("btn_next");
  ASSERT_TRUE(engine().RunUntil([&] { return !loading->is_move; }, 1.0f));
  Click("btn_next");
  ASSERT_TRUE(engine().RunUntil([&] { return !loading->is_move; }, 1.0f));
  EXPECT_EQ(loading->page_index, 1);
  // The button is not interactable here, but Click calls its handler all the same, so this shows
  // that the handler itself refuses a locked machine.
  Click("btn_play");  // machine 12 is locked
  EXPECT_TRUE(loading->swap_ui_obj->activeSelf());
  EXPECT_FALSE(loading->etc_obj->activeSelf());

  Click("btn_next");
  ASSERT_TRUE(engine().RunUntil([&] { return !loading->is_move; }, 1.0f));
  Click("btn_play");
  EXPECT_FALSE(loading->swap_ui_obj->activeInHierarchy());
  EXPECT_EQ(loading->loading_page_tf.get(), loading->arr_loading_page_tf[900].get());
  // While the machine loads, its page and the fill bar are drawn over the pager's container
  // (its backdrop and frames), not under it.
  int lastOfPager = -1, page = -1, bar = -1;
  // A later item is drawn over an earlier one. The loop keeps the highest index found under the
  // pager's container, so the page and the bar must both come after its last item; -1 means not
  // found.
  const std::vector<plat::DrawItem> order = plat::DrawOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    const plat::Transform& t = order[i].component->transform();
    if (t.IsChildOf(&loading->swap_obj->transform())) lastOfPager = static_cast<int>(i);
    if (&t == loading->loading_page_tf.get()) page = static_cast<int>(i);
    if (order[i].component == loading->slider.get()) bar = static_cast<int>(i);
  }
  ASSERT_GE(page, 0);
  ASSERT_GE(bar, 0);
  EXPECT_GT(page, lastOfPager);
  EXPECT_GT(bar, lastOfPager);
  // The loading screen stays for at least 3 s, so 4 s leaves room for the load to finish.
  ASSERT_TRUE(engine().RunUntil([&] { return gui->IsInGame(); }, 4.0f));
  EXPECT_EQ(NewErrors(), 0);
}

// The name a page picture's placeholder writes where its art is missing.
std::string Label(const plat::Transform* page) {
  const plat::Image* image = page ? page->gameObject().GetComponent<plat::Image>() : nullptr;
  // The result "(none)" keeps a missing image or sprite apart from a sprite whose label is empty,
  // which is what the loading picture must have.
  return image && image->sprite ? image->sprite->label : std::string("(none)");
}

// Texts laid over a page picture (its art already names the machine).
size_t Captions(const plat::Transform* page) {
  // Passing true takes in inactive objects as well, since the pages are hidden when they are
  // counted. An empty array entry counts as 0.
  return page ? page->gameObject().GetComponentsInChildren<plat::Text>(true).size() : 0;
}

TEST_F(PagerScreenTest, MachineZeroHasItsOwnPageAndTheLoadingPictureIsSeparate) {
  Boot(R"([{"SI":0,"J":0,"L":0,"LL":1},{"SI":3,"J":0,"L":0,"LL":1}])");
  // Machine 0 is a real machine with its own entry, 0, in an array of 3 + 1; "no machine" is -1
  // and gets the separate default picture.
  ASSERT_EQ(loading->arr_loading_page_tf.size(), 4u);
  EXPECT_EQ(Label(loading->arr_loading_page_tf[0].get()), "MACHINE 000");
  EXPECT_EQ(loading->default_page_tf->gameObject().name, "page_loading");
  EXPECT_EQ(Label(loading->default_page_tf.get()), "") << "the bar's text is the one LOADING on the screen";
  for (const auto& page : loading->arr_loading_page_tf)
    EXPECT_EQ(Captions(page.get()), 0u) << (page ? page->gameObject().name : "(empty slot)") << " has a caption";
  EXPECT_EQ(Captions(loading->default_page_tf.get()), 0u);
  gui->ShowDeepLobby(0);
  EXPECT_EQ(First(1), "page_000");
  EXPECT_EQ(First(2), "page_003");
  Click("btn_close");
  // The loading screen of no machine (leaving a machine) shows the loading picture.
  loading->ShowTimeLoading(-1, 0.5f, nullptr);
  EXPECT_EQ(loading->loading_page_tf.get(), loading->default_page_tf.get());
  EXPECT_TRUE(loading->default_page_tf->gameObject().activeSelf());
  EXPECT_FALSE(loading->arr_loading_page_tf[0]->gameObject().activeSelf());
  EXPECT_EQ(NewErrors(), 0);
}

// The screen x ranges the pager's shown pages cover, merged: one range over 0 to 1920 when the
// screen is covered without a gap.
std::vector<std::pair<float, float>> Covered(const UILoading& loading) {
  std::vector<std::pair<float, float>> spans;
  for (const auto& slot : loading.arr_swap_parent_tf) {
    // An empty slot has exactly two children, its frame and its lock, so only a slot with more
    // than two holds a page.
    plat::Transform* first = slot->childCount() > 2 ? slot->GetChild(0) : nullptr;
    const plat::Image* page = first ? first->gameObject().GetComponent<plat::Image>() : nullptr;
    if (!page || !page->gameObject().activeInHierarchy()) continue;
    plat::Vec3 c[4];
    page->GetWorldCorners(c);
    // Corner 0 gives the left edge and corner 2, diagonally opposite, the right edge.
    spans.emplace_back(c[0].x, c[2].x);
  }
  // Sorted by left edge, the spans merge in one pass, as each can only touch or overlap the last
  // merged one. Pages at [-1920, 0] and [0, 1920] become [-1920, 1920]; the 0.01 allows for
  // rounding in the float positions.
  std::sort(spans.begin(), spans.end());
  std::vector<std::pair<float, float>> merged;
  for (const auto& s : spans) {
    if (!merged.empty() && s.first <= merged.back().second + 0.01f) {
      merged.back().second = std::max(merged.back().second, s.second);
    } else {
      merged.push_back(s);
    }
  }
  return merged;
}

TEST_F(PagerScreenTest, NeighbouringPagesAbutAllThroughASlide) {
  Boot(R"([{"SI":3,"J":0,"L":0,"LL":1},{"SI":12,"J":0,"L":0,"LL":1},{"SI":7,"J":0,"L":0,"LL":1}])");
  gui->ShowDeepLobby(1);
  for (const char* button : {"btn_next", "btn_prev"}) {
    SCOPED_TRACE(button);
    Click(button);
    int frames = 0;
    // The limit of 60 frames turns a slide that does not end into a failure below instead of an
    // endless loop.
    while (loading->is_move && frames < 60) {
      step();
      ++frames;
      SCOPED_TRACE(frames);
      const auto covered = Covered(*loading);
      ASSERT_FALSE(covered.empty());
      bool whole = false;
      for (const auto& [from, to] : covered) whole |= from <= 0 && to >= 1920;
      std::string spans;
      for (const auto& [from, to] : covered) spans += fmt::format(" [{}, {}]", from, to);
      EXPECT_TRUE(whole) << "a gap shows what lies under the pager:" << spans;
    }
    // Makes sure the coverage was sampled over several frames of a slide, and not passed because
    // the loop hardly ran.
    EXPECT_GT(frames, 5);
    EXPECT_FALSE(loading->is_move);
  }
}

TEST_F(PagerScreenTest, PlayLooksUsableOnlyWhereTheMachineCanBeStarted) {
  Boot(R"([{"SI":3,"J":0,"L":0,"LL":1},{"SI":12,"J":0,"L":0,"LL":50},{"SI":7,"J":0,"L":1,"LL":1}])");
  plat::Button* play = loading->swap_ui_obj->transform().Find("btn_play")->gameObject().GetComponent<plat::Button>();
  ASSERT_NE(play, nullptr);
  // At level 10 position 1 is locked by its unlock level and position 2 by its "L" flag. Position
  // 0 comes again at the end to show that the button recovers after a locked page.
  const struct {
    int position;
    bool usable;
  } cases[] = {{0, true}, {1, false}, {2, false}, {0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    gui->ShowDeepLobby(c.position);
    EXPECT_EQ(play->interactable, c.usable);
    EXPECT_EQ(play->currentTint() == plat::Color::white(), c.usable) << "a disabled button is drawn greyed";
  }
  // Paging onto a locked machine disables it as well.
  gui->ShowDeepLobby(0);
  Click("btn_next");
  ASSERT_TRUE(engine().RunUntil([&] { return !loading->is_move; }, 1.0f));
  EXPECT_FALSE(play->interactable);
}

// A locked page's overlay says why it is locked: the level that opens it, or that it stays locked.
TEST_F(PagerScreenTest, ALockedPageSaysTheLevelThatOpensIt) {
  Boot(R"([{"SI":3,"J":0,"L":0,"LL":1},{"SI":12,"J":0,"L":0,"LL":50},{"SI":7,"J":0,"L":1,"LL":1}])");
  // The flag takes precedence in the caption: position 2 needs only level 1, yet it reads "LOCKED"
  // and names no level.
  const struct {
    int position;
    const char* caption;  // nullptr: no overlay
  } cases[] = {{0, nullptr}, {1, "OPENS AT LEVEL 50"}, {2, "LOCKED"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    gui->ShowDeepLobby(c.position);
    // The overlay is the slot's last child, behind the page and the frame in the list, whatever
    // number of children the slot has.
    plat::Transform* overlay = Slot(1)->GetChild(Slot(1)->childCount() - 1);
    ASSERT_EQ(overlay->gameObject().name, "lock");
    EXPECT_EQ(overlay->gameObject().activeSelf(), c.caption != nullptr);
    if (!c.caption) continue;
    const plat::Text* text = overlay->Find("txt_locked")->gameObject().GetComponent<plat::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, c.caption);
  }
  EXPECT_EQ(NewErrors(), 0);
}

TEST_F(PagerScreenTest, CloseButtonHidesThePager) {
  Boot(R"([{"SI":3,"J":0,"L":0,"LL":1},{"SI":12,"J":0,"L":0,"LL":1}])");
  gui->ShowDeepLobby(1);
  Click("btn_close");
  EXPECT_FALSE(loading->swap_obj->activeSelf());
  EXPECT_FALSE(loading->swap_ui_obj->activeSelf());
  // Machine 3 was the neighbour of the page in view, so this shows that closing sends back the
  // side pages too.
  EXPECT_EQ(loading->arr_loading_page_tf[3]->parent(), loading->loading_page_parent_tf.get());
}

}  // namespace
}  // namespace gui_test
