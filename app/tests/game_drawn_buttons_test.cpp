// No blank button: on every machine, in each state a player meets it in (just drawn, before its
// intro, seat or opening is over; ready for a spin; in auto play, where the machine has an AUTO
// button that acts; half a second into a spin), every button drawn carries a picture or a label,
// whatever state its face is in. A face whose sprite is gone draws as a bare white rectangle. And
// no button drawn on the machine covers its meters' plate, where the credits and wins are read.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/machine/Slot.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "every_machine.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/asset.h"
#include "plat/object.h"
#include "plat/transform.h"
#include "plat/ui.h"
#include "support/RectIn.h"

namespace {

using plat::testing::GameDriver;

// The frames from a press to the look.
constexpr int kSettleFrames = 30;

// True when a graphic of `go` is drawn now, visibly.
bool Drawn(const plat::GameObject& go) {
  for (const plat::DrawItem& item : plat::DrawOrder())
    if (const auto* g = dynamic_cast<const plat::Graphic*>(item.component); g && &g->gameObject() == &go)
      if (g->color.a > 0.05f) return true;
  return false;
}

// A visible text on or under `go` that says something.
bool Labelled(const plat::GameObject& go) {
  for (const plat::Text* text : go.GetComponentsInChildren<plat::Text>(false))
    if (!text->text.empty() && text->color.a > 0.05f && Drawn(text->gameObject())) return true;
  return false;
}

// The drawn buttons whose face shows nothing: no sprite, or one with neither a picture nor a label,
// and no text of their own. By path, with `when`.
std::vector<std::string> BlankButtons(const std::string& when) {
  std::vector<std::string> blank;
  for (const plat::Button* button : plat::FindObjectsOfType<plat::Button>()) {
    const plat::GameObject& go = button->gameObject();
    const plat::Graphic* face = button->targetGraphic.get();
    const plat::GameObject& drawnAs = face ? face->gameObject() : go;
    if (!go.activeInHierarchy() || !Drawn(drawnAs)) continue;
    const auto* image = dynamic_cast<const plat::Image*>(face);
    if (!image) continue;  // a text button: its text is its face
    const plat::Sprite* sprite = button->currentSprite();
    const bool pictured = sprite && (!sprite->key.empty() || !sprite->label.empty() || sprite->texture);
    if (!pictured && !Labelled(go)) blank.push_back(fmt::format("{} ({})", GameDriver::PathOf(&go), when));
  }
  return blank;
}

// The machine's buttons drawn over its meters' plate (the meters' child "plate"), by path.
std::vector<std::string> OverMeters(const Slot& machine) {
  const UINumber* numbers = machine.uiNumber.get();
  const plat::Transform* plate = numbers ? numbers->transform().Find("plate") : nullptr;
  if (!plate || !Drawn(plate->gameObject())) return {};
  const plat::Rect meters = slot_test::ScreenRect(plate->gameObject());
  std::vector<std::string> over;
  for (const plat::Button* button : machine.GetComponentsInChildren<plat::Button>()) {
    const plat::GameObject& go = button->gameObject();
    if (!go.activeInHierarchy() || !Drawn(go)) continue;
    const plat::Rect r = slot_test::ScreenRect(go);
    const float w = std::min(r.xMax(), meters.xMax()) - std::max(r.xMin(), meters.xMin());
    const float h = std::min(r.yMax(), meters.yMax()) - std::max(r.yMin(), meters.yMin());
    // More than a pixel's overlap each way.
    if (w > 1 && h > 1)
      over.push_back(fmt::format("{} over the meters by {:.0f} x {:.0f}", GameDriver::PathOf(&go), w, h));
  }
  return over;
}

class DrawnButtonsTest : public ::testing::TestWithParam<int> {};

TEST_P(DrawnButtonsTest, EveryButtonDrawnShowsAPictureOrALabelInEveryState) {
  const int machine = GetParam();
  std::vector<std::string> blank;
  auto look = [&](const std::string& when) {
    for (std::string& b : BlankButtons(when)) blank.push_back(std::move(b));
  };
  std::string why;
  {
    machine_play::MachinePlayer player(&RegisterGame, {.machine = machine, .seed = 21});
    ASSERT_TRUE(player.Start(why) && player.EnterDrawn(why)) << why;
    look("just drawn");
    player.driver().frames(120);
    look("2 s after it was drawn");
  }
  machine_play::MachinePlayer player(&RegisterGame, {.machine = machine, .seed = 21});
  ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
  look("ready");
  if (const Slot* slot = player.machine())
    for (const std::string& over : OverMeters(*slot)) ADD_FAILURE() << over;
  GameDriver& d = player.driver();
  ASSERT_TRUE(player.PressSpin(why)) << why;
  d.frames(kSettleFrames);
  look("spinning");
  ASSERT_TRUE(d.waitUntil(
      [&] {
        player.AnswerOnce();
        return player.Idle();
      },
      120.0f))
      << "the spin did not end";
  // Auto play, where the machine has an AUTO button that acts now; switched off again after.
  const UIButton* buttons = player.machine() ? player.machine()->uiButton.get() : nullptr;
  const plat::Button* autoButton = buttons ? buttons->arrSpinButton[UIButton::kAuto].get() : nullptr;
  if (autoButton && every_machine::DrawnLive(*autoButton)) {
    const std::string path = GameDriver::PathOf(&autoButton->gameObject());
    ASSERT_TRUE(d.click(path).invoked) << path;
    d.frames(kSettleFrames);
    look("in auto play");
    d.frames(kSettleFrames);
    look("in auto play, a second later");
  }
  std::string list;
  for (const std::string& b : blank) list += "\n  " + b;
  EXPECT_EQ(list, "") << "buttons drawn blank:";
}

INSTANTIATE_TEST_SUITE_P(Machines, DrawnButtonsTest, ::testing::ValuesIn(every_machine::CatalogueMachines()),
                         [](const ::testing::TestParamInfo<int>& info) { return fmt::format("S{:03}", info.param); });

}  // namespace
