#include "engine/PayTable.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>
#include <string_view>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "engine/PokerTable.h"
#include "plat/asset.h"
#include "plat/csformat.h"
#include "plat/engine.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/resources.h"

namespace {

constexpr int kWild = PayTable::WILD_SYMBOL;
// Runs up to this length are looked up in the dense table; longer ones (windows wider than any
// machine) fall back to the text-keyed map.
constexpr int kMaxDenseRun = 64;
// Hand codes 0 (one pair) .. 8 (royal straight flush).
constexpr int kPokerCodes = 9;
// The largest hand pay a table may hold, in line bets: far above any hand's (the top hand pays
// 1000 at the highest bets), it keeps what nine lines pay at any bet inside the chips' range.
constexpr float kMaxPokerPay = 10000;
// Upper bound on generated ways and on walked ways paths: keeps a bad row or reel count from
// exhausting memory or time.
constexpr int64_t kMaxWays = int64_t{1} << 20;
// Windows up to this many cells have their cells' run masks taken once per walk.
constexpr size_t kMaxMaskedCells = 64;

// A table written as each line's rows per reel, reel 0 first: "111 000 222".
IntGrid Shapes(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) lines.push_back(word);
  IntGrid grid(static_cast<int>(lines.size()), lines.empty() ? 0 : static_cast<int>(lines[0].size()));
  for (int l = 0; l < grid.rows(); ++l) {
    const std::string& word = lines[static_cast<size_t>(l)];
    for (int r = 0; r < grid.cols(); ++r)
      grid(l, r) = static_cast<size_t>(r) < word.size() ? word[static_cast<size_t>(r)] - '0' : -1;
  }
  return grid;
}

bool IsRunSymbol(int s) { return s >= 0 && s <= kWild; }

// Pays of the line table by symbol (0 .. wild) and run length (0 .. kMaxDenseRun); kMissing
// where the table has no entry (pays are never negative: such rows are refused at load).
constexpr int kMissing = -1;
struct LinePays {
  std::string resource;
  std::vector<int> pay = std::vector<int>((kWild + 1) * (kMaxDenseRun + 1), kMissing);
  std::set<std::pair<int, int>> reported;  // missing keys already logged since the load

  static size_t Slot(int s, int n) { return static_cast<size_t>(s * (kMaxDenseRun + 1) + n); }
};

struct PokerPays {
  std::string resource;
  float pay[kPokerCodes] = {};
  bool present[kPokerCodes] = {};
  std::set<int> reported;
};

struct State {
  std::map<std::string, int> dicPayTable;
  std::map<std::string, float> dicPayTable2;
  LinePays linePays;
  PokerPays pokerPays;
  IntGrid allLines;  // the table SetAllLinePayLines builds
  // Which loader read the table of currentSlotIndex: the line pays or the poker hands.
  bool pokerLoaded = false;
};

State& S() {
  static State state;
  return state;
}

// Evaluations may run on several threads at once (the maths report), over tables loaded before
// and only read meanwhile. What an evaluation writes is kept per thread (the walk plan) or behind
// a lock (the missing keys already logged).
std::mutex& ReportedLock() {
  static std::mutex lock;
  return lock;
}

// How the last table walked on this thread reads a window (see PlanWalk). A plan made before
// the all-ways table was rebuilt or the state reset is stale: the generation tells.
struct WalkPlan {
  const IntGrid* table = nullptr;  // set only for our own tables, which never change
  uint64_t generation = 0;
  int rows = 0;
  int reels = 0;
  std::vector<int> offsets;  // per line and reel: the cell's index in the window
  int badLine = -1;          // the first cell outside the window, if any
  int badReel = 0;
};
std::atomic<uint64_t> planGeneration{1};
thread_local WalkPlan plan;

// Position lists of winning poker lines no longer held by a record, kept on this thread for the
// next window's records: a window wins on a different number of lines each spin.
constexpr size_t kSparePositionLists = 64;
thread_local std::vector<std::vector<int>> spareLists;

