// Every machine: while a win's lines still animate, each popup a player can open over the machine
// (profile, options, shop, inbox, the developer's test panel, the level-up overlay) is drawn above
// everything else: in the frame's draw list nothing outside the popup's own objects comes after
// its backdrop.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "core/CheatManager.h"
#include "core/CustomPopup.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "engine/machine/MachineMaths.h"
#include "engine/machine/Slot.h"
#include "engine/ui/UILevelUp.h"
#include "entered_machine_fixture.h"
#include "every_machine.h"
#include "game_driver.h"
#include "plat/object.h"
#include "plat/ui.h"

namespace {

using every_machine::Within;
using plat::testing::GameDriver;

// What draws above `backdrop` though it lies outside `popup`: "" when nothing does, else the
// first few paths and how many there are.
std::string DrawnOverBackdrop(const plat::GameObject& backdrop, const plat::GameObject& popup) {
  const std::vector<plat::DrawItem> order = plat::DrawOrder();
  size_t at = order.size();
  for (size_t i = 0; i < order.size(); ++i)
    if (&order[i].component->gameObject() == &backdrop) at = i;
  if (at == order.size()) return "the backdrop is not drawn";
  std::vector<std::string> over;
  for (size_t i = at + 1; i < order.size(); ++i) {
    const plat::GameObject& go = order[i].component->gameObject();
    if (!Within(go, popup)) over.push_back(GameDriver::PathOf(&go));
  }
  if (over.empty()) return "";
  std::string list;
  for (size_t i = 0; i < over.size() && i < 3; ++i) list += (i ? ", " : "") + over[i];
  return fmt::format("{} drawn above the backdrop: {}{}", over.size(), list, over.size() > 3 ? ", ..." : "");
}

struct Popup {
  const char* name;
  // Opens it over the machine; the popup's own root, or nullptr when it did not open.
  plat::GameObject* (*open)(GameDriver&);
  void (*close)(GameDriver&);
  // The backdrop it is drawn over.
  const char* backdrop;
};

plat::GameObject* OpenNamed(const char* name) {
  CustomPopup* popup = GUIManager::Instance()->CreatePopup(name);
  return popup ? &popup->gameObject() : nullptr;
}
void ClosePopup(GameDriver&) { GUIManager::Instance()->DestroyPopup(); }

const Popup kPopups[] = {
    {"profile", [](GameDriver&) { return OpenNamed(Slot::kProfilePopup); }, &ClosePopup, "Canvas/Panel_Popup/BG"},
    {"options", [](GameDriver&) { return OpenNamed(Slot::kOptionPopup); }, &ClosePopup, "Canvas/Panel_Popup/BG"},
    {"shop", [](GameDriver&) { return OpenNamed(Slot::kShopPopup); }, &ClosePopup, "Canvas/Panel_Popup/BG"},
    {"inbox", [](GameDriver&) { return OpenNamed(Slot::kInboxPopup); }, &ClosePopup, "Canvas/Panel_Popup/BG"},
    {"test panel",
     [](GameDriver& d) {
       CheatManager::Instance()->Show(DataManager::Player()->SlotIndex);
       return d.find("Canvas/Panel_Cheat");
     },
     [](GameDriver&) { CheatManager::Instance()->HidePanel(); }, "Canvas/Panel_Cheat/BG"},
    {"level-up",
     [](GameDriver&) {
       GUIManager* gui = GUIManager::Instance();
       gui->ShowLevelUpPopup({});
       UILevelUp* overlay = gui->ui_levelUp_popup.get();
       return overlay ? &overlay->gameObject() : nullptr;
     },
     [](GameDriver&) { GUIManager::Instance()->HideLevelUpPopup(); }, "Canvas/Panel_Popup/BG"},
};

class PopupOnTopTest : public EnteredMachineTest<Slot, ::testing::TestWithParam<int>> {
 protected:
  PopupOnTopTest() : EnteredMachineTest({.machine = GetParam(), .seed = 21, .developer = true}) {}
};

TEST_P(PopupOnTopTest, NothingOutsideAPopupDrawsAboveItsBackdropWhileAWinAnimates) {
  std::string why;
  bool won = false;
  for (int i = 0; i < 100 && !won; ++i) {
    const std::optional<machine_play::SpinReport> spin = player.Spin(why);
    ASSERT_TRUE(spin) << why;
    won = spin->outcome.won > 0;
  }
  // Back to idle, the win's lines and symbols still play (a machine that stakes nothing pays
  // nothing: its last spin's lines are what it shows).
  for (const Popup& popup : kPopups) {
    SCOPED_TRACE(popup.name);
    plat::GameObject* root = popup.open(d());
    ASSERT_NE(root, nullptr) << "the " << popup.name << " did not open";
    d().frames(2);
    plat::GameObject* backdrop = d().find(popup.backdrop);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(DrawnOverBackdrop(*backdrop, *root), "") << "over the " << popup.name;
    popup.close(d());
    d().frames(2);
  }
}

// The check itself: an object drawn after the popup panel, outside the popup, is named.
class PopupOnTopChecks : public EnteredMachineTest<Slot> {
 protected:
  PopupOnTopChecks() : EnteredMachineTest({.machine = 0, .seed = 21}) {}
};

TEST_F(PopupOnTopChecks, AnObjectDrawnAboveTheBackdropIsNamed) {
  plat::GameObject* root = kPopups[0].open(d());
  ASSERT_NE(root, nullptr);
  plat::GameObject::Create("planted", d().find("Canvas"))->AddComponent<plat::Image>();
  d().frames(2);
  EXPECT_EQ(DrawnOverBackdrop(*d().find("Canvas/Panel_Popup/BG"), *root), "1 drawn above the backdrop: Canvas/planted");
}

INSTANTIATE_TEST_SUITE_P(Machines, PopupOnTopTest, ::testing::ValuesIn(every_machine::CatalogueMachines()),
                         [](const ::testing::TestParamInfo<int>& info) { return fmt::format("S{:03}", info.param); });

}  // namespace
