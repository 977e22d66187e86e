// Machine 003's reel on a 5 x 3 test reel machine: it lands every given window whatever the filler
// strips hold, keeps its stop timing on the game clock, takes the stop button only once the result
// is in place, reports the end of a spin once and plays its loop sound from the last column's start
// to the first landing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ReelTestMachine.h"
#include "S003Reel.h"
#include "SpecialReel.h"
#include "engine/reels/IntGrid.h"
#include "plat/builder.h"
#include "plat/resources.h"
#include "plat/template.h"
#include "support/SlotFixture.h"

namespace {

using reel_test::kCols;
using reel_test::kRows;

constexpr float kFrame = 1.0f / 64.0f;
constexpr int kNever = -1;

// What one reel did during a spin, by frame number counted from the press.
struct ReelTrace {
  int started = kNever;  // its spin routine began
  int left = kNever;     // it left its spin loop
  int stood = kNever;    // it stopped spinning (EndSpin)
  float yAtStart = 0;    // the reel object's height as its routine began
  float lowest = 0;      // the lowest height of the reel object
};

struct SpinTrace {
  std::array<ReelTrace, kCols> reels{};
  int loopOn = kNever;        // first frame the loop sound played
  int loopChannels = 0;       // the most channels playing it at once
  int loopOff = kNever;       // first frame it no longer played once it had
  int firstLanding = kNever;  // first frame a landing sound played
  int landings = 0;
  int resultsBeforeLast = 0;  // reports seen before the last reel stood
};

class S003ReelTest : public slot_test::SlotFixture {
 protected:
  explicit S003ReelTest(RegisterFn registerGame = &reel_test::RegisterReelTestMachine<S003Reel>)
      : SlotFixture(kFrame, registerGame) {
    writeResource("Sounds/003/clips.json", R"([{"name":"se_reelspin","length":30,"kind":"tick"},)"
                                           R"({"name":"se_reelstop","length":30,"kind":"blip"},)"
                                           R"({"name":"patchi_reelstop","length":30,"kind":"blip"}])");
    me->SlotIndex = 3;
    machine = reel_test::Instantiate();
    EXPECT_NE(machine, nullptr);
    step(1);
  }

  void SetUpReels(int reelSet = 0) {
    machine->SetUp(reelSet);
    ASSERT_EQ(machine->reels.size(), static_cast<size_t>(kCols));
    for (int i = 0; i < kCols; ++i)
      ASSERT_EQ(dynamic_cast<S003Reel*>(machine->GetReel(i)) != nullptr, s003Reels) << "reel " << i;
    step(1);
  }

  int Count(const std::string& clip) const {
    const std::vector<std::string> names = playing();
    return static_cast<int>(std::count(names.begin(), names.end(), clip));
  }

  // Presses spin and steps frame by frame until every reel stands (and `extra` frames more),
  // calling `each(frame, trace so far)` after every frame.
  template <class Each>
  SpinTrace Run(Each each, int extra = 30) {
    SpinTrace trace;
    resetSounds();
    machine->Spin();
    int lastStood = kNever;
    for (int frame = 1; frame < 64 * 20; ++frame) {
      step(1);
      bool allStood = true;
      for (int i = 0; i < kCols; ++i) {
        const Reel* reel = machine->GetReel(i);
        ReelTrace& r = trace.reels[static_cast<size_t>(i)];
        const float y = reel->transform().localPosition.y;
        if (r.started == kNever && reel->isSpinning) {
          r.started = frame;
          r.yAtStart = y;
        }
        if (r.started != kNever && r.left == kNever && !reel->looping) r.left = frame;
        if (r.started != kNever && r.stood == kNever && !reel->isSpinning) r.stood = frame;
        r.lowest = std::min(r.lowest, y);
        allStood = allStood && r.stood != kNever;
      }
      trace.loopChannels = std::max(trace.loopChannels, Count("se_reelspin"));
      const bool loop = Count("se_reelspin") > 0;
      if (loop && trace.loopOn == kNever) trace.loopOn = frame;
      if (!loop && trace.loopOn != kNever && trace.loopOff == kNever) trace.loopOff = frame;
      trace.landings = Count(landingSound);
      if (trace.landings > 0 && trace.firstLanding == kNever) trace.firstLanding = frame;
      if (!allStood) trace.resultsBeforeLast = machine->results;
      each(frame, static_cast<const SpinTrace&>(trace));
      if (allStood && lastStood == kNever) lastStood = frame;
      if (lastStood != kNever && frame >= lastStood + extra) break;
    }
    return trace;
  }
  SpinTrace Run() {
    return Run([](int, const SpinTrace&) {});
  }

