// The maths report on the test machine: reproducible for a seed whatever the thread count, shards
// that add up to one run, presented play that matches the fast run spin by spin (across block
// boundaries for a machine that carries state, and on S012's jackpot; a planted difference is
// reported with its spin), and bad arguments refused in one line.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/tests/support/TestBudget.h"
#include "rtp.h"
#include "support/TestMachineMaths.h"
#include "temp_dir.h"

namespace {

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
  nlohmann::json json;  // the last line of out
};

Outcome Rtp(std::vector<std::string> args) {
  std::ostringstream out, err;
  Outcome run;
  run.code = rtp::Main(args, out, err);
  run.out = out.str();
  run.err = err.str();
  std::istringstream lines(run.out);
  std::string last;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) last = line;
  run.json = nlohmann::json::parse(last, nullptr, false);
  return run;
}

// The fields that must agree exactly between two runs of the same spins.
nlohmann::json Sums(const nlohmann::json& j) {
  return {{"spins", j.at("spins")}, {"stake", j.at("stake")},   {"won", j.at("won")},
          {"hits", j.at("hits")},   {"won_by", j.at("won_by")}, {"features", j.at("features")}};
}

struct PlantedFaults : ::testing::Test {
  ~PlantedFaults() override { test_machine::PlantedFaults() = {}; }
};

struct PlantedStreak : ::testing::Test {
  ~PlantedStreak() override { test_machine::PlantedStreak() = {}; }
};

TEST(RtpFast, TheSameSeedGivesTheSameTotalsOnOneThreadAndOnFour) {
  // 50,000 spins cross a dozen blocks, so four threads share them out.
  const std::vector<std::string> base{"--machine", "900", "--spins", "50000", "--seed", "77"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = base;
    args.insert(args.end(), more.begin(), more.end());
    return Rtp(args);
  };
  const Outcome one = with({"--threads", "1"});
  const Outcome again = with({"--threads", "1"});
  const Outcome four = with({"--threads", "4"});
  for (const Outcome* r : {&one, &again, &four}) {
    ASSERT_EQ(r->code, 0) << r->err;
    ASSERT_TRUE(r->json.is_object()) << r->out;
    EXPECT_TRUE(r->err.empty()) << r->err;
  }
  EXPECT_EQ(Sums(one.json), Sums(again.json));
  EXPECT_EQ(Sums(one.json), Sums(four.json));
  EXPECT_EQ(one.json.at("sum_x2"), four.json.at("sum_x2")) << "block sums are added in block order";
  EXPECT_EQ(one.json.at("ci95"), four.json.at("ci95"));

  const nlohmann::json& j = one.json;
  EXPECT_EQ(j.at("machine"), 900);
  EXPECT_EQ(j.at("mode"), "fast");
  EXPECT_EQ(j.at("seed"), 77);
  EXPECT_EQ(j.at("stake"), 50000ull * 9 * 100) << "9 lines at the first bet";
  EXPECT_EQ(j.at("won"), j.at("won_by").at("base"));
  // The machine is built to return about 95 %; 50,000 spins measure it within a few points.
  const double rtp = j.at("rtp"), ci = j.at("ci95");
  EXPECT_GT(ci, 0.001);
  EXPECT_LT(ci, 0.05);
  EXPECT_NEAR(rtp, 0.951, 4 * ci);
  EXPECT_GT(j.at("hit_rate").get<double>(), 0.05);

  const Outcome other = Rtp({"--machine", "900", "--spins", "50000", "--seed", "78", "--threads", "4"});
  EXPECT_NE(Sums(other.json), Sums(one.json)) << "another seed draws other spins";
}

