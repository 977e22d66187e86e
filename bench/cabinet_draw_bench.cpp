// One outcome draw of a cabinet as its maths entry makes it (r, the row, the fill): machine 009's
// 48-row table over 100,000 beside machine 006's 9 rows over 10,000. Goal: 009 within 1.5 x 006.
#include <benchmark/benchmark.h>

#include "CabinetDraw.h"
#include "S006.h"
#include "S009.h"
#include "plat/random.h"

namespace {

void BM_CabinetDraw(benchmark::State& state, cabinet::OutcomeTable (*table)()) {
  const cabinet::OutcomeTable t = table();
  plat::Mt19937Source source(7);
  int64_t won = 0;
  for (auto _ : state) {
    const cabinet::Outcome o = cabinet::Draw(t, source);
    won += o.multiplier;
    benchmark::DoNotOptimize(o);
  }
  benchmark::DoNotOptimize(won);
}
BENCHMARK_CAPTURE(BM_CabinetDraw, S006, &s006::Table)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_CabinetDraw, S009, &s009::Table)->Unit(benchmark::kNanosecond);

}  // namespace
