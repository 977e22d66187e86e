// After a feature or a big win has played out and every overlay has closed, the machine's WIN
// meter and any total panel show exactly what the spin credited.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GUIManager.h"
#include "core/SlotTypes.h"
#include "engine/UIButton.h"
#include "engine/UINormalWin.h"
#include "engine/Slot.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/object.h"
#include "plat/ui.h"

namespace {

enum class Force { None, Free, Bonus, Jackpot, Mega, Big };

struct Row {
  const char* name;
  int machine;
  Force force;
  uint32_t seed;
  // The feature the spin must have played ("" for none asked).
  std::string feature;
  // Total panels that must show the win too (paths under the machine).
  std::vector<std::string> totals;
};

// The digits of a meter's text as a number ("1,234" -> 1234); -1 when it holds none.
int64_t Digits(const std::string& text) {
  int64_t value = -1;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) value = (value < 0 ? 0 : value * 10) + (c - '0');
  }
  return value;
}

class WinsShownTest : public ::testing::TestWithParam<Row> {};

TEST_P(WinsShownTest, WinMeterAndTotalsShowWhatWasCredited) {
  const Row& row = GetParam();
  machine_play::MachinePlayer player(&RegisterGame, {.machine = row.machine, .seed = row.seed, .chips = 500'000'000});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  ASSERT_TRUE(player.Enter(why)) << why;
  Slot* slot = player.machine();
  ASSERT_NE(slot, nullptr);
  for (int attempt = 0; attempt < 50; ++attempt) {
    switch (row.force) {
      case Force::Free: slot->FreeCheat(); break;
      case Force::Bonus: slot->BonusCheat(); break;
      case Force::Jackpot: slot->JackpotCheat(); break;
      case Force::Mega: slot->WinCheat(WinType::MegaBigWin); break;
      case Force::Big: slot->WinCheat(WinType::BigWin); break;
      case Force::None: break;
    }
    const auto spin = player.Spin(why);
    ASSERT_TRUE(spin) << why;
    const uint64_t paid = spin->chipsAfter - spin->chipsBefore + spin->outcome.stake;
    if (paid == 0) continue;  // a pick bonus may end on its first pick; armed again
    // S021 deals box bonus or free games after its scatters: armed again until the row's is dealt.
    if (!row.feature.empty() && spin->outcome.features.count(row.feature) == 0) continue;
    plat::testing::GameDriver& d = player.driver();
    // A plain win's meter counts up while the machine is already idle again.
    if (row.force == Force::None)
      d.waitUntil([&] { return Digits(d.text("**/win_text")) == static_cast<int64_t>(paid); }, 5.0f);
    EXPECT_EQ(Digits(d.text("**/win_text")), static_cast<int64_t>(paid)) << d.text("**/win_text");
    for (const std::string& total : row.totals)
      EXPECT_EQ(Digits(d.text(total)), static_cast<int64_t>(paid)) << total << ": " << d.text(total);
    return;
  }
  FAIL() << "no spin paid with the feature asked";
}

// While the win banner refuses spin presses, the spin button is drawn with its disabled tint, and
// with its own colour again once the banner has gone.
class RefusedPressTest : public ::testing::TestWithParam<int> {};

TEST_P(RefusedPressTest, TheSpinButtonLooksUnavailableWhileTheWinBannerShows) {
  machine_play::MachinePlayer player(&RegisterGame, {.machine = GetParam(), .seed = 21, .chips = 500'000'000});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  ASSERT_TRUE(player.Enter(why)) << why;
  Slot* slot = player.machine();
  ASSERT_NE(slot, nullptr);
  plat::Button* spin = slot->uiButton->arrSpinButton[UIButton::kSpin].get();
  ASSERT_NE(spin, nullptr);
  ASSERT_NE(spin->image(), nullptr);
  const plat::Color rest = spin->image()->color;
  GUIManager* gui = GUIManager::Instance();
  plat::testing::GameDriver& d = player.driver();
  for (int attempt = 0; attempt < 50; ++attempt) {
    ASSERT_TRUE(player.PressSpin(why)) << why;
    const bool banner = d.waitUntil(
        [&] {
          if (gui->ui_normal_win_popup && gui->ui_normal_win_popup->gameObject().activeInHierarchy()) return true;
          player.AnswerOnce();
          return player.Idle();
        },
        120.0f);
    ASSERT_TRUE(banner);
    if (!gui->ui_normal_win_popup->gameObject().activeInHierarchy()) continue;
    d.frames(1);
    // The machine keeps the button shown and interactable under the banner; only its look says no.
    ASSERT_TRUE(spin->gameObject().activeInHierarchy() && spin->interactable);
    const plat::Color dimmed = rest * spin->disabledColor;
    EXPECT_FLOAT_EQ(spin->image()->color.a, dimmed.a);
    EXPECT_FLOAT_EQ(spin->image()->color.r, dimmed.r);
    ASSERT_TRUE(d.waitUntil(
        [&] {
          player.AnswerOnce();
          return player.Idle();
        },
        120.0f));
    d.frames(1);
    EXPECT_FLOAT_EQ(spin->image()->color.a, rest.a);
    EXPECT_FLOAT_EQ(spin->image()->color.r, rest.r);
    return;
  }
  FAIL() << "no win banner in 50 spins";
}

INSTANTIATE_TEST_SUITE_P(Machines, RefusedPressTest, ::testing::Values(12, 21));

INSTANTIATE_TEST_SUITE_P(
    Machines, WinsShownTest,
    ::testing::Values(Row{"S012Free", 12, Force::Free, 21, "free games", {"**/free_win_text"}},
                      Row{"S012Bonus", 12, Force::Bonus, 21, "bonus", {}},
                      Row{"S012Jackpot", 12, Force::Jackpot, 21, "jackpot", {}},
                      Row{"S012Mega", 12, Force::Mega, 21, "", {}},
                      Row{"S021Free", 21, Force::Free, 21, "free games", {"**/TotalWin/txt_win"}},
                      Row{"S021Box", 21, Force::Free, 21, "box bonus", {"**/TotalWin/txt_win"}},
                      Row{"S000LineWin", 0, Force::None, 21, "", {}}, Row{"S006BigWin", 6, Force::Big, 21, "", {}}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
