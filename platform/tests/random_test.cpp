#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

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
  // Every span from one to past the ones whose figures are made ahead, and back down, as a deck's
  // shuffle draws them.
  for (int span = 1; span <= 300; ++span)
    for (int k = 0; k < 20; ++k) ASSERT_EQ(src.RangeInt(0, span), static_cast<int64_t>(reference(span))) << span;
  for (int span = 300; span >= 1; --span)
    ASSERT_EQ(src.RangeInt(span, 2 * span), span + static_cast<int64_t>(reference(span))) << span;
  // Spans past 2^31 reject up to half of the words; the widest takes every word.
  for (const int64_t hi : {int64_t{INT_MAX}, int64_t{0}, int64_t{1} << 30}) {
    const uint64_t span = static_cast<uint64_t>(hi - INT_MIN);
    for (int k = 0; k < 500; ++k)
      ASSERT_EQ(src.RangeInt(INT_MIN, static_cast<int>(hi)), INT_MIN + static_cast<int64_t>(reference(span)));
  }
}

// The values a seed gives are part of its meaning: a maths run's totals are pinned by seed and a
// saved spin journal replays its draws. These fingerprints were taken from the generator as the
// game first shipped; any change to the words, the bounded mapping or the float mapping shows here.
uint64_t Fold(uint64_t hash, uint32_t value) { return (hash ^ value) * 0x100000001b3ull; }
constexpr uint64_t kFoldStart = 0xcbf29ce484222325ull;
constexpr int kStreamLength = 100000;