void ResetState() {
  PayTable::currentSlotIndex = -1;
  PayTable::payLines = nullptr;
  S() = State{};
  ++planGeneration;
}

const bool kPayTableResets = plat::RegisterStaticReset([] { ResetState(); });

std::string Key(int symbol, int run) { return fmt::format("{}_{}", symbol, run); }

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

// Where each line's cells lie in a window of `rows` x `reels`, and whether they all lie inside.
// Kept for our own tables, so that a walk neither checks nor computes a cell's place per spin.
const WalkPlan& PlanWalk(const IntGrid& lines, int rows, int reels) {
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

// A decimal number from 0 to kMaxPokerPay with a point, nothing else ("2", "0.5", "1000").
std::optional<float> ParseDecimal(const std::string& text) {
  float value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0 || value > kMaxPokerPay)
    return std::nullopt;
  return value;
}

// The rows of a pay table resource, or nullopt (logged) when it is not a JSON array.
std::optional<plat::Json> ReadRows(const plat::TextAsset& asset, const std::string& resource, const char* method) {
  auto json = plat::TryParseJson(asset.text, resource);
  if (!json) return std::nullopt;
  if (!json->is_array()) {
    plat::Log::Error(fmt::format("PayTable.{}():: {}: expected an array of pay rows, found {}; the table stays empty",
                                 method, resource, json->type_name()));
    return std::nullopt;
  }
  return json;
}

bool RowIsObject(const plat::Json& row, const std::string& where, const char* method) {
  if (row.is_object()) return true;
  plat::Log::Error(
      fmt::format("PayTable.{}():: {} is {}, not an object; it is skipped", method, where, row.type_name()));
  return false;
}

void LoadLinePays(const plat::TextAsset& asset) {
  State& st = S();
  const std::string& resource = st.linePays.resource;
  const auto rows = ReadRows(asset, resource, "SetPayTable");
  if (!rows) return;
  for (size_t i = 0; i < rows->size(); ++i) {
    const plat::Json& row = (*rows)[i];
    const std::string where = fmt::format("{} row {}", resource, i);
    if (!RowIsObject(row, where, "SetPayTable")) continue;
    const auto si = plat::JsonField<int>(row, "SI", where);
    const auto wl = plat::JsonField<int>(row, "WL", where);
    const auto wp = plat::JsonField<int>(row, "WP", where);
    if (!si || !wl || !wp) continue;
    if (*wp < 0) {
      plat::Log::Error(
          fmt::format("PayTable.SetPayTable():: {}: field 'WP' is negative ({}); the row is skipped", where, *wp));
      continue;
    }
    std::string key = Key(*si, *wl);
    if (st.dicPayTable.count(key)) {
      plat::Log::Error(
          fmt::format("PayTable.SetPayTable():: {}: key {} is listed again; the first pay is kept", where, key));
      continue;
    }
    st.dicPayTable.emplace(std::move(key), *wp);
    if (IsRunSymbol(*si) && *wl >= 0 && *wl <= kMaxDenseRun) {
      const size_t slot = LinePays::Slot(*si, *wl);
      st.linePays.pay[slot] = *wp;
    }
  }
}

void LoadPokerPays(const plat::TextAsset& asset) {
  State& st = S();
  const std::string& resource = st.pokerPays.resource;
  const auto rows = ReadRows(asset, resource, "PokerSetPayTable");
  if (!rows) return;
  for (size_t i = 0; i < rows->size(); ++i) {
    const plat::Json& row = (*rows)[i];
    const std::string where = fmt::format("{} row {}", resource, i);
    if (!RowIsObject(row, where, "PokerSetPayTable")) continue;
    const auto si = plat::JsonField<int>(row, "SI", where);
    const auto wpText = plat::JsonField<std::string>(row, "WP", where);
    if (!si || !wpText) continue;
    const auto wp = ParseDecimal(*wpText);
    if (!wp) {
      plat::Log::Error(
          fmt::format("PayTable.PokerSetPayTable():: {}: field 'WP' (\"{}\") is not a decimal number from 0 to {}; the "
                      "row is skipped",
                      where, *wpText, kMaxPokerPay));
      continue;
    }
    std::string key = std::to_string(*si);
    if (st.dicPayTable2.count(key)) {
      plat::Log::Error(
          fmt::format("PayTable.PokerSetPayTable():: {}: hand {} is listed again; the first pay is kept", where, key));
      continue;
    }
    st.dicPayTable2.emplace(std::move(key), *wp);
    if (*si >= 0 && *si < kPokerCodes) {
      st.pokerPays.pay[*si] = *wp;
      st.pokerPays.present[*si] = true;
    }
  }
}

