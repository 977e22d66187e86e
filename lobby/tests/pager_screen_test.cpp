// The loading screen as the lobby scene builds it from the catalogue: pictures, slots and the
// pager's buttons.
#include <gtest/gtest.h>

#include <string_view>

#include "core/tests/gui_fixture.h"
#include "lobby/UILoading.h"
#include "plat/ui.h"

namespace gui_test {
namespace {

class PagerScreenTest : public core_test::CoreFixture {
 protected:
  void Boot(std::string_view catalogue) {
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
    DataManager::Instance()->myInfo->Level = 10;
    errorsBefore = log.errors();
  }
  int NewErrors() const { return log.errors() - errorsBefore; }
  // A click on one of the pager's buttons, which must be showing.
  void Click(const char* name) {
    plat::Transform* t = loading->swap_ui_obj->transform().Find(name);
    ASSERT_NE(t, nullptr) << name;
    ASSERT_TRUE(t->gameObject().activeInHierarchy()) << name;
    plat::Button* button = t->gameObject().GetComponent<plat::Button>();
    ASSERT_NE(button, nullptr) << name;
    button->onClick.Invoke();
  }
  plat::Transform* Slot(int i) { return loading->arr_swap_parent_tf[static_cast<size_t>(i)].get(); }
  std::string First(int i) { return Slot(i)->GetChild(0)->gameObject().name; }

  GUIManager* gui = nullptr;
  UILoading* loading = nullptr;
  int errorsBefore = 0;
};

TEST_F(PagerScreenTest, EveryCatalogueMachineHasAHiddenPictureWithItsLockMark) {
  Boot(R"([{"SI":3,"J":0,"L":0,"LL":1},{"SI":12,"J":0,"L":0,"LL":50},{"SI":3,"J":0,"L":0,"LL":1},
           {"SI":5000,"J":0,"L":0,"LL":1}])");
  EXPECT_TRUE(log.contains("\"Json/SlotList\" element 3: machine number \"SI\" 5000 is outside"));
  ASSERT_EQ(loading->arr_loading_page_tf.size(), 13u);
  for (size_t m = 0; m < loading->arr_loading_page_tf.size(); ++m) {
    SCOPED_TRACE(m);
    plat::Transform* page = loading->arr_loading_page_tf[m].get();
    ASSERT_EQ(page != nullptr, m == 0 || m == 3 || m == 12);
    if (!page) continue;
    EXPECT_EQ(page->parent(), loading->loading_page_parent_tf.get());
    EXPECT_FALSE(page->gameObject().activeSelf());
    ASSERT_NE(page->Find("Lock"), nullptr);
    EXPECT_FALSE(page->Find("Lock")->gameObject().activeSelf());
  }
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

  Click("btn_next");
  ASSERT_TRUE(engine().RunUntil([&] { return !loading->is_move; }, 1.0f));
  Click("btn_next");
  ASSERT_TRUE(engine().RunUntil([&] { return !loading->is_move; }, 1.0f));
  EXPECT_EQ(loading->page_index, 1);
  Click("btn_play");  // machine 12 is locked
  EXPECT_TRUE(loading->swap_ui_obj->activeSelf());
  EXPECT_FALSE(loading->etc_obj->activeSelf());

  Click("btn_next");
  ASSERT_TRUE(engine().RunUntil([&] { return !loading->is_move; }, 1.0f));
  Click("btn_play");
  EXPECT_FALSE(loading->swap_ui_obj->activeInHierarchy());
  EXPECT_EQ(loading->loading_page_tf.get(), loading->arr_loading_page_tf[900].get());
  ASSERT_TRUE(engine().RunUntil([&] { return gui->IsInGame(); }, 4.0f));
  EXPECT_EQ(NewErrors(), 0);
}

TEST_F(PagerScreenTest, CloseButtonHidesThePager) {
  Boot(R"([{"SI":3,"J":0,"L":0,"LL":1},{"SI":12,"J":0,"L":0,"LL":1}])");
  gui->ShowDeepLobby(1);
  Click("btn_close");
  EXPECT_FALSE(loading->swap_obj->activeSelf());
  EXPECT_FALSE(loading->swap_ui_obj->activeSelf());
  EXPECT_EQ(loading->arr_loading_page_tf[3]->parent(), loading->loading_page_parent_tf.get());
}

}  // namespace
}  // namespace gui_test