TEST(Random, EachSeedGivesTheSameStreamOfBoundedDraws) {
  struct Case {
    uint32_t seed;
    int lo, hi;
    uint64_t hash;  // of the first kStreamLength draws
    int first[3];
    int last;
  };
  const std::vector<Case> cases = {
      {1u, 0, 1, 0x61b94018df3e37a5ull, {0, 0, 0}, 0},
      {1u, 0, 2, 0x8e2334187b6656f2ull, {1, 1, 0}, 0},
      {1u, 0, 3, 0xecad5e9fbc147ec9ull, {1, 2, 0}, 0},
      {1u, 0, 1000, 0x3c8ffb60399c151aull, {845, 139, 124}, 578},
      {1u, 0, 2000, 0x3392465ba9e556a2ull, {1845, 139, 124}, 578},
      {1u, 0, 1024, 0xad4dda30c7c85ce2ull, {37, 235, 908}, 34},
      {1u, 0, 1000000007, 0x0ac15d1d93061ebdull, {791095838, 93770103, 491263}, 679172041},
      {1u, INT_MIN, 1 << 30, 0x0e5656c6066c6aa1ull, {-356387803, 946286476, -2146992385}, -1350743942},
      {1u, INT_MIN, INT_MAX, 0xe05d3c729a0d2ce2ull, {-356387803, 2135392491, 946286476}, 12880930},
      {1u, -5, 995, 0xedfc0cf35423f254ull, {840, 134, 119}, 573},
      {7u, 0, 1, 0x61b94018df3e37a5ull, {0, 0, 0}, 0},
      {7u, 0, 2, 0xc70a563e39f89ad2ull, {1, 0, 1}, 1},
      {7u, 0, 3, 0x32ba768e06e94344ull, {0, 1, 1}, 1},
      {7u, 0, 1000, 0x9adff276f1535fbcull, {615, 892, 721}, 401},
      {7u, 0, 2000, 0xf2a58331c6a5b644ull, {1615, 1892, 1721}, 1401},
      {7u, 0, 1024, 0xa761826f773b7144ull, {175, 196, 537}, 89},
      {7u, 0, 1000000007, 0x24fdb82234db8b17ull, {327741615, 976413892, 349725700}, 916102362},
      {7u, INT_MIN, 1 << 30, 0x7c86a1a652fbc878ull, {-1819742033, -1171069756, -777508362}, -667764854},
      {7u, INT_MIN, INT_MAX, 0xbb67a77e57e37944ull, {-1819742033, -1171069756, 1202242073}, 457073753},
      {7u, -5, 995, 0x5c4127324ac76a5eull, {610, 887, 716}, 396},
      {20261218u, 0, 1, 0x61b94018df3e37a5ull, {0, 0, 0}, 0},
      {20261218u, 0, 2, 0x3254052e5dbf993dull, {1, 0, 0}, 0},
      {20261218u, 0, 3, 0xaac050ca58c45417ull, {0, 1, 0}, 0},
      {20261218u, 0, 1000, 0x6180c9722fdd5cb7ull, {921, 400, 276}, 410},
      {20261218u, 0, 2000, 0xedd618ab78137597ull, {1921, 1400, 276}, 1410},
      {20261218u, 0, 1024, 0x9900794e5646b007ull, {337, 1016, 916}, 242},
      {20261218u, 0, 1000000007, 0x9697b7b93abbd64dull, {272451921, 626961400, 801744255}, 248377437},
      {20261218u, INT_MIN, 1 << 30, 0x0450181c274f6e93ull, {-1875031727, -1520522248, 1022431221}, -508284236},
      {20261218u, INT_MIN, INT_MAX, 0xab5fb6f5303c8807ull, {-1875031727, -1520522248, 1654260628}, -1344148238},
      {20261218u, -5, 995, 0x59f9195a1373434full, {916, 395, 271}, 405},
      {0xffffffffu, 0, 1, 0x61b94018df3e37a5ull, {0, 0, 0}, 0},
      {0xffffffffu, 0, 2, 0xccf119b1bbfe5fb1ull, {1, 0, 0}, 0},
      {0xffffffffu, 0, 3, 0xb6d5d6e51828a3f3ull, {0, 0, 2}, 0},
      {0xffffffffu, 0, 1000, 0x96478072e0ad8ea9ull, {371, 978, 476}, 74},
      {0xffffffffu, 0, 2000, 0x945b1ea7ef5fe6d9ull, {371, 978, 476}, 74},
      {0xffffffffu, 0, 1024, 0x120d6b93bd5df849ull, {419, 290, 12}, 218},
      {0xffffffffu, 0, 1000000007, 0x8241e6af1e0f16d2ull, {419326371, 479346978, 918654455}, 911852633},
      {0xffffffffu, INT_MIN, 1 << 30, 0x18c96a6f2d1efbfdull, {-1728157277, -1668136670, 269265991}, 445667587},
      {0xffffffffu, INT_MIN, INT_MAX, 0x0690b6d8d4feac49ull, {-1728157277, -1668136670, 1771170828}, 1731550426},
      {0xffffffffu, -5, 995, 0x6fd7327de9b9d0bdull, {366, 973, 471}, 69},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed << " range " << c.lo << ".." << c.hi);
    Mt19937Source src(c.seed);
    uint64_t hash = kFoldStart;
    std::vector<int> values;
    for (int i = 0; i < kStreamLength; ++i) values.push_back(src.RangeInt(c.lo, c.hi));
    for (int v : values) hash = Fold(hash, static_cast<uint32_t>(v));
    EXPECT_EQ(hash, c.hash);
    EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + 3), std::vector<int>(c.first, c.first + 3));
    EXPECT_EQ(values.back(), c.last);
    if (c.lo != 0) continue;
    // The batch draw gives the same stream, in batches that end inside and across state refills.
    Mt19937Source batched(c.seed);
    std::vector<int> filled(values.size());
    const size_t sizes[] = {1, 7, 623, 1000, 2};
    for (size_t at = 0, k = 0; at < filled.size(); ++k) {
      const size_t n = std::min(sizes[k % std::size(sizes)], filled.size() - at);
      batched.FillBelow(c.hi, std::span<int>(filled).subspan(at, n));
      at += n;
    }
    EXPECT_EQ(filled, values);
    EXPECT_EQ(batched.RangeInt(0, 1000), src.RangeInt(0, 1000));
  }
}

