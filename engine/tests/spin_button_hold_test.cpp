/*
 * Checks the rules for holding the spin button down until it becomes auto play. The static calls
 * of SpinButtonHold keep their state in the shared SlotInfo: Press starts a hold, Hold is asked
 * once a frame whether its time is up, and Release or PressStop ends it. The tests seed those
 * fields, make one call and read them back. The last test sends pointer input through a real
 * button to see that it reaches the controller.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/machine/SpinButtonHold.h"
#include "engine/ui/UIButton.h"
#include "plat/builder.h"
#include "plat/input.h"
#include "plat/ui.h"
#include "plat/ui_builder.h"
#include "support/MachineFixture.h"
#include "support/SlotFixture.h"

namespace {

using Rules = SpinButtonHold::Rules;
// The two rule sets differ in one point: whether a press or release is ignored while the machine
// is not ready.
constexpr Rules kReadyOnly{.onlyWhenReady = true};
constexpr Rules kAnyTime{.onlyWhenReady = false};

class SpinButtonHoldTest : public slot_test::MachineFixture {
 protected:
  // A machine waiting for a press: ready, a spin may start, chips for the bet, spin button on.
  void Idle() {
    info->IsReadyPlay = true;
    info->IsStartSpin = true;
    info->IsAutoPlay = false;
    info->IsCheckAutoPlay = false;
    info->AutoPlayTimer = 0;
    // One chip above the bet here and one below it in the refused case, so the two sit close
    // around the limit.
    me->Chip = info->TotalBet + 1;
    SpinSet(UIButton::kSpin)->interactable = true;
  }
};

TEST_F(SpinButtonHoldTest, APressStartsAHoldOnlyWhenASpinCouldStart) {
  struct Case {
    const char* label;
    Rules rules;
    bool ready, chips, startSpin, interactable;
    bool holds;
  };
  const std::vector<Case> cases = {
      {"idle", kReadyOnly, true, true, true, true, true},
      {"not ready, ready only", kReadyOnly, false, true, true, true, false},
      {"not ready, any time", kAnyTime, false, true, true, true, true},
      {"chips short of the bet", kAnyTime, true, false, true, true, false},
      {"a spin running", kAnyTime, true, true, false, true, false},
      {"the spin button locked", kReadyOnly, true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Idle();
    // Auto play on and a timer of 0.5 are the opposite of what a new hold leaves, so a started
    // hold and an untouched state can be told apart.
    info->IsAutoPlay = true;
    info->AutoPlayTimer = 0.5f;
    info->IsReadyPlay = c.ready;
    if (!c.chips) me->Chip = info->TotalBet - 1;
    info->IsStartSpin = c.startSpin;
    SpinSet(UIButton::kSpin)->interactable = c.interactable;
    // Every case but the first accepted one breaks or relaxes a single condition of the idle
    // machine, so a wrong result points at that condition.
    SpinButtonHold::Press(*machine, c.rules);
    EXPECT_EQ(info->IsCheckAutoPlay, c.holds);
    // A hold starts from zero with auto play off; a refused press changes nothing.
    EXPECT_EQ(info->IsAutoPlay, !c.holds);
    EXPECT_FLOAT_EQ(info->AutoPlayTimer, c.holds ? 0.0f : 0.5f);
  }
}

TEST_F(SpinButtonHoldTest, AReleaseEndsTheHoldUnlessAutoPlayIsOn) {
  struct Case {
    const char* label;
    Rules rules;
    bool ready, autoPlay;
    bool stillHolding;
  };
  const std::vector<Case> cases = {
      {"ready", kReadyOnly, true, false, false},
      {"auto play on", kAnyTime, true, true, true},
      // A tap refused under the win banner (not ready): kept by the ready-only rule, ended otherwise.
      {"not ready, ready only", kReadyOnly, false, false, true},
      {"not ready, any time", kAnyTime, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Idle();
    // The press is made while the machine is still idle, so a hold exists under both rule sets;
    // readiness and auto play are changed after it, to test the release alone.
    SpinButtonHold::Press(*machine, c.rules);
    ASSERT_TRUE(info->IsCheckAutoPlay);
    // A nonzero time, so that a reset by the release shows as 0 and a kept hold as 0.5.
    info->AutoPlayTimer = 0.5f;
    info->IsReadyPlay = c.ready;
    info->IsAutoPlay = c.autoPlay;
    SpinButtonHold::Release(c.rules);
    EXPECT_EQ(info->IsCheckAutoPlay, c.stillHolding);
    EXPECT_FLOAT_EQ(info->AutoPlayTimer, c.stillHolding ? 0.5f : 0.0f);
  }
}

TEST_F(SpinButtonHoldTest, AHoldTurnsIntoAutoPlayInTheFrameItReachesItsTime) {
  Idle();
  SpinButtonHold::Press(*machine, kReadyOnly);
  int frames = 0;
  bool turned = false;
  // The limit of 200 frames makes a hold that never turns fail the count below instead of looping
  // forever.
  while (!turned && frames < 200) {
    step();
    ++frames;
    // Asked once after each frame, as a controller would. The fixture's frame of 1/64 s is a power
    // of two, so 64 of them add up to exactly 1 with no rounding, and the expected frame count is
    // exact.
    turned = SpinButtonHold::Hold(1.0f);
  }
  EXPECT_EQ(frames, 64) << "1 s of 1/64 s frames";
  EXPECT_FALSE(info->IsCheckAutoPlay);
  EXPECT_TRUE(info->IsAutoPlay);
}

TEST_F(SpinButtonHoldTest, TheStopButtonCountsOncePerSpinAndEndsTheHold) {
  Idle();
  // PressStop answers by this flag: cleared, the first press counts and raises it; still raised,
  // the second press returns false.
  info->IsPressedStopButton = false;
  SpinButtonHold::Press(*machine, kReadyOnly);
  EXPECT_TRUE(SpinButtonHold::PressStop());
  EXPECT_FALSE(info->IsCheckAutoPlay);
  EXPECT_TRUE(info->IsPressedStopButton);
  EXPECT_FALSE(SpinButtonHold::PressStop()) << "a second press in the same spin";
}

// Records what the spin button's pointer reports.
class PointerProbe : public Slot {
 public:
  // Holds 'd' for a press and 'u' for a release, in the order they arrive.
  std::vector<char> seen;
  void OnSpinButtonDown() override { seen.push_back('d'); }
  void OnSpinButtonUp() override { seen.push_back('u'); }
};

using SpinButtonWiringTest = slot_test::SlotFixture;

TEST_F(SpinButtonWiringTest, PointerDownAndUpReachTheController) {
  PointerProbe* probe = add<PointerProbe>("probe");
  plat::Button* spin = nullptr;
  {
    plat::Builder b;
    plat::GameObject* canvas = plat::GameObject::Create("Canvas");
    canvas->AddComponent<plat::Canvas>();
    // The button is placed at offset 0, 0, and the pointer below aims at 960, 540, the centre of a
    // 1920 by 1080 layout.
    spin = plat::ui::button(b, canvas, "spin", {0, 0, 200, 100}, "SPIN");
    // The event system has to be in the scene for pointer input to be turned into button events.
    plat::GameObject::Create("EventSystem")->AddComponent<plat::EventSystem>();
  }
  SpinButtonHold::Wire(spin, *probe);
  step();
  plat::InputQueue& input = plat::InputQueue::Of(engine());
  input.PointerDown({960, 540});
  // Queued input is delivered when a frame runs, so each pointer event is followed by a step
  // before the record is read.
  step();
  EXPECT_EQ(probe->seen, std::vector<char>{'d'});
  input.PointerUp({960, 540});
  step();
  EXPECT_EQ(probe->seen, (std::vector<char>{'d', 'u'}));
}

}  // namespace
