/*
 * Decides from the landed cells when a later reel waits, and starts and ends the effect that goes
 * with it. Waits and Landed both ask SetOff, which uses the rule's own test or else tries its
 * counts through Reached. Landed keeps one flag per rule in shown_, so an effect is ended only
 * where it was started. Reset clears these flags but stops no sound and hides no clip.
 */
#include "engine/reels/Teaser.h"

#include <algorithm>

#include "core/SoundManager.h"

namespace teaser {

namespace {

bool Holds(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

// Whether the counted rows of `reel` show one of the count's symbols.
bool Shows(const Count& count, const IntGrid& cells, int reel) {
  for (int row = 0; row < cells.rows(); ++row)
    if ((count.rows.empty() || Holds(count.rows, row)) && Holds(count.symbols, cells(row, reel))) return true;
  return false;
}

// A reel adds at most one, however many of its rows match. With waiting 4 and no reel list, reels
// 0 to 3 may count, and a threshold of 2 needs two of them.
bool Reached(const Count& count, int reelIndex, int waiting, const IntGrid& cells) {
  int n = 0;
  for (int reel = 0; reel <= reelIndex && reel < cells.cols(); ++reel) {
    const bool counted = count.reels.empty() ? reel < waiting : Holds(count.reels, reel);
    if (counted && Shows(count, cells, reel)) ++n;
  }
  return n >= count.threshold;
}

SoundManager* Sound() { return SoundManager::HasInstance() ? SoundManager::Instance() : nullptr; }

}  // namespace

void Table::Reset() { shown_.assign(rules.size(), 0); }

bool Table::SetOff(const Rule& rule, int reelIndex, int lastReel, const IntGrid& cells) {
  if (rule.test) return rule.test(reelIndex, cells);
  const int waiting = Waiting(rule, lastReel);
  return std::any_of(rule.any.begin(), rule.any.end(),
                     [&](const Count& count) { return Reached(count, reelIndex, waiting, cells); });
}

bool Table::Waits(int reelIndex, int lastReel, const IntGrid& cells) const {
  return std::any_of(rules.begin(), rules.end(), [&](const Rule& rule) {
    return reelIndex + 1 == Waiting(rule, lastReel) && SetOff(rule, reelIndex, lastReel, cells);
  });
}

void Table::Landed(int reelIndex, int lastReel, const IntGrid& cells, const Clip& clip) {
  // Covers rules added since Reset: flags already set are kept and new ones start at 0.
  shown_.resize(rules.size(), 0);
  for (size_t r = 0; r < rules.size(); ++r) {
    const Rule& rule = rules[r];
    const int waiting = Waiting(rule, lastReel);
    if (reelIndex + 1 == waiting && SetOff(rule, reelIndex, lastReel, cells)) {
      shown_[r] = 1;
      if (SoundManager* s = Sound(); s && !rule.effect.sound.empty()) s->Play(rule.effect.sound, rule.effect.looped);
      if (clip) clip(rule.effect, true);
    } else if (reelIndex == waiting && shown_[r]) {
      // With waits 4 the effect starts as reel 3 lands and ends here as reel 4 lands.
      shown_[r] = 0;
      if (SoundManager* s = Sound(); s && !rule.effect.sound.empty()) s->Stop(rule.effect.sound);
      if (clip) clip(rule.effect, false);
    }
  }
}

bool Table::Shown() const {
  return std::any_of(shown_.begin(), shown_.end(), [](char s) { return s != 0; });
}

}  // namespace teaser
