// Every machine's features (the test panel's free games, bonus game and jackpot): once a feature's
// total is drawn at its final value, it stays drawn for at least a second and a half for a player
// who reads it and presses nothing, or until that player presses SKIP.
//
// The total is learnt from a first play of the spin; a second play on the same seed, the same
// outcome armed, holds the player's presses while the total shows (two seconds at most) and
// measures how long it stays.
//
// And while a feature's total panel counts up, no meter is ahead of it: the WIN plate shows no
// more than the panel, and CREDIT has risen by no more than the panel shows since it began.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/SpinLedger.h"
#include "engine/machine/Slot.h"
#include "engine/ui/UIInformation.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UIResultWin.h"
#include "engine/machine/MachineMaths.h"
#include "every_machine.h"
#include "game_registry.h"
#include "machine_player.h"
#include "StackedViews.h"
#include "VideoViews.h"
#include "plat/ui.h"

namespace {

constexpr int kLeastFrames = 90;  // 1.5 s
constexpr int kHeldFrames = 120;  // a player who reads it for 2 s

std::vector<every_machine::Way> FeatureWays() {
  std::vector<every_machine::Way> ways = every_machine::Ways();
  std::erase_if(ways, [](const every_machine::Way& w) {
    return w.outcome != "free games" && w.outcome != "bonus game" && w.outcome != "jackpot";
  });
  return ways;
}

// The feature's total: the spin's whole win, and all of it but the base game's.
std::set<int64_t> Totals(const SpinOutcome& spin) {
  const auto base = spin.wonBy.find(SpinLedger::kBase);
  const auto won = static_cast<int64_t>(spin.won);
  return {won, won - static_cast<int64_t>(base == spin.wonBy.end() ? 0 : base->second)};
}

struct Play {
  std::optional<SpinOutcome> spin;
  int longest = 0;  // frames the total stayed drawn, the longest stretch
  std::string why;
};

// Plays the way's first paying feature spin; with `totals`, holds presses while one is drawn;
// `each` sees every frame first, and holds the presses of a frame it returns true for.
Play PlayFeature(const every_machine::Way& way, const std::set<int64_t>* totals,
                 const std::function<bool(machine_play::MachinePlayer&)>& each = {}) {
  Play play;
  machine_play::MachinePlayer player(&RegisterGame, {.machine = way.machine, .seed = 21, .developer = true});
  if (!player.Start(play.why) || !player.Enter(play.why)) return play;
  const std::vector<every_machine::PanelOutcome> panel = every_machine::PanelOutcomes();
  const every_machine::PanelOutcome* armed = nullptr;
  for (const every_machine::PanelOutcome& outcome : panel)
    if (outcome.name == way.outcome) armed = &outcome;
  if (!armed) {
    play.why = "the test panel offers no " + way.outcome;
    return play;
  }
  for (int attempt = 0; attempt < 8; ++attempt) {
    every_machine::Arm(*armed);
    int run = 0, held = 0;
    play.longest = 0;
    play.spin = every_machine::SpinWatched(
        player,
        [&] {
          if (each && each(player)) return false;
          if (!totals) return true;
          std::set<int64_t> shown;
          every_machine::ShownNumbers(shown);
          bool showing = false;
          for (int64_t t : *totals) showing = showing || (t > 0 && shown.count(t));
          run = showing ? run + 1 : 0;
          play.longest = std::max(play.longest, run);
          if (showing && held < kHeldFrames) return ++held, false;
          return true;
        },
        play.why);
    if (!play.spin) return play;
    if (play.spin->won > 0 && !play.spin->features.empty()) return play;
  }
  play.spin.reset();
  play.why = "no armed spin paid a feature in 8 presses";
  return play;
}

// Rows whose total does not stay up, skipped naming why: a fault until its family's mend lands,
// or the machine's rule.
const std::map<std::string, const char*> kKnownFleeting = {
    {"S010_freegames", "the machine's rule: S010's crown respins show no total"},
};

class FeatureTotalTest : public ::testing::TestWithParam<every_machine::Way> {};

TEST_P(FeatureTotalTest, TheTotalStaysDrawnForASecondAndAHalf) {
  const Play first = PlayFeature(GetParam(), nullptr);
  ASSERT_TRUE(first.spin) << first.why;
  const std::set<int64_t> totals = Totals(*first.spin);
  const Play held = PlayFeature(GetParam(), &totals);
  ASSERT_TRUE(held.spin) << held.why;
  ASSERT_EQ(held.spin->won, first.spin->won) << "the second play did not play alike";
  const auto known = kKnownFleeting.find(every_machine::WayName(GetParam()));
  if (held.longest < kLeastFrames && known != kKnownFleeting.end())
    GTEST_SKIP() << known->second << ": drawn " << held.longest << " frames";
  EXPECT_GE(held.longest, kLeastFrames) << "the " << first.spin->features.begin()->first << "'s total ("
                                        << *totals.rbegin() << " or " << *totals.begin() << ") stayed drawn "
                                        << held.longest << " frames with no press";
}

INSTANTIATE_TEST_SUITE_P(Machines, FeatureTotalTest, ::testing::ValuesIn(FeatureWays()),
                         [](const ::testing::TestParamInfo<every_machine::Way>& info) {
                           return every_machine::WayName(info.param);
                         });

// ---- no meter ahead of a counting total ----

bool Drawn(const plat::Text* text) { return text && text->gameObject().activeInHierarchy() && text->color.a > 0; }

// The meters of a machine's screen that a total may be read against: the information bar's win
// lines (the WIN plate, and a running free-game win) and CREDIT.
struct Meters {
  std::vector<const plat::Text*> plates;
  const plat::Text* credit = nullptr;
};

Meters MetersOf(const Slot& machine) {
  Meters m;
  for (const UIInformation* bar : machine.gameObject().GetComponentsInChildren<UIInformation>(true)) {
    m.plates.push_back(bar->spin_win_text.get());
    if (const auto* video = dynamic_cast<const VideoUIInformation*>(bar)) m.plates.push_back(video->win_text.get());
    if (const auto* stacked = dynamic_cast<const StackedUIInformation*>(bar)) {
      m.plates.push_back(stacked->win_text.get());
      m.plates.push_back(stacked->free_win_text.get());
    }
  }
  std::erase(m.plates, nullptr);
  if (const UINumber* numbers = machine.uiNumber.get()) m.credit = numbers->textCredits.get();
  return m;
}

// Watches each frame for a total panel counting up and the meters beside it; the first meter seen
// ahead of the panel is kept.
struct AheadWatch {
  static constexpr int kHeldCountFrames = 600;  // the player waits up to 10 s for a count
  int countedFrames = 0;
  int64_t creditAtStart = -1;
  std::string fault;