// Swapping each cell with a drawn one matches the plain loop of single draws, for any length
// around the batch size, from the generator and from a source that only draws one at a time.
TEST(Random, SwappingEachCellWithADrawnOneIsTheLoopOfSingleDraws) {
  for (const int n : {0, 1, 2, 255, 256, 257, 1000, 2000}) {
    SCOPED_TRACE(n);
    std::vector<int> cells(static_cast<size_t>(n)), expected(cells.size());
    for (int i = 0; i < n; ++i) cells[static_cast<size_t>(i)] = expected[static_cast<size_t>(i)] = i % 10;
    Mt19937Source reference(5), source(5);
    for (int j = 0; j < n; ++j)
      std::swap(expected[static_cast<size_t>(j)], expected[static_cast<size_t>(reference.RangeInt(0, n))]);
    std::vector<int> scriptedCells = cells;
    SwapEachWithDrawn(source, cells);
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(source.State(), reference.State());
    ScriptedSource scripted(ScriptedSource::Fallback::Seeded, 5);
    SwapEachWithDrawn(scripted, scriptedCells);
    EXPECT_EQ(scriptedCells, expected);
    EXPECT_EQ(scripted.tape().size(), cells.size());
  }
}

// A deck's shuffle, each cell swapped with itself or a later one, is the loop of single draws over
// the falling spans, from the generator and from a source that only draws one at a time.
TEST(Random, SwappingEachCellWithALaterOneIsTheLoopOfSingleDraws) {
  for (const int n : {0, 1, 2, 52, 255, 256, 257, 1000}) {
    SCOPED_TRACE(n);
    std::vector<int> cells(static_cast<size_t>(n)), expected(cells.size());
    for (int i = 0; i < n; ++i) cells[static_cast<size_t>(i)] = expected[static_cast<size_t>(i)] = i;
    Mt19937Source reference(11), source(11);
    for (int i = 0; i < n; ++i)
      std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(reference.RangeInt(i, n))]);
    std::vector<int> scriptedCells = cells;
    source.SwapEachWithLater(cells);
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(source.State(), reference.State());
    ScriptedSource scripted(ScriptedSource::Fallback::Seeded, 11);
    scripted.SwapEachWithLater(scriptedCells);
    EXPECT_EQ(scriptedCells, expected);
    EXPECT_EQ(scripted.tape().size(), cells.size());
  }
}

// A generator whose next words are `words` (then the standard stream): its state text, with each
// state word the one that tempers to the word wanted.
uint32_t Untempered(uint32_t y) {
  y ^= y >> 18;
  y ^= (y << 15) & 0xefc60000u;
  uint32_t x = y;
  for (int k = 0; k < 5; ++k) x = y ^ ((x << 7) & 0x9d2c5680u);
  y = x;
  for (int k = 0; k < 3; ++k) x = y ^ (x >> 11);
  return x;
}
Mt19937Source SourceDrawing(const std::vector<uint32_t>& words) {
  std::mt19937 rest(3);
  std::string text = "0";
  for (size_t k = 0; k < 624; ++k)
    text += fmt::format(":{:08x}", Untempered(k < words.size() ? words[k] : static_cast<uint32_t>(rest())));
  Mt19937Source source(1);
  EXPECT_TRUE(source.SetState(text));
  return source;
}

