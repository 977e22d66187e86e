/*
 * Draws random integers and floats from exchangeable sources and shuffles cells with them. Mt19937
 * makes blocks of 32-bit words, Mt19937Source turns them into bounded results by rejecting words
 * at or above a span's limit, and ScriptedSource plays queued results before falling back. Random
 * and ResultRandom each use their own installed source, or a fixed-seed one when none is
 * installed. The batched shuffles take one accepted result per cell in cell order, just as the
 * plain RandomSource loops do, and edits have to keep the two in step.
 */
#include "plat/random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "plat/log.h"

namespace plat {
namespace {

constexpr uint64_t kTwo32 = uint64_t{1} << 32;
constexpr uint32_t kFloatSteps = uint32_t{1} << 24;  // float draws use 2^24 + 1 evenly spaced values

RandomSource*& installedSource() {
  static RandomSource* s = nullptr;
  return s;
}

// Separate from the pointer above, so that installing a source for Random leaves the draws of
// ResultRandom alone.
RandomSource*& installedResultSource() {
  static RandomSource* s = nullptr;
  return s;
}

// The SplitMix64 finaliser. Each step can be undone, so different inputs give different outputs.
uint64_t Mix64(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void Mt19937::Seed(uint32_t seed) {
  state_[0] = seed;
  for (int i = 1; i < kN; ++i)
    state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<uint32_t>(i);
  // An index of kN means that no word of the block is left to hand out; words_ is not filled here.
  index_ = kN;
}

// The text is the decimal index, then for each word a ':' and eight lower-case hex digits, highest
// first, hence nine characters a word. The word 0x1a becomes ":0000001a". SetState reads this form
// back.
std::string Mt19937::State() const {
  // Written straight into a text sized once: a spin journal takes the state at every answer.
  const std::string index = fmt::format("{}", index_);
  std::string text(index.size() + kN * 9, ':');
  char* to = std::copy(index.begin(), index.end(), text.data());
  static constexpr char kHex[] = "0123456789abcdef";
  for (uint32_t word : state_) {
    ++to;  // the ':' already there
    for (int shift = 28; shift >= 0; shift -= 4) *to++ = kHex[word >> shift & 15];
  }
  return text;
}

// Parses into locals and touches the members only once the whole text has been accepted, so a
// false return leaves the generator as it was.
bool Mt19937::SetState(std::string_view text) {
  uint32_t words[kN];
  int index = 0;
  // Takes a number off the front of text. Nine digits at most keep v far from overflowing 64 bits,
  // and a tenth stays in text, where the check for ':' or for the end refuses it. No digits, or a
  // value above limit, is a failure.
  auto next = [&text](int base, uint64_t limit, uint64_t& out) {
    size_t n = 0;
    uint64_t v = 0;
    for (; n < text.size() && n < 9; ++n) {
      const char c = text[n];
      int digit = -1;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (base == 16 && c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      if (digit < 0) break;
      v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    if (n == 0 || v > limit) return false;
    text.remove_prefix(n);
    out = v;
    return true;
  };
  uint64_t v = 0;
  // The index may equal kN, which is what Seed leaves behind.
  if (!next(10, kN, v)) return false;
  index = static_cast<int>(v);
  for (uint32_t& word : words) {
    if (text.empty() || text.front() != ':') return false;
    text.remove_prefix(1);
    if (!next(16, 0xffffffffu, v)) return false;
    word = static_cast<uint32_t>(v);
  }
  if (!text.empty()) return false;
  std::copy(std::begin(words), std::end(words), state_);
  // The text carries only the raw state, so the tempered words have to be rebuilt before index_
  // points into them again.
  Temper();
  index_ = index;
  return true;
}

namespace {

// Four state words side by side (SSE2 on x86-64, NEON on ARM).
__extension__ typedef uint32_t Words4 __attribute__((vector_size(16)));

// Goes through memcpy because p need not be 16-byte aligned: Refill also loads from state_ + i +
// 1.
Words4 Load4(const uint32_t* p) {
  Words4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void Store4(uint32_t* p, Words4 v) { std::memcpy(p, &v, sizeof v); }

// One step of the recurrence, for a single word or four lanes alike. Zero minus the low bit of
// lower gives a mask without a branch: an odd lower gives all ones and applies the constant, an
// even one gives 0 and leaves it out.
template <class W>
W Twist(W upper, W lower, W far) {
  const W y = (upper & 0x80000000u) | (lower & 0x7fffffffu);
  return far ^ (y >> 1) ^ ((W{} - (lower & 1u)) & 0x9908b0dfu);
}

// Applied only to the words handed out. state_ keeps the untempered word, since the recurrence
// works on that.
template <class W>
W Tempered(W y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  return y ^ (y >> 18);
}

}  // namespace

void Mt19937::Refill() {
  constexpr int kM = 397;
  // Word i takes words i and i + 1 as they were and word i + kM (mod kN) as it is now: four at a
  // time read the next four before writing, and in the second run the far words were written at
  // least kN - kM > 4 steps earlier.
  constexpr int kFirst = kN - kM;  // words whose far word is still to be written
  // With the 624 words of MT19937, kFirst is 227 and kFirstWide 224.
  constexpr int kFirstWide = kFirst / 4 * 4;
  static_assert((kN - 1 - kFirst) % 4 == 0);
  // Each new word is final once made, so it is tempered in the same pass.
  auto put4 = [this](int i, Words4 word) {
    Store4(state_ + i, word);
    Store4(words_ + i, Tempered(word));
  };
  auto put = [this](int i, uint32_t word) {
    state_[i] = word;
    words_[i] = Tempered(word);
  };
  for (int i = 0; i < kFirstWide; i += 4)
    put4(i, Twist(Load4(state_ + i), Load4(state_ + i + 1), Load4(state_ + i + kM)));
  // Words 224 to 226 go one by one, because a group of four starting at 224 would read its last
  // far word past the end of state_.
  for (int i = kFirstWide; i < kFirst; ++i) put(i, Twist(state_[i], state_[i + 1], state_[i + kM]));
  for (int i = kFirst; i < kN - 1; i += 4)
    put4(i, Twist(Load4(state_ + i), Load4(state_ + i + 1), Load4(state_ + i - kFirst)));
  // The last word wraps round: its lower neighbour is state_[0], already renewed in this pass, as
  // the recurrence requires.
  put(kN - 1, Twist(state_[kN - 1], state_[0], state_[kM - 1]));
  index_ = 0;
}

// Rebuilds words_ from state_ as a whole. Refill tempers as it goes, so this is for a state set
// from elsewhere.
void Mt19937::Temper() {
  static_assert(kN % 4 == 0);
  for (int i = 0; i < kN; i += 4) Store4(words_ + i, Tempered(Load4(state_ + i)));
}

namespace {
// Every span below kSmallSpans rejects fewer than kSmallSpans words at the top of the range.
constexpr uint32_t kBelowEverySmallLimit = static_cast<uint32_t>(kTwo32 - detail::kSmallSpans);
// SwapFirstWithLater skips the table look-up on the strength of this bound, so it is proved
// against the table at compile time. Entry 0 is left out, as no draw there has a span of zero.
static_assert([] {
  for (uint32_t span = 1; span < detail::kSmallSpans; ++span)
    if (detail::kSmallSpanInfo[span].limit < kBelowEverySmallLimit) return false;
  return true;
}());
}  // namespace

// Fills two slots in turn, so two spans used alternately can both stay cached. The reference
// returned points into a slot that the second call after this one overwrites.
[[gnu::noinline]] const Mt19937Source::SpanInfo& Mt19937Source::NewSpan(uint32_t span) {
  SpanInfo& info = spans_[nextSpan_];
  nextSpan_ ^= 1;
  info = detail::InfoOf(span);
  return info;
}

// A span of zero or less gives all zeros and takes no words from the generator.
void Mt19937Source::FillBelow(int span, std::span<int> out) {
  if (span <= 0) {
    std::fill(out.begin(), out.end(), 0);
    return;
  }
  const SpanInfo info = detail::InfoOf(static_cast<uint32_t>(span));
  size_t k = 0;
  while (k < out.size()) {
    // The loop relies on Pending offering at least one word each time round; with an empty block
    // it would not end.
    const std::span<const uint32_t> words = engine_.Pending();
    size_t used = 0;
    while (used < words.size() && k < out.size()) {
      const uint32_t x = words[used++];
      if (x < info.limit) out[k++] = static_cast<int>(detail::Residue(info, x));
    }
    // Rejected words count as used too, so the generator moves on by exactly the words looked at.
    engine_.Skip(used);
  }
}

// Swaps each cell in turn with one drawn from all n cells, earlier ones included, so the span
// stays the same throughout and one look-up serves the whole call.
void Mt19937Source::SwapEachWithDrawn(std::span<int> cells) {
  const size_t n = cells.size();
  if (n == 0) return;
  const SpanInfo info = InfoFor(static_cast<uint32_t>(n));
  int* const cell = cells.data();
  size_t j = 0;
  while (j < n) {
    const std::span<const uint32_t> words = engine_.Pending();
    size_t used = 0;
    while (used < words.size() && j < n) {
      const uint32_t x = words[used++];
      if (x >= info.limit) continue;
      const size_t k = detail::Residue(info, x);
      const int held = cell[j];
      cell[j] = cell[k];
      cell[k] = held;
      ++j;
    }
    engine_.Skip(used);
  }
}

void Mt19937Source::SwapEachWithLater(std::span<int> cells) { SwapFirstWithLater(cells, cells.size()); }

// Settles only the first placed cells, but draws for all of them, so the generator ends at the
// same point whatever placed is. With 5 cells and placed 2, cell 0 picks among 5 and cell 1 among
// 4; the spans 3, 2 and 1 are then drawn without a swap.
void Mt19937Source::SwapFirstWithLater(std::span<int> cells, size_t placed) {
  const size_t n = cells.size();
  placed = std::min(placed, n);
  int* const cell = cells.data();
  size_t i = 0;
  // Spans too wide for the table, one draw at a time.
  for (; i < n && n - i >= detail::kSmallSpans; ++i) {
    const size_t r = i + Below(n - i);
    if (i < placed) std::swap(cell[i], cell[r]);
  }
  while (i < n) {
    const std::span<const uint32_t> words = engine_.Pending();
    size_t used = 0;
    for (; used < words.size() && i < placed; ++used) {
      const SpanInfo& info = detail::kSmallSpanInfo[n - i];
      const uint32_t x = words[used];
      if (x >= info.limit) continue;  // rejected: the next word is drawn for the same span
      const size_t r = i + detail::Residue(info, x);
      const int held = cell[i];
      cell[i] = cell[r];
      cell[r] = held;
      ++i;
    }
    // Past the placed cells only the words taken matter: each span takes words until one is
    // below its limit. Nearly every word is below every small span's limit, which spares the
    // look-up of the span's.
    for (; used < words.size() && i < n; ++used) {
      const uint32_t x = words[used];
      if (x >= kBelowEverySmallLimit) [[unlikely]]
        if (x >= detail::kSmallSpanInfo[n - i].limit) continue;
      ++i;
    }
    engine_.Skip(used);
  }
}

int Mt19937Source::RangeInt(int lo, int hiExcl) { return Draw(lo, hiExcl); }

float Mt19937Source::RangeFloat(float lo, float hiIncl) {
  // Written as a negated test so that a NaN bound also ends here.
  if (!(hiIncl > lo)) return lo;
  const uint32_t k = Below(uint64_t{kFloatSteps} + 1);
  // The top step returns the bound itself, so the upper end can be reached without rounding. In
  // the range 0 to 1, k = 2^23 gives 0.5.
  if (k == kFloatSteps) return hiIncl;
  // Worked out in double, where the difference of two finite floats cannot overflow.
  const double r = double{lo} + (double{hiIncl} - double{lo}) * (static_cast<double>(k) / kFloatSteps);
  const float f = static_cast<float>(r);
  // An infinite bound can make r NaN, and rounding to float can step past a bound; both are
  // brought back into the range.
  if (std::isnan(f) || f < lo) return lo;
  if (f > hiIncl) return hiIncl;
  return f;
}

// A queued result is used up even when its type or value does not fit, so a bad entry costs one
// draw and the next draw sees the entry after it. An empty range returns before queue or tape is
// touched. The last field recorded tells a scripted result from a fallback one.
int ScriptedSource::RangeInt(int lo, int hiExcl) {
  if (hiExcl <= lo) return lo;
  if (!queue_.empty()) {
    auto next = queue_.front();
    queue_.pop_front();
    if (const int* v = std::get_if<int>(&next)) {
      if (*v >= lo && *v < hiExcl) {
        Record({Kind::Int, double(lo), double(hiExcl), double(*v), true});
        return *v;
      }
      Log::Error(
          fmt::format("ScriptedSource.RangeInt():: scripted result {} is outside Range({}, {})", *v, lo, hiExcl));
    } else {
      Log::Error(fmt::format("ScriptedSource.RangeInt():: scripted float {} given to the int draw Range({}, {})",
                             std::get<float>(next), lo, hiExcl));
    }
  } else if (fallback_ == Fallback::Fail) {
    Log::Error(fmt::format("ScriptedSource.RangeInt():: no scripted result left for Range({}, {})", lo, hiExcl));
  }
  // Fail has only logged by now; the draw still has to return something inside the range, and lo
  // is.
  const int r = fallback_ == Fallback::Seeded ? seeded_.RangeInt(lo, hiExcl) : lo;
  Record({Kind::Int, double(lo), double(hiExcl), double(r), false});
  return r;
}

float ScriptedSource::RangeFloat(float lo, float hiIncl) {
  if (!(hiIncl > lo)) return lo;
  if (!queue_.empty()) {
    auto next = queue_.front();
    queue_.pop_front();
    if (const float* v = std::get_if<float>(&next)) {
      // Unlike the int draw, the upper bound itself is a valid result.
      if (*v >= lo && *v <= hiIncl) {
        Record({Kind::Float, double(lo), double(hiIncl), double(*v), true});
        return *v;
      }
      Log::Error(
          fmt::format("ScriptedSource.RangeFloat():: scripted result {} is outside Range({}, {})", *v, lo, hiIncl));
    } else {
      Log::Error(fmt::format("ScriptedSource.RangeFloat():: scripted int {} given to the float draw Range({}, {})",
                             std::get<int>(next), lo, hiIncl));
    }
  } else if (fallback_ == Fallback::Fail) {
    Log::Error(fmt::format("ScriptedSource.RangeFloat():: no scripted result left for Range({}, {})", lo, hiIncl));
  }
  const float r = fallback_ == Fallback::Seeded ? seeded_.RangeFloat(lo, hiIncl) : lo;
  Record({Kind::Float, double(lo), double(hiIncl), double(r), false});
  return r;
}

void ScriptedSource::FillBelow(int span, std::span<int> out) {
  size_t k = 0;
  // Queued results are checked and taped one at a time; the seeded rest comes in one batch.
  while (k < out.size() && (!queue_.empty() || fallback_ == Fallback::Fail)) out[k++] = RangeInt(0, span);
  if (k == out.size()) return;
  const std::span<int> rest = out.subspan(k);
  // Reached only with the queue empty and a fallback other than Fail.
  seeded_.FillBelow(span, rest);
  // Nothing is taped for an empty span, in line with RangeInt, which returns before recording.
  if (span > 0 && tapeKept_)
    for (const int v : rest) Record({Kind::Int, 0, double(span), double(v), false});
}

void ScriptedSource::SwapEachWithDrawn(std::span<int> cells) {
  // The seeded source may do the whole shuffle only when Unscripted allows it. Otherwise the base
  // version runs, whose draws come back through this class and so use the queue and the tape.
  if (Unscripted()) return seeded_.SwapEachWithDrawn(cells);
  RandomSource::SwapEachWithDrawn(cells);
}

void ScriptedSource::SwapEachWithLater(std::span<int> cells) {
  if (Unscripted()) return seeded_.SwapEachWithLater(cells);
  RandomSource::SwapEachWithLater(cells);
}

void ScriptedSource::SwapFirstWithLater(std::span<int> cells, size_t placed) {
  if (Unscripted()) return seeded_.SwapFirstWithLater(cells, placed);
  RandomSource::SwapFirstWithLater(cells, placed);
}

// Draws in batches that fit a stack buffer: 600 cells take 256, 256 and 88. Drawing ahead of the
// swaps changes nothing, since the draws do not depend on the cells.
void RandomSource::SwapEachWithDrawn(std::span<int> cells) {
  const int n = static_cast<int>(cells.size());
  int drawn[256];
  for (int from = 0; from < n; from += static_cast<int>(std::size(drawn))) {
    const std::span<int> batch(drawn, static_cast<size_t>(std::min(n - from, static_cast<int>(std::size(drawn)))));
    FillBelow(n, batch);
    for (size_t j = 0; j < batch.size(); ++j)
      std::swap(cells[static_cast<size_t>(from) + j], cells[static_cast<size_t>(batch[j])]);
  }
}

// A Fisher-Yates shuffle. The range starts at i itself, so a cell may stay where it is, and even
// the last cell asks for its draw.
void RandomSource::SwapEachWithLater(std::span<int> cells) {
  const int n = static_cast<int>(cells.size());
  for (int i = 0; i < n; ++i) std::swap(cells[static_cast<size_t>(i)], cells[static_cast<size_t>(RangeInt(i, n))]);
}

void RandomSource::SwapFirstWithLater(std::span<int> cells, size_t placed) {
  const int n = static_cast<int>(cells.size());
  for (int i = 0; i < n; ++i) {
    // Drawn outside the test on placed, so that the number of draws depends on the cell count
    // alone.
    const int r = RangeInt(i, n);
    if (static_cast<size_t>(i) < placed) std::swap(cells[static_cast<size_t>(i)], cells[static_cast<size_t>(r)]);
  }
}

int Random::Range(int lo, int hiExcl) {
  if (hiExcl <= lo) return lo;
  return Source().RangeInt(lo, hiExcl);
}

float Random::Range(float lo, float hiIncl) {
  if (!(hiIncl > lo)) return lo;
  return Source().RangeFloat(lo, hiIncl);
}

float Random::value() { return Source().RangeFloat(0.0f, 1.0f); }

// The source is not owned: it has to outlive its use here, and null brings back the fallback.
void Random::SetSource(RandomSource* source) { installedSource() = source; }

RandomSource& Random::Source() {
  // Used only when no source is installed; a fixed seed keeps even that deterministic.
  static Mt19937Source fallback(20261218u);
  return installedSource() ? *installedSource() : fallback;
}

// Unlike Random::Range, this passes empty ranges on as well, so the source has to handle them.
int ResultRandom::Range(int lo, int hiExcl) { return Source().RangeInt(lo, hiExcl); }

float ResultRandom::Range(float lo, float hiIncl) { return Source().RangeFloat(lo, hiIncl); }

void ResultRandom::SetSource(RandomSource* source) { installedResultSource() = source; }

RandomSource& ResultRandom::Source() {
  static Mt19937Source fallback(StreamSeed(20261218u, 0));
  return installedResultSource() ? *installedResultSource() : fallback;
}

// Mixes the seed before folding in the stream number, so that neighbouring seeds or streams do not
// give related results. Stream 0 adds nothing and depends on the seed alone. The upper half of the
// mixed value is returned.
uint32_t StreamSeed(uint64_t seed, uint64_t stream) {
  return static_cast<uint32_t>(Mix64(Mix64(seed + 0x9E3779B97F4A7C15ull) ^ (stream * 0xD1B54A32D192ED03ull)) >> 32);
}

// SplitMix64: a counter put through a mixer. The step is odd, so the counter passes through all
// 2^64 values before repeating, and any seed will do, zero included.
uint64_t SeededRandom::Step() {
  state_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int SeededRandom::Next() {
  for (;;) {
    // Keeps the top 31 bits and draws again for the largest value, so results run from 0 to
    // 2147483646.
    const uint64_t v = Step() >> 33;
    if (v != 0x7FFFFFFFu) return static_cast<int>(v);
  }
}

int SeededRandom::Next(int maxExcl) {
  if (maxExcl <= 0) {
    if (maxExcl < 0) Log::Error(fmt::format("SeededRandom.Next():: negative bound {}; returning 0", maxExcl));
    return 0;
  }
  const uint64_t span = static_cast<uint64_t>(maxExcl);
  // The largest multiple of span that fits in 32 bits. For a bound of 10 it is 4294967290; the six
  // words above it are drawn again, since they would make 0 to 5 slightly more likely than 6 to 9.
  const uint64_t limit = kTwo32 - kTwo32 % span;
  for (;;) {
    const uint64_t x = Step() >> 32;
    if (x < limit) return static_cast<int>(x % span);
  }
}

// Scales 53 bits, as many as a double holds exactly, so the result is at least 0 and stays below
// 1.
double SeededRandom::NextDouble() { return static_cast<double>(Step() >> 11) * 0x1.0p-53; }

}  // namespace plat
