// S013's free-game rate taken exactly from its own base draw: every path of draws the draw can take
// is walked and weighted, instead of sampled.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/reels/IntGrid.h"
#include "engine/reels/ReelSetInfo.h"
#include "S013Draws.h"
#include "plat/random.h"

namespace {

// Answers a draw's calls from a fixed list of values; at the first call past the list it stops the
// draw, keeping the call's range and how many draws the cell being filled has taken.
class PrefixSource : public plat::RandomSource {
 public:
  struct Stop {};
  PrefixSource(const std::vector<int>& prefix, const IntGrid& window) : prefix_(prefix), window_(window) {}

  int RangeInt(int lo, int hiExcl) override {
    int filled = 0;
    for (int c : window_.cells()) filled += c >= 0 ? 1 : 0;
    if (filled != filled_) {
      filled_ = filled;
      cellStart_ = at_;
    }
    if (at_ < prefix_.size()) return prefix_[at_++];
    lo_ = lo;
    hi_ = hiExcl;
    onCell_ = static_cast<int>(at_ - cellStart_);
    throw Stop{};
  }
  float RangeFloat(float lo, float) override { return lo; }

  int lo_ = 0, hi_ = 0, onCell_ = 0;

 private:
  const std::vector<int>& prefix_;
  const IntGrid& window_;
  size_t at_ = 0;
  int filled_ = 0;
  size_t cellStart_ = 0;
};

// The probability that the draw's window wins the free games, over every path of its draws. A
// path is replayed from the start up to its next draw; the draw's state there is the window it
// has filled (cells not yet written hold -1; the ten normal symbols are alike to every rule of the
// draw, so they count as one) and the draws spent on the cell it is filling, so a state reached by
// another path is walked once.
class FreeGameOdds {
 public:
  explicit FreeGameOdds(video::DrawSettings settings) : settings_(std::move(settings)) {}

  double Walk(std::vector<int>& prefix) {
    IntGrid window(settings_.rows, settings_.reels, -1);
    std::vector<int> wilds;
    PrefixSource source(prefix, window);
    try {
      s013::DrawBaseWindow(source, settings_, window, wilds);
    } catch (const PrefixSource::Stop&) {
      const uint64_t key = KeyOf(window, source);
      if (const auto it = memo_.find(key); it != memo_.end()) return it->second;
      double sum = 0;
      for (int v = source.lo_; v < source.hi_; ++v) {
        prefix.push_back(v);
        sum += Walk(prefix);
        prefix.pop_back();
      }
      const double p = sum / (source.hi_ - source.lo_);
      memo_.emplace(key, p);
      return p;
    }
    ++windows_;
    ReelSetInfo info;
    bool free = false;
    bool bonus = false;
    video::SpecialTriggers(settings_, s013::kBonusSymbol, window, info, free, bonus);
    return free ? 1.0 : 0.0;
  }
  long windows() const { return windows_; }

 private:
  // Three bits a cell (its symbol's class), then the draws on the cell and the draw's range.
  uint64_t KeyOf(const IntGrid& window, const PrefixSource& at) {
    uint64_t key = 0;
    for (int c : window.cells()) {
      const int symbol = c >= 0 && c < settings_.normalCount ? 0 : c;
      auto [it, added] = classes_.emplace(symbol, static_cast<int>(classes_.size()));
      key = key * 8 + static_cast<uint64_t>(it->second);
    }
    return ((key * 16 + static_cast<uint64_t>(at.onCell_)) * 1024 + static_cast<uint64_t>(at.lo_)) * 1024 +
           static_cast<uint64_t>(at.hi_);
  }

  video::DrawSettings settings_;
  std::map<int, int> classes_;
  std::unordered_map<uint64_t, double> memo_;
  long windows_ = 0;
};

// The free games need a free-game symbol on each of reels 1 to 3, each reel drawing one in a cell
// with probability 5 % until it holds one: (1 - 0.95^3)^3, once in 344.68 spins. Reels 4 and 5 are
// drawn after them and hold none, so the walk stops at three reels. The draw gives exactly that
// figure; a maths run's "once in 345.7" (or 346 to 347) over 10^8 spins is its sampling spread:
// about 290,000 triggers put one standard deviation of the figure at 0.64 spins.
TEST(S013Draws, TheFreeGamesAreWonOnceIn344Point68SpinsExactly) {
  video::DrawSettings three = s013::Draw();
  three.reels = 3;
  FreeGameOdds odds(three);
  std::vector<int> prefix;
  const double p = odds.Walk(prefix);
  const double perReel = 1 - std::pow(0.95, 3);
  EXPECT_NEAR(p, perReel * perReel * perReel, 1e-12);
  EXPECT_NEAR(1 / p, 344.68, 0.005);
  EXPECT_GT(odds.windows(), 0);
}

}  // namespace