// A shuffle that places only the deck's head makes every draw the whole shuffle makes: the head is
// the whole shuffle's, the cells after it as the swaps made leave them, and the same words are left,
// for decks up to and past the spans kept in a table, any number of cells placed, and words the
// spans reject (the widest word is below no limit but a power of two's), in the head and after it.
TEST(Random, PlacingAShufflesHeadDrawsWhatTheWholeShuffleDraws) {
  constexpr uint32_t kRejected = 0xffffffffu;
  std::vector<uint32_t> rejecting(700);
  std::mt19937 fill(8);
  for (uint32_t& w : rejecting) w = static_cast<uint32_t>(fill());
  for (const size_t k : {0, 5, 6, 20, 21, 22, 40, 53, 400}) rejecting[k] = kRejected;
  ASSERT_EQ(SourceDrawing(rejecting).RangeInt(0, 54), static_cast<int>(rejecting[1] % 54));  // the crafting works
  for (const bool crafted : {false, true})
    for (const int n : {0, 1, 2, 15, 54, 255, 256, 257, 600})
      for (const int placed : {0, 1, 15, n - 1, n, n + 3}) {
        if (placed < 0) continue;
        SCOPED_TRACE(fmt::format("crafted {} cells {} placed {}", crafted, n, placed));
        auto source = [&] { return crafted ? SourceDrawing(rejecting) : Mt19937Source(23); };
        Mt19937Source whole = source(), head = source(), reference = source();
        std::vector<int> wholeCells(static_cast<size_t>(n)), headCells(wholeCells.size()), want(wholeCells.size());
        for (int i = 0; i < n; ++i)
          wholeCells[static_cast<size_t>(i)] = headCells[static_cast<size_t>(i)] = want[static_cast<size_t>(i)] = i;
        for (int i = 0; i < n; ++i) {
          const int r = reference.RangeInt(i, n);
          if (i < placed) std::swap(want[static_cast<size_t>(i)], want[static_cast<size_t>(r)]);
        }
        whole.SwapEachWithLater(wholeCells);
        head.SwapFirstWithLater(headCells, static_cast<size_t>(placed));
        EXPECT_EQ(headCells, want);
        const size_t shown = std::min(static_cast<size_t>(placed), headCells.size());
        EXPECT_TRUE(
            std::equal(headCells.begin(), headCells.begin() + static_cast<std::ptrdiff_t>(shown), wholeCells.begin()));
        EXPECT_EQ(head.State(), reference.State());
        EXPECT_EQ(whole.State(), reference.State());
      }
  // A scripted source tapes the very draws of the whole shuffle, queued ones first.
  for (const bool queued : {false, true}) {
    ScriptedSource whole(ScriptedSource::Fallback::Seeded, 4), head(ScriptedSource::Fallback::Seeded, 4);
    if (queued) {
      whole.PushInts({53, 1});
      head.PushInts({53, 1});
    }
    std::vector<int> wholeCells(54), headCells(54);
    for (int i = 0; i < 54; ++i) wholeCells[static_cast<size_t>(i)] = headCells[static_cast<size_t>(i)] = i;
    whole.SwapEachWithLater(wholeCells);
    head.SwapFirstWithLater(headCells, 15);
    EXPECT_EQ(head.tape(), whole.tape()) << queued;
    EXPECT_TRUE(std::equal(headCells.begin(), headCells.begin() + 15, wholeCells.begin())) << queued;
    EXPECT_EQ(head.State(), whole.State());
  }
}

// A DrawSource over the generator takes its inline draw; over any other source, that source's
// RangeInt. Either way each value and the words left after it are those of RangeInt on the same
// source, for ranges in turn (empty ones included), small, kept and new wide spans, and once the
// draws are pointed at another source.
TEST(Random, ADrawSourceGivesTheSourcesOwnBoundedDraws) {
  struct Forwarding : RandomSource {
    explicit Forwarding(uint32_t seed) : inner(seed) {}
    int RangeInt(int lo, int hiExcl) override { return inner.RangeInt(lo, hiExcl); }
    float RangeFloat(float lo, float hiIncl) override { return inner.RangeFloat(lo, hiIncl); }
    std::string State() const override { return inner.State(); }
    Mt19937Source inner;
  };
  const std::vector<std::vector<std::pair<int, int>>> sequences{
      {{0, 10}, {0, 19}, {0, 10}, {0, 19}, {0, 22}},
      {{1, 8}, {0, 20}, {1, 8}, {3, 3}, {5, 2}, {0, 1}},
      {{0, 1000}, {0, 1000}, {0, 100000}, {0, 1000}, {-7, 300}},
      {{0, 1000}, {0, 5000}, {0, 7000}, {0, 1000}, {0, 5000}},
      {{INT_MIN, INT_MAX}, {INT_MIN, 0}, {0, INT_MAX}, {0, 255}, {0, 256}},
  };
  for (size_t s = 0; s < sequences.size(); ++s) {
    SCOPED_TRACE(s);
    Mt19937Source reference(31), twister(31), other(99), otherReference(99);
    Forwarding forwarding(31);
    DrawSource fast(&twister), slow(&forwarding);
    for (int round = 0; round < 3000; ++round)
      for (const auto& [lo, hi] : sequences[s]) {
        const int expected = reference.RangeInt(lo, hi);
        ASSERT_EQ(fast.Range(lo, hi), expected) << lo << ".." << hi << " round " << round;
        ASSERT_EQ(slow.Range(lo, hi), expected) << lo << ".." << hi << " round " << round;
      }
    EXPECT_EQ(twister.State(), reference.State());
    EXPECT_EQ(forwarding.State(), reference.State());
    fast.Reset(&other);
    EXPECT_EQ(fast.source(), &other);
    for (const auto& [lo, hi] : sequences[s]) EXPECT_EQ(fast.Range(lo, hi), otherReference.RangeInt(lo, hi));
    EXPECT_EQ(twister.State(), reference.State());
  }
  // A scripted source keeps its queue and its tape behind the draws.
  ScriptedSource scripted;
  scripted.PushInts({4, 0});
  DrawSource drawn(&scripted);
  EXPECT_EQ(drawn.Range(0, 10), 4);
  EXPECT_EQ(drawn.Range(0, 2), 0);
  EXPECT_EQ(scripted.tape().size(), 2u);
}

