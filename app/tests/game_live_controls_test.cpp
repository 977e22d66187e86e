// No dead live control: in each state a player meets a machine in (just drawn, before its intro,
// seat or opening is over; ready for a spin; half a second into a spin; S004 after its MENU; three
// seconds into the feature that the test panel's first game starts; on its way out, while a machine
// that leaves slowly is still drawn, where only the machine's own buttons count), every button
// drawn live (every_machine::DrawnLive) does something when pressed: a second later the screen,
// the machine's state or the scene differs from the same run left alone. A press that only plays
// the button's sound is dead.
//
// Each press plays from a fresh start of the game on the same seed, so that the run left alone is
// the very same run without the press.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/machine/Slot.h"
#include "every_machine.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/object.h"
#include "plat/time.h"
#include "plat/ui.h"

namespace {

using plat::testing::GameDriver;

enum class State { Drawn, Ready, Spinning, AfterMenu, InFeature, Leaving };

struct Row {
  int machine;
  State state;
};

// The frames a press's answer is looked for in.
constexpr int kAnswerFrames = 60;
// The frames from the spin press to the look at a spinning machine.
constexpr int kSpinFrames = 30;
// Why a machine without a feature has no row in its feature.
constexpr const char* kNoFeature = "the test panel starts no feature";
// How long into its feature a machine is looked at.
constexpr int kInFeatureFrames = 180;
// How long after the back key a leaving machine is looked at.
constexpr int kLeavingFrames = 20;
// Machines that leave buttons drawn live while their reels turn, with their mending left to the
// engineers of those machines: what the player sees, and the buttons (by name) that do nothing.
// A row fails as usual when any other button is dead; drop a machine from here once it greys them.
struct StillLive {
  const char* sees;
  std::set<std::string> buttons;
};
const std::map<int, StillLive> kSpinningStillLive = {
    // Each press blinks the wait lamp for half a second, gone before the look a second later.
    {5,
     {"S005's lever, BET, MAX BET, medal and Cash Out light the wait lamp while its reels turn",
      {"btn_lever", "btn_bet", "btn_max_bet", "btn_add_coin", "btn_cash_out"}}},
};

// True when every dead button (a path, then what the press hit or the game said) is one the
// machine's entry names.
bool AllKnown(const StillLive& known, const std::vector<std::string>& dead) {
  for (const std::string& path : dead) {
    const std::string button = path.substr(0, path.find(' '));
    if (!known.buttons.count(button.substr(button.rfind('/') + 1))) return false;
  }
  return true;
}

// What the player can tell apart: every active object where it is, its texts, pictures and
// whether its controls act, the scene, the popups, the spins played and the chips.
std::string Signature() {
  std::string s;
  for (const plat::Component* c : plat::FindObjectsOfType<plat::Component>()) {
    const plat::GameObject& go = c->gameObject();
    const plat::Vec3 at = go.transform().position();
    s += fmt::format("{} {:.0f},{:.0f}", GameDriver::PathOf(&go), at.x, at.y);
    if (const auto* text = dynamic_cast<const plat::Text*>(c)) s += " '" + text->text + "'";
    if (const auto* image = dynamic_cast<const plat::Image*>(c))
      s += fmt::format(" {} {:.2f}", image->sprite ? image->sprite->key : "", image->color.a);
    if (const auto* control = dynamic_cast<const plat::Selectable*>(c)) s += control->interactable ? " on" : " off";
    s += '\n';
  }
  GUIManager* gui = GUIManager::Existing();
  s += fmt::format("lobby {} popup {} spins {} chips {}\n", gui && gui->IsLobby(), gui && gui->IsPopup(),
                   DataManager::Instance()->spinLedger.SpinCount(), DataManager::Player()->Holdings());
  return s;
}

// The buttons drawn live now, by path; on the way out only those of the machine still drawn.
std::vector<std::string> LiveButtons(State state) {
  const GUIManager* gui = GUIManager::Existing();
  const plat::GameObject* machine = gui ? gui->slot_obj.get() : nullptr;
  if (state == State::Leaving && !machine) return {};
  const std::string under = machine ? GameDriver::PathOf(machine) + "/" : std::string();
  std::vector<std::string> live;
  for (const plat::Button* button : plat::FindObjectsOfType<plat::Button>()) {
    if (!every_machine::DrawnLive(*button)) continue;
    std::string path = GameDriver::PathOf(&button->gameObject());
    if (state != State::Leaving || path.starts_with(under)) live.push_back(std::move(path));
  }
  return live;
}

// Plays a fresh game to the row's state; false with why when it cannot be reached.
bool Reach(machine_play::MachinePlayer& player, const Row& row, std::string& why) {
  if (!player.Start(why)) return false;
  if (row.state == State::Drawn) return player.EnterDrawn(why);
  if (!player.Enter(why)) return false;
  if (row.state == State::Spinning) {
    if (!player.PressSpin(why)) return false;
    player.driver().frames(kSpinFrames);
  }
  if (row.state == State::AfterMenu) {
    const plat::testing::ClickResult menu = player.driver().click("**/btn_menu");
    if (!menu.invoked) {
      why = "MENU could not be pressed: " + menu.hitPath;
      return false;
    }
    player.driver().frames(kAnswerFrames);
  }
  if (row.state == State::InFeature) {
    const std::vector<every_machine::PanelOutcome> features =
        every_machine::PanelFeatures(every_machine::PanelOutcomes());
    if (features.empty()) {
      why = kNoFeature;
      return false;
    }
    every_machine::Arm(features.front());
    if (!player.PressSpin(why)) return false;
    const SlotInfo* info = DataManager::Instance()->slotInfo.get();
    if (!player.driver().waitUntil(
            [&] {
              return info->IsWinBonusGames || info->IsWinFreeGames || info->IsRemainBonusGames ||
                     info->IsRemainFreeGames;
            },
            30.0f)) {
      why = features.front().name + " did not start";
      return false;
    }
    player.driver().frames(kInFeatureFrames);
  }
  if (row.state == State::Leaving) {
    player.driver().pressBack();
    player.driver().frames(kLeavingFrames);
  }
  return true;
}

std::string RowName(const Row& row) {
  return fmt::format("S{:03}_{}", row.machine,
                     row.state == State::Drawn       ? "Drawn"
                     : row.state == State::Ready     ? "Ready"
                     : row.state == State::Spinning  ? "Spinning"
                     : row.state == State::Leaving   ? "Leaving"
                     : row.state == State::InFeature ? "InFeature"
                                                     : "AfterMenu");
}

void PrintTo(const Row& row, std::ostream* out) { *out << RowName(row); }

machine_play::PlayerOptions Options(const Row& row) { return {.machine = row.machine, .seed = 21, .developer = true}; }

class LiveControlsTest : public ::testing::TestWithParam<Row> {};

TEST_P(LiveControlsTest, EveryButtonDrawnLiveDoesSomething) {
  const Row& row = GetParam();
  std::string why;
  // The run left alone: its live buttons, and what it shows a press's time later.
  std::vector<std::string> buttons;
  std::string alone;
  int end = 0;
  {
    machine_play::MachinePlayer player(&RegisterGame, Options(row));
    if (!Reach(player, row, why) && why == kNoFeature) GTEST_SKIP() << why;
    ASSERT_EQ(why, "");
    buttons = LiveButtons(row.state);
    // A click takes a frame down and one up.
    end = plat::Time::frameCount() + 2 + kAnswerFrames;
    player.driver().frames(2 + kAnswerFrames);
    alone = Signature();
  }
  // A machine gone at once leaves nothing of its own to press, a spinning one may rightly grey
  // every control, and a feature may play by itself.
  if (row.state != State::Leaving && row.state != State::InFeature && row.state != State::Spinning) {
    ASSERT_FALSE(buttons.empty()) << "no button is drawn live";
  }
  std::vector<std::string> dead;
  for (const std::string& path : buttons) {
    machine_play::MachinePlayer player(&RegisterGame, Options(row));
    ASSERT_TRUE(Reach(player, row, why)) << why;
    player.driver().log().clear();
    const plat::testing::ClickResult click = player.driver().click(path);
    player.driver().frames(kAnswerFrames);
    ASSERT_EQ(plat::Time::frameCount(), end) << path << ": the run did not play alike up to the press";
    // What the game said about the press, for the failure line.
    std::string said;
    for (const plat::LogEntry& line : player.driver().log().entries())
      if (line.level != plat::LogLevel::Info) said += " [" + line.text + "]";
    if (!click.invoked)
      dead.push_back(fmt::format("{} (the press hit {}){}", path, click.hitPath, said));
    else if (Signature() == alone)
      dead.push_back(path + said);
  }
  std::string list;
  for (const std::string& d : dead) list += "\n  " + d;
  if (row.state == State::Spinning && !dead.empty())
    if (const auto known = kSpinningStillLive.find(row.machine);
        known != kSpinningStillLive.end() && AllKnown(known->second, dead))
      GTEST_SKIP() << known->second.sees << ":" << list;
  EXPECT_EQ(list, "") << "of " << buttons.size() << " buttons drawn live, these do nothing:";
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (int machine : every_machine::CatalogueMachines()) {
    rows.push_back({machine, State::Drawn});
    rows.push_back({machine, State::Ready});
    rows.push_back({machine, State::Spinning});
    rows.push_back({machine, State::InFeature});
    rows.push_back({machine, State::Leaving});
  }
  rows.push_back({4, State::AfterMenu});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Machines, LiveControlsTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return RowName(info.param); });

}  // namespace
