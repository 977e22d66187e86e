// The line and ways evaluators: a window's runs along the pay lines, or along every path of the
// all-ways table, priced from the line pay table.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>
#include <mutex>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "engine/paytable/PayTable.h"
#include "engine/paytable/PayTableInternal.h"
#include "plat/log.h"

using namespace paytable_internal;

namespace {

// Windows up to this many cells have their cells' run masks taken once per walk.
constexpr size_t kMaxMaskedCells = 64;

thread_local WalkPlan plan;

// LookUp's way for runs beyond the dense table and for keys the table lacks.
[[gnu::noinline]] bool LookUpSlow(int s, int n, const char* method, int& pay) {
  LinePays& pays = S().linePays;
  if (n > kMaxDenseRun) {
    const auto it = S().dicPayTable.find(Key(s, n));
    if (it != S().dicPayTable.end()) {
      pay = it->second;
      return true;
    }
  }
  bool first = false;
  {
    std::lock_guard<std::mutex> hold(ReportedLock());
    first = pays.reported.insert({s, n}).second;
  }
  if (first) {
    plat::Log::Error(fmt::format("PayTable.{}():: {} has no pay for key {}; the line pays nothing", method,
                                 pays.resource.empty() ? "the pay table" : pays.resource, Key(s, n)));
  }
  return false;
}

// The pay of a run (s 0 .. wild, n >= 1), or false (logged once per key) when the table lacks it.
inline bool LookUp(const LinePays& pays, int s, int n, const char* method, int& pay) {
  if (n <= kMaxDenseRun) {
    const int found = pays.pay[LinePays::Slot(s, n)];
    if (found != kMissing) {
      pay = found;
      return true;
    }
  }
  return LookUpSlow(s, n, method, pay);
}

int ClampTotal(int64_t sum, const char* method) {
  if (sum > std::numeric_limits<int>::max()) {
    plat::Log::Error(fmt::format("PayTable.{}():: total pay {} is beyond the int range; clamped", method, sum));
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(sum);
}

// One line's run from reel 0: its symbol and length (0 when the first cell starts no run).
struct Run {
  int symbol = 0;
  int length = 0;
};

// The run symbols a cell continues: its own symbol, every symbol for the wild, none for a blank
// or a symbol above the wild.
// Looked up in a table so that the walk takes no branch on the cell.
constexpr uint32_t kAllSymbols = (1u << (kWild + 1)) - 1;
constexpr auto kMatchMasks = [] {
  std::array<uint32_t, kWild + 2> masks{};
  for (int s = 0; s < kWild; ++s) masks[static_cast<size_t>(s)] = 1u << s;
  masks[kWild] = kAllSymbols;
  masks[kWild + 1] = 0;  // blanks (negative cells wrap round) and symbols above the wild
  return masks;
}();
inline uint32_t MatchMask(int cell) {
  return kMatchMasks[std::min(static_cast<unsigned>(cell), static_cast<unsigned>(kWild + 1))];
}

// True for the built-in tables and the all-ways table: they never change behind their address
// (the all-ways table only in SetAllLinePayLines, which forgets the plan made for it).
bool IsOwnTable(const IntGrid* lines) {
  static const IntGrid* const kBuiltIn[] = {
      &PayTable::payLines1,   &PayTable::payLines3,       &PayTable::payLines5,    &PayTable::payLines9s,
      &PayTable::payLines25s, &PayTable::payLines3_3x4,   &PayTable::payLines1s,   &PayTable::payLines3s,
      &PayTable::payLines9,   &PayTable::poker_payLines9, &PayTable::payLines15,   &PayTable::payLines20,
      &PayTable::payLines25,  &PayTable::payLines30,      &PayTable::payLines50_3, &PayTable::payLines40,
      &PayTable::payLines50,  &PayTable::payLines50_v2};
  return lines == &S().allLines || std::find(std::begin(kBuiltIn), std::end(kBuiltIn), lines) != std::end(kBuiltIn);
}

}  // namespace

std::atomic<uint64_t> paytable_internal::planGeneration{1};

// Where each line's cells lie in a window of `rows` x `reels`, and whether they all lie inside.
// Kept for our own tables, so that a walk neither checks nor computes a cell's place per spin.
const WalkPlan& paytable_internal::PlanWalk(const IntGrid& lines, int rows, int reels) {
  const uint64_t generation = planGeneration.load(std::memory_order_acquire);
  if (plan.table == &lines && plan.generation == generation && plan.rows == rows && plan.reels == reels) return plan;
  plan.table = IsOwnTable(&lines) ? &lines : nullptr;
  plan.generation = generation;
  plan.rows = rows;
  plan.reels = reels;
  plan.badLine = -1;
  plan.offsets.resize(static_cast<size_t>(lines.rows()) * static_cast<size_t>(reels));
  size_t k = 0;
  for (int l = 0; l < lines.rows(); ++l)
    for (int i = 0; i < reels; ++i) {
      const int row = lines(l, i);
      if ((row < 0 || row >= rows) && plan.badLine < 0) {
        plan.badLine = l;
        plan.badReel = i;
      }
      plan.offsets[k++] = row * reels + i;
    }
  return plan;
}

namespace {

// Walks the lines of `lines` over `slots`, handing each line's run to `onRun(line, run)`.
//
// A run is the longest start of the line whose cells all continue one symbol: intersecting the
// cells' masks from reel 0 leaves every symbol while the cells are wilds, then the first other
// symbol, and nothing once a cell breaks the run. That is the walk "leading wilds take the first
// other symbol; a blank, a symbol above the wild or another symbol ends the run" with one test
// per cell.
//
// With kMinRun above 1, a line whose run is shorter is passed over unseen: its first kMinRun
// cells are intersected at once, without a test per cell, and onRun hears only of longer runs.
//
// False (logged, nothing walked) when the lines do not fit the window.
template <int kMinRun = 1, class OnRun>
bool WalkLines(const IntGrid& lines, const IntGrid& slots, const char* method, OnRun&& onRun) {
  const int reels = slots.cols();
  const int rows = slots.rows();
  if (lines.cols() < reels) {
    plat::Log::Error(fmt::format("PayTable.{}():: the pay lines cover {} reels but the window has {}; nothing is paid",
                                 method, lines.cols(), reels));
    return false;
  }
  if (reels == 0) return true;
  const WalkPlan& plan = PlanWalk(lines, rows, reels);
  if (plan.badLine >= 0) {
    plat::Log::Error(
        fmt::format("PayTable.{}():: pay line {} reads row {} on reel {} of a window with {} rows; nothing is paid",
                    method, plan.badLine, lines(plan.badLine, plan.badReel), plan.badReel, rows));
    return false;
  }
  const std::vector<int>& cells = slots.cells();
  const int* offset = plan.offsets.data();
  // Each cell's mask once per window rather than once per line through it (a window has a few
  // cells, its lines read each of them several times).
  std::array<uint32_t, kMaxMaskedCells> masks;
  const bool masked = cells.size() <= masks.size();
  if (masked)
    for (size_t c = 0; c < cells.size(); ++c) masks[c] = MatchMask(cells[c]);
  auto walk = [&](auto&& maskAt, auto reelCount) {
    for (int l = 0; l < lines.rows(); ++l, offset += reels) {
      uint32_t matched = kAllSymbols;
      int n = 0;
      if constexpr (kMinRun > 1) {
        if (reelCount < kMinRun) continue;
        for (; n < kMinRun; ++n) matched &= maskAt(offset[n]);
        if (matched == 0) continue;
      }
      for (; n < reelCount; ++n) {
        const uint32_t next = matched & maskAt(offset[n]);
        if (next == 0) break;
        matched = next;
      }
      if (n > 0) onRun(l, Run{matched == kAllSymbols ? kWild : std::countr_zero(matched), n});
    }
  };
  if constexpr (kMinRun > 1) {
    // A line's first kMinRun masks meet only inside the symbols every one of those reels
    // continues somewhere. Most windows have no such symbol: no line can reach the run, and
    // there is nothing to walk.
    if (masked && reels >= kMinRun) {
      uint32_t common = kAllSymbols;
      for (int i = 0; i < kMinRun; ++i) {
        uint32_t onReel = 0;
        for (int r = 0; r < rows; ++r) onReel |= masks[static_cast<size_t>(r * reels + i)];
        common &= onReel;
      }
      if (common == 0) return true;
    }
  }
  auto fromMasks = [&](int cell) { return masks[static_cast<size_t>(cell)]; };
  auto fromCells = [&](int cell) { return MatchMask(cells[static_cast<size_t>(cell)]); };
  // Five reels, the common shape, with the reel count known to the compiler.
  if (masked && reels == 5)
    walk(fromMasks, std::integral_constant<int, 5>{});
  else if (masked)
    walk(fromMasks, reels);
  else
    walk(fromCells, reels);
  return true;
}

void LogWinLines(const std::vector<WinLine>& winLineList) {
  for (const WinLine& w : winLineList)
    plat::Log::Info(fmt::format("PayLines.CheckPayout():: winLine={}, count={}", w.Line + 1, w.SameCount));
}

// The run symbols among `symbols` (others can start no run), as a mask.
uint32_t SymbolMask(const std::vector<int>& symbols) {
  uint32_t mask = 0;
  for (int v : symbols)
    if (IsRunSymbol(v)) mask |= 1u << v;
  return mask;
}

}  // namespace

int PayTable::CheckPayout(std::vector<WinLine>& winLineList, const IntGrid& slots) {
  winLineList.clear();
  if (!payLines) return 0;
  int64_t sum = 0;
  const LinePays& pays = S().linePays;
  const bool ok = WalkLines(*payLines, slots, "CheckPayout", [&](int l, Run run) {
    int pay = 0;
    if (run.length >= 3 && LookUp(pays, run.symbol, run.length, "CheckPayout", pay)) {
      winLineList.emplace_back(l, run.length, pay, 0);
      sum += pay;
    }
  });
  if (!ok) {
    winLineList.clear();
    return 0;
  }
  LogWinLines(winLineList);
  return ClampTotal(sum, "CheckPayout");
}

int PayTable::CheckPayout(ReelSetInfo& reelSetInfo, const IntGrid& slots) {
  reelSetInfo.winLineList.clear();
  reelSetInfo.divided = 0;
  if (!payLines) return 0;
  int64_t sum = 0;
  const LinePays& pays = S().linePays;
  const bool ok = WalkLines(*payLines, slots, "CheckPayout", [&](int l, Run run) {
    int pay = 0;
    if ((run.length >= 3) & (run.symbol != kWild) && LookUp(pays, run.symbol, run.length, "CheckPayout", pay)) {
      reelSetInfo.winLineList.emplace_back(l, run.length, pay, 0);
      sum += pay;
    }
  });
  if (!ok) {
    reelSetInfo.winLineList.clear();
    return 0;
  }
  reelSetInfo.divided = ClampTotal(sum, "CheckPayout");
  return reelSetInfo.divided;
}

int PayTable::DummyCheckPayout(std::vector<WinLine>& winLineList, const IntGrid& slots) {
  winLineList.clear();
  if (!payLines) return 0;
  const int count = CountWinLines(winLineList, slots, *payLines);
  LogWinLines(winLineList);
  return count;
}

int PayTable::CountWinLines(std::vector<WinLine>& winLineList, const IntGrid& slots, const IntGrid& shapes) {
  winLineList.clear();
  const bool ok = WalkLines(shapes, slots, "DummyCheckPayout", [&](int l, Run run) {
    if (run.length >= 3) winLineList.emplace_back(l, run.length, 1, 0);
  });
  if (!ok) {
    winLineList.clear();
    return 0;
  }
  return static_cast<int>(winLineList.size());
}

int PayTable::CheckDivided(const IntGrid& slots, std::vector<int>* paylist) {
  if (paylist) paylist->clear();
  if (!payLines) return 0;
  int64_t sum = 0;
  const bool ok = WalkLines<3>(*payLines, slots, "CheckDivided", [&](int, Run run) {
    if ((run.symbol == kWild) & (run.length < 5)) return;
    int pay = 0;
    if (!LookUp(S().linePays, run.symbol, run.length, "CheckDivided", pay)) return;
    sum += pay;
    if (paylist) paylist->push_back(run.symbol);
  });
  if (!ok) {
    if (paylist) paylist->clear();
    return 0;
  }
  return ClampTotal(sum, "CheckDivided");
}

int PayTable::CheckEtcPayout(ReelSetInfo& reelSetInfo, const IntGrid& slots, const std::vector<int>& etcIndex,
                             int etcSameCount) {
  reelSetInfo.winLineList.clear();
  if (!payLines) return 0;
  int64_t sum = 0;
  const uint32_t extras = SymbolMask(etcIndex);
  const LinePays& pays = S().linePays;
  const bool ok = WalkLines(*payLines, slots, "CheckEtcPayout", [&](int l, Run run) {
    // Bitwise, not short-circuit: one branch per line instead of three.
    const bool wins = (run.length >= 3) | ((run.length >= etcSameCount) & ((extras >> run.symbol & 1u) != 0));
    int pay = 0;
    if (wins && LookUp(pays, run.symbol, run.length, "CheckEtcPayout", pay)) {
      reelSetInfo.winLineList.emplace_back(l, run.length, pay, 0);
      sum += pay;
    }
  });
  if (!ok) {
    reelSetInfo.winLineList.clear();
    return 0;
  }
  return ClampTotal(sum, "CheckEtcPayout");
}

int PayTable::CheckEtcPayout(std::vector<WinLine>& winLineList, const IntGrid& slots, int etcIndex, int etcSameCount) {
  winLineList.clear();
  if (!payLines) return 0;
  int64_t sum = 0;
  const LinePays& pays = S().linePays;
  const bool ok = WalkLines(*payLines, slots, "CheckEtcPayout", [&](int l, Run run) {
    const bool wins = (run.length >= 3) | ((run.length >= etcSameCount) & (run.symbol == etcIndex));
    int pay = 0;
    if (wins && LookUp(pays, run.symbol, run.length, "CheckEtcPayout", pay)) {
      winLineList.emplace_back(l, run.length, pay, 0);
      sum += pay;
    }
  });
  if (!ok) {
    winLineList.clear();
    return 0;
  }
  LogWinLines(winLineList);
  return ClampTotal(sum, "CheckEtcPayout");
}

int PayTable::CheckAllSpecialSymbol(const IntGrid& slots, ReelSetInfo& reelInfo, int freeGamesSymbol,
                                    int bonusGamesSymbol, int jackpotSymbol) {
  int freeCount = 0;
  int bonusCount = 0;
  int jackpotCount = 0;
  return CheckAllSpecialSymbol(slots, reelInfo, freeGamesSymbol, bonusGamesSymbol, jackpotSymbol, freeCount, bonusCount,
                               jackpotCount);
}

int PayTable::CheckAllSpecialSymbol(const IntGrid& slots, ReelSetInfo& reelInfo, int freeGamesSymbol,
                                    int bonusGamesSymbol, int jackpotSymbol, int& freeSymbolCount,
                                    int& bonusSymbolCount, int& jackoptSymbolCount) {
  reelInfo.HasFreeGameSymbol = false;
  reelInfo.HasBonusGameSymbol = false;
  reelInfo.HasJackpotSymbol = false;
  const int reels = slots.cols();
  if (reelInfo.arrSpecialSymbol.size() < static_cast<size_t>(reels))
    reelInfo.arrSpecialSymbol.resize(static_cast<size_t>(reels), false);
  int count = 0;
  for (int i = 0; i < reels; ++i) {
    reelInfo.arrSpecialSymbol[static_cast<size_t>(i)] = false;
    for (int j = 0; j < slots.rows(); ++j) {
      const int c = slots(j, i);
      if (c != freeGamesSymbol && c != bonusGamesSymbol && c != jackpotSymbol) continue;
      reelInfo.arrSpecialSymbol[static_cast<size_t>(i)] = true;
      ++count;
      if (c == freeGamesSymbol) {
        reelInfo.HasFreeGameSymbol = true;
        ++freeSymbolCount;
      } else if (c == bonusGamesSymbol) {
        reelInfo.HasBonusGameSymbol = true;
        ++bonusSymbolCount;
      } else {
        reelInfo.HasJackpotSymbol = true;
        ++jackoptSymbolCount;
      }
    }
  }
  return count;
}

bool PayTable::CheckReelSpecialSymbol(const IntGrid& slots, int symbol, int reelIndex) {
  if (reelIndex < 0 || reelIndex >= slots.cols()) return false;
  for (int j = 0; j < slots.rows(); ++j)
    if (slots(j, reelIndex) == symbol) return true;
  return false;
}

int PayTable::CheckAllLinePayout(ReelSetInfo& reelSetInfo, const IntGrid& slots) {
  reelSetInfo.winLineList.clear();
  reelSetInfo.divided = 0;
  const int reels = slots.cols();
  const int rows = slots.rows();
  if (reels < 2) return 0;
  if (WaysCount(rows, reels) > kMaxWays) {
    plat::Log::Error(
        fmt::format("PayTable.CheckAllLinePayout():: a window of {} rows and {} reels has more than {} "
                    "ways; nothing is paid",
                    rows, reels, kMaxWays));
    return 0;
  }
  int64_t sum = 0;
  auto pay = [&](int symbol, int count) {
    int p = 0;
    if (!LookUp(S().linePays, symbol, count, "CheckAllLinePayout", p)) return;
    reelSetInfo.winLineList.emplace_back(symbol, count, p, 0);
    sum += p;
  };
  // Follows every path on from `reel` with the path symbol `s`.
  auto follow = [&](auto& self, int reel, int s) -> void {
    if (reel == reels) {
      pay(s, reels);
      return;
    }
    for (int r = 0; r < rows; ++r) {
      const int c = slots(r, reel);
      if (!IsRunSymbol(c)) continue;
      if (c == s || c == kWild || s == kWild) {
        self(self, reel + 1, s == kWild ? c : s);
      } else if (reel >= 3) {
        pay(s, reel);
      }
    }
  };
  for (int r0 = 0; r0 < rows; ++r0) {
    const int a = slots(r0, 0);
    if (!IsRunSymbol(a)) continue;
    for (int r1 = 0; r1 < rows; ++r1) {
      const int b = slots(r1, 1);
      if (!IsRunSymbol(b) || (a != b && a != kWild && b != kWild)) continue;
      follow(follow, 2, a == kWild ? b : a);
    }
  }
  return ClampTotal(sum, "CheckAllLinePayout");
}
