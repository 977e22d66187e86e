/*
 * Draws the windows of stacked-reel machines, works out what their lines pay and handles their
 * jackpots, bonus stages and reel strips. Random numbers come from the RandomSource passed in, so
 * the number and order of draws are part of the result: changing them shifts the later draws from
 * the same source. LineEvaluator needs a successful Build before its fast paths apply; otherwise,
 * or for a window they do not cover, Fallback hands over to PayTable's walk. Jackpots are held in
 * SlotInfo and, where kept, in DataManager's keptJackpots, and the state functions turn jackpots
 * and strips into text and back.
 */
#include "StackedDraws.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/SlotInfo.h"
#include "engine/paytable/PayTable.h"
#include "plat/json.h"

namespace stacked {

void DrawBaseWindow(plat::RandomSource& random, const DrawSettings& s, const Cheats& cheats, IntGrid& window) {
  if (window.rows() != s.rows || window.cols() != s.reels) window = IntGrid(s.rows, s.reels);
  for (int reel = 0; reel < s.reels; ++reel) {
    const size_t r = static_cast<size_t>(reel);
    bool free = false;
    bool bonus = false;
    bool jackpot = false;
    for (int row = 0; row < s.rows; ++row) {
      int cell;
      // A special symbol is drawn at most once per reel, and its number is taken only while the
      // reel may still receive it, so the count of draws varies with the results. RangeInt leaves
      // out its upper bound: a freePercent of 25 passes for 0 to 24, which is 25 chances in 100.
      if (r < s.freeReels.size() && s.freeReels[r] && !free && random.RangeInt(0, 100) < s.freePercent) {
        cell = kFreeSymbol;
        free = true;
      } else if (r < s.bonusReels.size() && s.bonusReels[r] && !bonus && random.RangeInt(0, 100) < s.bonusPercent) {
        cell = kBonusSymbol;
        bonus = true;
      } else if (r < s.jackpotReels.size() && s.jackpotReels[r] && !jackpot &&
                 random.RangeInt(0, 100) < s.jackpotPercent) {
        cell = kJackpotSymbol;
        jackpot = true;
      } else {
        cell = random.RangeInt(0, s.normalCount);
      }
      window(row, reel) = cell;
    }
  }
  // Cheats overwrite the middle row, row 1 of 3, after the draws, so they take no numbers
  // themselves. With several switched on, the later line wins a shared reel, and the jackpot comes
  // last.
  const int middle = s.rows / 2;
  for (int reel = 0; reel < s.reels && reel < 5; ++reel) {
    const size_t r = static_cast<size_t>(reel);
    if (cheats.free && s.freeReels[r]) window(middle, reel) = kFreeSymbol;
    if (cheats.bonus && s.bonusReels[r]) window(middle, reel) = kBonusSymbol;
    if (cheats.jackpot) window(middle, reel) = kJackpotSymbol;
  }
}

void DrawFreeWindow(plat::RandomSource& random, const DrawSettings& s, IntGrid& window) {
  if (window.rows() != s.rows || window.cols() != s.reels) window = IntGrid(s.rows, s.reels);
  int symbols[5];
  symbols[0] = random.RangeInt(0, s.normalCount);
  // Reels 2 to 4 share one symbol. With keepBelow at 7, the numbers 0 to 6 repeat the first reel's
  // symbol and 7 to 9 draw anew, which may give the same symbol by chance.
  symbols[1] = random.RangeInt(0, 10) >= s.keepBelow ? random.RangeInt(0, s.normalCount) : symbols[0];
  symbols[2] = symbols[1];
  symbols[3] = symbols[1];
  symbols[4] = random.RangeInt(0, s.normalCount);
  for (int reel = 0; reel < s.reels; ++reel)
    for (int row = 0; row < s.rows; ++row) window(row, reel) = symbols[reel < 5 ? reel : 4];
}

SpecialCounts CountSpecials(const IntGrid& window, ReelSetInfo& reelSetInfo) {
  SpecialCounts c;
  PayTable::CheckAllSpecialSymbol(window, reelSetInfo, kFreeSymbol, kBonusSymbol, kJackpotSymbol, c.free, c.bonus,
                                  c.jackpot);
  return c;
}

// The order of the tests is the priority when several features qualify, and a count has to exceed
// its limit: with freeAbove at 2, three free symbols are needed.
Feature Trigger(const DrawSettings& s, const SpecialCounts& counts, const ReelSetInfo& reelSetInfo) {
  if (reelSetInfo.HasFreeGameSymbol && counts.free > s.freeAbove) return Feature::FreeGames;
  if (counts.bonus > s.bonusAbove) return Feature::Bonus;
  if (counts.jackpot > s.jackpotAbove) return Feature::Jackpot;
  return Feature::None;
}

bool LineEvaluator::Build(const DrawSettings& settings) {
  // Cleared first and set at the very end, so a Build that returns false leaves Evaluated on the
  // fallback path rather than on half-filled tables.
  shapes_ = nullptr;
  settings_ = settings;
  const IntGrid* shapes = PayTable::payLines;
  if (!shapes || settings.reels != kReels || shapes->cols() < kReels || settings.rows < 1 || settings.rows > kMaxRows)
    return false;
  rows_ = settings.rows;
  lines_ = shapes->rows();
  lineRows_.assign(static_cast<size_t>(lines_), {});
  for (auto& row : groups_)
    for (std::vector<int>& g : row) g.clear();
  for (int l = 0; l < lines_; ++l) {
    for (int i = 0; i < kReels; ++i) {
      const int row = (*shapes)(l, i);
      if (row < 0 || row >= rows_) return false;
      lineRows_[static_cast<size_t>(l)][static_cast<size_t>(i)] = static_cast<uint8_t>(row);
    }
    // Lines are grouped by their rows on the first two reels, so Evaluated can pass over a whole
    // group when those two cells differ.
    groups_[(*shapes)(l, 0)][(*shapes)(l, 1)].push_back(l);
  }
  shortRunsPay_ = false;
  const auto& table = PayTable::GetDicPayTable();
  for (int sym = 0; sym < kSymbols; ++sym) {
    bool etc = false;
    if (!settings.checkPayout)
      for (int e : settings.etcSymbols) etc = etc || e == sym;
    // Runs of three or more have their pay looked up for each symbol, shorter ones just for the
    // etc symbols from etcSameCount up. The key "2_3" is symbol 2 in a run of 3, and its pay lands
    // at index 2 * 6 + 3 = 15.
    for (int n = 0; n <= kReels; ++n) {
      int pay = kNoPay;
      if (n >= 3 || (etc && n >= settings.etcSameCount && n >= 1)) {
        const auto it = table.find(std::to_string(sym) + "_" + std::to_string(n));
        pay = it != table.end() ? it->second : kMissingPay;
      }
      pays_[static_cast<size_t>(sym * (kReels + 1) + n)] = pay;
      if (n == 1 && pay >= 0) shortRunsPay_ = true;
    }
  }
  // The shortest run that pays for a symbol below the wild. It stays at kReels + 1 when nothing
  // pays, and the inner loop is bounded by it, so a symbol can lower it but not raise it.
  minRun_ = kReels + 1;
  for (int sym = 0; sym < PayTable::WILD_SYMBOL; ++sym)
    for (int n = 1; n < minRun_; ++n)
      if (pays_[static_cast<size_t>(sym * (kReels + 1) + n)] >= 0) minRun_ = n;
  shapes_ = shapes;
  return true;
}

int LineEvaluator::Fallback(const IntGrid& window, ReelSetInfo& reelSetInfo) const {
  const int divided = settings_.checkPayout
                          ? PayTable::CheckPayout(reelSetInfo, window)
                          : PayTable::CheckEtcPayout(reelSetInfo, window, settings_.etcSymbols, settings_.etcSameCount);
  reelSetInfo.divided = divided;
  return divided;
}

namespace {
// The run symbols a cell continues, as bits (PayTable's walk reads cells so): its own symbol, every
// symbol for the wild, none for a blank or a symbol above the wild.
constexpr uint32_t kAllRunSymbols = (1u << (PayTable::WILD_SYMBOL + 1)) - 1;
constexpr auto kRunMasks = [] {
  std::array<uint32_t, PayTable::WILD_SYMBOL + 2> masks{};
  for (int s = 0; s < PayTable::WILD_SYMBOL; ++s) masks[static_cast<size_t>(s)] = 1u << s;
  masks[PayTable::WILD_SYMBOL] = kAllRunSymbols;
  return masks;
}();
inline uint32_t RunMask(int cell) {
  // A negative cell becomes a huge unsigned number, so the clamp sends blanks and symbols above
  // the wild alike to the last entry, whose mask is 0.
  return kRunMasks[std::min(static_cast<unsigned>(cell), static_cast<unsigned>(PayTable::WILD_SYMBOL + 1))];
}
}  // namespace

template <bool kList>
int LineEvaluator::EvaluateStacked(const IntGrid& window, ReelSetInfo& reelSetInfo) const {
  const int* symbols = window.cells().data();
  // The run every line reads, as the engine's walk finds it: leading wilds take the first other
  // symbol; a blank, a symbol above the wild or another symbol ends it. The cells' masks are
  // intersected while they meet, by arithmetic rather than a branch per reel: the reels' symbols
  // are drawn at random.
  uint32_t matched = kAllRunSymbols;
  int run = 0;
  int going = 1;
#pragma GCC unroll 5
  for (int i = 0; i < kReels; ++i) {
    // For a row of wild, 2, 2, 1, 2 the mask goes from all bits to bit 2 and stays there; symbol 1
    // shares no bit with it, so going drops to 0 and the run is 3. Once 0, going stays 0, and the
    // last cell is not counted.
    const uint32_t next = matched & RunMask(symbols[i]);
    going &= next != 0;
    matched = going ? next : matched;
    run += going;
  }
  // All bits left means that nothing but wilds was met; otherwise one bit is left and its position
  // is the symbol. An empty run also has all bits, which is why run == 0 is tested next.
  const int symbol = matched == kAllRunSymbols ? PayTable::WILD_SYMBOL : std::countr_zero(matched);
  const int pay = run == 0 || (settings_.checkPayout && symbol == PayTable::WILD_SYMBOL)
                      ? kNoPay
                      : pays_[static_cast<size_t>(symbol * (kReels + 1) + run)];
  // A pay the table lacks, and a total beyond the int range, are the walk's to report.
  if (pay == kMissingPay || int64_t{pay} * lines_ > std::numeric_limits<int>::max())
    return Fallback(window, reelSetInfo);
  std::vector<WinLine>& list = reelSetInfo.winLineList;
  if (pay == kNoPay || !kList) {
    list.clear();
    reelSetInfo.divided = pay == kNoPay ? 0 : pay * lines_;
    return reelSetInfo.divided;
  }
  // Identical rows give the lines the same run and pay, so one entry is copied for all of them and
  // just the line number differs: 30 lines at 20 make 600.
  list.assign(static_cast<size_t>(lines_), WinLine(0, run, pay, 0));
  for (int l = 0; l < lines_; ++l) list[static_cast<size_t>(l)].Line = l;
  reelSetInfo.divided = pay * lines_;
  return reelSetInfo.divided;
}

int LineEvaluator::Evaluate(const IntGrid& window, ReelSetInfo& reelSetInfo) const {
  return Evaluated<true>(window, reelSetInfo);
}

int LineEvaluator::Dividend(const IntGrid& window, ReelSetInfo& reelSetInfo) const {
  return Evaluated<false>(window, reelSetInfo);
}

template <bool kList>
int LineEvaluator::Evaluated(const IntGrid& window, ReelSetInfo& reelSetInfo) const {
  // payLines is compared by address with the table Build read, so a table replaced since then
  // sends the window to the walk instead of using stale line rows.
  if (!shapes_ || shapes_ != PayTable::payLines || window.rows() != rows_ || window.cols() != kReels)
    return Fallback(window, reelSetInfo);
  const int* cells = window.cells().data();
  // Every row against the top one, with a single test at the end: the base windows, which are
  // not stacked, would otherwise leave at a different compare each time.
  auto stacked = [cells](auto rows) {
    int diff = 0;
    for (int a = 1; a < rows; ++a)
#pragma GCC unroll 5
      for (int i = 0; i < kReels; ++i) diff |= cells[a * kReels + i] ^ cells[i];
    return diff == 0;
  };
  if (rows_ == 3 ? stacked(std::integral_constant<int, 3>{}) : stacked(rows_))
    return EvaluateStacked<kList>(window, reelSetInfo);
  // A wild or a blank leaves the window to the engine's walk. Symbols above the wild need no
  // care: they start no line and equal no normal symbol, so they end every run.
  int walked = 0;
  for (int k = 0; k < rows_ * kReels; ++k) walked |= (cells[k] < 0) | (cells[k] == PayTable::WILD_SYMBOL);
  if (walked) return Fallback(window, reelSetInfo);
  reelSetInfo.winLineList.clear();
  reelSetInfo.divided = 0;
  // A line's run reaches minRun_ only with a symbol shown on each of the first minRun_ reels;
  // most base windows have none, and then no line pays.
  if (minRun_ > 1) {
    // A symbol's bit survives only if the symbol shows on each reel checked. With minRun_ at 3 and
    // reels showing 1, 2, 4, then 2, 4, 5, then 1, 3, 5, nothing is left and the result is 0
    // before a line is read.
    uint32_t common = kAllRunSymbols;
    for (int i = 0; i < minRun_ && i < kReels; ++i) {
      uint32_t onReel = 0;
      for (int a = 0; a < rows_; ++a) onReel |= RunMask(cells[a * kReels + i]);
      common &= onReel;
    }
    if (common == 0) return 0;
  }
  // Whether the cell of row a on reel i equals the cell of row b on reel i + 1.
  uint8_t same[kReels - 1][kMaxRows][kMaxRows];
  // With the row count known to the compiler the compares unroll; windows of three rows are the
  // common shape.
  auto fill = [&](auto rows) {
    for (int i = 0; i + 1 < kReels; ++i)
      for (int a = 0; a < rows; ++a)
        for (int b = 0; b < rows; ++b) same[i][a][b] = cells[a * kReels + i] == cells[b * kReels + i + 1] ? 1 : 0;
  };
  if (rows_ == 3)
    fill(std::integral_constant<int, 3>{});
  else
    fill(rows_);
  int64_t sum = 0;
  bool sorted = true;
  for (int a = 0; a < rows_; ++a) {
    const int symbol = cells[a * kReels];
    if (symbol >= kSymbols) continue;  // a special symbol starts no line
    const int* pays = &pays_[static_cast<size_t>(symbol * (kReels + 1))];
    for (int b = 0; b < rows_; ++b) {
      if (!same[0][a][b] && !shortRunsPay_) continue;
      for (int l : groups_[a][b]) {
        const std::array<uint8_t, kReels>& r = lineRows_[static_cast<size_t>(l)];
        const int e0 = same[0][a][b];
        const int e1 = e0 & same[1][r[1]][r[2]];
        const int e2 = e1 & same[2][r[2]][r[3]];
        const int e3 = e2 & same[3][r[3]][r[4]];
        // Each flag includes the one before it, so a break stops the count: equal, equal,
        // different, equal gives 1, 1, 0, 0 and a run of 3.
        const int run = 1 + e0 + e1 + e2 + e3;
        const int pay = pays[run];
        if (pay < 0) continue;
        if constexpr (kList) {
          // Groups are visited by row pair, not by line number, so lines can arrive out of order;
          // noticing it here saves the sort when they do not.
          if (!reelSetInfo.winLineList.empty() && reelSetInfo.winLineList.back().Line > l) sorted = false;
          reelSetInfo.winLineList.emplace_back(l, run, pay, 0);
        }
        sum += pay;
      }
    }
  }
  // The lines are listed in line order, as the walk lists them.
  if (!sorted)
    std::sort(reelSetInfo.winLineList.begin(), reelSetInfo.winLineList.end(),
              [](const WinLine& x, const WinLine& y) { return x.Line < y.Line; });
  const int divided = sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum);
  reelSetInfo.divided = divided;
  return divided;
}