// The line dividend of a hand whose table pay is exactly 1000: it grows with the bet.
float TopHandDividend(int betIndex) {
  static constexpr float kByBet[] = {100, 100, 100, 500, 500, 500, 1000};
  constexpr int kCount = static_cast<int>(std::size(kByBet));
  if (betIndex < 0) return 0;
  return betIndex < kCount ? kByBet[betIndex] : 1000.0f;
}

int64_t WaysCount(int rows, int reels) {
  int64_t count = 1;
  for (int i = 0; i < reels; ++i) {
    count *= rows;
    if (count > kMaxWays) return kMaxWays + 1;
  }
  return count;
}

}  // namespace

const IntGrid PayTable::payLines1 = Shapes("111");
const IntGrid PayTable::payLines3 = Shapes("111 000 222");
const IntGrid PayTable::payLines5 = Shapes("111 000 222 012 210");
const IntGrid PayTable::payLines9s = Shapes("111 000 222 012 210 010 212 121 101");
const IntGrid PayTable::payLines25s =
    Shapes("111 000 222 012 210 101 121 212 010 011 211 100 122 001 221 110 112 020 202 002 220 022 200 102 120");
const IntGrid PayTable::payLines3_3x4 = Shapes("1111 0000 2222");
const IntGrid PayTable::payLines1s = Shapes("11111");
const IntGrid PayTable::payLines3s = Shapes("11111 00000 22222");
const IntGrid PayTable::payLines9 = Shapes("11111 00000 22222 01210 21012 00122 22100 12101 10121");
const IntGrid PayTable::poker_payLines9 = Shapes("11111 10000 12222 00000 01111 02222 22222 21111 20000");
const IntGrid PayTable::payLines15 =
    Shapes("11111 00000 22222 01210 21012 00122 22100 10001 12221 10101 12121 01010 21212 11011 11211");
const IntGrid PayTable::payLines20 = Shapes(
    "11111 00000 22222 01210 21012 00122 22100 10001 12221 10101 12121 01010 21212 11011 11211 01110 21112 02020 "
    "20202 22022");
const IntGrid PayTable::payLines25 = Shapes(
    "11111 00000 22222 01210 21012 10001 12221 00122 22100 12101 10121 01110 21112 01010 21212 11011 11211 00200 "
    "22022 02220 20002 12021 10201 02020 20202");
const IntGrid PayTable::payLines30 = Shapes(
    "11111 00000 22222 01210 21012 10001 12221 02220 20002 01110 21112 01010 21212 10101 12121 11011 11211 00200 "
    "22022 12021 10201 02020 20202 10122 12100 00122 22100 12101 10121 02102");
const IntGrid PayTable::payLines50_3 = Shapes(
    "11111 00000 22222 01210 21012 10001 12221 00122 22100 12101 10121 01110 21112 01010 21212 11011 11211 00200 "
    "22022 02220 20002 12021 10201 02020 20202 02102 20120 10212 02120 21001 01221 10101 12121 01012 21200 20012 "
    "12200 00112 22010 00222 22000 12012 10210 01211 21021 12100 10122 22122 00100 21201");
