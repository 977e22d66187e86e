// Every machine, in each state a player meets (entered, two seconds later while its intro, seat or
// opening runs, ready, spinning, in auto play, in the feature the test panel reaches): every button
// drawn shows its picture (a face whose sprite is gone draws as a bare white rectangle), a button
// drawn on a plain frame shows its label, and no button of the machine covers its meters' plate,
// where the credits and wins are read. And the test panel offers exactly the win tiers the
// machine's draw lands.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/CheatManager.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SpinLedger.h"
#include "engine/machine/MachineMaths.h"
#include "engine/machine/ReelMachine.h"
#include "engine/machine/Slot.h"
#include "engine/ui/UINumber.h"
#include "every_machine.h"
#include "game_driver.h"
#include "game_fixture.h"
#include "machine_player.h"
#include "plat/script.h"
#include "plat/transform.h"
#include "plat/ui.h"
#include "support/RectIn.h"
#include "support/TestMachine.h"

namespace {

using game_test::RegisterWithTestMachine;
using machine_play::MachinePlayer;

// A sprite drawn as a plain frame, whose label is all that tells the player what it does: the
// generic buttons of the UI builder and the machines' "btn_" keys.
bool PlainFrame(const plat::Sprite& sprite) {
  const std::string& key = sprite.key;
  const size_t leaf = key.rfind('/');
  return key.rfind("ui/button_", 0) == 0 || key.compare(leaf == std::string::npos ? 0 : leaf + 1, 4, "btn_") == 0;
}

// Whether a text under the button writes something on it.
bool WrittenOn(const plat::Button& button) {
  for (const plat::Text* text : button.gameObject().GetComponentsInChildren<plat::Text>())
    if (text->gameObject().activeInHierarchy() && text->color.a > 0 && !text->text.empty()) return true;
  return false;
}

// One line per drawn button without its picture or its label, naming the state and its path.
std::vector<std::string> BlankButtons(const std::string& state) {
  std::vector<std::string> faults;
  for (const plat::DrawItem& item : plat::DrawOrder()) {
    const auto* image = dynamic_cast<const plat::Image*>(item.component);
    if (!image || image->color.a <= 0) continue;
    const plat::Button* button = image->gameObject().GetComponent<plat::Button>();
    if (!button || button->targetGraphic.get() != image) continue;
    const std::string path = plat::script::PathOf(button->gameObject());
    if (!image->sprite)
      faults.push_back(fmt::format("{}: {} is drawn with no picture (a blank rectangle)", state, path));
    else if (PlainFrame(*image->sprite) && image->sprite->label.empty() && !WrittenOn(*button))
      faults.push_back(fmt::format("{}: {} is a plain frame with no label", state, path));
  }
  return faults;
}

// True when a graphic of `go` is drawn now, visibly.
bool Drawn(const plat::GameObject& go) {
  for (const plat::DrawItem& item : plat::DrawOrder())
    if (const auto* g = dynamic_cast<const plat::Graphic*>(item.component); g && &g->gameObject() == &go)
      if (g->color.a > 0.05f) return true;
  return false;
}

// The machine's buttons drawn over its meters' plate (the meters' child "plate"), by path.
std::vector<std::string> OverMeters(const Slot& machine) {
  const UINumber* numbers = machine.uiNumber.get();
  const plat::Transform* plate = numbers ? numbers->transform().Find("plate") : nullptr;
  if (!plate || !Drawn(plate->gameObject())) return {};
  const plat::Rect meters = slot_test::ScreenRect(plate->gameObject());
  std::vector<std::string> over;
  for (const plat::Button* button : machine.GetComponentsInChildren<plat::Button>()) {
    const plat::GameObject& go = button->gameObject();
    if (!go.activeInHierarchy() || !Drawn(go)) continue;
    const plat::Rect r = slot_test::ScreenRect(go);
    const float w = std::min(r.xMax(), meters.xMax()) - std::max(r.xMin(), meters.xMin());
    const float h = std::min(r.yMax(), meters.yMax()) - std::max(r.yMin(), meters.yMin());
    // More than a pixel's overlap each way.
    if (w > 1 && h > 1)
      over.push_back(fmt::format("{} is drawn over the meters by {:.0f} x {:.0f}", plat::script::PathOf(go), w, h));
  }
  return over;
}

class EveryButtonTest : public ::testing::TestWithParam<int> {};

TEST_P(EveryButtonTest, EveryDrawnButtonShowsItsPictureAndLabelInEveryState) {
  const int number = GetParam();
  MachinePlayer player(&RegisterWithTestMachine, {.machine = number, .seed = 31, .developer = true});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  plat::testing::GameDriver& d = player.driver();
  std::vector<std::string> faults;
  auto look = [&](const std::string& state) {
    for (std::string& fault : BlankButtons(state)) faults.push_back(std::move(fault));
  };
  ASSERT_TRUE(player.EnterDrawn(why)) << why;
  look("entry");
  d.frames(120);
  look("2 s after entry");
  // The game started again and the machine entered anew, this time played up to ready.
  player.Restart();
  ASSERT_TRUE(player.Enter(why)) << why;
  look("ready");
  if (const Slot* ready = player.machine())
    for (std::string& over : OverMeters(*ready)) faults.push_back("ready: " + over);
  ASSERT_TRUE(player.PressSpin(why)) << why;
  d.frames(10);
  look("spinning");
  ASSERT_TRUE(d.waitUntil(
      [&] {
        player.AnswerOnce();
        return player.Idle();
      },
      300.0f));
  Slot* slot = player.machine();
  ASSERT_NE(slot, nullptr);
  if (MachineMathsRegistry::Find(number)) {
    slot->OnClickAutoButton();
    if (DataManager::Instance()->slotInfo->IsAutoPlay) {
      d.frames(10);
      look("auto play");
      slot->OnClickAutoButton();
      int idleFor = 0;
      ASSERT_TRUE(d.waitUntil(
          [&] {
            player.AnswerOnce();
            const SlotInfo& info = *DataManager::Instance()->slotInfo;
            idleFor = player.Idle() && info.IsStartSpin && !info.IsAutoPlay ? idleFor + 1 : 0;
            return idleFor >= 3;
          },
          300.0f));
    }
    // The first feature the test panel reaches, looked at a second into it.
    const std::vector<every_machine::PanelOutcome> features =
        every_machine::PanelFeatures(every_machine::PanelOutcomes());
    if (!features.empty() && number != test_machine::kNumber) {
      every_machine::Arm(features.front());
      const SpinLedger& ledger = DataManager::Instance()->spinLedger;
      ASSERT_TRUE(player.PressSpin(why)) << why;
      const bool started = d.waitUntil(
          [&] {
            const SpinOutcome* spin = ledger.Spin(ledger.SpinCount() - 1);
            if (spin && !spin->features.empty()) return true;
            player.AnswerOnce();
            return player.Idle();
          },
          300.0f);
      ASSERT_TRUE(started);
      if (!player.Idle()) {
        d.seconds(1.0f);
        look("feature");
      }
    }
  }
  for (const std::string& fault : faults) ADD_FAILURE() << fmt::format("S{:03} {}", number, fault);
}

// The tier a spin's win shows with the engine's thresholds.
WinType TierOfSpin(const SpinOutcome& spin) {
  if (spin.stake == 0 || spin.won == 0) return WinType::None;
  const uint64_t times = spin.won / spin.stake;
  int above = 0;
  for (int threshold : ReelMachine::kBigWinThresholds) above += times > static_cast<uint64_t>(threshold) ? 1 : 0;
  return above == 0 ? WinType::Win : static_cast<WinType>(static_cast<int>(WinType::BigWin) + above - 1);
}

// Machines whose armed tier lands elsewhere than the panel says, mended by their owners.
const std::map<std::string, std::string>& TierExempt() {
  static const std::map<std::string, std::string> rows = {};
  return rows;
}

class EveryTestPanelTest : public ::testing::TestWithParam<int> {};

// The panel greys a tier exactly when a spin armed with it (bypassing the panel) does not land
// that tier: what the panel offers is what the machine pays.
TEST_P(EveryTestPanelTest, OffersExactlyTheWinTiersTheMachineLands) {
  const int number = GetParam();
  MachinePlayer player(&RegisterWithTestMachine, {.machine = number, .seed = 17, .developer = true});
  std::string why;
  ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
  // Asked once the game has registered its machines: a test run alone finds the registry filled.
  if (!MachineMathsRegistry::Find(number)) GTEST_SKIP() << "the machine stakes nothing and has no test panel";
  CheatManager* panel = CheatManager::Instance();
  ASSERT_NE(panel, nullptr);
  const WinType tiers[3] = {WinType::BigWin, WinType::MegaBigWin, WinType::SuperBigWin};
  for (size_t k = 0; k < 3; ++k) {
    const std::string row = fmt::format("S{:03} tier {}", number, static_cast<int>(tiers[k]));
    SCOPED_TRACE(row);
    Slot* slot = player.machine();
    ASSERT_NE(slot, nullptr);
    panel->Show(DataManager::Player()->SlotIndex);
    const bool offered = panel->arr_cheat_win_btn[k]->interactable;
    panel->HidePanel();
    slot->WinCheat(tiers[k]);
    const std::optional<machine_play::SpinReport> spin = player.Spin(why);
    ASSERT_TRUE(spin) << why;
    const bool lands = TierOfSpin(spin->outcome) == tiers[k];
    if (lands != offered) {
      const auto exempt = TierExempt().find(row);
      if (exempt == TierExempt().end())
        ADD_FAILURE() << fmt::format("{}: offered {}, an armed spin won {} on a stake of {}", row, offered,
                                     spin->outcome.won, spin->outcome.stake);
      else
        std::cout << "[ exempt ] " << row << " (" << exempt->second << ")\n";
    }
  }
}

std::string MachineName(const ::testing::TestParamInfo<int>& info) { return fmt::format("S{:03}", info.param); }

INSTANTIATE_TEST_SUITE_P(Machines, EveryButtonTest, ::testing::ValuesIn(every_machine::Machines()), MachineName);
INSTANTIATE_TEST_SUITE_P(Machines, EveryTestPanelTest, ::testing::ValuesIn(every_machine::CatalogueMachines()),
                         MachineName);

}  // namespace