  // Every visible row shows the window's symbol on its slot; the hidden cell above shows the
  // filler after the stop index; the reel object is back at rest.
  void ExpectLanded(const IntGrid& window, const IntGrid& strips) {
    for (int i = 0; i < kCols; ++i) {
      const Reel* reel = machine->GetReel(i);
      EXPECT_EQ(reel->transform().localPosition, (plat::Vec3{0, 0, 0})) << "reel " << i;
      EXPECT_FALSE(reel->isSpinning) << "reel " << i;
      for (int row = 0; row < kRows; ++row) {
        const Symbol* cell = reel->GetStopSymbol(row);
        ASSERT_NE(cell, nullptr) << "reel " << i << " row " << row;
        const int slot = kRows - row;
        EXPECT_EQ(cell->Index, window(row, i)) << "reel " << i << " row " << row;
        EXPECT_EQ(cell->stopIndex, slot) << "reel " << i << " row " << row;
        EXPECT_FLOAT_EQ(cell->transform().localPosition.y, reel->SetStopPosition(slot, ReelDirection::Vertical))
            << "reel " << i << " row " << row;
      }
      const int length = strips.cols();
      int above = 0;
      for (int k = 0; k < reel->GetSymbolCount(); ++k)
        if (const Symbol* cell = reel->GetSymbol(k); cell->stopIndex == kRows + 1) {
          ++above;
          EXPECT_EQ(cell->Index, strips(i, (reel->stopIndex + kRows + 1) % length)) << "reel " << i;
        }
      EXPECT_EQ(above, 1) << "reel " << i;
    }
  }

  ReelTestMachine* machine = nullptr;
  std::string landingSound = S003Reel::kStopSound;
  bool s003Reels = true;  // the template's reels are machine 003's
};

// ---- windows x filler strips ----

struct LandingCase {
  const char* name;
  int stripLength;
  int (*window)(int row, int reel);
  int (*filler)(int reel, int position);
};

class S003ReelLandingTest : public S003ReelTest, public ::testing::WithParamInterface<LandingCase> {};

IntGrid WindowOf(int (*f)(int, int), int shift = 0) {
  IntGrid grid(kRows, kCols);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) grid(r, c) = (f(r, c) + shift) % reel_test::kSymbols;
  return grid;
}

IntGrid StripsOf(int (*f)(int, int), int length) {
  IntGrid grid(kCols, length);
  for (int c = 0; c < kCols; ++c)
    for (int p = 0; p < length; ++p) grid(c, p) = f(c, p);
  return grid;
}

