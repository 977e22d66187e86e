// Machine 004's reel on a test reel machine of 4 reels and 3 rows: the stop moves on 0.4, 1.4 and
// 2.4 s after each reel leaves its loop, the window lands, every landing plays "se_reelstop" and
// only the last column's landing ends the loop sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ReelTestMachine.h"
#include "S004Reel.h"
#include "engine/reels/IntGrid.h"
#include "support/SlotFixture.h"

namespace {

constexpr float kFrame = 1.0f / 64.0f;
constexpr int kNever = -1;
constexpr int kRows = 3;
constexpr int kCols = 4;

class S004ReelTest : public slot_test::SlotFixture {
 protected:
  S004ReelTest() : SlotFixture(kFrame, &reel_test::RegisterReelTestMachine<S004Reel, kRows, kCols, 10>) {
    writeResource("Sounds/004/clips.json", R"([{"name":"se_reelspin","length":30,"kind":"tick"},)"
                                           R"({"name":"se_reelstop","length":30,"kind":"blip"}])");
    me->SlotIndex = 4;
    machine = reel_test::Instantiate();
    EXPECT_NE(machine, nullptr);
    step(1);
    machine->SetUp(0);
    step(1);
  }

  int Count(const std::string& clip) const {
    const std::vector<std::string> names = playing();
    return static_cast<int>(std::count(names.begin(), names.end(), clip));
  }

  ReelTestMachine* machine = nullptr;
};

TEST_F(S004ReelTest, EachReelWaitsLongerThanTheLastAndOnlyTheLastLandingEndsTheLoop) {
  ASSERT_NE(machine, nullptr);
  ASSERT_EQ(machine->reels.size(), static_cast<size_t>(kCols));
  IntGrid window(kRows, kCols);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) window(r, c) = (r + 2 * c) % reel_test::kSymbols;
  machine->nextWindow = window;
  resetSounds();
  machine->Spin();
  std::array<int, kCols> left{}, stood{};
  left.fill(kNever);
  stood.fill(kNever);
  int loopOn = kNever, loopOff = kNever, landingsAtLoopOff = 0;
  for (int frame = 1; frame < 64 * 12 && stood[kCols - 1] == kNever; ++frame) {
    step(1);
    for (int i = 0; i < kCols; ++i) {
      const Reel* reel = machine->GetReel(i);
      if (reel->isSpinning && left[static_cast<size_t>(i)] == kNever && !reel->looping)
        left[static_cast<size_t>(i)] = frame;
      if (left[static_cast<size_t>(i)] != kNever && stood[static_cast<size_t>(i)] == kNever && !reel->isSpinning)
        stood[static_cast<size_t>(i)] = frame;
    }
    const bool loop = Count("se_reelspin") > 0;
    if (loop && loopOn == kNever) loopOn = frame;
    if (!loop && loopOn != kNever && loopOff == kNever) {
      loopOff = frame;
      landingsAtLoopOff = Count(S004Reel::kStopSound);
    }
  }
  // 0.4, 1.4 and 2.4 s at 64 frames a second: the first step at or past each.
  EXPECT_EQ(left[1] - left[0], 26);
  EXPECT_EQ(left[2] - left[1], 90);
  EXPECT_EQ(left[3] - left[2], 154);
  for (int i = 0; i < kCols; ++i) EXPECT_NE(stood[static_cast<size_t>(i)], kNever) << "reel " << i;
  // The loop sound plays until the last column lands, after every other reel has stood.
  EXPECT_NE(loopOn, kNever);
  EXPECT_GT(loopOff, stood[2]);
  EXPECT_EQ(landingsAtLoopOff, kCols);
  EXPECT_EQ(machine->results, 1);
  for (int i = 0; i < kCols; ++i)
    for (int row = 0; row < kRows; ++row) {
      const Symbol* cell = machine->GetReel(i)->GetStopSymbol(row);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->Index, window(row, i)) << "reel " << i << " row " << row;
    }
}

}  // namespace
