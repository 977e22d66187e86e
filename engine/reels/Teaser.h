#pragma once
// The teaser: as the reels land one by one, a feature that may be coming holds a later reel
// longer (the reel machine's spinDelay instead of its stopDuration) and plays a sound and a clip
// while that reel turns. A machine lists its teasers as rules in a Table; its reel machine asks
// the table at two moments of each reel's stop:
//   - as reel i begins to stop (CheckReelSpinDelay): Waits(i, ...) says whether reel i + 1 waits;
//   - as reel i lands (CheckReelLineEffect): Landed(i, ...) starts the effect of every rule whose
//     waiting reel is i + 1 and that is set off, and ends the effect of every rule that waits on
//     reel i and showed it.
// A rule is set off by a count (the counted reels up to the one stopping whose counted rows show
// one of its symbols) reaching its threshold, or, where the rule is not a count, by its own test.
// The table reads only the cells it is given, [row, reel] (the result window, or what the reels
// show), and knows none of the machine's gates (free games, a forced stop, an unready cabinet):
// the reel machine asks it only while its teaser may act, and gives it no cells (an empty grid)
// where nothing may count. The table plays and stops the effect's sound; the machine shows and
// hides the clip the effect names.
#include <functional>
#include <string>
#include <vector>

#include "engine/reels/IntGrid.h"

namespace teaser {

// The reels among `reels` (none: every reel before the waiting one) whose `rows` (none: every
// row) show one of `symbols`.
struct Count {
  std::vector<int> symbols;
  std::vector<int> reels;
  std::vector<int> rows;
  int threshold = 2;
};

struct Effect {
  int clip = 0;                  // which of the machine's clips shows
  std::string sound = "se_rwe";  // none: silent
  bool looped = true;
};

struct Rule {
  // Set off when one of these reaches its threshold.
  std::vector<Count> any;
  // A rule that is not a count: set off when this answers true for the reel stopping and the
  // cells (the counts are then not read).
  std::function<bool(int reelIndex, const IntGrid& cells)> test;
  int waits = -1;  // the reel that waits (negative: the last)
  Effect effect;
};

class Table {
 public:
  // Shows (true) or hides (false) the clip of a rule's effect.
  using Clip = std::function<void(const Effect& effect, bool show)>;

  std::vector<Rule> rules;

  // A new spin: no effect shows.
  void Reset();
  // As reel `reelIndex` begins to stop: a rule set off holds the next reel.
  bool Waits(int reelIndex, int lastReel, const IntGrid& cells) const;
  // As reel `reelIndex` lands: the effects that start and end there, in the order of the rules.
  void Landed(int reelIndex, int lastReel, const IntGrid& cells, const Clip& clip);
  // Some rule's effect shows.
  bool Shown() const;
  // The reel that waits for `rule`.
  static int Waiting(const Rule& rule, int lastReel) { return rule.waits < 0 ? lastReel : rule.waits; }
  // Whether `rule` is set off by the cells of the reels up to `reelIndex`.
  static bool SetOff(const Rule& rule, int reelIndex, int lastReel, const IntGrid& cells);

 private:
  std::vector<char> shown_;
};

}  // namespace teaser