const IntGrid PayTable::payLines40 = Shapes(
    "00000 33333 11111 22222 01210 32123 21012 12321 01010 32323 10101 23232 12121 21212 01110 32223 10001 23332 "
    "12221 21112 00100 33233 11011 22322 11211 22122 00200 33133 22022 11311 02220 31113 20002 13331 10201 23132 "
    "12021 21312 02020 31313");
const IntGrid PayTable::payLines50 = Shapes(
    "00000 33333 11111 22222 01210 32123 21012 12321 01010 32323 10101 23232 12121 21212 01110 32223 10001 23332 "
    "12221 21112 00100 33233 11011 22322 11211 22122 00200 33133 22022 11311 02220 31113 20002 13331 10201 23132 "
    "12021 21312 02020 31313 20202 13131 02120 31213 20102 13231 00123 33210 01233 32100");
const IntGrid PayTable::payLines50_v2 = Shapes(
    "11111 00000 22222 33333 01210 32123 12321 21012 01010 12121 23232 10101 21212 32323 10123 23210 01232 32101 "
    "01233 32100 00123 33210 01112 32221 12223 21110 01222 32111 11123 22210 12333 21000 00012 33321 10012 23321 "
    "12210 21123 11012 22321 12322 21011 11210 22123 12322 32122 10122 23211 03030 30303");

void PayTable::SetPayTable(int slotIndex, int reelRows, int reelCols, int payLineCount) {
  (void)kPayTableResets;
  State& st = S();
  const IntGrid* shapes = payLineCount > 0 ? GetPayLines(reelRows, reelCols, payLineCount, false) : nullptr;
  if (slotIndex == currentSlotIndex && !st.pokerLoaded) {
    // The table is in place; only the shapes follow the machine. A shape no table fits (the big
    // reel of the stacked machines passes its own one-reel shape) leaves the machine's shapes.
    if (shapes) payLines = shapes;
    return;
  }
  // Marked loaded only once the table is read: a missing one is tried again next time.
  currentSlotIndex = -1;
  st.pokerLoaded = false;
  st.dicPayTable.clear();
  st.linePays = LinePays{};
  st.linePays.resource = plat::cs::Format("Json/Slot_Win_Info/SymbolWin_Info{0}", slotIndex);

  if (payLineCount > 0) {
    payLines = shapes;
    if (!payLines) {
      plat::Log::Warning(fmt::format(
          "PayTable.SetPayTable():: no pay lines fit reelRows={}, reelCols={}, payLines={}; machine {} has none",
          reelRows, reelCols, payLineCount, slotIndex));
    }
  }

  const auto* asset = plat::Resources::Load<plat::TextAsset>(st.linePays.resource);
  if (!asset) {
    plat::Log::Warning(
        plat::cs::Format("PayTable.SetPayTable():: Not loaded or Not found the json. assetName={0}", slotIndex));
    return;
  }
  LoadLinePays(*asset);
  currentSlotIndex = slotIndex;
}

int PayTable::MaxLinePay(int lineCount, uint64_t maxBetPerLine) {
  const uint64_t lines = static_cast<uint64_t>(std::max(1, lineCount));
  const uint64_t bet = std::max<uint64_t>(1, maxBetPerLine);
  const uint64_t byInt = static_cast<uint64_t>(std::numeric_limits<int>::max()) / lines;
  const uint64_t byChips = std::numeric_limits<uint64_t>::max() / lines / bet;
  return static_cast<int>(std::min(byInt, byChips));
}