int LineDividend(const LineEvaluator& evaluator, const IntGrid& window, ReelSetInfo& reelSetInfo) {
  return evaluator.Evaluate(window, reelSetInfo);
}

void EnterJackpot(plat::RandomSource& random, const JackpotSettings& s, SlotInfo& info) {
  const int base = random.RangeInt(s.baseFrom, s.baseTo);
  const int pool = random.RangeInt(s.poolFrom, s.poolTo);
  info.baseJackpotList.assign(1, static_cast<double>(base));
  info.jackpotList.assign(1, static_cast<double>(pool));
}

// Draws a machine's jackpot on the first request and returns the kept one after that. The pointer
// leads into keptJackpots, so it must not be used once that machine's entry is erased; null means
// there is no DataManager.
const DataManager::KeptJackpot* KeptJackpot(plat::RandomSource& random, const JackpotSettings& s, int machine) {
  DataManager* data = DataManager::Existing();
  if (!data) return nullptr;
  auto it = data->keptJackpots.find(machine);
  if (it == data->keptJackpots.end()) {
    SlotInfo drawn;
    EnterJackpot(random, s, drawn);
    it = data->keptJackpots.emplace(machine, DataManager::KeptJackpot{drawn.baseJackpotList, drawn.jackpotList}).first;
  }
  return &it->second;
}

