#pragma once
// Random draws. The game draws through the one shared source behind the Random facade; the engine
// installs a seeded Mt19937Source, tests install a ScriptedSource to force outcomes.
// Bounded integer draws use rejection sampling (no modulo bias). Real draws include the upper bound.
// A range with hi <= lo gives lo and consumes no draw.
#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace plat {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // lo <= result < hiExcl; lo when hiExcl <= lo.
  virtual int RangeInt(int lo, int hiExcl) = 0;
  // lo <= result <= hiIncl; lo when hiIncl <= lo.
  virtual float RangeFloat(float lo, float hiIncl) = 0;
  // The values out.size() calls of RangeInt(0, span) give, in order (all 0 when span <= 0).
  virtual void FillBelow(int span, std::span<int> out) {
    for (int& v : out) v = RangeInt(0, span);
  }
  // Swaps each cell in turn, first to last, with one drawn from all of them: the draws of
  // cells.size() calls of RangeInt(0, cells.size()), taken in batches.
  virtual void SwapEachWithDrawn(std::span<int> cells);
  // Swaps each cell in turn, first to last, with one drawn from itself and the cells after it (a
  // deck's shuffle): the draws of RangeInt(i, cells.size()) for i = 0, 1, ...
  virtual void SwapEachWithLater(std::span<int> cells);
  // Every draw of SwapEachWithLater(cells), in order, but only the first `placed` cells swapped
  // into place (a deal that shows the deck's head): the later cells are left as the last swap
  // made leaves them.
  virtual void SwapFirstWithLater(std::span<int> cells, size_t placed);
  // The state the following draws come from, as the text of an Mt19937Source whose draws are the
  // same (see Mt19937::State); empty when the source cannot be resumed so.
  virtual std::string State() const { return {}; }
};

// The 32-bit Mersenne Twister: for a seed, the very words std::mt19937 gives, with its state
// held in 32-bit words (the standard engine keeps 64-bit ones here). The state is refilled four
// words at a time and the whole block tempered at once, so a word costs a load.
class Mt19937 {
 public:
  explicit Mt19937(uint32_t seed) { Seed(seed); }
  void Seed(uint32_t seed);
  // The whole generator state as text (the position, then the 624 words in hex), and back: the
  // words after SetState(State()) are the words that followed the State() call. SetState returns
  // false, changing nothing, for text that is not a state.
  std::string State() const;
  bool SetState(std::string_view text);
  uint32_t operator()() {
    if (index_ >= kN) Refill();
    return words_[index_++];
  }
  // The words that follow, without taking them (at least one); Skip(n) takes the first n of them.
  std::span<const uint32_t> Pending() {
    if (index_ >= kN) Refill();
    return {words_ + index_, static_cast<size_t>(kN - index_)};
  }
  void Skip(size_t n) { index_ += static_cast<int>(n); }

 private:
  friend class Mt19937Source;  // its Words reader walks the block with a position of its own
  static constexpr int kN = 624;
  void Refill();
  void Temper();
  uint32_t state_[kN];
  uint32_t words_[kN];  // state_ tempered: the words handed out
  int index_ = kN;
};

namespace detail {
// What a bounded draw over one span needs: the largest multiple of span accepted, and the
// multiplier that takes a residue without a division.
struct SpanInfo {
  uint64_t span = 0;
  uint64_t limit = 0;
  uint64_t inverse = 0;
};
// x mod span: one multiplication by the span's inverse, exact for every 32-bit word and span.
constexpr uint32_t Residue(const SpanInfo& info, uint32_t x) {
  __extension__ using U128 = unsigned __int128;
  return static_cast<uint32_t>((static_cast<U128>(info.inverse * x) * static_cast<uint32_t>(info.span)) >> 64);
}
constexpr SpanInfo InfoOf(uint32_t span) {
  SpanInfo info;
  info.span = span;
  info.inverse = ~uint64_t{0} / span + 1;
  // 2^32 mod span, from (2^32 - 1) mod span without a second division.
  const uint64_t top = Residue(info, 0xffffffffu) + 1;
  info.limit = (uint64_t{1} << 32) - (top == span ? 0 : top);
  return info;
}
// Spans below kSmallSpans (a deck's shuffle draws against every one of them in turn) are read
// from this table, built at compile time.
inline constexpr uint32_t kSmallSpans = 256;
inline constexpr auto kSmallSpanInfo = [] {
  std::array<SpanInfo, kSmallSpans> small{};
  for (uint32_t span = 1; span < kSmallSpans; ++span) small[span] = InfoOf(span);
  return small;
}();
}  // namespace detail