  // True while a panel counts: the player waits for it rather than skip it.
  bool Frame(const Slot& machine) {
    const UIResultWin* panel = nullptr;
    for (const UIResultWin* p : machine.gameObject().GetComponentsInChildren<UIResultWin>(true))
      if (p->gameObject().activeInHierarchy() && p->isStartNumberEffect && Drawn(p->textWinChip.get())) panel = p;
    const Meters meters = MetersOf(machine);
    const int64_t credit = Drawn(meters.credit) ? every_machine::Digits(meters.credit->text) : -1;
    if (!panel) {
      creditAtStart = -1;
      return false;
    }
    if (creditAtStart < 0) creditAtStart = credit;
    ++countedFrames;
    const int64_t shown = std::max<int64_t>(every_machine::Digits(panel->textWinChip->text), 0);
    for (const plat::Text* plate : meters.plates)
      if (fault.empty() && Drawn(plate) && every_machine::Digits(plate->text) > shown)
        fault = fmt::format("at frame {} of the count the panel shows {} and the win line '{}' {}", countedFrames,
                            shown, plate->name(), plate->text);
    if (fault.empty() && credit >= 0 && creditAtStart >= 0 && credit - creditAtStart > shown)
      fault = fmt::format("at frame {} of the count the panel shows {} and CREDIT has risen by {} to {}", countedFrames,
                          shown, credit - creditAtStart, meters.credit->text);
    return countedFrames < kHeldCountFrames;
  }
};

// Machines whose meters run ahead of their counting total, skipped naming why until their mend lands.
const std::map<std::string, const char*> kKnownAhead = {};

class FeatureCountTest : public ::testing::TestWithParam<every_machine::Way> {};

// Whether the machine's screen holds a total panel at all: one without is not played.
bool HasTotalPanel(int machineNumber, std::string& why) {
  machine_play::MachinePlayer player(&RegisterGame, {.machine = machineNumber, .seed = 21, .developer = true});
  if (!player.Start(why) || !player.Enter(why)) return false;
  const Slot* machine = player.machine();
  return machine && !machine->gameObject().GetComponentsInChildren<UIResultWin>(true).empty();
}

TEST_P(FeatureCountTest, NoMeterIsAheadOfTheTotalWhileItCounts) {
  std::string why;
  if (!HasTotalPanel(GetParam().machine, why)) {
    ASSERT_EQ(why, "");
    GTEST_SKIP() << "the machine has no total panel";
  }
  AheadWatch watch;
  const Play play = PlayFeature(GetParam(), nullptr, [&](machine_play::MachinePlayer& player) {
    const Slot* machine = player.machine();
    return machine && watch.Frame(*machine);
  });
  ASSERT_TRUE(play.spin) << play.why;
  if (watch.countedFrames == 0) GTEST_SKIP() << "no total panel counts up in this feature";
  const auto known = kKnownAhead.find(every_machine::WayName(GetParam()));
  if (!watch.fault.empty() && known != kKnownAhead.end()) GTEST_SKIP() << known->second << ": " << watch.fault;
  EXPECT_EQ(watch.fault, "") << "the " << play.spin->features.begin()->first << "'s total";
  EXPECT_GE(watch.countedFrames, 30) << "the total counted only " << watch.countedFrames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Machines, FeatureCountTest, ::testing::ValuesIn(FeatureWays()),
                         [](const ::testing::TestParamInfo<every_machine::Way>& info) {
                           return every_machine::WayName(info.param);
                         });

}  // namespace