void EnterKeptJackpot(plat::RandomSource& random, const JackpotSettings& s, int machine, SlotInfo& info) {
  const DataManager::KeptJackpot* kept = KeptJackpot(random, s, machine);
  if (!kept) {
    EnterJackpot(random, s, info);
    return;
  }
  info.baseJackpotList = kept->baseJackpotList;
  info.jackpotList = kept->jackpotList;
}

void KeepJackpot(int machine, const SlotInfo& info) {
  if (DataManager* data = DataManager::Existing())
    data->keptJackpots.insert_or_assign(machine, DataManager::KeptJackpot{info.baseJackpotList, info.jackpotList});
}

uint64_t KeptJackpotShown(plat::RandomSource& random, const JackpotSettings& s, int machine, uint64_t firstBet) {
  // Looking up the figure may itself draw and keep the jackpot, so a later entry that reads the
  // kept one starts from the amount shown here.
  const DataManager::KeptJackpot* kept = KeptJackpot(random, s, machine);
  if (!kept || kept->baseJackpotList.empty() || kept->jackpotList.empty()) return 0;
  return SlotInfo::JackpotAt(kept->baseJackpotList[0], kept->jackpotList[0], firstBet);
}

void EnterMachineJackpot(plat::RandomSource& random, const JackpotSettings& s, int machine, SlotInfo& info) {
  switch (s.life) {
    case JackpotLife::Run:
      EnterKeptJackpot(random, s, machine, info);
      return;
    case JackpotLife::Opening:
      EnterKeptJackpot(random, s, machine, info);
      // This opening's is taken: the next opening draws its own.
      if (DataManager* data = DataManager::Existing()) data->keptJackpots.erase(machine);
      return;
    case JackpotLife::SlotRecord:
      return;
  }
}