std::string PayTable::LoadCheckedPayTable(int slotIndex, int reelRows, int reelCols, int payLineCount,
                                          const PayTableRules& rules) {
  const std::string resource = plat::cs::Format("Json/Slot_Win_Info/SymbolWin_Info{0}", slotIndex);
  const std::string fault = [&]() -> std::string {
    const auto* asset = plat::Resources::Load<plat::TextAsset>(resource);
    if (!asset) return fmt::format("the pay table {} is missing", resource);
    std::string why;
    const auto json = plat::TryParseJson(asset->text, {}, &why);
    if (!json) return fmt::format("{} is not JSON: {}", resource, why);
    if (!json->is_array())
      return fmt::format("{}: expected an array of pay rows, found {}", resource, json->type_name());
    if (json->empty()) return fmt::format("{} holds no pay rows", resource);
    const int maxPay = MaxLinePay(payLineCount, rules.maxBetPerLine);
    std::set<std::pair<int, int>> keys;
    for (size_t i = 0; i < json->size(); ++i) {
      const plat::Json& row = (*json)[i];
      if (!row.is_object()) return fmt::format("{} row {} is {}, not an object", resource, i, row.type_name());
      struct Field {
        const char* name;
        int64_t low, high;
        int64_t value = 0;
      };
      Field fields[] = {{"SI", 0, kWild}, {"WL", 1, kMaxDenseRun}, {"WP", 0, maxPay}};
      for (Field& f : fields) {
        const auto it = row.find(f.name);
        if (it == row.end()) return fmt::format("{} row {}: field '{}' is missing", resource, i, f.name);
        if (!it->is_number_integer())
          return fmt::format("{} row {}: field '{}' is {}, not an integer", resource, i, f.name, it->dump());
        // Integers past int64_t arrive unsigned; every bound here is far below that.
        const bool outside = it->is_number_unsigned() ? it->get<uint64_t>() > static_cast<uint64_t>(f.high) ||
                                                            it->get<uint64_t>() < static_cast<uint64_t>(f.low)
                                                      : it->get<int64_t>() < f.low || it->get<int64_t>() > f.high;
        if (outside)
          return fmt::format("{} row {}: field '{}' is {}, outside {} .. {}", resource, i, f.name, it->dump(), f.low,
                             f.high);
        f.value = it->get<int64_t>();
      }
      if (!keys.insert({static_cast<int>(fields[0].value), static_cast<int>(fields[1].value)}).second)
        return fmt::format("{} row {}: fields 'SI' {} and 'WL' {} are listed again", resource, i, fields[0].value,
                           fields[1].value);
    }
    for (int symbol = 0; symbol < rules.normalCount; ++symbol) {
      const bool etc = std::find(rules.etcSymbols.begin(), rules.etcSymbols.end(), symbol) != rules.etcSymbols.end();
      for (int run = etc ? rules.etcSameCount : 3; run <= reelCols; ++run)
        if (!keys.count({symbol, run}))
          return fmt::format("{} has no pay for key {} (fields 'SI' {}, 'WL' {}), which a line can reach", resource,
                             Key(symbol, run), symbol, run);
    }
    return {};
  }();
  if (!fault.empty()) {
    // Nothing of a faulty table is kept: no line pays from it. The number stays marked loaded, so
    // that the machine's other reel sets (which load it unchecked) neither read it nor report it
    // again; the next checked load reads it afresh.
    State& st = S();
    st.pokerLoaded = false;
    st.dicPayTable.clear();
    st.linePays = LinePays{};
    st.linePays.resource = resource;
    if (payLineCount > 0) payLines = GetPayLines(reelRows, reelCols, payLineCount, false);
    currentSlotIndex = slotIndex;
    return fault;
  }
  if (currentSlotIndex == slotIndex && S().dicPayTable.empty()) currentSlotIndex = -1;  // refused before: read it
  SetPayTable(slotIndex, reelRows, reelCols, payLineCount);
  return {};
}

