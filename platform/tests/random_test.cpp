#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "plat/log.h"
#include "plat/random.h"

namespace plat {
namespace {

// Installs a source for one test and puts the default back afterwards.
struct SourceGuard {
  explicit SourceGuard(RandomSource* s) { Random::SetSource(s); }
  ~SourceGuard() { Random::SetSource(nullptr); }
};

TEST(Random, IntRangeBoundsIncludingEmptyRanges) {
  Mt19937Source src(42);
  SourceGuard guard(&src);
  struct Case {
    int lo, hi;
  };
  for (const Case c : std::vector<Case>{{0, 1}, {-5, 5}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}, {-3, -1}}) {
    SCOPED_TRACE(::testing::Message() << c.lo << ".." << c.hi);
    bool sawLo = false, sawTop = false;
    for (int i = 0; i < 2000; ++i) {
      const int v = Random::Range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
      sawLo |= v == c.lo;
      sawTop |= v == c.hi - 1;
    }
    if (int64_t{c.hi} - c.lo <= 10) {
      EXPECT_TRUE(sawLo);
      EXPECT_TRUE(sawTop);
    }
  }
  for (const Case c : std::vector<Case>{{5, 5}, {7, 3}, {INT_MAX, INT_MIN}}) {
    EXPECT_EQ(Random::Range(c.lo, c.hi), c.lo);
  }
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Mt19937Source src(7);
  SourceGuard guard(&src);
  for (auto [lo, hi] : std::vector<std::pair<float, float>>{{0.f, 1.f}, {-2.5f, 2.5f}, {100.f, 100.5f}}) {
    for (int i = 0; i < 2000; ++i) {
      const float v = Random::Range(lo, hi);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
  // Over one float step both ends come up, so the top is reachable.
  const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
  int atLo = 0, atHi = 0;
  for (int i = 0; i < 200; ++i) {
    const float v = Random::Range(lo, hi);
    atLo += v == lo;
    atHi += v == hi;
  }
  EXPECT_EQ(atLo + atHi, 200);
  EXPECT_GT(atLo, 0);
  EXPECT_GT(atHi, 0);
  EXPECT_EQ(Random::Range(3.f, 3.f), 3.f);
  EXPECT_EQ(Random::Range(3.f, -3.f), 3.f);
  for (int i = 0; i < 1000; ++i) {
    const float v = Random::value();
    ASSERT_TRUE(v >= 0.f && v <= 1.f);
  }
}

TEST(Random, SameSeedSameSequenceAndEmptyRangesConsumeNothing) {
  Mt19937Source a(2024), b(2024), c(2025);
  std::vector<int> va, vb, vc;
  for (int i = 0; i < 50; ++i) {
    a.RangeInt(9, 9);  // empty: must not shift the sequence
    a.RangeFloat(1.f, 1.f);
    va.push_back(a.RangeInt(0, 1000));
    vb.push_back(b.RangeInt(0, 1000));
    vc.push_back(c.RangeInt(0, 1000));
  }
  EXPECT_EQ(va, vb);
  EXPECT_NE(va, vc);
}

// Chi-square statistic of `draws` over n equally likely cells.
template <class Draw>
double ChiSquare(int n, int perCell, Draw draw) {
  std::vector<int> counts(static_cast<size_t>(n), 0);
  for (int i = 0; i < n * perCell; ++i) {
    const int v = draw();
    if (v < 0 || v >= n) return 1e9;
    ++counts[static_cast<size_t>(v)];
  }
  double chi = 0;
  for (int k : counts) chi += (k - perCell) * double(k - perCell) / perCell;
  return chi;
}

TEST(Random, UniformOverSmallRanges) {
  struct Case {
    int n;
    double critical;  // chi-square at p = 0.001 for n - 1 degrees of freedom
  };
  Mt19937Source src(1234);
  SeededRandom local(1234);
  for (const Case c : std::vector<Case>{{2, 10.83}, {3, 13.82}, {7, 22.46}, {10, 27.88}, {100, 148.23}}) {
    SCOPED_TRACE(c.n);
    EXPECT_LT(ChiSquare(c.n, 1000, [&] { return src.RangeInt(0, c.n); }), c.critical);
    EXPECT_LT(ChiSquare(c.n, 1000, [&] { return local.Next(c.n); }), c.critical);
  }
}

TEST(Random, NoModuloBiasOnAWideRange) {
  // A span of 3 * 2^30: a plain word % span would put half of all draws in the first third.
  Mt19937Source src(99);
  const int lo = INT_MIN, hi = static_cast<int>(int64_t{INT_MIN} + 3 * (int64_t{1} << 30));
  const int n = 30000;
  int firstThird = 0;
  for (int i = 0; i < n; ++i) firstThird += src.RangeInt(lo, hi) < INT_MIN + (1 << 30);
  EXPECT_NEAR(firstThird / double(n), 1.0 / 3.0, 0.015);
}

// The generator gives std::mt19937's words for a seed, across several refills of its state and
// after a reseed.
TEST(Random, TheGeneratorGivesTheStandardMersenneTwistersWords) {
  for (const uint32_t seed : {0u, 1u, 5489u, 0xffffffffu}) {
    Mt19937 own(seed);
    std::mt19937 standard(seed);
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(own(), standard()) << "seed " << seed << " word " << i;
    own.Seed(seed + 1);
    standard.seed(seed + 1);
    for (int i = 0; i < 700; ++i) ASSERT_EQ(own(), standard()) << "reseeded " << seed + 1 << " word " << i;
  }
}

// The mapping from words to bounded values is part of every seed's meaning (a maths run's totals
// are pinned by seed): each draw is the first word below the largest multiple of the span, taken
// modulo the span. Checked against that rule on the same words, for ranges drawn in turn (the
// draws keep what they computed for recent spans), small and wide spans, and spans that reject
// often.
TEST(Random, BoundedDrawsAreTheFirstAcceptedWordModuloTheSpan) {
  Mt19937Source src(77);
  std::mt19937 words(77);
  auto reference = [&](uint64_t span) {
    const uint64_t two32 = uint64_t{1} << 32;
    const uint64_t limit = two32 - two32 % span;
    for (;;) {
      const uint64_t x = words();
      if (x < limit) return x % span;
    }
  };
  const std::vector<std::pair<int, int>> ranges{{0, 100}, {0, 10}, {0, 11}, {0, 1}, {2, 15}, {0, 100},
                                                {0, 10},  {-5, 7}, {0, 7},  {0, 3}, {0, 10}, {0, 1 << 30}};
  for (int round = 0; round < 2000; ++round)
    for (const auto& [lo, hi] : ranges) {
      const uint64_t span = static_cast<uint64_t>(int64_t{hi} - lo);
      ASSERT_EQ(src.RangeInt(lo, hi), lo + static_cast<int64_t>(reference(span))) << lo << ".." << hi;
    }
  // Spans past 2^31 reject up to half of the words; the widest takes every word.
  for (const int64_t hi : {int64_t{INT_MAX}, int64_t{0}, int64_t{1} << 30}) {
    const uint64_t span = static_cast<uint64_t>(hi - INT_MIN);
    for (int k = 0; k < 500; ++k)
      ASSERT_EQ(src.RangeInt(INT_MIN, static_cast<int>(hi)), INT_MIN + static_cast<int64_t>(reference(span)));
  }
}

// A source resumed from its State() draws what the original draws next, across a refill of the
// state words; text that is not a state is refused and changes nothing.
TEST(Random, AStateResumesTheDrawsThatFollowIt) {
  for (const int skipped : {0, 1, 623, 624, 2000}) {
    plat::Mt19937Source original(42);
    for (int i = 0; i < skipped; ++i) original.RangeInt(0, 1000);
    const std::string state = original.State();
    plat::Mt19937Source resumed(7);
    ASSERT_TRUE(resumed.SetState(state)) << skipped;
    for (int i = 0; i < 1500; ++i) ASSERT_EQ(resumed.RangeInt(0, 37), original.RangeInt(0, 37)) << skipped << " " << i;
  }
  plat::Mt19937Source source(3);
  const std::string good = source.State();
  for (const std::string& bad : {std::string(), std::string("625") + good.substr(good.find(':')), good.substr(0, 40),
                                 good + ":0", "x" + good, good.substr(0, good.size() - 1) + "g"})
    EXPECT_FALSE(source.SetState(bad)) << bad.substr(0, 30);
  EXPECT_EQ(source.State(), good);
  // A scripted source resumes as its seeded fallback while nothing is queued.
  plat::ScriptedSource scripted(plat::ScriptedSource::Fallback::Seeded, 9);
  scripted.RangeInt(0, 10);
  plat::Mt19937Source fromScripted(0);
  ASSERT_TRUE(fromScripted.SetState(scripted.State()));
  EXPECT_EQ(fromScripted.RangeInt(0, 1 << 20), scripted.RangeInt(0, 1 << 20));
  scripted.PushInt(1);
  EXPECT_EQ(scripted.State(), "");
}

TEST(ScriptedSource, HandsOutQueuedResultsAndTapesEveryDraw) {
  ScriptedSource src(ScriptedSource::Fallback::Fail);
  SourceGuard guard(&src);
  src.PushInts({3, 0});
  src.PushFloat(0.25f);
  src.PushFloat(1.0f);

  EXPECT_EQ(Random::Range(0, 5), 3);
  EXPECT_EQ(Random::Range(4, 4), 4);  // empty range: no draw, nothing taped
  EXPECT_EQ(Random::Range(0, 2), 0);
  EXPECT_EQ(Random::Range(0.f, 10.f), 0.25f);
  EXPECT_EQ(Random::value(), 1.0f);  // the upper end is inside a real range
  EXPECT_EQ(src.remaining(), 0u);

  using K = ScriptedSource::Kind;
  const std::vector<ScriptedSource::Draw> expected = {
      {K::Int, 0, 5, 3, true}, {K::Int, 0, 2, 0, true}, {K::Float, 0, 10, 0.25, true}, {K::Float, 0, 1, 1, true}};
  EXPECT_EQ(src.tape(), expected);

  LogCapture cap;
  EXPECT_EQ(Random::Range(10, 20), 10);  // exhausted, Fail: lo with an error
  EXPECT_EQ(cap.count(LogLevel::Error, "no scripted result left for Range(10, 20)"), 1);
  EXPECT_EQ(src.tape().back(), (ScriptedSource::Draw{K::Int, 10, 20, 10, false}));
}

TEST(ScriptedSource, RejectsResultsOutsideTheCallsRange) {
  using K = ScriptedSource::Kind;
  struct Case {
    const char* what;
    bool pushInt;
    double pushed;
    K call;
    double lo, hi;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"int at the excluded top", true, 5, K::Int, 0, 5, "outside Range(0, 5)"},
      {"int below", true, -1, K::Int, 0, 5, "outside Range(0, 5)"},
      {"float above", false, 1.5, K::Float, 0, 1, "outside Range(0, 1)"},
      {"float below", false, -0.01, K::Float, 0, 1, "outside Range(0, 1)"},
      {"float for an int draw", false, 2, K::Int, 0, 5, "scripted float 2 given to the int draw"},
      {"int for a float draw", true, 0, K::Float, 0, 1, "scripted int 0 given to the float draw"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto fallback : {ScriptedSource::Fallback::Fail, ScriptedSource::Fallback::Seeded}) {
      ScriptedSource src(fallback, 77);
      Mt19937Source same(77);
      if (c.pushInt)
        src.PushInt(int(c.pushed));
      else
        src.PushFloat(float(c.pushed));
      LogCapture cap;
      const double got =
          c.call == K::Int ? src.RangeInt(int(c.lo), int(c.hi)) : src.RangeFloat(float(c.lo), float(c.hi));
      EXPECT_EQ(cap.count(LogLevel::Error, c.error), 1) << cap.dump();
      const double want = fallback == ScriptedSource::Fallback::Fail ? c.lo
                          : c.call == K::Int                         ? same.RangeInt(int(c.lo), int(c.hi))
                                                                     : same.RangeFloat(float(c.lo), float(c.hi));
      EXPECT_EQ(got, want);
      ASSERT_EQ(src.tape().size(), 1u);
      EXPECT_FALSE(src.tape()[0].scripted);
      EXPECT_EQ(src.remaining(), 0u);
    }
  }
}

TEST(SeededRandom, DeterministicAndInRange) {
  SeededRandom a(1), b(1), c(-1);
  std::vector<int> va, vb, vc;
  for (int i = 0; i < 100; ++i) {
    va.push_back(a.Next());
    vb.push_back(b.Next());
    vc.push_back(c.Next());
    ASSERT_GE(va.back(), 0);
    ASSERT_LT(va.back(), INT_MAX);
  }
  EXPECT_EQ(va, vb);
  EXPECT_NE(va, vc);

  SeededRandom r(5);
  double lowest = 1, highest = 0;
  for (int i = 0; i < 10000; ++i) {
    const double d = r.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    lowest = std::min(lowest, d);
    highest = std::max(highest, d);
    ASSERT_EQ(r.Next(1), 0);
  }
  EXPECT_LT(lowest, 0.001);
  EXPECT_GT(highest, 0.999);

  LogCapture cap;
  EXPECT_EQ(r.Next(0), 0);
  EXPECT_EQ(r.Next(-4), 0);
  EXPECT_EQ(cap.errors(), 1);
}

}  // namespace
}  // namespace plat