uint64_t JackpotShownAtEntry(plat::RandomSource& random, const JackpotSettings& s, int machine,
                             std::span<const uint64_t> bets) {
  if (s.life != JackpotLife::SlotRecord) return bets.empty() ? 0 : KeptJackpotShown(random, s, machine, bets.front());
  const DataManager* data = DataManager::Existing();
  const SlotInfo* info = data ? data->slotInfo.get() : nullptr;
  if (!info || info->baseJackpotList.empty() || info->jackpotList.empty()) return 0;
  const std::span<const uint64_t> record = !bets.empty()            ? bets
                                           : !info->betList.empty() ? std::span<const uint64_t>(info->betList)
                                                                    : DataManager::kTestBets;
  return record.empty() ? 0 : SlotInfo::JackpotAt(info->baseJackpotList[0], info->jackpotList[0], record.front());
}

void FeedJackpot(const JackpotSettings& s, SlotInfo& info) {
  // Just the first pool grows: a TotalBet of 1000 and a feed of 0.5 add 500.
  if (!info.jackpotList.empty()) info.jackpotList[0] += static_cast<double>(static_cast<float>(info.TotalBet) * s.feed);
}

std::string JackpotState(const SlotInfo& info) {
  std::string text;
  const size_t n = std::min(info.baseJackpotList.size(), info.jackpotList.size());
  for (size_t i = 0; i < n; ++i)
    text += fmt::format("{}{} {}", i == 0 ? "" : ";", info.baseJackpotList[i], info.jackpotList[i]);
  return text;
}

