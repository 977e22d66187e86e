// The lobby's banner carousel and the top bar's chip count-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "lobby/UIMyInfo.h"
#include "lobby/UISwapPage.h"
#include "lobby/tests/lobby_fixture.h"
#include "plat/builder.h"
#include "plat/ui_builder.h"

namespace lobby_test {
namespace {

// Runs lobby widgets on the engine clock and reads what they show. The carousel tests assemble a
// banner by hand, leave it to the component to fill its page and toggle arrays, and sample it
// around the 0.2 s slides that come every 5 s. The count-up tests start a chip count on the top
// bar, or change the balance, and compare the text.
class CarouselTest : public LobbyFixture {
 protected:
  UISwapPage* Build(int pages) {
    plat::GameObject* banner = nullptr;
    {
      plat::Builder b(&lobby->transform());
      banner = b.child(&lobby->gameObject(), "TestBanner", {}, {400, 200});
      UISwapPage* swap = b.add<UISwapPage>(banner);
      swap->current = &b.child(banner, "current", {0, 0, 0}, {400, 200})->transform();
      // The waiting holder stands 410 to the left, a page width of 400 and a gap of 10, so InView
      // can tell it from the holder at x 0.
      swap->next = &b.child(banner, "next", {-410, 0, 0}, {400, 200})->transform();
      plat::GameObject* holder = b.child(banner, "pages", {}, {400, 200});
      swap->pages_parent = &holder->transform();
      for (int i = 0; i < pages; ++i) b.child(holder, fmt::format("page_{}", i), {}, {400, 200}, false);
      plat::GameObject* toggles = b.child(banner, "Toggles", {}, {120, 24});
      plat::ToggleGroup* group = b.add<plat::ToggleGroup>(toggles);
      for (int i = 0; i < pages; ++i)
        plat::ui::toggle(b, toggles, fmt::format("toggle_{}", i), {0, 0, 24, 24}, false, group);
    }
    return banner->GetComponent<UISwapPage>();
  }
  // The page in view: the one under the holder standing at x 0.
  static std::string InView(UISwapPage* s) {
    // The comparison with 0 is exact: while neither holder stands there, as in mid-slide, the
    // result is "?".
    for (plat::Transform* holder : {s->current.get(), s->next.get()})
      if (holder->localPosition.x == 0 && holder->childCount() == 1) return holder->GetChild(0)->name();
    return "?";
  }
  static int ToggleOn(UISwapPage* s) {
    for (size_t i = 0; i < s->arr_toggles.size(); ++i)
      if (s->arr_toggles[i]->isOn()) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(CarouselTest, OnePageShowsWithoutTogglesAndNeverSwaps) {
  UISwapPage* s = Build(1);
  EXPECT_FALSE(s->transform().Find("Toggles")->gameObject().activeSelf());
  EXPECT_EQ(InView(s), "page_0");
  EXPECT_TRUE(s->arr_pages[0]->gameObject().activeSelf());
  Run(12);
  EXPECT_EQ(InView(s), "page_0");
  EXPECT_EQ(s->current->localPosition.x, 0);
}

TEST_F(CarouselTest, ThreePagesCycleEveryFiveSeconds) {
  UISwapPage* s = Build(3);
  EXPECT_EQ(InView(s), "page_0");
  EXPECT_EQ(ToggleOn(s), 0);
  const std::vector<std::string> order = {"page_1", "page_2", "page_0", "page_1"};
  // This offset puts the samples of the first round at 4.9 s and 5.3 s, on either side of the
  // slide from 5.0 to 5.2 s. A round lasts 5 s, so the next samples fall at 9.9 s and 10.3 s.
  Run(0.3f);
  for (size_t k = 0; k < order.size(); ++k) {
    SCOPED_TRACE(k);
    Run(4.6f);
    EXPECT_EQ(InView(s), k == 0 ? "page_0" : order[k - 1]) << "still before the slide";
    Run(0.4f);  // the 0.2 s slide has ended
    EXPECT_EQ(InView(s), order[k]);
    EXPECT_EQ(ToggleOn(s), order[k].back() - '0');
    int shown = 0;
    for (const auto& p : s->arr_pages) shown += p->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2) << "the page in view and the one waiting to come in";
  }
}

TEST_F(CarouselTest, HiddenMidSlideRestartsCleanly) {
  UISwapPage* s = Build(3);
  Run(5.0f + 1.0f / 16);  // the slide has begun
  s->gameObject().SetActive(false);
  s->gameObject().SetActive(true);
  // Hiding the banner 0.0625 s into the slide drops the movement but keeps its outcome: page_1 is
  // in view at once.
  EXPECT_EQ(InView(s), "page_1");
  Run(1);
  EXPECT_EQ(InView(s), "page_1") << "the dropped slide does not move the pages";
  EXPECT_EQ(s->current->childCount(), 1);
  // With the 1 s above this makes 5.25 s since the banner came back, just past a full 5 s wait and
  // the 0.2 s slide, so the wait starts anew on activation.
  Run(4.25f);
  EXPECT_EQ(InView(s), "page_2");
}

class CountUpTest : public LobbyFixture {};

TEST_F(CountUpTest, CountsToTheExactEndInOneSecond) {
  UIMyInfo* bar = UIMyInfo::Instance();
  bar->AddChips(1'000'000, 1'500'000);
  Run(0.5f);
  const std::string midway = bar->textChips->text;
  // These are string comparisons. They order the amounts like numbers only because the texts have
  // the same length, with commas in the same places.
  EXPECT_GT(midway, "1,000,000");
  EXPECT_LT(midway, "1,500,000");
  Run(0.5f);
  EXPECT_EQ(bar->textChips->text, "1,500,000");

  bar->textChips->text = "unchanged";
  bar->AddChips(7'000, 7'000);
  Run(1.5f);
  EXPECT_EQ(bar->textChips->text, "unchanged");
}

TEST_F(CountUpTest, UpdateChipShowsTheBalanceInTheTopBar) {
  UIMyInfo* bar = UIMyInfo::Instance();
  MyInfo* me = DataManager::Instance()->myInfo.get();
  me->Chip = 12'345'678;
  bar->textChips->text = "stale";
  me->UpdateChip();
  EXPECT_EQ(bar->textChips->text, "12,345,678");
}

}  // namespace
}  // namespace lobby_test