const IntGrid* PayTable::GetPayLines(int reelRows, int reelCols, int payLineCount, bool poker) {
  if (poker) return &poker_payLines9;
  if (reelCols == 5) {
    switch (payLineCount) {
      case 1:
        return &payLines1s;
      case 3:
        return &payLines3s;
      case 9:
        return &payLines9;
      case 15:
        return &payLines15;
      case 20:
        return &payLines20;
      case 25:
        return &payLines25;
      case 30:
        return &payLines30;
      case 40:
        return &payLines40;
      case 50: {
        if (reelRows == 3) return &payLines50_3;
        const bool machine31 = DataManager::HasInstance() && DataManager::Instance()->myInfo &&
                               DataManager::Instance()->myInfo->SlotIndex == 31;
        return machine31 ? &payLines50 : &payLines50_v2;
      }
      default:
        return nullptr;
    }
  }
  if (reelCols == 4) return payLineCount == 3 ? &payLines3_3x4 : nullptr;
  if (reelCols == 3) {
    switch (payLineCount) {
      case 1:
        return &payLines1;
      case 3:
        return &payLines3;
      case 5:
        return &payLines5;
      case 9:
        return &payLines9s;
      case 25:
        return &payLines25s;
      default:
        return nullptr;
    }
  }
  return nullptr;
}

void PayTable::SetAllLinePayLines(int reelRows, int reelCols) {
  if (reelCols < 3 || reelRows < 1) {
    plat::Log::Error(
        fmt::format("PayTable.SetAllLinePayLines():: all ways need at least 3 reels and 1 row, not reelRows={}, "
                    "reelCols={}; the pay "
                    "lines stay as they are",
                    reelRows, reelCols));
    return;
  }
  if (WaysCount(reelRows, reelCols) > kMaxWays) {
    plat::Log::Error(
        fmt::format("PayTable.SetAllLinePayLines():: reelRows={}, reelCols={} make more than {} ways; the pay lines "
                    "stay as they are",
                    reelRows, reelCols, kMaxWays));
    return;
  }
  // The count is taken in single precision and truncated, as the machines expect it.
  const int count = static_cast<int>(std::pow(static_cast<float>(reelRows), static_cast<float>(reelCols)));
  IntGrid lines(count, reelCols);
  for (int n = 0; n < count; ++n) {
    int rest = n;
    for (int k = reelCols - 1; k >= 0; --k) {
      lines(n, k) = rest % reelRows;
      rest /= reelRows;
    }
  }
  S().allLines = std::move(lines);
  ++planGeneration;
  payLines = &S().allLines;
}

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

const std::map<std::string, int>& PayTable::GetDicPayTable() { return S().dicPayTable; }

void PayTable::SetCurrentSlotIndex(int index) { currentSlotIndex = index; }

void PayTable::PokerSetPayTable(int slotIndex, int reelRows, int reelCols, int payLineCount) {
  (void)kPayTableResets;
  State& st = S();
  payLines = GetPayLines(reelRows, reelCols, payLineCount, true);
  if (slotIndex == currentSlotIndex && st.pokerLoaded) return;
  currentSlotIndex = -1;
  st.pokerLoaded = false;
  st.dicPayTable2.clear();
  st.pokerPays = PokerPays{};
  st.pokerPays.resource = plat::cs::Format("Json/{0}", "Poker_SymbolWin_Info");

  const auto* asset = plat::Resources::Load<plat::TextAsset>(st.pokerPays.resource);
  if (!asset) {
    plat::Log::Error(
        plat::cs::Format("PayTable.PokerSetPayTable():: Not loaded or Not found the json. assetName={0}; no hand pays",
                         "Poker_SymbolWin_Info"));
    return;
  }
  LoadPokerPays(*asset);
  currentSlotIndex = slotIndex;
  st.pokerLoaded = true;
}

float PayTable::PokerCheckPayout(ReelSetInfo& reelSetInfo, const IntGrid& slots) {
  const SlotInfo* slotInfo = DataManager::HasInstance() ? DataManager::Instance()->slotInfo.get() : nullptr;
  if (!slotInfo) {
    plat::Log::Error("PayTable.PokerCheckPayout():: there is no slot record to say the lines played; nothing is paid");
    reelSetInfo.dividend2 = 0;
    reelSetInfo.winPokerLineList.clear();
    return 0;
  }
  return PokerCheckPayout(reelSetInfo, slots, slotInfo->RealPaylines, slotInfo->BetIndex);
}

