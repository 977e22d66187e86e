/*
 * Checks three information panels: a rolling jackpot figure, the reel-frame lights and the
 * pay-table window. The jackpot and the lights are built from their registered templates, while
 * most pay-table tests put a window together by hand to choose its number of pages. Time moves in
 * frames of 1/64 s, so a one-second roll can be checked at a quarter, at its last step and one
 * frame later. The pay-table tests press buttons through their click events, wait for the glide,
 * and then compare page, arrows, title and dot.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Util.h"
#include "core/ui/ScrollRectSnap.h"
#include "engine/ui/UIClassicLight.h"
#include "engine/ui/UIPayTable.h"
#include "engine/ui/UISingleJackpot.h"
#include "plat/anim.h"
#include "plat/log.h"
#include "plat/resources.h"
#include "plat/template.h"
#include "plat/transform.h"
#include "ui_information_fixture.h"

namespace {

using info_test::InformationFixture;

// Returns null when the path has no template or the object has no T. gtest's ASSERT macros cannot
// be used in a function that returns a value, so the check here only records the failure and the
// caller has to stop on null itself.
template <class T>
T* Build(std::string_view path) {
  const plat::Template* t = plat::Resources::Load<plat::Template>(path);
  EXPECT_NE(t, nullptr) << path;
  plat::GameObject* go = t ? plat::Instantiate(*t) : nullptr;
  return go ? go->GetComponent<T>() : nullptr;
}

// ---- the rolling jackpot ----

class UISingleJackpotTest : public InformationFixture {
 protected:
  UISingleJackpotTest() {
    jackpot = Build<UISingleJackpot>(kSingleJackpotTemplate);
    // Sets the figure to 6,400 at once, without a roll. The 12 is the same digit limit that Form()
    // uses, so the two texts can be compared.
    jackpot->Init(6'400, 12, false);
  }
  std::string shown() const { return jackpot->textJackpot->text; }
  static std::string Form(uint64_t v) { return Util::ShortFormatNumberZero(v, 12, false, true, true); }

  UISingleJackpot* jackpot = nullptr;
};

TEST_F(UISingleJackpotTest, ARollTakesOneSecondAndEndsOnTheTarget) {
  struct Case {
    const char* name;
    uint64_t value;
    bool isJackpot;
    uint64_t quarter;  // shown after 16 frames
  };
  // After a quarter of a second: 6,400 + 6,400 / 4 = 8,000 for the rise, but 6,400 / 4 = 1,600 and
  // 64,000 / 4 = 16,000 when a jackpot starts from zero. The second case rolls to the very figure
  // already shown.
  const std::vector<Case> cases{
      {"a rise rolls from the shown figure", 12'800, false, 8'000},
      {"a jackpot won rolls from zero", 6'400, true, 1'600},
      {"a jackpot above the figure also rolls from zero", 64'000, true, 16'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the figure back to 6,400, since the previous case left its own target there and lower
    // figures are ignored.
    jackpot->ChangeJackpot(6'400);
    jackpot->Show(c.value, c.isJackpot);
    EXPECT_TRUE(jackpot->isShow);
    // A full 16 frames are needed for a quarter, as Show itself takes no step; the win line's
    // count needs only 15 after its call.
    step(16);
    EXPECT_EQ(shown(), Form(c.quarter));
    step(48);  // timer reaches 1 s: the last proportional step
    EXPECT_TRUE(jackpot->isShow);
    step(1);
    EXPECT_FALSE(jackpot->isShow);
    EXPECT_EQ(jackpot->tjackpot, c.value);
    EXPECT_EQ(shown(), Form(c.value));
  }
}

TEST_F(UISingleJackpotTest, LowerFiguresAreIgnoredAndInitEitherSetsOrRolls) {
  jackpot->Show(3'200, false);
  EXPECT_FALSE(jackpot->isShow);
  EXPECT_EQ(jackpot->jackpot, 6'400u);
  // More than a full roll, so one started in spite of the lower figure would have shown itself.
  step(70);
  EXPECT_EQ(shown(), Form(6'400));

  jackpot->Init(3'200, 12, true);  // lower: nothing
  EXPECT_FALSE(jackpot->isShow);
  jackpot->Init(12'800, 12, true);  // higher: rolls from the shown figure
  EXPECT_TRUE(jackpot->isShow);
  EXPECT_EQ(jackpot->oldJackpot, 6'400u);
  seconds(1.1f);
  EXPECT_EQ(shown(), Form(12'800));
  jackpot->Init(100, 12, false);  // without a roll the figure changes at once, even downwards
  EXPECT_EQ(shown(), Form(100));
  EXPECT_EQ(jackpot->jackpot, 100u);
}

TEST_F(UISingleJackpotTest, ALargeRollNeverShowsMoreThanTheTarget) {
  const uint64_t target = 123'456'789'123ull;
  jackpot->ChangeJackpot(0);
  jackpot->Show(target, false);
  uint64_t last = 0;
  // 64 frames of roll, one to end it and one to spare. The target has more digits than a float
  // holds, so each frame is checked for a rounded value that falls back or overshoots.
  for (int f = 0; f < 66; ++f) {
    step(1);
    EXPECT_GE(jackpot->tjackpot, last);
    EXPECT_LE(jackpot->tjackpot, target);
    last = jackpot->tjackpot;
  }
  EXPECT_EQ(jackpot->tjackpot, target);
}

// ---- the reel-frame lights ----

TEST_F(InformationFixture, TheLightsPlayTheirStateByWinTier) {
  UIClassicLight* light = Build<UIClassicLight>(kClassicLightTemplate);
  ASSERT_NE(light, nullptr);
  ASSERT_NE(light->ani.get(), nullptr);
  EXPECT_EQ(light->ani->CurrentState(), "reel_win_default");
  struct Case {
    WinType type;
    const char* state;  // nullptr: what played before stays
  };
  const std::vector<Case> cases{
      {WinType::Win, "reel_win"},
      {WinType::BigWin, "reel_bigwin"},
      {WinType::MegaBigWin, "reel_superwin"},
      {WinType::SuperBigWin, "reel_megawin"},
      {WinType::None, nullptr},
      {WinType::BonusWin, nullptr},
      {WinType::Jackpot, nullptr},
  };
  plat::LogCapture cap;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Show() without a tier plays reel_specialwin first. For a tier with no state of its own, that
    // state must still be there after the second call, which shows that nothing was started.
    light->Show();
    EXPECT_EQ(light->ani->CurrentState(), "reel_specialwin");
    light->Show(c.type);
    EXPECT_EQ(light->ani->CurrentState(), c.state ? c.state : "reel_specialwin");
    light->Hide();
    EXPECT_EQ(light->ani->CurrentState(), "reel_win_default");
  }
  EXPECT_EQ(cap.count(plat::LogLevel::Warning, "not in"), 0);
}

// ---- the pay-table window ----

class UIPayTableTest : public InformationFixture {
 protected:
  // A window of `pages` pages, built closed; Open() activates it.
  UIPayTable* Make(int pages) {
    // Built inactive so that the pages, titles, dots and arrows are in place before Open()
    // activates the window.
    plat::GameObject* root = create("PayTable", nullptr, false);
    table = root->AddComponent<UIPayTable>();
    plat::GameObject* view = create("scroll", root);
    view->transform().sizeDelta = {100, 100};
    ScrollRectSnap* snap = view->AddComponent<ScrollRectSnap>();
    snap->vertical = false;
    plat::GameObject* content = create("Content", view);
    // A row of 100-wide pages whose left edge starts at the view's.
    const float width = 100.0f * static_cast<float>(pages < 1 ? 1 : pages);
    // Three pages make the content 300 wide. Centred at x = 100, it spans -50 to 250, and its left
    // edge meets that of the 100-wide view. A window without pages still gets the width of one.
    content->transform().sizeDelta = {width, 100};
    content->transform().localPosition = {(width - 100) / 2, 0, 0};
    snap->content = &content->transform();
    table->scrollrect = snap;
    // Page, title and dot of one index belong together; shownPage() walks both lists with the same
    // index, so they must be equally long.
    for (int i = 0; i < pages; ++i) {
      create("page", content);
      table->arr_title_page.emplace_back(create("title", root));
      table->arr_dot_toggle.emplace_back(create("dot", root)->AddComponent<plat::Toggle>());
    }
    left = create("left", root)->AddComponent<plat::Button>();
    right = create("right", root)->AddComponent<plat::Button>();
    close = create("x button", root)->AddComponent<plat::Button>();
    table->left_img = &left->gameObject();
    table->right_img = &right->gameObject();
    return table;
  }
  void Open() {
    table->gameObject().SetActive(true);
    step(1);
  }
  // A press, then the glide to the page.
  void Press(plat::Button* b) {
    // Invokes the click event directly, so an arrow that is hidden can be pressed too. The cases
    // past either end rely on this.
    b->onClick.Invoke();
    seconds(2);
  }
  // "LR" for both arrows, "-R" for the right one only, ...
  std::string arrows() const {
    return std::string(left->gameObject().activeSelf() ? "L" : "-") + (right->gameObject().activeSelf() ? "R" : "-");
  }
  // The one title shown and the one dot on, as "title/dot" (-1 when none or several).
  std::string shownPage() const {
    int title = -1, dot = -1, titles = 0, dots = 0;
    for (size_t i = 0; i < table->arr_title_page.size(); ++i) {
      if (table->arr_title_page[i]->activeSelf()) title = static_cast<int>(i), ++titles;
      if (table->arr_dot_toggle[i]->isOn()) dot = static_cast<int>(i), ++dots;
    }
    return std::to_string(titles == 1 ? title : -1) + "/" + std::to_string(dots == 1 ? dot : -1);
  }

  UIPayTable* table = nullptr;
  plat::Button* left = nullptr;
  plat::Button* right = nullptr;
  plat::Button* close = nullptr;
};

TEST_F(UIPayTableTest, TheArrowsFollowThePages) {
  Make(3);
  Open();
  EXPECT_EQ(table->max_page, 2);
  EXPECT_EQ(arrows(), "-R");
  EXPECT_EQ(shownPage(), "0/0");
  struct Case {
    const char* name;
    bool pressRight;
    int page;
    const char* arrows;
  };
  // The cases are one walk through the window, 0, 1, 2, 2, 1, 0, 0, and each starts on the page
  // the previous one reached.
  const std::vector<Case> cases{
      {"to the middle page", true, 1, "LR"},          {"to the last page", true, 2, "L-"},
      {"past the last page: nothing", true, 2, "L-"}, {"back to the middle", false, 1, "LR"},
      {"back to the first", false, 0, "-R"},          {"before the first page: nothing", false, 0, "-R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Press(c.pressRight ? right : left);
    EXPECT_EQ(table->page, c.page);
    EXPECT_EQ(arrows(), c.arrows);
    EXPECT_EQ(shownPage(), std::to_string(c.page) + "/" + std::to_string(c.page));
  }
  // Leaves the first page before closing; otherwise the reopened window would be on page 0 even
  // without a reset.
  Press(right);
  Press(close);
  EXPECT_FALSE(table->gameObject().activeSelf());
  Open();  // reopening starts again from the first page
  EXPECT_EQ(arrows(), "-R");
  EXPECT_EQ(table->page, 0);
  EXPECT_EQ(shownPage(), "0/0");
}

TEST_F(UIPayTableTest, AOnePageTableShowsTheRightArrowThatDoesNothing) {
  Make(1);
  Open();
  EXPECT_EQ(table->max_page, 0);
  // Page 0 is both first and last here, and the look of a first page wins: left hidden, right
  // shown.
  EXPECT_EQ(arrows(), "-R");
  Press(right);
  seconds(0.5f);
  EXPECT_EQ(table->page, 0);
  EXPECT_EQ(arrows(), "-R");
  EXPECT_EQ(shownPage(), "0/0");
}

TEST_F(UIPayTableTest, ATableWithoutPagesIsReportedAndWorksAsOnePage) {
  plat::LogCapture cap;
  Make(0);
  Open();
  EXPECT_TRUE(cap.contains("UIPayTable.Awake():: 'PayTable' has no pages"));
  // The last page index stays at 0 instead of dropping to -1, so both presses below run with empty
  // title and dot lists and must not reach into them.
  EXPECT_EQ(table->max_page, 0);
  Press(right);
  Press(left);
  EXPECT_EQ(arrows(), "-R");
}

TEST_F(InformationFixture, TheRegisteredPayTableOpensOnItsFirstPage) {
  UIPayTable* table = Build<UIPayTable>(kPayTableTemplate);
  ASSERT_NE(table, nullptr);
  step(1);
  // max_page is the index of the last page, not the number of pages.
  EXPECT_EQ(table->max_page, kPayTableTemplatePages - 1);
  EXPECT_FALSE(table->left_img->activeSelf());
  EXPECT_TRUE(table->right_img->activeSelf());
  table->right_img->GetComponent<plat::Button>()->onClick.Invoke();
  seconds(2);
  EXPECT_EQ(table->page, 1);
  EXPECT_TRUE(table->left_img->activeSelf());
  EXPECT_TRUE(table->arr_dot_toggle[1]->isOn());
  EXPECT_FALSE(table->arr_dot_toggle[0]->isOn());
  // The close button is found by its name, so renaming it in the template breaks this line. No
  // frame runs before the check: the window closes within the click.
  table->transform().Find("x button")->gameObject().GetComponent<plat::Button>()->onClick.Invoke();
  EXPECT_FALSE(table->gameObject().activeSelf());
}

}  // namespace
