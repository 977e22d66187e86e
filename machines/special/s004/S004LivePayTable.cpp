/*
 * Follows the stopping reels and keeps a list of the pay-table entries the played lines can still
 * reach. ReelStopped appends entries and then greys those whose runs broke, building on what
 * earlier reels left, so reels are reported in order after a Clear. ChildText and SpecialReach
 * keep no state: one words an entry's pay, the other matches fixed combinations against the
 * window.
 */
#include "S004LivePayTable.h"

#include <algorithm>

#include <fmt/format.h>

namespace s004 {

bool LivePayTable::Listed(int symbol) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.symbol == symbol; });
}

void LivePayTable::List(int symbol, bool early) { entries_.push_back(Entry{symbol, false, early}); }

void LivePayTable::Grey(int symbol) {
  for (Entry& e : entries_)
    if (e.symbol == symbol) e.greyed = true;
}

size_t LivePayTable::ReelStopped(const Window& window, int lines, int reel) {
  // Entries are only appended below, so the old size is the index of the first new one.
  const size_t first = entries_.size();
  const int played = std::clamp(lines, 0, kLines);
  for (int line = 0; line < played; ++line) {
    const int s = window[static_cast<size_t>(RowOfLine(line))][static_cast<size_t>(reel)];
    if (reel <= 1) {
      if (Listed(s)) continue;
      List(s, true);
      if (s >= 7 && !Listed(kAnyTop)) List(kAnyTop, true);
    } else if (s == 0 && !Listed(0)) {
      List(0, false);
    }
  }
  if (reel == 1 || reel == 2) {
    std::vector<int> broken, kept;
    for (int line = 0; line < played; ++line) {
      const auto& row = window[static_cast<size_t>(RowOfLine(line))];
      const int a = row[static_cast<size_t>(reel - 1)];
      const int b = row[static_cast<size_t>(reel)];
      // Compares this reel with the one before it on each line. An 8 followed by a 9 breaks 8 but
      // keeps 10; an 8 followed by a 2 breaks both.
      if (a == b) {
        if (row[0] != 0) kept.push_back(b);
      } else if (a != 0) {
        broken.push_back(a);
        if (a >= 7) (b >= 7 ? kept : broken).push_back(kAnyTop);
      }
    }
    for (int x : kept) {
      const auto at = std::find(broken.begin(), broken.end(), x);
      if (at != broken.end()) broken.erase(at);
    }
    for (int x : broken) Grey(x);
  }
  return first;
}

int LivePayTable::LiveCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.greyed; }));
}

EntryText ChildText(const LivePayTable::Entry& entry, int child, const std::map<std::string, int>& pays) {
  const TextColour colour = !entry.early                            ? TextColour::Unchanged
                            : entry.symbol == kAnyTop && child >= 2 ? TextColour::AnyTop
                                                                    : TextColour::White;
  if (entry.symbol != 0 && child <= 1) return {"", colour};
  // Children count from 0, so symbol 5 at child 2 looks up "5_3".
  const auto it = pays.find(fmt::format("{}_{}", entry.symbol, child + 1));
  return {it == pays.end() ? std::string() : fmt::format("x{}", it->second), colour};
}

std::vector<bool> SpecialReach(const Window& window, int lines, int reel, const Combination* combos, size_t count) {
  std::vector<bool> reach(count, false);
  const int played = std::clamp(lines, 0, kLines);
  const int last = std::clamp(reel, 0, kReels - 1);
  for (size_t k = 0; k < count; ++k)
    for (int line = 0; line < played && !reach[k]; ++line) {
      const auto& row = window[static_cast<size_t>(RowOfLine(line))];
      bool holds = true;
      // Only reels up to `last` are compared: a row starting 9-6 at reel 1 still reaches 9-6-5-0,
      // 9-6-6-9 and 9-6-5-4, but not 9-9-9-9.
      for (int j = 0; j <= last && holds; ++j) {
        const int want = combos[k][static_cast<size_t>(j)];
        const int s = row[static_cast<size_t>(j)];
        holds = want == kEightOrNine ? (s == 8 || s == 9) : s == want;
      }
      reach[k] = holds;
    }
  return reach;
}

}  // namespace s004