bool PayTable::PokerPay(int code, float& pay) {
  const PokerPays& pays = S().pokerPays;
  if (code < 0 || code >= kPokerCodes || !pays.present[code]) return false;
  pay = pays.pay[code];
  return true;
}

float PayTable::PokerCheckPayout(ReelSetInfo& reelSetInfo, const IntGrid& slots, int linesPlayed, int betIndex) {
  reelSetInfo.dividend2 = 0;
  if (!payLines) {
    reelSetInfo.winPokerLineList.clear();
    return 0;
  }
  const IntGrid& lines = *payLines;
  constexpr int kReels = PokerTable::kHandSize;
  if (slots.cols() != kReels || lines.cols() < kReels) {
    plat::Log::Error(fmt::format(
        "PayTable.PokerCheckPayout():: a hand needs a window and pay lines of {} reels, not {} and {}; nothing is paid",
        kReels, slots.cols(), lines.cols()));
    reelSetInfo.winPokerLineList.clear();
    return 0;
  }
  int played = linesPlayed;
  if (played > lines.rows()) {
    plat::Log::Error(fmt::format("PayTable.PokerCheckPayout():: {} lines are played but only {} exist; those are paid",
                                 played, lines.rows()));
    played = lines.rows();
  }

  // The records are rewritten in place, so that their position lists keep their storage from
  // spin to spin; the ones left over are removed at the end.
  std::vector<WinPokerLine>& list = reelSetInfo.winPokerLineList;
  size_t used = 0;
  PokerPays& pays = S().pokerPays;
  float sum = 0;
  const WalkPlan& plan = PlanWalk(lines, slots.rows(), kReels);
  if (plan.badLine >= 0) {
    plat::Log::Error(fmt::format(
        "PayTable.PokerCheckPayout():: pay line {} reads row {} on reel {} of a window with {} rows; nothing is paid",
        plan.badLine, lines(plan.badLine, plan.badReel), plan.badReel, slots.rows()));
    list.clear();
    return 0;
  }
  // Each cell's card is looked up once for all the lines that read it.
  const std::vector<int>& cells = slots.cells();
  thread_local std::vector<PokerTable::CardTally> tallies;
  tallies.resize(cells.size());
  PokerTable::Tally(cells, tallies);
  PokerTable::Hand hand;
  for (int l = 0; l < played; ++l) {
    PokerTable::Evaluate(tallies.data(), plan.offsets.data() + static_cast<size_t>(l) * kReels, hand);
    if (hand.code < 0) continue;
    if (!pays.present[hand.code]) {
      bool first = false;
      {
        std::lock_guard<std::mutex> hold(ReportedLock());
        first = pays.reported.insert(hand.code).second;
      }
      if (first) {
        plat::Log::Error(fmt::format("PayTable.PokerCheckPayout():: {} has no pay for hand {}; the line pays nothing",
                                     pays.resource.empty() ? "the poker pay table" : pays.resource, hand.code));
      }
      continue;
    }
    const float pay = pays.pay[hand.code];
    if (!(pay > 0)) continue;
    const float dividend = pay == 1000.0f ? TopHandDividend(betIndex) : pay;
    if (used == list.size()) {
      // A position list laid by before is taken up again rather than a new one allocated.
      std::vector<int> positions;
      if (!spareLists.empty()) {
        positions = std::move(spareLists.back());
        spareLists.pop_back();
      }
      list.emplace_back(l, std::move(positions), dividend);
    }
    WinPokerLine& w = list[used];
    w.Line = l;
    w.IndexList.assign(hand.positions.begin(), hand.positions.begin() + hand.count);
    w.Dividend = dividend;
    ++used;
    sum += dividend;
  }
  // The records left over lay their position lists by for the next window.
  for (size_t k = used; k < list.size() && spareLists.size() < kSparePositionLists; ++k)
    spareLists.push_back(std::move(list[k].IndexList));
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(used), list.end());
  reelSetInfo.dividend2 = sum;  // the recorded dividends, added in line order
  return sum;
}
