// After a feature or a big win has played out and every overlay has closed, the machine's WIN
// meter and any total panel show exactly what the spin credited.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/GUIManager.h"
#include "core/SlotTypes.h"
#include "core/SpinLedger.h"
#include "engine/machine/MachineMaths.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINormalWin.h"
#include "engine/machine/Slot.h"
#include "entered_machine_fixture.h"
#include "game_driver.h"
#include "game_registry.h"
#include "every_machine.h"
#include "machine_player.h"
#include "plat/object.h"
#include "plat/ui.h"

namespace {

using every_machine::Digits;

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

class WinsShownTest : public EnteredMachineTest<Slot, ::testing::TestWithParam<Row>> {
 protected:
  WinsShownTest()
      : EnteredMachineTest({.machine = GetParam().machine, .seed = GetParam().seed, .chips = 500'000'000}) {}
};

TEST_P(WinsShownTest, WinMeterAndTotalsShowWhatWasCredited) {
  const Row& row = GetParam();
  std::string why;
  for (int attempt = 0; attempt < 50; ++attempt) {
    switch (row.force) {
      case Force::Free:
        machine->FreeCheat();
        break;
      case Force::Bonus:
        machine->BonusCheat();
        break;
      case Force::Jackpot:
        machine->JackpotCheat();
        break;
      case Force::Mega:
        machine->WinCheat(WinType::MegaBigWin);
        break;
      case Force::Big:
        machine->WinCheat(WinType::BigWin);
        break;
      case Force::None:
        break;
    }
    const auto spin = player.Spin(why);
    ASSERT_TRUE(spin) << why;
    const uint64_t paid = spin->chipsAfter - spin->chipsBefore + spin->outcome.stake;
    if (paid == 0) continue;  // a pick bonus may end on its first pick; armed again
    // S021 deals box bonus or free games after its scatters: armed again until the row's is dealt.
    if (!row.feature.empty() && spin->outcome.features.count(row.feature) == 0) continue;
    // A plain win's meter counts up while the machine is already idle again.
    if (row.force == Force::None)
      d().waitUntil([&] { return Digits(d().text("**/win_text")) == static_cast<int64_t>(paid); }, 5.0f);
    EXPECT_EQ(Digits(d().text("**/win_text")), static_cast<int64_t>(paid)) << d().text("**/win_text");
    for (const std::string& total : row.totals)
      EXPECT_EQ(Digits(d().text(total)), static_cast<int64_t>(paid)) << total << ": " << d().text(total);
    return;
  }
  FAIL() << "no spin paid with the feature asked";
}

// While the win banner refuses spin presses, the spin button is drawn with its disabled tint, and
// with its own colour again once the banner has gone.
class RefusedPressTest : public EnteredMachineTest<Slot, ::testing::TestWithParam<int>> {
 protected:
  RefusedPressTest() : EnteredMachineTest({.machine = GetParam(), .seed = 21, .chips = 500'000'000}) {}
};

TEST_P(RefusedPressTest, TheSpinButtonLooksUnavailableWhileTheWinBannerShows) {
  std::string why;
  plat::Button* spin = machine->uiButton->arrSpinButton[UIButton::kSpin].get();
  ASSERT_NE(spin, nullptr);
  ASSERT_NE(spin->image(), nullptr);
  const plat::Color rest = spin->image()->color;
  GUIManager* gui = GUIManager::Instance();
  for (int attempt = 0; attempt < 50; ++attempt) {
    ASSERT_TRUE(player.PressSpin(why)) << why;
    const bool banner = d().waitUntil(
        [&] {
          if (gui->ui_normal_win_popup && gui->ui_normal_win_popup->gameObject().activeInHierarchy()) return true;
          player.AnswerOnce();
          return player.Idle();
        },
        120.0f);
    ASSERT_TRUE(banner);
    if (!gui->ui_normal_win_popup->gameObject().activeInHierarchy()) continue;
    d().frames(1);
    // The machine keeps the button shown and interactable under the banner; only its look says no.
    ASSERT_TRUE(spin->gameObject().activeInHierarchy() && spin->interactable);
    const plat::Color dimmed = rest * spin->disabledColor;
    EXPECT_FLOAT_EQ(spin->image()->color.a, dimmed.a);
    EXPECT_FLOAT_EQ(spin->image()->color.r, dimmed.r);
    ASSERT_TRUE(d().waitUntil(
        [&] {
          player.AnswerOnce();
          return player.Idle();
        },
        120.0f));
    d().frames(1);
    EXPECT_FLOAT_EQ(spin->image()->color.a, rest.a);
    EXPECT_FLOAT_EQ(spin->image()->color.r, rest.r);
    return;
  }
  FAIL() << "no win banner in 50 spins";
}

INSTANTIATE_TEST_SUITE_P(Machines, RefusedPressTest, ::testing::Values(12, 21));

INSTANTIATE_TEST_SUITE_P(Machines, WinsShownTest,
                         ::testing::Values(Row{"S012Free", 12, Force::Free, 21, "free games", {"**/free_win_text"}},
                                           Row{"S012Bonus", 12, Force::Bonus, 21, "bonus", {}},
                                           Row{"S012Jackpot", 12, Force::Jackpot, 21, "jackpot", {}},
                                           Row{"S012Mega", 12, Force::Mega, 21, "", {}},
                                           Row{"S021Free", 21, Force::Free, 21, "free games", {"**/TotalWin/txt_win"}},
                                           Row{"S021Box", 21, Force::Free, 21, "box bonus", {"**/TotalWin/txt_win"}},
                                           Row{"S000LineWin", 0, Force::None, 21, "", {}},
                                           Row{"S006BigWin", 6, Force::Big, 21, "", {}}),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// Every machine, every way to a win: its WIN meter, once its count has ended, reads what the
// ledger booked for the spin, and a spin that started a feature drew the feature's total (the
// spin's whole win, or all of it but the base game's) before the machine was ready again.
//
// Rows whose machine shows another figure, each skipped naming what the player sees: a fault until
// its family's mend lands (the row then passes and its line goes), or the machine's rule.
const std::map<std::string, std::string>& KnownFaults() {
  static const std::map<std::string, std::string> faults = [] {
    std::map<std::string, std::string> f;
    f["S013_freegames"] =
        "the machine's rule: S013's WIN goes to 0 half a second after its free games' total panel closes";
    f["S016_freegames"] =
        "the machine's rule: S016's WIN goes to 0 half a second after its free games' total panel closes";
    f["S022_freegames"] = "the machine's rule: S022's WIN goes to 0 as its hold-and-respin total closes";
    f["S010_natural"] = "the machine's rule: S010's WIN restarts at each crown respin";
    f["S010_freegames"] = "the machine's rule: S010's WIN restarts at each crown respin";
    return f;
  }();
  return faults;
}

// A machine without a maths entry stakes and pays nothing: it has no win to show.
constexpr std::string_view kStakesNothing = "the machine stakes nothing (it has no maths entry)";
// The panel greys a tier the machine's draw cannot land.
constexpr std::string_view kNotOffered = "the machine's test panel does not offer this outcome";

// What the row sees wrong ("" when nothing).
std::string WinShownFault(const every_machine::Way& way) {
  machine_play::MachinePlayer player(&RegisterGame, {.machine = way.machine, .seed = 21, .developer = true});
  std::string why;
  if (!player.Start(why) || !player.Enter(why)) return why;
  if (!MachineMathsRegistry::Find(way.machine)) return std::string(kStakesNothing);
  const every_machine::PanelOutcome* armed = nullptr;
  const std::vector<every_machine::PanelOutcome> panel = every_machine::PanelOutcomes();
  for (const every_machine::PanelOutcome& outcome : panel)
    if (outcome.name == way.outcome) armed = &outcome;
  if (!way.outcome.empty() && !armed) {
    const bool tier = way.outcome.find(" win") != std::string::npos;
    return tier ? std::string(kNotOffered) : "the test panel offers no " + way.outcome;
  }
  plat::testing::GameDriver& d = player.driver();
  // A seed's spins win within a hundred presses; an armed outcome pays at once, or (a pick bonus
  // ending on its first pick) on a later arming.
  const int attempts = armed ? 8 : 100;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (armed) every_machine::Arm(*armed);
    std::set<int64_t> shown;
    const std::optional<SpinOutcome> spin = every_machine::SpinWatched(
        player,
        [&] {
          every_machine::ShownNumbers(shown);
          return true;
        },
        why);
    if (!spin) return why;
    if (spin->won == 0 || (armed && armed->feature && spin->features.empty())) continue;
    const auto won = static_cast<int64_t>(spin->won);
    // The meter counts a plain win up while the machine already takes the next press.
    d.waitUntil([&] { return Digits(d.text("**/win_text")) == won; }, 8.0f);
    const std::string meter = d.text("**/win_text");
    if (Digits(meter) != won) return fmt::format("the spin won {} and WIN reads \"{}\"", won, meter);
    if (spin->features.empty()) return "";
    const auto base = spin->wonBy.find(SpinLedger::kBase);
    const int64_t feature = won - static_cast<int64_t>(base == spin->wonBy.end() ? 0 : base->second);
    if (!shown.count(won) && !shown.count(feature))
      return fmt::format(
          "the {} won {} ({} beside the base game) and no drawn text showed it before the machine was "
          "ready",
          spin->features.begin()->first, won, feature);
    return "";
  }
  return fmt::format("no spin paid in {} presses", attempts);
}

class EveryWinShownTest : public ::testing::TestWithParam<every_machine::Way> {};

TEST_P(EveryWinShownTest, TheWinMeterReadsWhatTheLedgerCredited) {
  const std::string name = every_machine::WayName(GetParam());
  const std::string fault = WinShownFault(GetParam());
  if (fault == kStakesNothing || fault == kNotOffered) GTEST_SKIP() << fault;
  const auto known = KnownFaults().find(name);
  if (!fault.empty() && known != KnownFaults().end()) GTEST_SKIP() << known->second << ": " << fault;
  EXPECT_EQ(fault, "");
}

INSTANTIATE_TEST_SUITE_P(Machines, EveryWinShownTest, ::testing::ValuesIn(every_machine::Ways()),
                         [](const ::testing::TestParamInfo<every_machine::Way>& info) {
                           return every_machine::WayName(info.param);
                         });

}  // namespace