TEST(Random, AWordsReaderDrawsWhatSingleDrawsDrawAndHandsThePositionBack) {
  struct Case {
    std::vector<std::pair<int, int>> draws;  // one round of (lo, hiExcl)
    int before;                              // single draws taken before the reader opens
    int rounds;                              // rounds inside one reader
  };
  // clang-format off
  const std::vector<Case> cases{
      {{{0, 10}, {0, 7}},                                    0, 2000},  // the teaser's cell
      {{{1, 8}, {0, 20}},                                  623, 700},   // opens on a block's last word
      {{{0, 1000}, {0, 100000}, {0, 5000}, {-7, 300}},       5, 400},   // large spans, kept in turn
      {{{INT_MIN, INT_MAX}, {0, 256}, {3, 3}, {5, 2}},      17, 500},   // whole words and empty spans
      {{{0, 1}},                                           100, 10},    // draws that take a word each
  };
  // clang-format on
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    Mt19937Source reference(77), twister(77);
    for (int k = 0; k < c.before; ++k) ASSERT_EQ(twister.RangeInt(0, 3), reference.RangeInt(0, 3));
    {
      Mt19937Source::Words words(&twister);
      ASSERT_TRUE(words.active());
      for (int round = 0; round < c.rounds; ++round)
        for (const auto& [lo, hi] : c.draws)
          ASSERT_EQ(words.Draw(lo, hi), reference.RangeInt(lo, hi)) << lo << ".." << hi << " round " << round;
    }
    EXPECT_EQ(twister.State(), reference.State());
    // Readers of one draw each, across block ends: each hands its position to the next.
    for (int k = 0; k < 1500; ++k) {
      const auto& [lo, hi] = c.draws[static_cast<size_t>(k) % c.draws.size()];
      Mt19937Source::Words words(&twister);
      ASSERT_EQ(words.Draw(lo, hi), reference.RangeInt(lo, hi)) << "reader " << k;
    }
    EXPECT_EQ(twister.RangeInt(0, 1000), reference.RangeInt(0, 1000));
  }
  // A reader over no source draws nothing and changes nothing.
  Mt19937Source::Words none(nullptr);
  EXPECT_FALSE(none.active());
}