TEST(RtpShards, TwoShardsMergedEqualOneRunOfTwiceTheSpins) {
  // 10,000 spins per shard: the second shard starts inside a block and replays its start.
  plat::testing::TempDir dir("rtp-shards");
  std::vector<std::string> files;
  for (const char* shard : {"1/2", "2/2"}) {
    const Outcome r = Rtp({"--machine", "900", "--spins", "10000", "--seed", "5", "--shard", shard, "--threads", "3"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.json.at("shard"), shard);
    files.push_back((dir.path() / (std::string("shard") + shard[0] + ".out")).string());
    std::ofstream(files.back()) << r.out;
  }
  const Outcome whole = Rtp({"--machine", "900", "--spins", "20000", "--seed", "5"});
  const Outcome merged = Rtp({"--merge", files[0], files[1]});
  ASSERT_EQ(whole.code, 0) << whole.err;
  ASSERT_EQ(merged.code, 0) << merged.err;
  EXPECT_EQ(Sums(merged.json), Sums(whole.json));
  EXPECT_EQ(merged.json.at("rtp"), whole.json.at("rtp"));
  EXPECT_EQ(merged.json.at("hit_rate"), whole.json.at("hit_rate"));
  EXPECT_NEAR(merged.json.at("ci95").get<double>(), whole.json.at("ci95").get<double>(), 1e-12)
      << "recomputed from the summed squares, not averaged";
  for (const char* sum : {"sum_x", "sum_x2", "sum_stake2", "sum_won_stake", "sum_won2"}) {
    const double m = merged.json.at(sum), w = whole.json.at(sum);
    EXPECT_GT(w, 0) << sum;
    EXPECT_NEAR(m, w, w * 1e-12) << sum;
  }
  EXPECT_FALSE(merged.json.contains("shard"));

  // A file given twice is refused.
  const Outcome twice = Rtp({"--merge", files[0], files[0]});
  EXPECT_EQ(twice.code, 2);
  EXPECT_NE(twice.err.find("given twice"), std::string::npos) << twice.err;
}

// A feature may start more than once a spin (S003 books the hand of every paying line: one pair
// about four times a deal at nine lines), so shards whose counts pass their spin counts merge.
TEST(RtpShards, FeatureCountsAboveTheSpinCountMerge) {
  plat::testing::TempDir dir("rtp-features");
  std::vector<std::string> files;
  for (const char* shard : {"1/2", "2/2"}) {
    const Outcome r = Rtp({"--machine", "3", "--spins", "500", "--seed", "4", "--shard", shard, "--threads", "2"});
    ASSERT_EQ(r.code, 0) << r.err;
    files.push_back(dir.write(fmt::format("s{}.out", shard[0]), r.out).string());
  }
  const Outcome merged = Rtp({"--merge", files[0], files[1]});
  ASSERT_EQ(merged.code, 0) << merged.err;
  EXPECT_GT(merged.json.at("features").at("hand: one pair").at("count").get<uint64_t>(), 1000u);
}

// Each merge input that does not add up: exit 2, one line naming the file and the field.
TEST(RtpMerge, FilesThatDoNotAddUpAreRefusedNamingTheFileAndTheField) {
  plat::testing::TempDir dir("rtp-merge");
  std::vector<nlohmann::json> shard;  // the last lines of shards 1/2 and 2/2
  for (const char* s : {"1/2", "2/2"}) {
    const Outcome r = Rtp({"--machine", "900", "--spins", "3000", "--seed", "9", "--shard", s, "--threads", "2"});
    ASSERT_EQ(r.code, 0) << r.err;
    shard.push_back(r.json);
  }
  const Outcome whole = Rtp({"--machine", "900", "--spins", "6000", "--seed", "9"});
  ASSERT_EQ(whole.code, 0) << whole.err;
  ASSERT_GT(shard[0].at("won").get<uint64_t>(), 0u);
  const auto edited = [&](int k, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json j = shard[static_cast<size_t>(k)];
    edit(j);
    return j.dump();
  };
  const auto set = [&](const char* field, nlohmann::json value) {
    return edited(0, [=](nlohmann::json& j) { j[field] = value; });
  };
  const std::string wonByKey = shard[0].at("won_by").begin().key();
  struct Case {
    const char* name;
    std::vector<std::string> files;  // each file's text; the second is shard 2/2 unless given
    std::vector<std::string> error;  // parts of the one line
  };
  const std::string second = shard[1].dump();
  const std::vector<Case> cases = {
      {"a negative stake", {set("stake", -1), second}, {"f0.out", "field 'stake'"}},
      {"a fractional win", {set("won", 1.5), second}, {"f0.out", "field 'won'"}},
      {"a spin count beyond 2^64", {set("spins", 1e30), second}, {"f0.out", "field 'spins'"}},
      {"a count written as text", {set("hits", "12"), second}, {"f0.out", "field 'hits'"}},
      {"a negative machine", {set("machine", -900), second}, {"f0.out", "field 'machine'"}},
      {"a bet beyond int", {set("bet", 4294967296), second}, {"f0.out", "field 'bet'"}},
      {"a negative sum of ratios", {set("sum_x2", -0.5), second}, {"f0.out", "field 'sum_x2'"}},
      {"an unknown mode", {set("mode", "slow"), second}, {"f0.out", "field 'mode'"}},
      {"a missing field",
       {edited(0, [](nlohmann::json& j) { j.erase("won"); }), second},
       {"f0.out", "field 'won' is missing"}},
      {"more hits than spins",
       {edited(0, [](nlohmann::json& j) { j["hits"] = j["spins"].get<uint64_t>() + 1; }), second},
       {"f0.out", "field 'hits' is more than 'spins'"}},
      {"won_by not summing to won",
       {edited(0, [&](nlohmann::json& j) { j["won_by"][wonByKey] = j["won_by"][wonByKey].get<uint64_t>() + 1; }),
        second},
       {"f0.out", "field 'won_by' sums to"}},
      {"a negative feature count",
       {edited(0,
               [](nlohmann::json& j) {
                 j["features"]["x"] = {{"count", -1}};
               }),
        second},
       {"f0.out", "field 'features.x.count'"}},
      {"a bad shard", {set("shard", "3/2"), second}, {"f0.out", "field 'shard'"}},
      {"a missing shard", {shard[0].dump()}, {"field 'shard'", "1 of 2 shards", "missing 2/2"}},
      {"the same shard in two files",
       {shard[0].dump(), shard[0].dump()},
       {"f1.out", "field 'shard' is 1/2 again", "f0.out"}},
      {"a shard and a whole run", {shard[0].dump(), whole.json.dump()}, {"f1.out", "field 'shard' is absent"}},
      {"shards of two sets",
       {shard[0].dump(), edited(1, [](nlohmann::json& j) { j["shard"] = "2/3"; })},
       {"f1.out", "field 'shard' is 2/3", "one of 2 shards"}},
      {"another seed",
       {shard[0].dump(), edited(1, [](nlohmann::json& j) { j["seed"] = 10; })},
       {"f1.out", "field 'seed'"}},
      {"another line count",
       {shard[0].dump(), edited(1, [](nlohmann::json& j) { j["lines"] = 3; })},
       {"f1.out", "field 'lines'"}},
      {"a line count of 0", {set("lines", 0), second}, {"f0.out", "field 'lines'"}},
      // A reader keeps one of two equal keys: which one is not the file's to choose.
      {"a key given twice",
       {shard[0].dump().insert(shard[0].dump().size() - 1, ",\"stake\":15000001"), second},
       {"f0.out", "field 'stake' appears twice"}},
      {"a sum of squares no ratios can make", {set("sum_x2", 1e300), second}, {"f0.out", "field 'sum_x2'"}},
      {"a sum of squares below the square of the sum over the hits",
       {set("sum_x2", shard[0].at("sum_x").get<double>() * shard[0].at("sum_x").get<double>() /
                          static_cast<double>(shard[0].at("hits").get<uint64_t>()) / 2),
        second},
       {"f0.out", "field 'sum_x2'"}},
      {"no sum of ratios with hits", {set("sum_x", 0.0), second}, {"f0.out", "field 'sum_x'"}},
      {"a report from before the stake sums",
       {edited(0,
               [](nlohmann::json& j) {
                 for (const char* f : {"sum_stake2", "sum_won_stake", "sum_won2"}) j.erase(f);
               }),
        second},
       {"f0.out", "field 'sum_stake2' is missing", "play it again"}},
      // Every spin stakes 900 here, so the stake squares sum to stake^2 / spins.
      {"a sum of stake squares below what the stakes make",
       {set("sum_stake2", 1.0), second},
       {"f0.out", "field 'sum_stake2'"}},
      {"no sum of stake squares with stakes",
       {edited(0, [](nlohmann::json& j) { j["sum_stake2"] = 0.0; }), second},
       {"f0.out", "field 'sum_stake2'"}},
      {"a sum of win squares above the square of won",
       {set("sum_won2", 1e300), second},
       {"f0.out", "field 'sum_won2'"}},
      {"a sum of won x stake above won x stake",
       {set("sum_won_stake", 1e300), second},
       {"f0.out", "field 'sum_won_stake'"}},
      {"a negative sum of won x stake", {set("sum_won_stake", -1.0), second}, {"f0.out", "field 'sum_won_stake'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"--merge"};
    for (size_t k = 0; k < c.files.size(); ++k)
      args.push_back(dir.write(fmt::format("{}/f{}.out", c.name, k), "a table line\n" + c.files[k] + "\n").string());
    const Outcome r = Rtp(args);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    for (const std::string& part : c.error) EXPECT_NE(r.err.find(part), std::string::npos) << part << "\n" << r.err;
  }
  // The same set, sound, still merges: the refusals above are the edits'.
  const Outcome sound =
      Rtp({"--merge", dir.write("ok/a", second).string(), dir.write("ok/b", shard[0].dump()).string()});
  EXPECT_EQ(sound.code, 0) << sound.err;
  EXPECT_EQ(Sums(sound.json), Sums(whole.json));
}

// The return is total won / total stake, so its interval is that of a ratio of sums:
// 1.96 sqrt(n/(n-1) sum((won - rtp stake)^2)) / sum(stake). With every stake equal it is the
// interval of the mean of won/stake; with stakes apart each spin weighs by its stake, and a spin
// without a stake still counts what it won. The figures are worked by hand.
TEST(RtpInterval, TheIntervalOfTheReturnWeighsEachSpinByItsStake) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint64_t, uint64_t>> spins;  // stake, won
    double rtp;
    double ci95;
  };
  const Case cases[] = {
      // won/stake = 0, 2, 0.5, 0: mean 0.625, sample variance 2.6875 / 3.
      {"equal stakes", {{100, 0}, {100, 200}, {100, 50}, {100, 0}}, 0.625, 1.96 * std::sqrt(2.6875 / 3 / 4)},
      // won - stake = -1, 1, -3, 3 over a stake of 8; the mean of won/stake (0, 2, 0, 2) would give
      // 1.96 sqrt(1/3) = 1.13.
      {"stakes of 1 and 3", {{1, 0}, {1, 2}, {3, 0}, {3, 6}}, 1.0, 1.96 * std::sqrt(4.0 / 3 * 20 / 64)},
      // won - stake = 4, -4, 0 over a stake of 8.
      {"a spin without a stake", {{0, 4}, {4, 0}, {4, 4}}, 1.0, 1.96 * std::sqrt(3.0 / 2 * 32 / 64)},
      {"one spin", {{100, 50}}, 0.5, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rtp::Report report;
    report.machine = 900;
    for (const auto& [stake, won] : c.spins) {
      SpinOutcome spin;
      spin.stake = stake;
      spin.Credit("base", won);
      report.totals.Add(spin);
    }
    EXPECT_DOUBLE_EQ(report.totals.Rtp(), c.rtp);
    EXPECT_NEAR(report.totals.Ci95(), c.ci95, 1e-12);
    // The JSON line carries the sums the interval needs, and a merge recomputes it from them.
    std::string error;
    const std::optional<rtp::Report> read = rtp::ParseJsonLine(rtp::JsonLine(report), error);
    ASSERT_TRUE(read) << error;
    EXPECT_NEAR(read->totals.Ci95(), c.ci95, 1e-12);
    rtp::Totals twice = read->totals;
    twice.Add(read->totals);
    EXPECT_DOUBLE_EQ(twice.Rtp(), c.rtp);
    if (c.spins.size() > 1) {
      EXPECT_LT(twice.Ci95(), c.ci95) << "twice the spins, a narrower interval";
    }
  }
}

// S005's kit spins stake different amounts (a game's medals, the bonus games they start), so only
// an interval weighed by the stakes holds its return: of 20 runs of 100,000 kit spins at 1 medal
// and at 3, at least 17 contain the long-run figure (10^8 kit spins; 95 % of them should).
TEST(RtpInterval, S005IntervalsHoldTheLongRunReturnAtOneAndThreeMedals) {
  SLOT_STATISTICS_TEST();
  for (const auto& [bet, longRun] : {std::pair<const char*, double>{"0", 0.89377}, {"2", 0.96421}}) {
    SCOPED_TRACE(bet);
    int held = 0;
    for (int seed = 1; seed <= 20; ++seed) {
      const Outcome r =
          Rtp({"--machine", "5", "--spins", "100000", "--seed", std::to_string(seed), "--bet", bet, "--threads", "4"});
      ASSERT_EQ(r.code, 0) << r.err;
      if (std::abs(r.json.at("rtp").get<double>() - longRun) <= r.json.at("ci95").get<double>()) ++held;
    }
    EXPECT_GE(held, 17);
  }
}

TEST(RtpPresented, FiveHundredPresentedSpinsMatchTheFastRun) {
  const Outcome presented = Rtp({"--machine", "900", "--spins", "500", "--seed", "3", "--presented"});
  ASSERT_EQ(presented.code, 0) << presented.err << presented.out;
  const nlohmann::json& j = presented.json;
  EXPECT_EQ(j.at("mode"), "presented");
  EXPECT_EQ(j.at("matches_fast"), true);
  EXPECT_TRUE(j.at("first_difference").is_null());
  EXPECT_EQ(j.at("conserved"), true);
  const Outcome fast = Rtp({"--machine", "900", "--spins", "500", "--seed", "3"});
  EXPECT_EQ(Sums(j), Sums(fast.json));
  EXPECT_GT(j.at("won").get<uint64_t>(), 0u);
}

TEST_F(PlantedStreak, AMachineThatCarriesACounterMatchesAcrossThreeBlockBoundaries) {
  // The prize falls on the first spin after each entry and every tenth after it, so spin 1,024
  // pays only on a machine entered afresh there (1,024, 2,048 and 3,072 are no multiples of 10).
  test_machine::PlantedStreak().every = 10;
  const Outcome presented = Rtp({"--machine", "900", "--spins", "3100", "--seed", "4", "--presented"});
  ASSERT_EQ(presented.code, 0) << presented.err << presented.out;
  const nlohmann::json& j = presented.json;
  EXPECT_EQ(j.at("matches_fast"), true);
  EXPECT_TRUE(j.at("first_difference").is_null()) << j.at("first_difference");
  // Spins 0, 10, ..., 1,020 of each whole block, and 0, 10, 20 of the last 28 spins.
  EXPECT_EQ(j.at("features").at("streak").at("count"), 3 * 103 + 3);
  const Outcome fast = Rtp({"--machine", "900", "--spins", "3100", "--seed", "4", "--threads", "3"});
  ASSERT_EQ(fast.code, 0) << fast.err;
  EXPECT_EQ(Sums(j), Sums(fast.json));
}

TEST(RtpPresented, S012PaysTheSameJackpotInBothModes) {
  // On this seed and bet the jackpot falls on spin 47: its base drawn at entry x bet, plus the
  // pool's start and 48 feeds.
  const std::vector<std::string> run{"--machine", "12", "--spins", "50", "--seed", "23", "--bet", "2"};
  std::vector<std::string> presentedRun = run;
  presentedRun.push_back("--presented");
  const Outcome presented = Rtp(presentedRun);
  ASSERT_EQ(presented.code, 0) << presented.err << presented.out;
  const nlohmann::json& j = presented.json;
  EXPECT_EQ(j.at("matches_fast"), true);
  EXPECT_EQ(j.at("conserved"), true);
  ASSERT_TRUE(j.at("features").contains("jackpot")) << j;
  EXPECT_EQ(j.at("features").at("jackpot").at("count"), 1);
  const uint64_t jackpot = j.at("won_by").at("jackpot");
  constexpr uint64_t kBet = 10'000, kFeeds = 48 * 50 * kBet / 10;
  EXPECT_GE(jackpot, 28'000 * kBet + 10'000 + kFeeds);
  EXPECT_LT(jackpot, 35'000 * kBet + 15'000 + kFeeds);
  const Outcome fast = Rtp(run);
  ASSERT_EQ(fast.code, 0) << fast.err;
  EXPECT_EQ(Sums(j), Sums(fast.json));
}

TEST(RtpPresented, S015CarriesItsFreeStripsAndItsPoolAcrossTwoBlocks) {
  // Two whole blocks of presented spins take minutes under the sanitizers; their memory is checked
  // there by the every-machine test's shorter run of S015.
  if (test_budget::kSanitized) GTEST_SKIP() << "two presented blocks: Release run only";
  // On this seed the jackpot falls on spin 141 of the first block (6,000 line bets, the pool's
  // start and 142 feeds); free games fall in both blocks, each reshuffling the three machines'
  // strips the next free games start from.
  const std::vector<std::string> run{"--machine", "15", "--spins", "2048", "--seed", "18", "--threads", "2"};
  std::vector<std::string> presentedRun = run;
  presentedRun.push_back("--presented");
  const Outcome presented = Rtp(presentedRun);
  ASSERT_EQ(presented.code, 0) << presented.err << presented.out;
  const nlohmann::json& j = presented.json;
  EXPECT_EQ(j.at("matches_fast"), true) << j.at("first_difference");
  EXPECT_EQ(j.at("conserved"), true);
  ASSERT_TRUE(j.at("features").contains("jackpot")) << j;
  EXPECT_GE(j.at("features").at("free games").at("count"), 10);
  const uint64_t jackpot = j.at("won_by").at("jackpot");
  constexpr uint64_t kBet = 100, kFeeds = 142 * 50 * kBet / 10;
  EXPECT_GE(jackpot, 6'000 * kBet + 10'000 + kFeeds);
  EXPECT_LT(jackpot, 6'000 * kBet + 15'000 + kFeeds);
  const Outcome fast = Rtp(run);
  ASSERT_EQ(fast.code, 0) << fast.err;
  EXPECT_EQ(Sums(j), Sums(fast.json));
}

// Machines whose strips keep their shuffled order from spin to spin (S011; S016 with its free
// strips shuffled once as it is entered; S022, reshuffling in place at every base spin and playing
// its hold games in a reel machine of their own): past the first block the presented machine,
// entered again, starts from the tables' order as the fast run's fresh state does.
struct StripMachineRun {
  int machine;
  int seed;
  const char* feature;  // a feature the run must reach ("" for none)
};
class RtpStripMachines : public ::testing::TestWithParam<StripMachineRun> {};

TEST_P(RtpStripMachines, MatchTheFastRunPastTheFirstBlock) {
  // Two whole blocks of presented spins take minutes under the sanitizers; their memory is checked
  // there by the every-machine test's shorter run of each machine.
  if (test_budget::kSanitized) GTEST_SKIP() << "two presented blocks: Release run only";
  const auto [machine, seed, feature] = GetParam();
  const std::vector<std::string> run{"--machine", std::to_string(machine), "--spins", "1100",
                                     "--seed",    std::to_string(seed)};
  std::vector<std::string> presentedRun = run;
  presentedRun.push_back("--presented");
  const Outcome presented = Rtp(presentedRun);
  ASSERT_EQ(presented.code, 0) << presented.err << presented.out;
  const nlohmann::json& j = presented.json;
  EXPECT_EQ(j.at("matches_fast"), true) << j.at("first_difference");
  EXPECT_EQ(j.at("conserved"), true);
  if (*feature) {
    ASSERT_TRUE(j.at("features").contains(feature)) << j;
  }
  const Outcome fast = Rtp(run);
  ASSERT_EQ(fast.code, 0) << fast.err;
  EXPECT_EQ(Sums(j), Sums(fast.json));
}

INSTANTIATE_TEST_SUITE_P(Machines, RtpStripMachines,
                         ::testing::Values(StripMachineRun{11, 5, ""}, StripMachineRun{16, 5, ""},
                                           StripMachineRun{22, 5, "free games"}),
                         [](const auto& p) { return "S0" + std::to_string(p.param.machine); });

TEST_F(PlantedFaults, ADifferenceOrALostChipIsReportedWithItsSpin) {
  test_machine::PlantedFaults().differOnSpin = 37;
  const Outcome differs = Rtp({"--machine", "900", "--spins", "60", "--seed", "3", "--presented"});
  EXPECT_EQ(differs.code, 1);
  EXPECT_EQ(differs.json.at("matches_fast"), false);
  EXPECT_EQ(differs.json.at("first_difference"), 37);
  EXPECT_EQ(differs.json.at("conserved"), true);
  EXPECT_NE(differs.out.find("spin 37 differs"), std::string::npos) << differs.out;

  test_machine::PlantedFaults() = {};
  test_machine::PlantedFaults().loseChipOnSpin = 12;
  const Outcome loses = Rtp({"--machine", "900", "--spins", "60", "--seed", "3", "--presented"});
  EXPECT_EQ(loses.code, 1);
  EXPECT_EQ(loses.json.at("conserved"), false);
  EXPECT_EQ(loses.json.at("spins"), 12) << "the run stops at the spin that lost a chip";
  EXPECT_NE(loses.out.find("presented spin 12"), std::string::npos) << loses.out;
}

// --lines for a machine with a line choice (S003: 1 to 9, 9 by default); the run plays and reports
// that count, and a presented run on it matches the fast one.
TEST(RtpLines, TheLineCountIsChosenCheckedAndReported) {
  const struct {
    std::vector<std::string> args;
    int code;
    int lines;          // in the JSON line, when the run plays
    const char* error;  // part of the one line, when it is refused
  } cases[] = {
      {{"--machine", "3"}, 0, 9, ""},
      {{"--machine", "3", "--lines", "1"}, 0, 1, ""},
      {{"--machine", "3", "--lines", "9"}, 0, 9, ""},
      {{"--machine", "3", "--lines", "0"}, 2, 0, "--lines 0 is outside machine 3's lines 1 .. 9"},
      {{"--machine", "3", "--lines", "10"}, 2, 0, "--lines 10 is outside machine 3's lines 1 .. 9"},
      {{"--machine", "3", "--lines", "-1"}, 2, 0, "--lines '-1'"},
      {{"--machine", "3", "--lines", "2", "--lines", "2"}, 2, 0, "given twice"},
      {{"--machine", "900", "--lines", "1"}, 2, 0, "machine 900 has no line choice"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    for (const char* a : {"--spins", "3000", "--seed", "5", "--threads", "2"}) args.push_back(a);
    std::string joined;
    for (const std::string& a : args) joined += a + " ";
    SCOPED_TRACE(joined);
    const Outcome r = Rtp(args);
    EXPECT_EQ(r.code, c.code) << r.err;
    if (c.code != 0) {
      EXPECT_TRUE(r.out.empty()) << r.out;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
      EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
      continue;
    }
    EXPECT_EQ(r.json.at("lines"), c.lines);
    EXPECT_EQ(r.json.at("stake").get<uint64_t>(), 3000u * 1000u * static_cast<uint64_t>(c.lines))
        << "bet 0 is 1,000 a line";
  }
  const Outcome none = Rtp({"--machine", "900", "--spins", "100"});
  ASSERT_EQ(none.code, 0) << none.err;
  EXPECT_FALSE(none.json.contains("lines")) << "a machine without a line choice reports none";
}

// S003's three returns at 9 lines, a million deals each: 96.71 % at bet indexes 0 to 2, 97.77 % at
// 3 to 5 and 99.10 % from 6 up, each inside the run's 95 % interval widened to 99 %.
TEST(RtpLines, PokerReturnsByBetAreTheUniformDealsReturns) {
  SLOT_STATISTICS_TEST();
  for (const auto& [bet, rtp] : {std::pair<const char*, double>{"0", 0.9671}, {"3", 0.9777}, {"6", 0.9910}}) {
    SCOPED_TRACE(bet);
    const Outcome r = Rtp({"--machine", "3", "--spins", "1000000", "--seed", "39", "--bet", bet});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NEAR(r.json.at("rtp").get<double>(), rtp, r.json.at("ci95").get<double>() * 2.576 / 1.96);
    EXPECT_NEAR(r.json.at("hit_rate").get<double>(), 0.990, 0.001);
    EXPECT_TRUE(r.json.at("features").contains("hand: one pair"));
  }
}

TEST(RtpLines, PresentedRunsAtOneAndNineLinesMatchTheFastRun) {
  for (const char* lines : {"1", "9"}) {
    SCOPED_TRACE(lines);
    const std::vector<std::string> run{"--machine", "3",       "--spins", "60",    "--seed",
                                       "8",         "--lines", lines,     "--bet", "6"};
    std::vector<std::string> presentedRun = run;
    presentedRun.push_back("--presented");
    const Outcome presented = Rtp(presentedRun);
    ASSERT_EQ(presented.code, 0) << presented.err << presented.out;
    EXPECT_EQ(presented.json.at("matches_fast"), true);
    EXPECT_EQ(presented.json.at("conserved"), true);
    EXPECT_EQ(presented.json.at("lines"), std::stoi(lines));
    const Outcome fast = Rtp(run);
    ASSERT_EQ(fast.code, 0) << fast.err;
    EXPECT_EQ(Sums(presented.json), Sums(fast.json));
  }
}

TEST(RtpLines, S004PresentedAtOneAndThreeLinesMatchesTheFastRunAcrossABlockWithItsBonuses) {
  if (test_budget::kSanitized) GTEST_SKIP() << "a whole block of presented spins: Release run only";
  // On this seed both line counts win bonuses, whose games are played inside their spins.
  for (const char* lines : {"1", "3"}) {
    SCOPED_TRACE(lines);
    const std::vector<std::string> run{"--machine", "4",       "--spins", "1100",      "--seed",
                                       "2",         "--lines", lines,     "--threads", "2"};
    std::vector<std::string> presentedRun = run;
    presentedRun.push_back("--presented");
    const Outcome presented = Rtp(presentedRun);
    ASSERT_EQ(presented.code, 0) << presented.err << presented.out;
    EXPECT_EQ(presented.json.at("matches_fast"), true) << presented.json.at("first_difference");
    EXPECT_EQ(presented.json.at("conserved"), true);
    EXPECT_GE(presented.json.at("features").at("bonus").at("count"), 2);
    const Outcome fast = Rtp(run);
    ASSERT_EQ(fast.code, 0) << fast.err;
    EXPECT_EQ(Sums(presented.json), Sums(fast.json));
  }
}

TEST(RtpArguments, BadArgumentsAreOneLineAndExitCodeTwo) {
  const std::vector<std::vector<std::string>> cases{
      {},
      {"--machine", "901"},
      {"--machine", "nine"},
      {"--machine"},
      {"--machine", "900", "--spins", "0"},
      {"--machine", "900", "--spins", "-5"},
      {"--machine", "900", "--bet", "11"},
      {"--machine", "900", "--threads", "0"},
      {"--machine", "900", "--seed", "1x"},
      {"--machine", "900", "--shard", "3/2"},
      {"--machine", "900", "--shard", "1"},
      {"--machine", "900", "--presented", "--shard", "1/2"},
      {"--machine", "900", "--fast"},
      {"--merge"},
      {"--merge", "/nonexistent/shard.out"},
      {"--merge", "/dev/null"},
      {"--machine", "900", "--machine", "900"},
      {"--machine", "900", "--spins", "5", "--spins", "5"},
      {"--machine", "900", "--presented", "--presented"},
      {"--list", "--list"},
      {"--machine", "900", "--seed", "1\x1b[2J"},
  };
  for (const auto& args : cases) {
    std::string joined;
    for (const std::string& a : args) joined += a + " ";
    SCOPED_TRACE(joined);
    const Outcome r = Rtp(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(r.err.rfind("tidecrown_rtp: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "control characters are escaped";
  }
}

}  // namespace