bool RestoreJackpotState(std::string_view text, SlotInfo& info) {
  // A field counts when it parses up to its last character and is finite and not negative, so
  // "12x", "-1" and "inf" are refused.
  auto number = [](std::string_view field, double& value) {
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value) && value >= 0;
  };
  std::vector<double> bases;
  std::vector<double> pools;
  size_t at = 0;
  while (at < text.size()) {
    const size_t stop = std::min(text.find(';', at), text.size());
    const std::string_view jackpot = text.substr(at, stop - at);
    const size_t space = jackpot.find(' ');
    double base = 0;
    double pool = 0;
    if (space == std::string_view::npos || !number(jackpot.substr(0, space), base) ||
        !number(jackpot.substr(space + 1), pool))
      return false;
    bases.push_back(base);
    pools.push_back(pool);
    at = stop + 1;
    if (stop + 1 == text.size()) return false;  // a trailing ';'
  }
  // info is written once the whole text has parsed, so a refused text leaves it as it was. An
  // empty text is accepted and empties both lists.
  info.baseJackpotList = std::move(bases);
  info.jackpotList = std::move(pools);
  return true;
}

const StageValues* StageTable(const std::array<StageValues, kPickStages>& table, int stage) {
  if (stage < 1 || stage > kPickStages) return nullptr;
  return &table[static_cast<size_t>(stage - 1)];
}

