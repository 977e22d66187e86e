// The big-win overlay's buttons stand over the machine's meters on many machines (a video bar's WIN
// meter lies under SKIP and COLLECT). Whatever their state, live or greyed, nothing of the machine
// may read through them as if it were part of the overlay: on every catalogue machine, with the
// test panel's big win, a button drawn over a text of the machine is drawn opaque, while the count
// runs (SKIP greyed) and once it is skipped (SKIP greyed again, the double-up offer shown). A
// machine that shows its big wins without the overlay is skipped, saying so.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/GUIManager.h"
#include "engine/ui/UIWin.h"
#include "engine/machine/Slot.h"
#include "entered_machine_fixture.h"
#include "every_machine.h"
#include "game_driver.h"
#include "plat/asset.h"
#include "plat/object.h"
#include "plat/ui.h"
#include "support/RectIn.h"

namespace {

using every_machine::Within;
using plat::testing::GameDriver;
using slot_test::ScreenRect;

// How opaque the button's face is drawn now: its image's colour, the widget's state tint, its
// canvas's fade and, for a placeholder picture, the placeholder's own colour.
float FaceAlpha(const plat::Button& button) {
  const plat::Image* face = button.image();
  if (!face) return 0;
  float a = face->color.a * button.currentTint().a * face->canvasAlpha;
  const plat::Sprite* sprite = button.currentSprite();
  if (sprite && !sprite->texture) a *= sprite->placeholderColor.a;
  return a;
}

// One line for each overlay button drawn see-through over a text drawn before it, naming the text.
std::vector<std::string> SeenThrough(const plat::GameObject& overlay, const std::string& moment) {
  std::vector<std::string> faults;
  const std::vector<plat::DrawItem> order = plat::DrawOrder();
  for (size_t k = 0; k < order.size(); ++k) {
    const auto* face = dynamic_cast<const plat::Image*>(order[k].component);
    if (!face || !Within(face->gameObject(), overlay)) continue;
    const auto* button = face->gameObject().GetComponent<plat::Button>();
    if (!button || button->targetGraphic.get() != face) continue;
    const float alpha = FaceAlpha(*button);
    if (alpha >= 0.99f) continue;
    const plat::Rect at = ScreenRect(face->gameObject());
    for (size_t under = 0; under < k; ++under) {
      const auto* text = dynamic_cast<const plat::Text*>(order[under].component);
      if (!text || text->text.empty() || text->color.a * text->canvasAlpha <= 0) continue;
      if (Within(text->gameObject(), overlay) || !at.Overlaps(ScreenRect(text->gameObject()))) continue;
      faults.push_back(fmt::format("{}: {} ({}, alpha {:.2f}) shows \"{}\" of {} through it", moment,
                                   face->gameObject().name, button->interactable ? "live" : "greyed", alpha, text->text,
                                   GameDriver::PathOf(&text->gameObject())));
    }
  }
  return faults;
}

const UIWin* OpenOverlay() {
  for (const auto& w : GUIManager::Instance()->arr_ui_win_popup)
    if (w && w->gameObject().activeInHierarchy()) return w.get();
  return nullptr;
}

class BigWinButtonsTest : public EnteredMachineTest<Slot, ::testing::TestWithParam<int>> {
 protected:
  BigWinButtonsTest() : EnteredMachineTest({.machine = GetParam(), .seed = 21, .developer = true}) {}
};

TEST_P(BigWinButtonsTest, NothingOfTheMachineReadsThroughTheOverlaysButtons) {
  std::string why;
  const std::vector<every_machine::PanelOutcome> outcomes = every_machine::PanelOutcomes();
  // The lowest win tier the panel offers (it greys those the machine cannot land).
  const auto big = std::find_if(outcomes.begin(), outcomes.end(), [](const every_machine::PanelOutcome& o) {
    return o.name == "big win" || o.name == "mega win" || o.name == "super win";
  });
  if (big == outcomes.end()) GTEST_SKIP() << "the test panel offers no win tier: the machine's draw reads none";
  every_machine::Arm(*big);
  ASSERT_TRUE(player.PressSpin(why)) << why;
  // The player answers what the machine waits for on the way (a seat, a choice), up to the overlay.
  ASSERT_TRUE(d().waitUntil(
      [&] {
        if (OpenOverlay() || player.Idle()) return true;
        player.AnswerOnce();
        return false;
      },
      60.0f))
      << "the big win neither opened the overlay nor ended";
  const UIWin* win = OpenOverlay();
  // The reel cabinets light their frame for a big win instead (that it pays, every_machine checks).
  if (!win) GTEST_SKIP() << "this machine shows its big wins without the overlay";
  const plat::GameObject& overlay = win->gameObject();
  plat::Button* skip = win->btn_skip.get();
  ASSERT_NE(skip, nullptr);
  d().frames(2);
  ASSERT_FALSE(skip->interactable) << "SKIP is greyed while the count starts";
  std::vector<std::string> faults = SeenThrough(overlay, "counting");

  ASSERT_TRUE(d().waitUntil([&] { return skip->IsInteractable(); }, 10.0f)) << "SKIP never unlocked";
  ASSERT_TRUE(d().click(GameDriver::PathOf(&skip->gameObject())).invoked);
  d().frames(30);
  ASSERT_TRUE(overlay.activeInHierarchy()) << "the overlay collects itself later";
  ASSERT_FALSE(skip->interactable) << "SKIP is greyed once pressed";
  for (std::string& fault : SeenThrough(overlay, "skipped")) faults.push_back(std::move(fault));
  EXPECT_EQ(faults, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Catalogue, BigWinButtonsTest, ::testing::ValuesIn(every_machine::CatalogueMachines()),
                         [](const ::testing::TestParamInfo<int>& info) { return fmt::format("S{:03}", info.param); });

}  // namespace
