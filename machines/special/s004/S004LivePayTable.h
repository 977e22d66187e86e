#pragma once
// The live pay table's logic: which pay-table entries the played lines can still reach while the
// four reels stop, which are greyed out, and when nothing is left so that the next reel stops at
// once. The panel (S004PayTableDisPlay) shows what this decides; the rules live here so that they
// are tested without a scene.
//
// After reel 0 stops an entry is listed for each symbol reel 0 holds on a played line, after reel
// 1 for the symbols of reel 1 not listed yet (a 7, 8 or 9 also lists 10, "any of 7, 8 and 9"), and
// after reels 2 and 3 for a 0 not listed yet, since 0s pay wherever they stand. At reels 1 and 2 an
// entry is greyed out when more played lines break its symbol's run there than continue it; a
// line whose reel 0 holds a 0 continues nothing, and a 0 is never greyed. A greyed entry stays
// greyed until the next spin empties the table.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "S004Draw.h"

namespace s004 {

// The colour of an entry's text: left as it is, white, or the light blue of the "any of 7, 8, 9"
// entry's pays.
enum class TextColour { Unchanged, White, AnyTop };

struct EntryText {
  std::string text;  // "" or "x" followed by the pay
  TextColour colour = TextColour::Unchanged;
  bool operator==(const EntryText&) const = default;
};

class LivePayTable {
 public:
  struct Entry {
    int symbol = 0;  // 0 to 9, or 10 for any of 7, 8 and 9
    bool greyed = false;
    // Whether the entry was listed at reel 0 or 1 (its texts coloured) or for a 0 at reel 2 or 3.
    bool early = true;
  };

  // The spin starts: no entry listed.
  void Clear() { entries_.clear(); }
  // Reel `reel` (0 to 3) has stopped on `window` with `lines` lines played: entries listed, then
  // greyed. Returns the index of the first entry it listed (entries from there on are new).
  size_t ReelStopped(const Window& window, int lines, int reel);
  // Entries listed minus entries greyed.
  int LiveCount() const;
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  bool Listed(int symbol) const;
  void List(int symbol, bool early);
  void Grey(int symbol);
  std::vector<Entry> entries_;
};

// The text of child `child` (count child + 1) of an entry for `symbol`, with the pays "SI_WL" ->
// pay: for a symbol other than 0 listed at reel 0 or 1, children 0 and 1 stay empty (it shows the
// pays for three and four); 10's pays are light blue; a 0 listed at reel 2 or 3 keeps its colours.
// A pay the table lacks leaves the text empty.
EntryText ChildText(const LivePayTable::Entry& entry, int child, const std::map<std::string, int>& pays);

// The fixed combinations that begin with 9 (9-9-9-9, 9-6-5-0, 9-6-6-9 and the jackpot's 9-6-5-4)
// and with 0 (0-9-9-0, 0-4-4-0 and the bonus row 0-7-x-0, x an 8 or a 9), each in the order of its
// display. kEightOrNine stands for the bonus row's x.
constexpr int kEightOrNine = -1;
using Combination = std::array<int, kReels>;
inline constexpr std::array<Combination, 4> kSpecialNines{{{9, 9, 9, 9}, {9, 6, 5, 0}, {9, 6, 6, 9}, {9, 6, 5, 4}}};
inline constexpr std::array<Combination, 3> kSpecialZeros{{{0, 9, 9, 0}, {0, 4, 4, 0}, {0, 7, kEightOrNine, 0}}};
// Per combination of `combos`: whether some played line (`lines` of them) shows its first reels
// 0 to `reel` on `window`, so that the combination can still come.
std::vector<bool> SpecialReach(const Window& window, int lines, int reel, const Combination* combos, size_t count);

// After reel `reel` stopped with `liveCount` live entries: true when the next reel should leave
// its spin at once (reels 0 to 2, nothing live).
constexpr bool StopsNextReelAtOnce(int reel, int liveCount) { return reel <= 2 && liveCount <= 0; }

// The multiplier each display shows, display 0 to 5 (5: x1, no bonus).
inline constexpr std::array<int, 6> kDisplayMultis{10, 7, 5, 3, 2, 1};
// The multiplier display shown for a multiplier (ChangeMultiPayTable): the display of `multi`, and
// 0 for any multiplier no display shows.
constexpr int MultiDisplayIndex(int multi) {
  for (size_t k = 1; k < kDisplayMultis.size(); ++k)
    if (kDisplayMultis[k] == multi) return static_cast<int>(k);
  return 0;
}
// The display index at which the reel frames show no multiplier (no bonus).
constexpr int kNoMultiDisplay = 5;

}  // namespace s004
