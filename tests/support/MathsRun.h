#pragma once
// A machine's maths entry played for its figures: one run loop for every machine's maths test.
// A plan says how many spins, on which stream, at which bet and lines, how the machine is entered
// (once, afresh every block, or as the maths report enters it) and which features to count; the
// run gathers what the tests check: stake and win, the return's mean and spread in total bets,
// the hits, and each named feature's count and pay. A test's own look at each spin goes in
// `before` and `check`; a fatal failure in either ends the run (wrap the call in
// ASSERT_NO_FATAL_FAILURE to end the test there too).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/machine/MachineMaths.h"
#include "plat/random.h"

namespace maths_test {

// How often a run makes the machine afresh.
enum class Entering {
  Once,         // one machine for the whole run, never entered
  EveryBlock,   // a fresh machine each block of spins, on the one stream
  AsTheReport,  // a fresh machine each block, entered on the block's own seeded stream
};

inline constexpr int kReportBlock = 1'024;

struct RunPlan {
  int spins = 0;
  uint64_t seed = 1;
  // The stream to play from instead of one seeded with `seed` (Entering::Once only).
  plat::RandomSource* results = nullptr;
  std::optional<int> bet{};    // the entry's default bet when not given
  std::optional<int> lines{};  // the machine's fixed lines when not given
  Entering entering = Entering::Once;
  std::vector<std::string_view> features{};  // counted, with their pay (names that outlive the run)
  // Before the spin `i` on `maths` (a forced outcome, a scripted draw).
  std::function<void(int i, MachineMaths& maths)> before{};
  // After the spin `i`; false ends the run (the spins played are the run's count).
  std::function<bool(int i, const SpinOutcome& o)> check{};
};

// A feature's starts over a run and what they paid, in total bets of their spin.
struct FeatureFigures {
  std::string_view name;
  int count = 0;
  double paid = 0;
  double squares = 0;
  double Mean() const { return count > 0 ? paid / count : 0; }
  double Sd() const { return count > 0 ? std::sqrt(std::max(0.0, squares / count - Mean() * Mean())) : 0; }
};

struct MathsRun {
  int spins = 0;
  uint64_t stake = 0;
  uint64_t won = 0;
  int hits = 0;
  // The spins' returns in total bets: their sum and their squares' sum.
  double returns = 0;
  double squares = 0;
  std::vector<FeatureFigures> features;
  // The machine as the last spin left it (what it counted over its block).
  std::shared_ptr<MachineMaths> machine;

  // Won over staked.
  double Rtp() const { return stake > 0 ? static_cast<double>(won) / static_cast<double>(stake) : 0; }
  // The mean of the spins' returns, and its standard error.
  double MeanReturn() const { return spins > 0 ? returns / spins : 0; }
  double StandardError() const {
    if (spins == 0) return 0;
    const double mean = MeanReturn();
    return std::sqrt(std::max(0.0, squares / spins - mean * mean) / spins);
  }
  double HitRate() const { return spins > 0 ? static_cast<double>(hits) / spins : 0; }
  const FeatureFigures& Feature(std::string_view name) const {
    for (const FeatureFigures& f : features)
      if (f.name == name) return f;
    ADD_FAILURE() << "the run did not count the feature '" << name << "'";
    static const FeatureFigures none;
    return none;
  }
  int Count(std::string_view name) const { return Feature(name).count; }
  double Rate(std::string_view name) const { return spins > 0 ? static_cast<double>(Count(name)) / spins : 0; }
  // One start in how many spins.
  double OneIn(std::string_view name) const {
    const int n = Count(name);
    return n > 0 ? static_cast<double>(spins) / n : 0;
  }
};

inline MathsRun Play(const MachineMathsEntry& entry, const RunPlan& plan) {
  MathsRun run;
  for (std::string_view name : plan.features) run.features.push_back({name});
  const int bet = plan.bet.value_or(entry.defaultBet);
  plat::Mt19937Source seeded(static_cast<uint32_t>(plan.seed));
  plat::RandomSource& results = plan.results ? *plan.results : seeded;
  std::shared_ptr<MachineMaths> maths;
  for (int i = 0; i < plan.spins; ++i) {
    if (!maths || (plan.entering != Entering::Once && i % kReportBlock == 0)) {
      if (plan.entering == Entering::AsTheReport)
        seeded.Reseed(plat::StreamSeed(plan.seed, static_cast<uint64_t>(i / kReportBlock)));
      maths = entry.create();
      if (plan.entering == Entering::AsTheReport) maths->Enter(seeded);
    }
    if (plan.before) {
      plan.before(i, *maths);
      if (::testing::Test::HasFatalFailure()) break;
    }
    const SpinOutcome o = plan.lines ? maths->Spin(results, bet, *plan.lines) : maths->Spin(results, bet);
    ++run.spins;
    run.stake += o.stake;
    run.won += o.won;
    run.hits += o.won > 0 ? 1 : 0;
    const double stake = static_cast<double>(o.stake);
    const double x = stake > 0 ? static_cast<double>(o.won) / stake : 0;
    run.returns += x;
    run.squares += x * x;
    for (FeatureFigures& f : run.features) {
      if (!o.features.contains(f.name)) continue;
      ++f.count;
      const auto paid = o.wonBy.find(f.name);
      const double p = paid == o.wonBy.end() || stake == 0 ? 0 : static_cast<double>(paid->second) / stake;
      f.paid += p;
      f.squares += p * p;
    }
    if (plan.check) {
      const bool goOn = plan.check(i, o);
      if (!goOn || ::testing::Test::HasFatalFailure()) break;
    }
  }
  run.machine = std::move(maths);
  return run;
}

// A feature starting once in `oneIn` spins, give or take `within`.
struct Frequency {
  std::string_view feature;
  double oneIn = 0;
  double within = 0;
};

// What a run must show: its return (won over staked) above `low` and below `high`, and each
// frequency.
struct Figures {
  double low = 0;
  double high = 0;
  std::vector<Frequency> frequencies{};
};

// Plays `plan` on `entry`, counting the figures' features too, prints the figures under `label`
// and checks each, a failure naming the figure; the run, for a test's further checks.
inline MathsRun PlayForFigures(std::string_view label, const MachineMathsEntry& entry, RunPlan plan,
                               const Figures& figures) {
  for (const Frequency& f : figures.frequencies)
    if (std::find(plan.features.begin(), plan.features.end(), f.feature) == plan.features.end())
      plan.features.push_back(f.feature);
  const MathsRun run = Play(entry, plan);
  const double rtp = run.Rtp();
  std::printf("%.*s: RTP %.4f over %d spins", static_cast<int>(label.size()), label.data(), rtp, run.spins);
  for (size_t k = 0; k < figures.frequencies.size(); ++k) {
    const std::string_view name = figures.frequencies[k].feature;
    std::printf("%s %.*s 1 in %.1f", k == 0 ? ";" : ",", static_cast<int>(name.size()), name.data(), run.OneIn(name));
  }
  std::printf("\n");
  EXPECT_GT(rtp, figures.low) << label << "'s return";
  EXPECT_LT(rtp, figures.high) << label << "'s return";
  for (const Frequency& f : figures.frequencies)
    EXPECT_NEAR(run.OneIn(f.feature), f.oneIn, f.within) << label << ": " << f.feature << ", one in how many spins";
  return run;
}

}  // namespace maths_test
