// What the slot screen's plates say after the things a player does around a spin, on every
// machine of the catalogue:
// - a big win taken into the double-up, lost or won once and collected: the loading screen on
//   the way out shows the open machine's page, and back in the machine the WIN meter reads what
//   the double-up paid, with no pay line of the win it took drawn;
// - the jackpot meter: from the entry and after a bet step it only climbs to the machine's
//   jackpot and stands on it within the meter's roll;
// - a bet stepped while the reels turn: at rest TOTAL BET reads the stake the spin was played at.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/SlotInfo.h"
#include "core/SpinLedger.h"
#include "engine/machine/MachineMaths.h"
#include "engine/machine/Slot.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UISingleJackpot.h"
#include "every_machine.h"
#include "game_driver.h"
#include "game_registry.h"
#include "lobby/UILoading.h"
#include "machine_player.h"
#include "plat/render.h"
#include "plat/ui.h"
#include "plat/time.h"

namespace {

using every_machine::Digits;
using machine_play::MachinePlayer;
using plat::testing::GameDriver;

SlotInfo& Info() { return *DataManager::Instance()->slotInfo; }

int LinesDrawn(const Slot& machine) {
  int n = 0;
  for (const PayLinesPool* pool : machine.GetComponentsInChildren<PayLinesPool>())
    for (const plat::Renderer* line : pool->gameObject().GetComponentsInChildren<plat::Renderer>())
      if (line->gameObject().activeInHierarchy()) ++n;
  return n;
}

// The bar's BET UP (or BET DOWN) button as the player reads it, or nullptr.
plat::Button* BetButton(const Slot& machine, bool up) {
  for (plat::Button* button : machine.GetComponentsInChildren<plat::Button>()) {
    const plat::Text* label = button->gameObject().GetComponentInChildren<plat::Text>();
    if (!label) continue;
    if (up ? label->text == "BET UP" || label->text == "BET +" : label->text == "BET DOWN" || label->text == "BET -")
      return button;
  }
  return nullptr;
}

// A player's bet step: BET UP where the bet can rise, else BET DOWN, pressed when drawn live.
// True when a button drawn live was pressed.
bool PressBetStep(GameDriver& d, const Slot& machine) {
  const SlotInfo& info = Info();
  const bool up = info.BetIndex + 1 < static_cast<int>(info.betList.size());
  plat::Button* button = BetButton(machine, up);
  if (!button || !every_machine::DrawnLive(*button)) return false;
  return d.clickDirect(GameDriver::PathOf(&button->gameObject()));
}

// The page the loading screen should show for machine `number`: its own, or the screen's own
// picture where it has none.
const plat::Transform* PageOf(const UILoading& loading, int number) {
  const plat::Transform* own = number >= 0 && number < static_cast<int>(loading.arr_loading_page_tf.size())
                                   ? loading.arr_loading_page_tf[static_cast<size_t>(number)].get()
                                   : nullptr;
  return own ? own : loading.default_page_tf.get();
}

// ---- back from the double-up ----

struct DoubleUpRow {
  int machine;
  bool won;  // won once and collected; else lost
};

std::string DoubleUpRowName(const DoubleUpRow& row) {
  return fmt::format("S{:03}_{}", row.machine, row.won ? "WonAndCollected" : "Lost");
}

std::vector<DoubleUpRow> DoubleUpRows() {
  std::vector<DoubleUpRow> rows;
  for (int machine : every_machine::CatalogueMachines())
    for (bool won : {false, true}) rows.push_back({machine, won});
  return rows;
}

// Rows whose machine shows another picture, skipped naming what the player sees until its
// family's mend lands (the row then passes and its line goes).
const std::map<std::string, std::string>& DoubleUpKnownFaults() {
  static const std::map<std::string, std::string> faults{};
  return faults;
}

// The big win taken into the double-up and played as the row says; what the row sees wrong ("",
// or why the machine is left out: every_machine::NoDoubleUp).
std::string DoubleUpFault(const DoubleUpRow& row) {
  MachinePlayer player(&RegisterGame, {.machine = row.machine, .seed = 21, .chips = 500'000'000, .developer = true});
  std::string why;
  if (!player.Start(why) || !player.Enter(why)) return why;
  const std::optional<every_machine::DoubleUpPlayed> played = every_machine::PlayDoubleUp(player, row.won, why);
  if (!played) return why;
  GameDriver& d = player.driver();
  GUIManager* gui = GUIManager::Instance();
  const uint64_t paid = played->paid;
  const UILoading* loading = gui->ui_loading.get();
  std::string page;
  const bool back = d.waitUntil(
      [&] {
        const bool shown = loading && loading->etc_obj && loading->etc_obj->activeInHierarchy();
        if (shown && page.empty() && loading->loading_page_tf.get() != PageOf(*loading, gui->CurrentSlotNumber()))
          page = loading->loading_page_tf ? loading->loading_page_tf->gameObject().name : "none";
        player.AnswerOnce();
        return every_machine::BackFromDoubleUp(player, *played->game);
      },
      60.0f);
  if (!back) return "the machine was not ready again after the double-up";
  if (!page.empty()) return fmt::format("the way out showed the loading page \"{}\"", page);
  // Long enough for a meter's count and for win lines to start cycling, were they to.
  d.waitUntil([&] { return Digits(d.text("**/win_text")) == static_cast<int64_t>(paid); }, 3.0f);
  d.seconds(1.0f);
  const std::string meter = d.text("**/win_text");
  if (Digits(meter) != static_cast<int64_t>(paid))
    return fmt::format("the double-up paid {} and WIN reads \"{}\"", paid, meter);
  if (const int lines = LinesDrawn(*player.machine()); lines > 0)
    return fmt::format("{} pay line(s) of the win the double-up took are drawn", lines);
  return "";
}

class BackFromTheDoubleUpTest : public ::testing::TestWithParam<DoubleUpRow> {};

TEST_P(BackFromTheDoubleUpTest, TheWinMeterReadsWhatTheDoubleUpPaidAndNoLineIsDrawn) {
  const std::string fault = DoubleUpFault(GetParam());
  if (every_machine::NoDoubleUp(fault)) GTEST_SKIP() << fault;
  const auto known = DoubleUpKnownFaults().find(DoubleUpRowName(GetParam()));
  if (!fault.empty() && known != DoubleUpKnownFaults().end()) GTEST_SKIP() << known->second << ": " << fault;
  EXPECT_EQ(fault, "");
}

INSTANTIATE_TEST_SUITE_P(Machines, BackFromTheDoubleUpTest, ::testing::ValuesIn(DoubleUpRows()),
                         [](const ::testing::TestParamInfo<DoubleUpRow>& info) { return DoubleUpRowName(info.param); });

// ---- the jackpot meter ----

// The figure the meter draws, as a number (-1 when it draws none).
int64_t Figure(const UISingleJackpot& meter) { return meter.textJackpot ? Digits(meter.textJackpot->text) : -1; }

// Watches the meter through its roll and a little after: from `from` the figure never falls and
// never passes `jackpot`, and stands on it once the roll's second is up. What is wrong, or "".
std::string WatchRise(GameDriver& d, const UISingleJackpot& meter, int64_t from, uint64_t jackpot, const char* when) {
  int64_t last = from;
  const auto target = static_cast<int64_t>(jackpot);
  float elapsed = 0;
  const float roll = UISingleJackpot::kRollSeconds + 0.1f;
  while (elapsed < roll + 0.5f) {
    d.frames(1);
    elapsed += plat::Time::deltaTime();
    const int64_t figure = Figure(meter);
    if (figure < last) return fmt::format("{}: the meter fell from {} to {}", when, last, figure);
    if (figure > target) return fmt::format("{}: the meter passed the jackpot {}: {}", when, target, figure);
    if (elapsed >= roll && figure != target)
      return fmt::format("{}: {:.1f} s on the meter reads {}, the jackpot is {}", when, elapsed, figure, target);
    last = figure;
  }
  return "";
}

// How a machine's meter moves, by its rule: at the entry it rolls up to the jackpot over its
// second, or draws the jackpot from the first frame; at a bet step it rolls to the new one from 0,
// or moves only towards it. Machines not listed draw the jackpot at once and move towards it.
struct MeterRule {
  bool rollsAtEntry = false;
  bool rollsFromZeroAtBet = false;
};
MeterRule RuleOf(int number) {
  switch (number) {
    case 1:
    case 3:
      return {.rollsAtEntry = true};
    case 2:
    case 12:
    case 15:
      return {.rollsAtEntry = true, .rollsFromZeroAtBet = true};
    default:
      return {};
  }
}

std::string JackpotMeterFault(int number) {
  MachinePlayer player(&RegisterGame, {.machine = number, .seed = 21, .chips = 500'000'000});
  std::string why;
  if (!player.Start(why) || !player.EnterDrawn(why)) return why;
  GameDriver& d = player.driver();
  Slot* machine = player.machine();
  const std::vector<UISingleJackpot*> meters = machine->GetComponentsInChildren<UISingleJackpot>();
  const auto shown = std::find_if(meters.begin(), meters.end(),
                                  [](const UISingleJackpot* m) { return m->gameObject().activeInHierarchy(); });
  if (shown == meters.end()) return "no jackpot meter";
  const UISingleJackpot& meter = **shown;
  const MeterRule rule = RuleOf(number);
  // The demonstration machine shows a figure of its own; the others the pool they pay.
  const uint64_t entry = number == 1 ? meter.jackpot : Info().GetTotalJackpot(0);
  if (!rule.rollsAtEntry && Figure(meter) != static_cast<int64_t>(entry))
    return fmt::format("the first figure drawn is {}, the jackpot is {}", Figure(meter), entry);
  if (std::string fault = WatchRise(d, meter, 0, entry, "at the entry"); !fault.empty()) return fault;
  const bool ready = d.waitUntil(
      [&] {
        player.AnswerOnce();
        return player.Idle();
      },
      30.0f);
  if (!ready) return "never ready after the entry";
  if (number == 1) return "";
  SlotInfo& info = Info();
  const int before = info.BetIndex;
  const uint64_t old = Info().GetTotalJackpot(0);
  PressBetStep(d, *machine);
  if (info.BetIndex == before) return "";  // no bet step to take
  const uint64_t now = Info().GetTotalJackpot(0);
  // Towards the new jackpot: up from the old figure (or from 0) to a higher one; a lower one is
  // drawn at once or rolled to from 0.
  const int64_t from = rule.rollsFromZeroAtBet ? 0 : static_cast<int64_t>(std::min(old, now));
  if (!rule.rollsFromZeroAtBet && now < old && Figure(meter) != static_cast<int64_t>(now)) {
    d.frames(1);
    if (Figure(meter) != static_cast<int64_t>(now))
      return fmt::format("after a bet step down the meter reads {}, the jackpot is {}", Figure(meter), now);
  }
  return WatchRise(d, meter, from, now, "after a bet step");
}

class JackpotMeterTest : public ::testing::TestWithParam<int> {};

TEST_P(JackpotMeterTest, TheMeterClimbsToTheJackpotAndStandsOnIt) {
  const std::string fault = JackpotMeterFault(GetParam());
  if (fault == "no jackpot meter") GTEST_SKIP() << fault;
  EXPECT_EQ(fault, "");
}

INSTANTIATE_TEST_SUITE_P(Machines, JackpotMeterTest, ::testing::ValuesIn(every_machine::CatalogueMachines()),
                         [](const ::testing::TestParamInfo<int>& info) { return fmt::format("S{:03}", info.param); });

// ---- the bet shown is the bet played ----

std::string BetShownFault(int number) {
  MachinePlayer player(&RegisterGame, {.machine = number, .seed = 21, .chips = 500'000'000});
  std::string why;
  if (!player.Start(why) || !player.Enter(why)) return why;
  if (!MachineMathsRegistry::Find(number)) return "stakes nothing";
  Slot* machine = player.machine();
  const UINumber* numbers = machine->uiNumber.get();
  if (!numbers || !numbers->textTotalBet) return "no TOTAL BET plate";
  GameDriver& d = player.driver();
  for (int spin = 0; spin < 3; ++spin) {
    int frame = 0;
    // A bet step a moment after the press, while the reels turn, where the bar lets the player take
    // one.
    const std::optional<SpinOutcome> played = every_machine::SpinWatched(
        player,
        [&] {
          if (++frame == 10) PressBetStep(d, *machine);
          return true;
        },
        why);
    if (!played) return why;
    d.frames(2);
    const std::string plate = numbers->textTotalBet->text;
    if (Digits(plate) != static_cast<int64_t>(played->stake))
      return fmt::format("spin {} staked {} and TOTAL BET reads \"{}\" at rest", spin + 1, played->stake, plate);
  }
  return "";
}

class BetShownTest : public ::testing::TestWithParam<int> {};

TEST_P(BetShownTest, AtRestTotalBetReadsTheStakeOfTheSpinPlayed) {
  const std::string fault = BetShownFault(GetParam());
  if (fault == "stakes nothing" || fault == "no TOTAL BET plate") GTEST_SKIP() << fault;
  EXPECT_EQ(fault, "");
}

INSTANTIATE_TEST_SUITE_P(Machines, BetShownTest, ::testing::ValuesIn(every_machine::CatalogueMachines()),
                         [](const ::testing::TestParamInfo<int>& info) { return fmt::format("S{:03}", info.param); });

}  // namespace