// std::mt19937 words, turned into bounded values by our own (portable, deterministic) mapping.
class Mt19937Source final : public RandomSource {
 public:
  explicit Mt19937Source(uint32_t seed) : engine_(seed) {}
  // RangeInt's draw, inline and without a virtual call, for code that holds this source itself
  // (see DrawSource): the same value from the same words.
  int Draw(int lo, int hiExcl) {
    if (hiExcl <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(int64_t{hiExcl} - int64_t{lo});
    return static_cast<int>(int64_t{lo} + Below(span));
  }
  class Words;
  int RangeInt(int lo, int hiExcl) override;
  float RangeFloat(float lo, float hiIncl) override;
  void FillBelow(int span, std::span<int> out) override;
  // Each word drawn goes straight to its swap, with no batch in between.
  void SwapEachWithDrawn(std::span<int> cells) override;
  void SwapEachWithLater(std::span<int> cells) override;
  // Small spans from the words pending; a draw whose cell is not placed only tests its word.
  void SwapFirstWithLater(std::span<int> cells, size_t placed) override;
  void Reseed(uint32_t seed) { engine_.Seed(seed); }
  // The draws that follow, as text (see Mt19937::State).
  std::string State() const override { return engine_.State(); }
  bool SetState(std::string_view text) { return engine_.SetState(text); }

 private:
  using SpanInfo = detail::SpanInfo;
  // Uniform in [0, span), span >= 1.
  uint32_t Below(uint64_t span) {
    if (span >= (uint64_t{1} << 32)) return static_cast<uint32_t>(engine_());
    // Accept only words below the largest multiple of span, so every residue is equally likely.
    const SpanInfo& info = InfoFor(static_cast<uint32_t>(span));
    for (;;) {
      const uint32_t x = engine_();
      if (x < info.limit) return detail::Residue(info, x);
    }
  }
  // Small spans from the table; larger ones through the last two spans kept (draws often
  // alternate between two ranges).
  const SpanInfo& InfoFor(uint32_t span) {
    if (span < detail::kSmallSpans) return detail::kSmallSpanInfo[span];
    if (spans_[0].span == span) return spans_[0];
    if (spans_[1].span == span) return spans_[1];
    return NewSpan(span);
  }
  // A span in neither kept entry: computed into the older one.
  const SpanInfo& NewSpan(uint32_t span);
  Mt19937 engine_;
  SpanInfo spans_[2];
  int nextSpan_ = 0;  // the entry a new span replaces
};

// Mt19937Source::Draw's values, for a loop that draws and stores in turn: the position in the
// block is held here, where a store through an int pointer cannot reach it, instead of being read
// back from the generator after every store; it goes back to the source when the reader ends.
// While a reader lives, every draw from its source must go through it. A reader over no source
// (null) is allowed, for code that draws elsewhere when the source is not this one; it must not
// draw.
class Mt19937Source::Words {
 public:
  explicit Words(Mt19937Source* source) : source_(source), index_(source ? source->engine_.index_ : 0) {}
  ~Words() {
    if (source_) source_->engine_.index_ = index_;
  }
  bool active() const { return source_ != nullptr; }
  Words(const Words&) = delete;
  Words& operator=(const Words&) = delete;
  int Draw(int lo, int hiExcl) {
    if (hiExcl <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(int64_t{hiExcl} - int64_t{lo});
    return static_cast<int>(int64_t{lo} + Below(span));
  }

 private:
  uint32_t Word() {
    if (index_ >= Mt19937::kN) {
      source_->engine_.Refill();
      index_ = 0;
    }
    return source_->engine_.words_[index_++];
  }
  // Mt19937Source::Below over this reader's words.
  uint32_t Below(uint64_t span) {
    if (span >= (uint64_t{1} << 32)) return Word();
    const SpanInfo& info = source_->InfoFor(static_cast<uint32_t>(span));
    for (;;) {
      const uint32_t x = Word();
      if (x < info.limit) return detail::Residue(info, x);
    }
  }
  Mt19937Source* source_;
  int index_;
};

// A source's bounded draws, made through Mt19937Source::Draw when the source is the Mersenne
// Twister (the type is looked up once, not per draw) and through RangeInt otherwise.
class DrawSource {
 public:
  explicit DrawSource(RandomSource* source = nullptr) { Reset(source); }
  void Reset(RandomSource* source) {
    source_ = source;
    twister_ = dynamic_cast<Mt19937Source*>(source);
  }
  RandomSource* source() const { return source_; }
  // source()->RangeInt(lo, hiExcl); source() must not be null.
  int Range(int lo, int hiExcl) const { return twister_ ? twister_->Draw(lo, hiExcl) : source_->RangeInt(lo, hiExcl); }

