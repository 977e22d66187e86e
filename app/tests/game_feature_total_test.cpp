// Every machine's features (the test panel's free games, bonus game and jackpot): once a feature's
// total is drawn at its final value, it stays drawn for at least a second and a half for a player
// who reads it and presses nothing, or until that player presses SKIP.
//
// The total is learnt from a first play of the spin; a second play on the same seed, the same
// outcome armed, holds the player's presses while the total shows (two seconds at most) and
// measures how long it stays.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/SpinLedger.h"
#include "engine/machine/MachineMaths.h"
#include "every_machine.h"
#include "game_registry.h"
#include "machine_player.h"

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

// Plays the way's first paying feature spin; with `totals`, holds presses while one is drawn.
Play PlayFeature(const every_machine::Way& way, const std::set<int64_t>* totals) {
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

}  // namespace