// Draws over changing spans (a deck's falling spans, two spans in turn) and float draws.
TEST(Random, EachSeedGivesTheSameStreamOfMixedAndFloatDraws) {
  struct Case {
    uint32_t seed;
    uint64_t mixedHash, floatHash;
  };
  const std::vector<Case> cases = {
      {1u, 0x3c50a86eff3072f2ull, 0x8a926be6f6429e9eull},
      {7u, 0x80b682698c5d551cull, 0x192294e3eaf1f62full},
      {20261218u, 0x89b1baf6f902d2b9ull, 0xe2c4801cc2d1e159ull},
      {0xffffffffu, 0xbda9bb1072d5efc0ull, 0xdac729098ae4876aull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    Mt19937Source src(c.seed);
    uint64_t hash = kFoldStart;
    for (int i = 0; i < kStreamLength; ++i) {
      const int k = i % 60;
      const int v = k < 52 ? src.RangeInt(k, 52) : k % 2 ? src.RangeInt(0, 100) : src.RangeInt(1, 8);
      hash = Fold(hash, static_cast<uint32_t>(v));
    }
    EXPECT_EQ(hash, c.mixedHash);
    hash = kFoldStart;
    for (int i = 0; i < kStreamLength; ++i) {
      const float f = i % 2 ? src.RangeFloat(0.f, 1.f) : src.RangeFloat(-2.5f, 7.f);
      uint32_t bits = 0;
      std::memcpy(&bits, &f, sizeof bits);
      hash = Fold(hash, bits);
    }
    EXPECT_EQ(hash, c.floatHash);
  }
}

// Spin journals store the state text, so its bytes stay what they were.
TEST(Random, TheStateTextKeepsItsBytes) {
  struct Case {
    int drawn;
    size_t size;
    uint64_t hash;
    const char* start;
  };
  const std::vector<Case> cases = {
      {0, 5619, 0x5113f137274a46ffull, "624:01352962:66ccc5ab:44"},
      {1, 5617, 0x97d36797b37e5fc9ull, "1:3b983859:6c1d3789:e202"},
      {623, 5619, 0x407a12da6e366fdbull, "623:3b983859:6c1d3789:e2"},
      {624, 5619, 0x4cacf93bd5303772ull, "624:3b983859:6c1d3789:e2"},
      {100000, 5619, 0x9dcd89799c61f443ull, "160:21002ceb:a427216e:12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn);
    Mt19937Source src(20261218u);
    for (int i = 0; i < c.drawn; ++i) src.RangeInt(0, 1000);
    const std::string text = src.State();
    uint64_t hash = kFoldStart;
    for (const unsigned char ch : text) hash = Fold(hash, ch);
    EXPECT_EQ(text.size(), c.size);
    EXPECT_EQ(hash, c.hash);
    EXPECT_EQ(text.substr(0, 24), c.start);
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

// The batch draws of a scripted source are its single draws: the queued results first (checked
// and taped one at a time), then the seeded fallback's, taped unless the tape is off.
TEST(ScriptedSource, BatchDrawsAreItsSingleDrawsQueuedFirst) {
  enum class Call { Fill, SwapDrawn, SwapLater };
  struct Case {
    const char* what;
    Call call;
    std::vector<int> queued;
    bool tapeKept;
  };
  const std::vector<Case> cases = {
      {"fill, nothing queued", Call::Fill, {}, true},
      {"fill, two queued", Call::Fill, {4, 0}, true},
      {"fill, tape off", Call::Fill, {3}, false},
      {"swap with drawn, nothing queued, tape off", Call::SwapDrawn, {}, false},
      {"swap with drawn, one queued", Call::SwapDrawn, {9}, true},
      {"swap with later, nothing queued, tape off", Call::SwapLater, {}, false},
      {"swap with later, two queued", Call::SwapLater, {5, 1}, true},
  };
  constexpr int kCells = 600;  // beyond one batch of 256
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedSource batched(ScriptedSource::Fallback::Seeded, 21), single(ScriptedSource::Fallback::Seeded, 21);
    batched.setTapeKept(c.tapeKept);
    for (const int v : c.queued) {
      batched.PushInt(v);
      single.PushInt(v);
    }
    std::vector<int> got(kCells), want(kCells);
    for (int i = 0; i < kCells; ++i) got[static_cast<size_t>(i)] = want[static_cast<size_t>(i)] = i;
    switch (c.call) {
      case Call::Fill:
        batched.FillBelow(10, got);
        for (int& v : want) v = single.RangeInt(0, 10);
        break;
      case Call::SwapDrawn:
        batched.SwapEachWithDrawn(got);
        for (size_t i = 0; i < want.size(); ++i)
          std::swap(want[i], want[static_cast<size_t>(single.RangeInt(0, kCells))]);
        break;
      case Call::SwapLater:
        batched.SwapEachWithLater(got);
        for (int i = 0; i < kCells; ++i)
          std::swap(want[static_cast<size_t>(i)], want[static_cast<size_t>(single.RangeInt(i, kCells))]);
        break;
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(batched.remaining(), 0u);
    EXPECT_EQ(batched.State(), single.State());
    if (c.tapeKept)
      EXPECT_EQ(batched.tape(), single.tape());
    else
      EXPECT_TRUE(batched.tape().empty());
  }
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
