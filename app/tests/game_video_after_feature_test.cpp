// Every video machine's features (the test panel's free games and bonus game; where the trigger
// opens the choice, each face the draw can deal): once the feature has handed back and SPIN is
// drawn live again, no reel cell is drawn dimmed as the trigger left it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "core/SlotInfo.h"
#include "engine/reels/Symbol.h"
#include "engine/ui/UIButton.h"
#include "every_machine.h"
#include "plat/ui.h"
#include "VideoReelMachine.h"
#include "VideoSlot.h"
#include "video_game_fixture.h"

namespace {

struct Row {
  const char* name;
  int machine;
  bool Slot::*cheat;
  // The choice screen's draw (below 5: the box bonus); negative where the trigger opens none.
  int deal = -1;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// clang-format off
const Row kRows[] = {
    {"S011FreeGames", 11, &Slot::is_free_cheat},
    {"S013FreeGames", 13, &Slot::is_free_cheat},
    {"S013FishBonus", 13, &Slot::is_bonus_cheat},
    {"S016FreeGames", 16, &Slot::is_free_cheat},
    {"S016BoxBonus", 16, &Slot::is_bonus_cheat},
    {"S017FreeGames", 17, &Slot::is_free_cheat, 7},
    {"S017BoxBonus", 17, &Slot::is_free_cheat, 2},
    {"S021FreeGames", 21, &Slot::is_free_cheat, 7},
    {"S021BoxBonus", 21, &Slot::is_free_cheat, 2},
    {"S022HoldGame", 22, &Slot::is_free_cheat},
};
// clang-format on

class VideoAfterFeatureTest : public VideoGameTest<VideoSlot, VideoReelMachine>,
                              public ::testing::WithParamInterface<Row> {
 protected:
  VideoAfterFeatureTest() : VideoGameTest(GetParam().machine, 5'000'000) {}

  // The cells drawn dimmed, by reel and row: a picture of the cell drawn at under 0.9 alpha.
  std::vector<std::string> DimmedCells() const {
    const std::vector<plat::DrawItem> drawn = plat::DrawOrder();
    std::vector<std::string> found;
    for (int reel = 0; reel < reels->reelCols; ++reel)
      for (int row = 0; row < reels->reelRows; ++row) {
        const Symbol* cell = reels->VisibleCell(reel, row);
        if (!cell) continue;
        float least = 1;
        for (const plat::DrawItem& item : drawn)
          if (const auto* g = dynamic_cast<const plat::Graphic*>(item.component))
            for (const plat::Transform* t = &g->transform(); t; t = t->parent())
              if (t == &cell->transform()) {
                least = std::min(least, g->color.a);
                break;
              }
        if (least < 0.9f)
          found.push_back(fmt::format("reel {} row {} (state {}, drawn at alpha {:.2f})", reel + 1, row,
                                      static_cast<int>(cell->GetState()), least));
      }
    return found;
  }
};

TEST_P(VideoAfterFeatureTest, OnceSpinIsLiveAgainNoCellIsDimmed) {
  const Row& row = GetParam();
  machine->*row.cheat = true;
  std::string why;
  ASSERT_TRUE(player.PressSpin(why)) << why;
  if (row.deal >= 0) {
    ASSERT_TRUE(player.driver().waitUntil([&] { return !reels->AnswerPath().empty(); }, 30.0f)) << "no choice";
    previous = &plat::ResultRandom::Source();
    results.PushInt(row.deal);
    plat::ResultRandom::SetSource(&results);
  }
  ASSERT_TRUE(player.driver().waitUntil(
      [&] {
        player.AnswerOnce();
        return !LastSpin().features.empty() && !info().IsRemainFreeGames && !info().IsRemainBonusGames && player.Idle();
      },
      400.0f))
      << "the feature did not end";
  const plat::Button* spin = machine->uiButton->arrSpinButton[UIButton::kSpin].get();
  ASSERT_NE(spin, nullptr);
  ASSERT_TRUE(player.driver().waitUntil([&] { return every_machine::DrawnLive(*spin); }, 10.0f))
      << "SPIN never drawn live after the feature";
  player.driver().seconds(0.2f);
  ASSERT_TRUE(every_machine::DrawnLive(*spin));
  const std::vector<std::string> cells = DimmedCells();
  EXPECT_TRUE(cells.empty()) << "with SPIN live: " << fmt::format("{}", fmt::join(cells, "; "));
}

INSTANTIATE_TEST_SUITE_P(Machines, VideoAfterFeatureTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& p) { return std::string(p.param.name); });

}  // namespace