void Shuffle(plat::RandomSource& random, StageValues& values) {
  const int n = static_cast<int>(values.size());
  for (int i = 0; i < n; ++i)
    std::swap(values[static_cast<size_t>(i)], values[static_cast<size_t>(random.RangeInt(0, n))]);
}

uint64_t AddPick(uint64_t total, int stage, int value, uint64_t bet) {
  // A negative value counts as 0, which adds nothing in the earlier stages but brings the total to
  // 0 in the last one, where the pick multiplies.
  const uint64_t v = value < 0 ? 0 : static_cast<uint64_t>(value);
  return stage < kPickStages ? total + bet * v : total * v;
}

// ---- reel strips ----

void ShuffleStrips(plat::RandomSource& random, IntGrid& strips) {
  const int n = strips.cols();
  for (int r = 0; r < strips.rows(); ++r)
    plat::SwapEachWithDrawn(random, std::span<int>(&strips(r, 0), static_cast<size_t>(n)));
}

void DrawStripFreeWindow(plat::RandomSource& random, const IntGrid& strips, IntGrid& window) {
  const int n = strips.cols();
  // Strips the machine refused at set-up: nothing to show (the machine does not open).
  if (n == 0 || strips.rows() < window.cols()) return;
  const int rows = window.rows();
  for (int c = 0; c < window.cols(); ++c) {
    // A stop is drawn for each column, even those that copy column 1 and do not use it, so the
    // number of draws equals the column count. The outer columns wrap round the strip: with 20
    // stops and b at 19, three rows show stops 19, 0 and 1.
    const int b = random.RangeInt(0, n);
    if (c == 0 || c == window.cols() - 1) {
      for (int row = 0; row < rows; ++row) window(row, c) = strips(c, (b + row) % n);
    } else if (c == 1) {
      for (int row = 0; row < rows; ++row) window(row, c) = strips(1, b);
    } else {
      for (int row = 0; row < rows; ++row) window(row, c) = window(row, 1);
    }
  }
}

std::string StripsState(const IntGrid& strips) {
  std::string out;
  out.reserve(strips.cells().size());
  // One digit stands for one cell; a value outside 0 to 9 is written as 0 and does not come back.
  for (int v : strips.cells()) out.push_back(static_cast<char>('0' + (v >= 0 && v <= 9 ? v : 0)));
  return out;
}

bool RestoreStripsState(std::string_view text, IntGrid& strips) {
  if (text.size() != strips.cells().size()) return false;
  // The whole text is checked before the first cell is written, so a refused text leaves the
  // strips unchanged.
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  size_t k = 0;
  for (int r = 0; r < strips.rows(); ++r)
    for (int c = 0; c < strips.cols(); ++c) strips(r, c) = text[k++] - '0';
  return true;
}

int DealStage(plat::RandomSource& random, const std::array<StageValues, kPickStages>& table, int stage,
              OutcomeRule rule, StageValues& values) {
  // The rule's number is drawn before the shuffle, and only when there is a rule, so a game
  // without one takes just the shuffle's numbers.
  const int r = rule ? random.RangeInt(0, 100) : 0;
  if (const StageValues* row = StageTable(table, stage)) {
    values = *row;
    Shuffle(random, values);
  }
  if (!rule) return -1;
  const int outcome = rule(stage, r);
  // Puts the decided value first: an outcome of 2 turns 0, 3, 2, 5, 1 into 2, 3, 0, 5, 1. A row
  // without that value stays as it was.
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] == outcome) {
      std::swap(values[i], values[0]);
      break;
    }
  return outcome;
}

}  // namespace stacked
