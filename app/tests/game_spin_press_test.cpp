// Every machine: from the first frame it is drawn until it is ready and a little after, a press on
// SPIN either starts a spin or meets a button drawn disabled (greyed, dimmed, hidden or covered):
// a player never presses a SPIN that looks ready and is swallowed.
//
// Each press plays from a fresh start on the same seed, at frames spread over the machine's
// opening (closer together near its start and its end).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "engine/machine/MachineMaths.h"
#include "engine/machine/Slot.h"
#include "engine/ui/UIButton.h"
#include "every_machine.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/ui.h"

namespace {

machine_play::PlayerOptions Options(int machine) { return {.machine = machine, .seed = 21}; }

plat::Button* SpinButton(machine_play::MachinePlayer& player) {
  Slot* slot = player.machine();
  return slot && slot->uiButton ? slot->uiButton->arrSpinButton[UIButton::kSpin].get() : nullptr;
}

// The frames after the first drawn one to press at: the opening's first second frame by frame in
// steps, then every half second, and the frames around the one the machine is ready on.
std::set<int> PressFrames(int ready) {
  std::set<int> frames{0, 1, 2, 5, 10, 20, 40};
  for (int f = 60; f < ready; f += 30) frames.insert(f);
  for (int f : {ready - 10, ready - 2, ready - 1, ready, ready + 1, ready + 10})
    if (f >= 0) frames.insert(f);
  return frames;
}

// Machines that swallow a press on a SPIN drawn live today, skipped naming it until their
// family's mend lands.
const std::map<int, const char*> kKnownSwallowed = {};

class SpinPressTest : public ::testing::TestWithParam<int> {};

TEST_P(SpinPressTest, APressOnSpinDrawnLiveStartsASpin) {
  const int machine = GetParam();
  std::string why;
  // The frame the machine is first ready for a spin, counted from the first drawn one.
  int ready = 0;
  {
    machine_play::MachinePlayer player(&RegisterGame, Options(machine));
    ASSERT_TRUE(player.Start(why) && player.EnterDrawn(why)) << why;
    for (; ready < 60 * 30 && !player.Idle(); ++ready) {
      player.driver().frames(1);
      player.AnswerOnce();
    }
    ASSERT_TRUE(player.Idle()) << "not ready 30 s after it was drawn";
    if (!MachineMathsRegistry::Find(machine)) GTEST_SKIP() << "the machine stakes nothing (it has no maths entry)";
  }
  std::vector<std::string> swallowed;
  for (int at : PressFrames(ready)) {
    machine_play::MachinePlayer player(&RegisterGame, Options(machine));
    ASSERT_TRUE(player.Start(why) && player.EnterDrawn(why)) << why;
    for (int f = 0; f < at; ++f) {
      player.driver().frames(1);
      player.AnswerOnce();
    }
    plat::Button* spin = SpinButton(player);
    if (!spin || !every_machine::DrawnLive(*spin)) continue;
    const int64_t before = DataManager::Instance()->spinLedger.SpinCount();
    const plat::testing::ClickResult click =
        player.driver().click(plat::testing::GameDriver::PathOf(&spin->gameObject()));
    if (DataManager::Instance()->spinLedger.SpinCount() == before)
      swallowed.push_back(
          fmt::format("frame {} of {}{}", at, ready, click.invoked ? "" : " (hit " + click.hitPath + ")"));
  }
  std::string list;
  for (const std::string& s : swallowed) list += "\n  " + s;
  if (!swallowed.empty() && kKnownSwallowed.count(machine)) GTEST_SKIP() << kKnownSwallowed.at(machine) << list;
  EXPECT_TRUE(swallowed.empty()) << "SPIN drawn live, pressed, started no spin at:" << list;
}

INSTANTIATE_TEST_SUITE_P(Machines, SpinPressTest, ::testing::ValuesIn(every_machine::CatalogueMachines()),
                         [](const ::testing::TestParamInfo<int>& info) { return fmt::format("S{:03}", info.param); });

}  // namespace
