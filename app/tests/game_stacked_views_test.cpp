// The stacked machines as a player enters them and opens their pay table: the entries log no
// warning, and each normal symbol's row shows the very picture the base reels show of that symbol
// beside its name and its pays.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/asset.h"
#include "plat/log.h"
#include "plat/ui.h"
#include "S002.h"
#include "S012.h"
#include "S015.h"
#include "StackedReelMachine.h"
#include "StackedSlot.h"
#include "StackedViews.h"

namespace {

// Drives real machines through a MachinePlayer, with both tests run once for each case listed at
// the end. Every test builds its own player with seed 2 and must call Start before Enter; a
// failing step ends the test with its reason in `why`. The picture test gathers the reel sprites
// first, then opens the pay table and matches the two by symbol index.
struct StackedCase {
  const char* name;
  int machine;
};

class StackedViewsGameTest : public ::testing::TestWithParam<StackedCase> {};

// What the machine's templates build (sprites, clips) is built whole every time: no entry warns.
TEST_P(StackedViewsGameTest, EnteringAgainAndAgainLogsNoWarning) {
  const StackedCase& c = GetParam();
  machine_play::MachinePlayer player(&RegisterGame, {.machine = c.machine, .seed = 2});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  // Drops what the start logged, so the count below covers the visits alone.
  player.driver().log().clear();
  // The second pass is the one that re-enters a machine already left once.
  for (int visit = 0; visit < 2; ++visit) {
    ASSERT_TRUE(player.Enter(why)) << why;
    ASSERT_TRUE(player.Spin(why)) << why;
    ASSERT_TRUE(player.Leave(why)) << why;
  }
  EXPECT_EQ(player.driver().log().count(plat::LogLevel::Warning), 0) << player.driver().log().dump();
}

TEST_P(StackedViewsGameTest, EachPayRowShowsItsSymbolsReelPictureBesideItsPays) {
  const StackedCase& c = GetParam();
  machine_play::MachinePlayer player(&RegisterGame, {.machine = c.machine, .seed = 2});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  ASSERT_TRUE(player.Enter(why)) << why;
  auto* machine = dynamic_cast<StackedSlot*>(player.machine());
  ASSERT_TRUE(machine && machine->paytable_obj && machine->reelMachine);
  // The pictures the base reels' first cell holds, one per client symbol.
  std::vector<const plat::Sprite*> reelPictures;
  // Stays null when no image is named Symbol_0, which the assertion after the search reports.
  const plat::Transform* cell = nullptr;
  for (const plat::Image* image : machine->reelMachine->GetComponentsInChildren<plat::Image>(true))
    if (image->gameObject().name == "Symbol_0") {
      cell = image->transform().parent();
      break;
    }
  ASSERT_NE(cell, nullptr) << "no symbol cell on the base reels";
  // Stops at the first missing number: children Symbol_0 to Symbol_7 give eight entries, with k as
  // the index.
  for (int k = 0;; ++k) {
    const plat::Transform* picture = cell->Find(fmt::format("Symbol_{}", k));
    if (!picture) break;
    const plat::Image* image = picture->gameObject().GetComponent<plat::Image>();
    // A child without an image still adds a null, so later entries keep their symbol's index.
    reelPictures.push_back(image ? image->sprite : nullptr);
  }

  machine->OnClickPayTable();
  player.driver().frames(2);
  auto* table = machine->paytable_obj->GetComponent<StackedPayTable>();
  ASSERT_NE(table, nullptr);
  // With no rows the loop below would pass without checking anything.
  ASSERT_FALSE(table->pay_rows.empty());
  const plat::Transform& page = machine->paytable_obj->transform();
  for (size_t s = 0; s < table->pay_rows.size(); ++s) {
    SCOPED_TRACE(testing::Message() << "symbol " << s);
    const plat::Transform* picture = page.Find(fmt::format("scroll/Content/page_0/picture_{}", s));
    ASSERT_NE(picture, nullptr);
    const plat::Image* image = picture->gameObject().GetComponent<plat::Image>();
    ASSERT_TRUE(image && image->sprite);
    // Guards the index on the next line; reel pictures beyond the last row are allowed.
    ASSERT_LT(s, reelPictures.size());
    // Compares pointers, so an identical-looking copy of the sprite fails.
    EXPECT_EQ(image->sprite, reelPictures[s]) << image->sprite->key;
    EXPECT_TRUE(picture->gameObject().activeInHierarchy());
    const std::string& row = table->pay_rows[s]->text;
    // Searching back from position 0 can match only there, so 0 means the row begins with the
    // symbol's name.
    EXPECT_EQ(row.rfind(table->symbolNames[s], 0), 0u) << row;
    EXPECT_NE(row.find("5: "), std::string::npos) << row;
  }
}

// The last argument makes the case name the test's suffix, such as "/S002".
INSTANTIATE_TEST_SUITE_P(Stacked, StackedViewsGameTest,
                         ::testing::Values(StackedCase{"S002", s002::kNumber}, StackedCase{"S012", s012::kNumber},
                                           StackedCase{"S015", s015::kNumber}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
