// The win evaluators on random 5 x 3 windows, each timed beside a baseline over the same windows:
// a plain loop that reads every cell of every line and sums them. Counters per window, from the
// fastest pass of each: eval_ns (the evaluator), base_ns (the baseline), ratio = eval_ns / base_ns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

#include "core/DataManager.h"
#include "engine/reels/IntGrid.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/ReelSetInfo.h"
#include "plat/core.h"
#include "plat/log.h"
#include "plat/random.h"

namespace {

constexpr int kWindows = 1024;
constexpr int kRows = 3;
constexpr int kReels = 5;

// An engine over the evaluator fixtures, with its own data folder removed afterwards.
class BenchEngine {
 public:
  BenchEngine() {
    dataDir_ = std::filesystem::temp_directory_path() / ("tidecrown-evalbench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir_);
    plat::EngineConfig cfg;
    cfg.resourcesDir = std::filesystem::path(SLOT_SOURCE_ROOT) / "engine" / "tests" / "fixtures";
    cfg.dataDir = dataDir_;
    plat::Log::SetEcho(false);
    engine_ = std::make_unique<plat::Engine>(std::move(cfg));
  }
  ~BenchEngine() {
    engine_.reset();
    plat::Log::SetEcho(true);
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<plat::Engine> engine_;
};

// Symbols 0..9, the wild and a scatter, uniformly.
std::vector<IntGrid> SymbolWindows() {
  plat::Mt19937Source random(20240601);
  std::vector<IntGrid> windows;
  for (int w = 0; w < kWindows; ++w) {
    IntGrid g(kRows, kReels);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kReels; ++c) {
        const int v = random.RangeInt(0, 12);
        g(r, c) = v < 10 ? v : (v == 10 ? PayTable::WILD_SYMBOL : 21);
      }
    windows.push_back(std::move(g));
  }
  return windows;
}

// Fifteen different cards of the 54-card deck (jokers included) per window.
std::vector<IntGrid> CardWindows() {
  plat::Mt19937Source random(20240602);
  std::vector<IntGrid> windows;
  std::vector<int> deck(54);
  for (int w = 0; w < kWindows; ++w) {
    for (int i = 0; i < 54; ++i) deck[static_cast<size_t>(i)] = i;
    for (int i = 0; i < kRows * kReels; ++i)
      std::swap(deck[static_cast<size_t>(i)], deck[static_cast<size_t>(random.RangeInt(i, 54))]);
    IntGrid g(kRows, kReels);
    for (int i = 0; i < kRows * kReels; ++i) g(i / kReels, i % kReels) = deck[static_cast<size_t>(i)];
    windows.push_back(std::move(g));
  }
  return windows;
}

// The baseline: every cell of every line of `lines`, summed.
int ReadEveryLineCell(const IntGrid& lines, const IntGrid& window) {
  int sum = 0;
  for (int l = 0; l < lines.rows(); ++l)
    for (int i = 0; i < kReels; ++i) sum += window(lines(l, i), i);
  return sum;
}

// Times one pass of `evaluate` and one of the baseline over the windows per iteration. The
// fastest pass of each is reported: on a shared machine the minimum is the figure least disturbed
// by other work.
template <class Evaluate>
void Compare(benchmark::State& state, const std::vector<IntGrid>& windows, const IntGrid& lines, Evaluate&& evaluate) {
  using Clock = std::chrono::steady_clock;
  auto evalBest = Clock::duration::max();
  auto baseBest = Clock::duration::max();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const IntGrid& w : windows) benchmark::DoNotOptimize(evaluate(w));
    const auto t1 = Clock::now();
    for (const IntGrid& w : windows) benchmark::DoNotOptimize(ReadEveryLineCell(lines, w));
    const auto t2 = Clock::now();
    evalBest = std::min(evalBest, t1 - t0);
    baseBest = std::min(baseBest, t2 - t1);
  }
  const double n = static_cast<double>(windows.size());
  const double evalNs = std::chrono::duration<double, std::nano>(evalBest).count() / n;
  const double baseNs = std::chrono::duration<double, std::nano>(baseBest).count() / n;
  state.counters["eval_ns"] = evalNs;
  state.counters["base_ns"] = baseNs;
  state.counters["ratio"] = baseNs > 0 ? evalNs / baseNs : 0;
  state.counters["lines"] = lines.rows();
}

void BM_CheckPayout25Lines(benchmark::State& state) {
  BenchEngine engine;
  PayTable::SetPayTable(900, kRows, kReels, 25);
  const auto windows = SymbolWindows();
  ReelSetInfo info;
  Compare(state, windows, *PayTable::payLines, [&](const IntGrid& w) { return PayTable::CheckPayout(info, w); });
}
BENCHMARK(BM_CheckPayout25Lines)->Unit(benchmark::kMicrosecond);

void BM_CheckEtcPayout25Lines(benchmark::State& state) {
  BenchEngine engine;
  PayTable::SetPayTable(900, kRows, kReels, 25);
  const auto windows = SymbolWindows();
  const std::vector<int> extras = {7, 8, 9};
  ReelSetInfo info;
  Compare(state, windows, *PayTable::payLines,
          [&](const IntGrid& w) { return PayTable::CheckEtcPayout(info, w, extras, 2); });
}
BENCHMARK(BM_CheckEtcPayout25Lines)->Unit(benchmark::kMicrosecond);

void BM_CheckPayout243WaysAsLines(benchmark::State& state) {
  BenchEngine engine;
  PayTable::SetPayTable(900, kRows, kReels, 25);
  PayTable::SetAllLinePayLines(kRows, kReels);
  const auto windows = SymbolWindows();
  ReelSetInfo info;
  Compare(state, windows, *PayTable::payLines, [&](const IntGrid& w) { return PayTable::CheckPayout(info, w); });
}
BENCHMARK(BM_CheckPayout243WaysAsLines)->Unit(benchmark::kMicrosecond);

void BM_PokerCheckPayout9Lines(benchmark::State& state) {
  BenchEngine engine;
  PayTable::PokerSetPayTable(3, kRows, kReels, 9);
  SlotInfo* slot = DataManager::Instance()->slotInfo.get();
  slot->RealPaylines = 9;
  slot->BetIndex = 0;
  const auto windows = CardWindows();
  ReelSetInfo info;
  Compare(state, windows, *PayTable::payLines, [&](const IntGrid& w) { return PayTable::PokerCheckPayout(info, w); });
}
BENCHMARK(BM_PokerCheckPayout9Lines)->Unit(benchmark::kMicrosecond);

}  // namespace