 private:
  RandomSource* source_ = nullptr;
  Mt19937Source* twister_ = nullptr;
};

// Results queued by a test, handed out in order. Each queued result must match the kind of the
// call and lie in its range; otherwise an error is logged and the fallback answers. Every draw is
// recorded on the tape unless the tape is switched off (a long run nobody reads it in). When the
// queue is empty the fallback answers: a seeded source, or (Fail) a logged error and lo. Batch
// draws take the queued results first, then hand the rest to the seeded fallback whole.
class ScriptedSource : public RandomSource {
 public:
  enum class Kind { Int, Float };
  enum class Fallback { Seeded, Fail };
  struct Draw {
    Kind kind;
    double lo;
    double hi;
    double result;
    bool scripted;  // false when the fallback answered
    bool operator==(const Draw&) const = default;
  };

  explicit ScriptedSource(Fallback fallback = Fallback::Fail, uint32_t seed = 1) : fallback_(fallback), seeded_(seed) {}

  void PushInt(int v) { queue_.emplace_back(v); }
  void PushInts(std::initializer_list<int> vs) {
    for (int v : vs) PushInt(v);
  }
  void PushFloat(float v) { queue_.emplace_back(v); }

  class Words;
  int RangeInt(int lo, int hiExcl) override;
  float RangeFloat(float lo, float hiIncl) override;
  void FillBelow(int span, std::span<int> out) override;
  void SwapEachWithDrawn(std::span<int> cells) override;
  void SwapEachWithLater(std::span<int> cells) override;
  void SwapFirstWithLater(std::span<int> cells, size_t placed) override;

  size_t remaining() const { return queue_.size(); }
  // The seeded fallback's state while nothing is queued; empty otherwise.
  std::string State() const override {
    return queue_.empty() && fallback_ == Fallback::Seeded ? seeded_.State() : std::string();
  }
  const std::vector<Draw>& tape() const { return tape_; }
  void clearTape() { tape_.clear(); }
  // Off: draws are no longer recorded (the tape keeps what it holds).
  void setTapeKept(bool kept) { tapeKept_ = kept; }

 private:
  // Nothing queued and a seeded fallback with no tape to write: batches go to it whole.
  bool Unscripted() const { return queue_.empty() && fallback_ == Fallback::Seeded && !tapeKept_; }
  void Record(const Draw& draw) {
    if (tapeKept_) tape_.push_back(draw);
  }
  Fallback fallback_;
  bool tapeKept_ = true;
  Mt19937Source seeded_;
  std::deque<std::variant<int, float>> queue_;
  std::vector<Draw> tape_;
};

// random.SwapEachWithDrawn(cells).
inline void SwapEachWithDrawn(RandomSource& random, std::span<int> cells) { random.SwapEachWithDrawn(cells); }

// The game's shared source.
struct Random {
  static int Range(int lo, int hiExcl);
  static float Range(float lo, float hiIncl);
  // In [0, 1], both ends included.
  static float value();
  // nullptr restores the process default (an Mt19937Source with a fixed seed).
  static void SetSource(RandomSource* source);
  static RandomSource& Source();
};

// The result stream: the draws that decide a spin's outcome (strip positions, weight tables, dealt
// cards, a player's choice as a test makes it), apart from the shared source that presentation
// draws from (filler symbols, table players, effects), so that a seed fixes the sequence of
// outcomes however the presentation runs. The engine installs a Mt19937Source seeded with
// StreamSeed(seed, 0); a machine's maths run gives each block of spins a source of its own.
struct ResultRandom {
  static int Range(int lo, int hiExcl);
  static float Range(float lo, float hiIncl);
  // nullptr restores the process default (an Mt19937Source with a fixed seed).
  static void SetSource(RandomSource* source);
  static RandomSource& Source();
};

// The seed of stream `stream` of a run seeded with `seed`: both mixed by the SplitMix64
// finaliser, so neighbouring streams and seeds give unrelated sequences.
uint32_t StreamSeed(uint64_t seed, uint64_t stream);

// A small deterministic generator owned by the code that makes it (e.g. the fixed-order shuffle,
// which makes a new one with seed 1 at each call). Algorithm: SplitMix64 over a 64-bit state
// started at the seed (sign-extended); each step adds 0x9E3779B97F4A7C15 and mixes the state with
// the SplitMix64 finaliser. Next() takes the top 31 bits of a step, redrawing the single value
// 2^31 - 1; Next(max) and NextDouble() are defined on top of the 64-bit steps.
class SeededRandom {
 public:
  explicit SeededRandom(int seed) : state_(static_cast<uint64_t>(static_cast<int64_t>(seed))) {}
  // 0 <= result < 2^31 - 1.
  int Next();
  // 0 <= result < maxExcl, without modulo bias; 0 when maxExcl <= 0 (negative logs an error).
  int Next(int maxExcl);
  // 0 <= result < 1, 53 random bits.
  double NextDouble();

 private:
  uint64_t Step();
  uint64_t state_;
};

}  // namespace plat
