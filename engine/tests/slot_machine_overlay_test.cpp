/*
 * Plays a test machine inside the real lobby scene, to check how the machine, its overlays and the
 * popups work together. The fixture loads the lobby, enters the machine through the GUI manager
 * and waits until it can spin. The tests then press the machine's own buttons and let frames pass,
 * since overlays and popups appear and vanish over time. Chips, level and waiting bonuses are read
 * from the player record that the machine and the overlays share.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "core/CheatManager.h"
#include "core/CustomPopup.h"
#include "core/GUIManager.h"
#include "lobby/GuiBoot.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILevelUp.h"
#include "engine/ui/UIWin.h"
#include "lobby/UILobby.h"
#include "plat/builder.h"
#include "plat/template.h"
#include "support/SlotFixture.h"
#include "support/TestMachine.h"

namespace {

// A popup that ignores its parameters, enough to tell which one was opened without needing the
// contents of the real ones.
class PlainPopup : public CustomPopup {
 public:
  void Init(const PopupParams& val) override { (void)val; }
};

// The name is a template argument so that each popup gets a plain builder function of its own,
// with nothing captured, whose address can be registered. Such an argument must be an object with
// static storage and not a string literal, hence the named arrays below.
template <const char* Name>
plat::GameObject* BuildPopup(plat::Builder& b) {
  plat::GameObject* root = b.root(Name, {800, 600});
  b.add<PlainPopup>(root);
  return root;
}
constexpr char kProfile[] = "Profile_popup";
constexpr char kOption[] = "GameOption";
constexpr char kShop[] = "Shop_popup";
constexpr char kInbox[] = "Inbox_popup";

void RegisterSceneAndMachine(plat::Registries& r) {
  RegisterGui(r);
  test_machine::RegisterTestMachine(r);
  // The path given here is what an opened popup reports as its origin, so it must match the paths
  // in the test cases letter for letter.
  r.templates.add("Prefab/Profile_popup", &BuildPopup<kProfile>);
  r.templates.add("Prefab/GameOption", &BuildPopup<kOption>);
  r.templates.add("Prefab/Shop_popup", &BuildPopup<kShop>);
  r.templates.add("Prefab/Inbox_popup", &BuildPopup<kInbox>);
}

// The test machine entered from the lobby scene, ready to spin.
class MachineInSceneTest : public slot_test::SlotFixture {
 protected:
  explicit MachineInSceneTest(bool developer = false) : SlotFixture(1.0f / 60.0f, &RegisterSceneAndMachine, developer) {
    engine().LoadScene(kLobbyScene);
    // A frame passes after the load and before the managers are taken over, so that the scene's
    // own are in place by then.
    step();
    // The scene carries its own managers: the records are theirs from here on.
    TakeManagers();
    gui = GUIManager::Instance();
    gui->CreateSlot(test_machine::kNumber);
    // Waits up to ten seconds of engine time for the machine to be entered and ready. A failure
    // here does not end the test by itself, which is why the tests check `machine` for null first.
    EXPECT_TRUE(engine().RunUntil([&] { return gui->IsInGame() && info->IsReadyPlay; }, 10.0f));
    machine = dynamic_cast<TestMachine*>(gui->CurrentSlot());
  }

  // Counts hidden parents too, and a missing component is simply not shown.
  bool Shown(const plat::Component* c) const { return c && c->gameObject().activeInHierarchy(); }
  plat::Button* Info(int k) const { return machine->uiButton->arrInfoButton[static_cast<size_t>(k)].get(); }
  // True only if every info button can be pressed; a single disabled one makes it false.
  bool InfoOn() const {
    bool on = true;
    for (const auto& b : machine->uiButton->arrInfoButton) on = on && b->interactable;
    return on;
  }

  GUIManager* gui = nullptr;
  TestMachine* machine = nullptr;
};

// The same with the developer setting.
class DeveloperMachineInSceneTest : public MachineInSceneTest {
 protected:
  DeveloperMachineInSceneTest() : MachineInSceneTest(true) {}
};

// Follows the money through both overlays. The stake and the win are booked at the press, before
// the reels have turned, while the level-up bonus is paid at its own collect and not earlier.
TEST_F(MachineInSceneTest, ABigWinThenALevelUpPaysEverythingAndTheMachineLeaves) {
  ASSERT_NE(machine, nullptr);
  const uint64_t before = me->Chip;
  const int levelBefore = me->Level;
  machine->nextWin = 9'000;  // ten total bets of 900: a big win
  machine->uiButton->arrSpinButton[UIButton::kSpin]->onClick.Invoke();
  EXPECT_EQ(me->Chip, before - 900 + 9'000);
  ASSERT_GT(me->Level, levelBefore);  // the stake's experience levels the player up
  // Copied now, because the collect empties the player's list and the expected sum is needed
  // afterwards.
  const std::vector<uint64_t> bonuses = me->LevelUpBonusList;
  ASSERT_FALSE(bonuses.empty());
  // The start value is 64 bits wide on purpose: std::accumulate sums in the type of that value,
  // and a plain 0 would add up in int.
  const uint64_t bonus = std::accumulate(bonuses.begin(), bonuses.end(), uint64_t{0});

  // The reels turn and stop before the win shows.
  UIWin* bigWin = gui->arr_ui_win_popup[0].get();
  ASSERT_TRUE(engine().RunUntil([&] { return Shown(bigWin); }, 10.0f));
  EXPECT_TRUE(gui->IsPopup());
  EXPECT_FALSE(InfoOn());

  // Skip the count once the skip button wakes, then collect: the follow-up shows the level-up overlay.
  ASSERT_TRUE(engine().RunUntil([&] { return bigWin->btn_skip->interactable; }, 10.0f));
  bigWin->WinCountSkip();
  step(1);
  bigWin->OnClickCollect();
  step(1);
  UILevelUp* levelUp = gui->ui_levelUp_popup.get();
  EXPECT_TRUE(Shown(levelUp));
  EXPECT_FALSE(Shown(bigWin));
  EXPECT_TRUE(gui->IsPopup());
  EXPECT_EQ(me->Chip, before - 900 + 9'000);  // the bonus is not paid before the collect

  levelUp->OnClickCollect();
  step(1);
  EXPECT_EQ(me->Chip, before - 900 + 9'000 + bonus);
  // OldChip must have caught up with the chips, bonus included, once the collect is through.
  EXPECT_EQ(me->OldChip, me->Chip);
  EXPECT_TRUE(me->LevelUpBonusList.empty());
  EXPECT_FALSE(gui->IsPopup());
  EXPECT_TRUE(InfoOn());

  // The lobby button works here because both overlays are closed and the info buttons are enabled
  // again, as checked just above.
  Info(4)->onClick.Invoke();  // the lobby button
  step(1);
  EXPECT_FALSE(gui->IsInGame());
  // -1 means the player is in no machine.
  EXPECT_EQ(me->SlotIndex, -1);
  EXPECT_TRUE(Shown(gui->ui_lobby.get()));
}

TEST_F(MachineInSceneTest, ScreenButtonsOpenTheirPopupsOnlyWhenAllowed) {
  ASSERT_NE(machine, nullptr);
  struct Case {
    const char* name;
    // A pointer to member lets one loop press different buttons on the same machine.
    void (Slot::*press)();
    bool ready;
    bool holding;       // the spin button is held for auto play
    const char* popup;  // nullptr: none opens
    std::vector<std::string> sounds;
  };
  const std::vector<Case> cases{
      {"player info", &Slot::OnClickUserInfoButton, true, false, "Prefab/Profile_popup", {}},
      {"information", &Slot::OnClickInfoButton, true, false, "Prefab/GameOption", {"se_button"}},
      {"shop", &Slot::OnClickShopButton, true, false, "Prefab/Shop_popup", {"se_button"}},
      {"shop while not ready", &Slot::OnClickShopButton, false, false, nullptr, {}},
      {"information while the spin button is held", &Slot::OnClickInfoButton, true, true, nullptr, {}},
      {"inbox even while not ready", &Slot::OnClickInboxButton, false, false, "Prefab/Inbox_popup", {}},
      {"inbox while the spin button is held", &Slot::OnClickInboxButton, true, true, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Closes the popup of the case before and lets a frame pass, so that the popup found after the
    // press belongs to this case.
    gui->DestroyPopup();
    step(1);
    info->IsReadyPlay = c.ready;
    info->IsCheckAutoPlay = c.holding;
    resetSounds();
    (machine->*c.press)();
    const CustomPopup* open = gui->popup_obj.get();
    // The inbox is the exception among these buttons: it opens while the machine is not ready, but
    // a held spin button blocks it like the others.
    if (c.popup) {
      ASSERT_NE(open, nullptr);
      ASSERT_NE(open->gameObject().origin(), nullptr);
      EXPECT_EQ(open->gameObject().origin()->path, c.popup);
    } else {
      EXPECT_EQ(open, nullptr);
    }
    EXPECT_EQ(playing(), c.sounds);
  }
}

// Tried first with the spin button held, when the panel must stay closed, and then with it
// released. The last step shows that a cheat picked in the panel reaches the machine being played.
TEST_F(DeveloperMachineInSceneTest, TheCheatButtonOpensThePanelForThisMachine) {
  ASSERT_NE(machine, nullptr);
  CheatManager* cheat = CheatManager::Instance();
  info->IsCheckAutoPlay = true;
  machine->OnClickCheatButton();
  EXPECT_FALSE(cheat->cheat_panel_obj->activeSelf());
  info->IsCheckAutoPlay = false;
  machine->OnClickCheatButton();
  EXPECT_TRUE(cheat->cheat_panel_obj->activeSelf());
  cheat->OnClickWinCheat(WinType::MegaBigWin);
  EXPECT_TRUE(machine->is_win_cheat);
  EXPECT_EQ(machine->win_cheat, WinType::MegaBigWin);
}

TEST_F(MachineInSceneTest, WithoutTheDeveloperSettingTheCheatButtonDoesNothing) {
  ASSERT_NE(machine, nullptr);
  // The spin button is released, so the missing developer setting is the one thing left that can
  // keep the panel closed.
  info->IsCheckAutoPlay = false;
  machine->OnClickCheatButton();
  step();
  EXPECT_FALSE(CheatManager::Instance()->cheat_panel_obj->activeSelf());
  EXPECT_FALSE(machine->is_win_cheat);
}

}  // namespace