TEST_P(S003ReelLandingTest, EveryVisibleRowShowsTheWindowOnItsSlot) {
  const LandingCase& c = GetParam();
  SetUpReels();
  const IntGrid strips = StripsOf(c.filler, c.stripLength);
  // A second spin lands again from where the first one stood.
  for (int shift : {0, 1}) {
    SCOPED_TRACE(::testing::Message() << "spin " << shift + 1);
    const IntGrid window = WindowOf(c.window, shift);
    machine->nextStrips = strips;
    machine->nextWindow = window;
    const SpinTrace trace = Run();
    ExpectLanded(window, strips);
    EXPECT_EQ(machine->results, shift + 1);
    for (int i = 0; i < kCols; ++i)
      EXPECT_EQ(trace.reels[static_cast<size_t>(i)].yAtStart, 20.0f) << "kick, reel " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    WindowsAndFillers, S003ReelLandingTest,
    ::testing::Values(
        // Each cell its own symbol among 0..4, filler all 5: a filler cell in the window shows.
        LandingCase{"distinct_over_one_cell_strips", 1, [](int r, int c) { return (r + 2 * c) % 5; },
                    [](int, int) { return 5; }},
        LandingCase{"distinct_over_shortest_built_strips", reel_test::kStripLength,
                    [](int r, int c) { return (r + 2 * c) % 5; }, [](int, int) { return 5; }},
        // Fillers holding the window's symbols at other positions.
        LandingCase{"rows_over_patterned_strips", reel_test::kStripLength, [](int r, int) { return r; },
                    [](int c, int p) { return (3 * c + p) % 6; }},
        LandingCase{"one_symbol_over_long_strips", 23, [](int, int) { return 4; },
                    [](int c, int p) { return (c + 5 * p) % 6; }},
        LandingCase{"columns_over_long_strips", 23, [](int, int c) { return c; }, [](int, int p) { return p % 6; }}),
    [](const ::testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

// ---- timing on the game clock ----

TEST_F(S003ReelTest, FirstReelLeavesOneSecondIntoItsRoutineEachNextFourTenthsAfterItsPredecessor) {
  SetUpReels();
  machine->nextWindow = IntGrid(kRows, kCols, 1);
  const SpinTrace trace = Run();
  const auto& r = trace.reels;
  // Every reel kicks and starts together.
  for (int i = 1; i < kCols; ++i) EXPECT_EQ(r[static_cast<size_t>(i)].started, r[0].started) << "reel " << i;
  // 1 s of 1/64 s frames is 64 steps, the first step included: not one frame early or late.
  EXPECT_EQ(r[0].left - r[0].started, 63);
  // 0.4 s is 25.6 frames: the first step at or past it is the 26th after the hand-over.
  for (int i = 1; i < kCols; ++i)
    EXPECT_EQ(r[static_cast<size_t>(i)].left - r[static_cast<size_t>(i - 1)].left, 26) << "reel " << i;
  for (int i = 0; i < kCols; ++i) {
    const ReelTrace& t = r[static_cast<size_t>(i)];
    // Each reel runs its stop phase and bounces below its rest before it stands.
    EXPECT_GT(t.stood - t.left, kRows + 1) << "reel " << i;
    EXPECT_LT(t.lowest, 0.0f) << "reel " << i;
  }
  ExpectLanded(machine->nextWindow, machine->GetReelStrips());
}

TEST_F(S003ReelTest, StopButtonBeforeTheResultIsInPlaceChangesNothing) {
  SetUpReels();
  machine->nextWindow = WindowOf([](int r, int c) { return (r * 5 + c) % 6; });
  machine->readyAtPress = false;
  std::array<float, kCols> before{};
  int readyAt = kNever;
  const SpinTrace trace = Run([&](int frame, const SpinTrace&) {
    // Well past reel 0's spin time the reels still turn; the stop button is pressed, then the
    // result arrives.
    if (frame == 100) {
      for (int i = 0; i < kCols; ++i) {
        EXPECT_TRUE(machine->GetReel(i)->looping) << "reel " << i;
        before[static_cast<size_t>(i)] = machine->GetReel(i)->spinDuration;
      }
      machine->OnClickStopButton();
      EXPECT_FALSE(machine->isForcedStopReels);
      for (int i = 0; i < kCols; ++i)
        EXPECT_EQ(machine->GetReel(i)->spinDuration, before[static_cast<size_t>(i)]) << "reel " << i;
    }
    if (frame == 110) {
      machine->SetReadyToStopReels();
      readyAt = frame;
    }
  });
  const auto& r = trace.reels;
  EXPECT_EQ(r[0].left, readyAt + 1);
  // The hand-overs keep their normal time: the press did not force the stop.
  for (int i = 1; i < kCols; ++i)
    EXPECT_EQ(r[static_cast<size_t>(i)].left - r[static_cast<size_t>(i - 1)].left, 26) << "reel " << i;
  ExpectLanded(machine->nextWindow, machine->GetReelStrips());
  EXPECT_EQ(machine->results, 1);
}

struct ForcedStopCase {
  const char* name;
  int reelsLeftBeforePress;  // the press comes 5 frames after this many reels left their loop
};

class S003ReelForcedStopTest : public S003ReelTest, public ::testing::WithParamInterface<ForcedStopCase> {};

TEST_P(S003ReelForcedStopTest, EveryReelStillTurningLeavesAtItsFirstStepAfterItsPredecessorAndStillLands) {
  const ForcedStopCase& c = GetParam();
  SetUpReels();
  machine->nextWindow = WindowOf([](int r, int col) { return (2 * r + col) % 5; });
  int pressedAt = kNever;
  const SpinTrace trace = Run([&](int frame, const SpinTrace& now) {
    if (pressedAt != kNever) return;
    const ReelTrace& mark = now.reels[static_cast<size_t>(std::max(c.reelsLeftBeforePress - 1, 0))];
    const int since = c.reelsLeftBeforePress == 0 ? mark.started : mark.left;
    if (since == kNever || frame < since + 5) return;
    machine->OnClickStopButton();
    EXPECT_TRUE(machine->isForcedStopReels);
    pressedAt = frame;
  });
  ASSERT_NE(pressedAt, kNever);
  for (int i = 0; i < kCols; ++i) {
    const ReelTrace& t = trace.reels[static_cast<size_t>(i)];
    if (i < c.reelsLeftBeforePress)
      EXPECT_LT(t.left, pressedAt) << "reel " << i;
    else
      EXPECT_EQ(t.left, pressedAt + 1) << "reel " << i;
    // The whole stop phase and the bounce still run.
    EXPECT_GT(t.stood - t.left, kRows + 1) << "reel " << i;
    EXPECT_LT(t.lowest, 0.0f) << "reel " << i;
    EXPECT_GE(machine->GetReel(i)->stopSymbolCount, kRows + 1) << "reel " << i;
  }
  ExpectLanded(machine->nextWindow, machine->GetReelStrips());
  EXPECT_EQ(machine->results, 1);
}

INSTANTIATE_TEST_SUITE_P(PressTimes, S003ReelForcedStopTest,
                         ::testing::Values(ForcedStopCase{"while_the_first_reel_turns", 0},
                                           ForcedStopCase{"after_two_reels_left", 2}),
                         [](const ::testing::TestParamInfo<ForcedStopCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- the report and the sounds ----

TEST_F(S003ReelTest, TheLastReelToStandReportsTheEndOnce) {
  SetUpReels();
  machine->nextWindow = IntGrid(kRows, kCols, 2);
  const SpinTrace trace = Run([](int, const SpinTrace&) {}, 120);
  EXPECT_EQ(trace.resultsBeforeLast, 0);
  EXPECT_EQ(machine->results, 1);
  EXPECT_TRUE(machine->EqualsState(ReelTestMachine::States::Result));
  // A forced stop lands every reel in the same frames: still one report.
  const SpinTrace forced = Run(
      [&](int frame, const SpinTrace&) {
        if (frame == 30) machine->OnClickStopButton();
      },
      120);
  EXPECT_EQ(forced.resultsBeforeLast, 1);
  EXPECT_EQ(machine->results, 2);
}

struct LoopSoundCase {
  const char* name;
  int reelSet;
  bool loops;
};

class S003ReelSoundTest : public S003ReelTest, public ::testing::WithParamInterface<LoopSoundCase> {};

TEST_P(S003ReelSoundTest, LoopStartsWithTheLastColumnOfReelSetZeroAndEndsAtTheFirstLanding) {
  const LoopSoundCase& c = GetParam();
  SetUpReels(c.reelSet);
  machine->nextWindow = IntGrid(kRows, kCols, 0);
  const SpinTrace trace = Run();
  const auto& r = trace.reels;
  if (c.loops) {
    EXPECT_EQ(trace.loopOn, r[kCols - 1].started);
    EXPECT_EQ(trace.loopChannels, 1);  // one reel starts it
    EXPECT_EQ(trace.loopOff, trace.firstLanding);
    EXPECT_GT(trace.firstLanding, r[0].left);
    EXPECT_LE(trace.firstLanding, r[0].stood);
    EXPECT_GT(r[1].stood, trace.firstLanding);  // the other reels still turn
  } else {
    EXPECT_EQ(trace.loopOn, kNever);
  }
  EXPECT_EQ(trace.landings, kCols);  // every reel sounds its landing
}

INSTANTIATE_TEST_SUITE_P(ReelSets, S003ReelSoundTest,
                         ::testing::Values(LoopSoundCase{"reel_set_0", 0, true}, LoopSoundCase{"reel_set_1", 1, false}),
                         [](const ::testing::TestParamInfo<LoopSoundCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- the family reel's hooks ----

// A reel changed through every hook the way the medal machine's is: no hand-over (only a stop the
// machine gives makes a reel stop), a fixed symbol on wrapping cells, straight to the landing after
// the loop, its own landing sound, and the loop sound ended by the last column only.
class HookedReel : public SpecialReel {
 public:
  static constexpr int kSpinCell = 5;

 protected:
  void HandOver() override {}
  int NextSpinCell() override { return kSpinCell; }
  void LeaveLoop() override { BounceDown(); }
  std::string StopSound() const override { return "patchi_reelstop"; }
  bool StopsLoopSound() const override { return reelMachine && reelMachine->IsLastReel(index); }
};

constexpr std::string_view kHookedReelPath = "Prefab/930HookedReel";

plat::GameObject* BuildHookedReel(plat::Builder& b) {
  plat::GameObject* root = b.root("Reel");
  b.add<HookedReel>(root);
  return root;
}

void RegisterWithHookedReel(plat::Registries& registries) {
  reel_test::RegisterReelTestMachine<S003Reel>(registries);
  registries.templates.add(std::string(kHookedReelPath), &BuildHookedReel);
}

class SpecialReelHooksTest : public S003ReelTest {
 protected:
  SpecialReelHooksTest() : S003ReelTest(&RegisterWithHookedReel) {
    machine->reelClone.t = plat::Resources::Load<plat::Template>(kHookedReelPath);
    landingSound = "patchi_reelstop";
    s003Reels = false;
  }
};

TEST_F(SpecialReelHooksTest, HooksDecideTheHandOverTheSpinCellsTheStopPhaseAndTheSounds) {
  SetUpReels();
  ASSERT_NE(dynamic_cast<HookedReel*>(machine->GetReel(0)), nullptr);
  machine->nextWindow = IntGrid(kRows, kCols, 1);
  bool spinCellsChecked = false;
  std::array<int, kCols> given{};
  given.fill(kNever);
  const SpinTrace trace = Run([&](int frame, const SpinTrace& now) {
    if (now.reels[0].started != kNever && frame == now.reels[0].started + 30) {
      for (int i = 0; i < kCols; ++i)
        for (int k = 0; k < machine->GetReel(i)->GetSymbolCount(); ++k)
          if (const Symbol* cell = machine->GetReel(i)->GetSymbol(k); cell->Equals(Symbol::States::Spin)) {
            EXPECT_EQ(cell->Index, HookedReel::kSpinCell) << "reel " << i << " cell " << k;
          }
      spinCellsChecked = true;
    }
    // Nobody hands the stop on: the test gives it to each reel in turn, a second after the last left.
    for (int i = 1; i < kCols; ++i) {
      const ReelTrace& before = now.reels[static_cast<size_t>(i - 1)];
      if (given[static_cast<size_t>(i)] == kNever && before.left != kNever && frame == before.left + 64) {
        EXPECT_EQ(now.reels[static_cast<size_t>(i)].left, kNever) << "reel " << i;
        Reel* reel = machine->GetReel(i);
        reel->isStopReady = true;
        reel->spinDuration = 0;
        given[static_cast<size_t>(i)] = frame;
      }
    }
  });
  EXPECT_TRUE(spinCellsChecked);
  for (int i = 0; i < kCols; ++i) {
    const ReelTrace& t = trace.reels[static_cast<size_t>(i)];
    if (i > 0) {
      EXPECT_EQ(t.left, given[static_cast<size_t>(i)] + 1) << "reel " << i;
    }
    // No stop phase: no cell re-entered for a landing.
    EXPECT_EQ(machine->GetReel(i)->stopSymbolCount, 0) << "reel " << i;
    EXPECT_NE(t.stood, kNever) << "reel " << i;
  }
  // The loop sound lasts until the last column lands; every reel sounds its own landing.
  EXPECT_GT(trace.loopOff, trace.reels[kCols - 2].stood);
  EXPECT_LE(trace.loopOff, trace.reels[kCols - 1].stood);
  EXPECT_EQ(trace.landings, kCols);
  EXPECT_EQ(machine->results, 1);
}

}  // namespace
