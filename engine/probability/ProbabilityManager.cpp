/*
 * Composes the symbol windows for normal and free spins in one working grid, which is either
 * copied into a SpinInfo or left for the caller to read. Two JSON tables are loaded first, with
 * the first fault kept as text, and Set must then size the grid before a window can be composed. A
 * normal spin takes a step of the welcome script or a regular roll. A free spin is planned once by
 * FreeGameWinCheck, and each reel set's window then takes its share of that plan. Draws go through
 * one configurable source, so their order and number are part of the result.
 */
#include "engine/probability/ProbabilityManager.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/PlayerPrefsSerializer.h"
#include "engine/paytable/PayTable.h"
#include "engine/machine/Slot.h"
#include "core/SlotInfo.h"
#include "core/SpinInfo.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/random.h"
#include "plat/resources.h"

namespace {

constexpr int kWild = 20;
constexpr int kFree = 21;
constexpr int kJackpot = 23;
constexpr int kCycleLength = 100;
constexpr int kFreePicks = 3;
constexpr int kSmallWinLines = 25;
constexpr int kSmallWinCap = 51;  // the welcome small win pays below this
// A window drawn again until no line pays gives up after this many tries: a pay table on which
// random normal symbols always pay would otherwise hang the spin.
constexpr int kMaxWindowDraws = 10000;
// Draws per free-spin pick slot before the plan is kept as it is.
constexpr int kMaxPickDraws = 1000;

// Logs a fault of the tables and keeps the first one in `fault`.
void Fault(std::string& fault, const std::string& text) {
  plat::Log::Error(fmt::format("ProbabilityManager.Init():: {}", text));
  if (fault.empty()) fault = text;
}

// Returns the parsed array, or nullopt once a fault has been recorded for a missing resource, bad
// JSON, a value that is not an array or an empty array. Callers can therefore index row 0 without
// a further check.
std::optional<plat::Json> ReadTable(std::string_view resource, std::string& fault) {
  const auto* asset = plat::Resources::Load<plat::TextAsset>(resource);
  if (!asset) {
    Fault(fault, fmt::format("resource {} is missing; its table stays empty", resource));
    return std::nullopt;
  }
  auto json = plat::TryParseJson(asset->text, resource);
  if (!json) {
    if (fault.empty()) fault = fmt::format("{} is not JSON", resource);
    return std::nullopt;
  }
  if (!json->is_array()) {
    Fault(fault, fmt::format("{}: expected an array, found {}; its table stays empty", resource, json->type_name()));
    return std::nullopt;
  }
  if (json->empty()) {
    Fault(fault, fmt::format("{} holds no rows", resource));
    return std::nullopt;
  }
  return json;
}

// What the generator can lay out: a normal symbol (below the wild's index), on one to five
// reels, over at most the small win's lines; a free-spin win of at most the top band's ceiling.
struct FieldRange {
  const char* name;
  int min;
  int max;
};
constexpr FieldRange kSymbolRange{"SI", 0, kWild - 1};
constexpr FieldRange kReelsRange{"WL", 1, 5};
constexpr FieldRange kLinesRange{"COUT", 0, kSmallWinLines};
constexpr FieldRange kFreeWinRange{"WP", 0, 2'000'000};

// The three integer fields of a row; nullopt (logged, naming the row and field) when the row
// cannot be used.
std::optional<std::array<int, 3>> ReadRow(const plat::Json& row, const std::string& where, const FieldRange& third,
                                          std::string& fault) {
  if (!row.is_object()) {
    Fault(fault, fmt::format("{} is {}, not an object; it is skipped", where, row.type_name()));
    return std::nullopt;
  }
  std::array<int, 3> out{};
  // The result follows this order: symbol, reels, then the field the caller passed, which is COUT
  // for tier rows and WP for free rows. The first bad field rejects the whole row, so no half-read
  // row gets out.
  const FieldRange* ranges[] = {&kSymbolRange, &kReelsRange, &third};
  for (size_t i = 0; i < out.size(); ++i) {
    const FieldRange& r = *ranges[i];
    const auto v = plat::JsonField<int>(row, r.name, where);
    if (!v) {
      if (fault.empty()) fault = fmt::format("{}: field '{}' is missing or not an integer", where, r.name);
      return std::nullopt;
    }
    if (*v < r.min || *v > r.max) {
      Fault(fault, fmt::format("{}: field '{}' is out of range ({}); expected {} to {}; the row is skipped", where,
                               r.name, *v, r.min, r.max));
      return std::nullopt;
    }
    out[i] = *v;
  }
  return out;
}

}  // namespace

// Load must come before play because a stored record replaces the thresholds through GetData; on a
// first run they stay at their member values. Missing player or slot records are only logged: the
// composing code then treats the welcome script as inactive and counts bets as 0.
void ProbabilityManager::Init() {
  LoadTables();
  data = Load();
  if (DataManager* dm = DataManager::Instance()) {
    myInfo = dm->myInfo.get();
    slotInfo = dm->slotInfo.get();
  }
  if (!myInfo || !slotInfo) {
    plat::Log::Error("ProbabilityManager.Init():: the data manager has no player or slot record");
  }
}

// Empties every table and the old fault first, so a second call replaces rows instead of adding to
// them. Bad rows and tiers are dropped one by one and the good ones stay, so callers must look at
// tableFault as well as at the tables.
void ProbabilityGenerator::LoadTables() {
  std::vector<Probability_Info>* tiers[] = {&probability_Infos_50,  &probability_Infos_100, &probability_Infos_200,
                                            &probability_Infos_300, &probability_Infos_400, &probability_Infos_500};
  for (auto* tier : tiers) tier->clear();
  free_probability_Infos.clear();
  tableFault.clear();

  if (const auto table = ReadTable(kTableResource, tableFault)) {
    constexpr size_t kTiers = std::size(tiers);
    if (table->size() < kTiers) {
      Fault(tableFault, fmt::format("{}: {} tiers listed, {} expected; the rest stay empty", kTableResource,
                                    table->size(), kTiers));
    }
    // A tier is known only by its position in the outer array: element 0 fills the 50 tier and
    // element 5 the 500 tier. Elements after the sixth are ignored.
    for (size_t t = 0; t < kTiers && t < table->size(); ++t) {
      const plat::Json& rows = (*table)[t];
      if (!rows.is_array() || rows.empty()) {
        Fault(tableFault, fmt::format("{} tier {} is {}, not an array of rows; it stays empty", kTableResource, t,
                                      rows.is_array() ? "empty" : rows.type_name()));
        continue;
      }
      for (size_t i = 0; i < rows.size(); ++i) {
        const std::string where = fmt::format("{} tier {} row {}", kTableResource, t, i);
        if (const auto r = ReadRow(rows[i], where, kLinesRange, tableFault))
          tiers[t]->emplace_back((*r)[0], (*r)[1], (*r)[2]);
      }
    }
  }

  if (const auto table = ReadTable(kFreeTableResource, tableFault)) {
    for (size_t i = 0; i < table->size(); ++i) {
      const std::string where = fmt::format("{} row {}", kFreeTableResource, i);
      const auto r = ReadRow((*table)[i], where, kFreeWinRange, tableFault);
      if (!r) continue;
      // The free plan cuts the table at the first row above its band, so the order is the table's;
      // a row whose pay does not rise (a row listed again) is damage too.
      if (!free_probability_Infos.empty() && (*r)[2] <= free_probability_Infos.back().divided) {
        Fault(tableFault, fmt::format("{}: field 'WP' ({}) is not above the row before it ({}); the rows must "
                                      "ascend",
                                      where, (*r)[2], free_probability_Infos.back().divided));
      }
      // A row that breaks the order is reported but still added, and the next row is compared with
      // it. Rows rejected by ReadRow take no part in the comparison.
      free_probability_Infos.emplace_back((*r)[0], (*r)[1], (*r)[2]);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Record

ProbabilityData ProbabilityGenerator::Load() {
  if (auto stored = PlayerPrefsSerializer<ProbabilityData>::Load(kPrefsKey)) {
    data = *stored;
    GetData();
    return data;
  }
  data = ProbabilityData::FirstRun(DIVIDEND_100, DIVIDEND_200, DIVIDEND_300, DIVIDEND_400, DIVIDEND_500,
                                   FREE_GAME_WIN_PROBABILITY, WIN_PROBABILITY);
  Save();
  return data;
}

void ProbabilityGenerator::Save() {
  if (keepRecord) PlayerPrefsSerializer<ProbabilityData>::Save(kPrefsKey, data);
}

// Inlined into the composing loops, which draw once or twice per cell.
[[gnu::always_inline]] inline int ProbabilityGenerator::R(int lo, int hiExcl) const {
  // The three paths share one contract: lo is included and hiExcl is not, so R(1, 101) can give 1
  // to 100. The twister is tried first to call it by its concrete type, then any other source,
  // then the platform's generator.
  if (plat::Mt19937Source* twister = Twister()) return twister->Draw(lo, hiExcl);
  return source ? source->RangeInt(lo, hiExcl) : plat::Random::Range(lo, hiExcl);
}

// Twister compares its remembered source with the current one, so assigning `source` is enough to
// renew the lookup on a copied generator. The tables, thresholds and cycle position are left as
// they were.
void ProbabilityGenerator::Attach(plat::RandomSource* random, MyInfo* player, SlotInfo* slot) {
  source = random;
  keepRecord = false;
  myInfo = player;
  slotInfo = slot;
}

void ProbabilityGenerator::Detached(plat::RandomSource* random, MyInfo* player, SlotInfo* slot) {
  Attach(random, player, slot);
  LoadTables();
  data = ProbabilityData::FirstRun(DIVIDEND_100, DIVIDEND_200, DIVIDEND_300, DIVIDEND_400, DIVIDEND_500,
                                   FREE_GAME_WIN_PROBABILITY, WIN_PROBABILITY);
}

// Turns the record's shares into cumulative thresholds on the 0 to 999 roll, rarest band first,
// each adding its share to the one before, so the order of the lines matters. Shares of 1, 3, 5,
// 11 and 20 give 10, 40, 90, 200 and 400.
void ProbabilityGenerator::GetData() {
  DIVIDEND_500 = data.probability_500 * 10;
  DIVIDEND_400 = DIVIDEND_500 + data.probability_400 * 10;
  DIVIDEND_300 = DIVIDEND_400 + data.probability_300 * 10;
  DIVIDEND_200 = DIVIDEND_300 + data.probability_200 * 10;
  DIVIDEND_100 = DIVIDEND_200 + data.probability_100 * 10;
  FREE_GAME_WIN_PROBABILITY = data.probability_free_spin * 10;
  WIN_PROBABILITY = data.probability_win * 10;
}

// The new record must be in place before GetData, which reads the thresholds from it. The position
// in the 100-spin cycle and the current free-spin plan are not touched.
void ProbabilityGenerator::DataReset() {
  data = ProbabilityData::ResetValues();
  BigWinCount = 0;
  Save();
  GetData();
}

// Each band includes its upper bound: a payout of 400 counts under 400, and 401 under 500.
// Anything up to 50, zero included, goes to the lowest counter.
void ProbabilityGenerator::PayoutCounting(int payout) {
  if (payout > 400) {
    ++data.real_divided_500;
  } else if (payout > 300) {
    ++data.real_divided_400;
  } else if (payout > 200) {
    ++data.real_divided_300;
  } else if (payout > 100) {
    ++data.real_divided_200;
  } else if (payout > 50) {
    ++data.real_divided_100;
  } else {
    ++data.real_divided_50;
  }
}

// ---------------------------------------------------------------------------------------------
// Window helpers

bool ProbabilityGenerator::WelcomeActive() const { return myInfo && myInfo->Welcome(); }

void ProbabilityGenerator::SavePlayer() {
  if (myInfo) myInfo->Save();
}

void ProbabilityGenerator::FillWindow(int value) {
  for (int r = 0; r < Rows(); ++r)
    for (int c = 0; c < Cols(); ++c) probability_strips(r, c) = value;
}

void ProbabilityGenerator::AppendWindow(SpinInfo& spinInfo) const {
  const auto& cells = probability_strips.cells();
  spinInfo.symbolList.insert(spinInfo.symbolList.end(), cells.begin(), cells.end());
}

void ProbabilityGenerator::Put(int row, int reel, int symbol) {
  if (probability_strips.Contains(row, reel)) probability_strips(row, reel) = symbol;
}

// Inlined like R: the teaser draws one for nearly every cell.
[[gnu::always_inline]] inline int ProbabilityGenerator::RandomNormalSymbol() const {
  // The upper bound is exclusive and already one less than the count, so with a normalSymbolCount
  // of 10 the result is 0 to 8. PlainLosingWindow and TeaserLosingWindow use the same span
  // directly and must change together with this.
  return R(0, Slot::normalSymbolCount - 1);
}

int ProbabilityGenerator::RandomRegisteredSymbol() const {
  StepDraws draw(*this);
  return RandomRegisteredSymbol(draw);
}

int ProbabilityGenerator::RandomRegisteredSymbol(StepDraws& draw) const {
  const int count = Slot::SymbolCount();
  // With no symbols registered there is no index to look up, so the draw falls back to the normal
  // range.
  if (count <= 0) return draw(0, Slot::normalSymbolCount - 1);
  return Slot::GetServerSymbolIndex(draw(0, count - 1));
}

int ProbabilityGenerator::Divided() const { return PayTable::CheckDivided(probability_strips, nullptr); }

void ProbabilityGenerator::DrawBelow(int span, std::span<int> out) const {
  if (source) {
    source->FillBelow(span, out);
    return;
  }
  for (int& v : out) v = R(0, span);
}

// Starts from 0, 1, 2 and so on, then swaps each position with one drawn from the whole range. For
// a count of 3 and draws 2, 0, 1 the list goes 2 1 0, then 1 2 0, then 1 0 2. The returned
// reference is to a shared buffer, so a caller that needs it past another call must copy it. A
// negative count gives an empty list.
const std::vector<int>& ProbabilityGenerator::RandomOrder(int count) {
  order_.resize(static_cast<size_t>(std::max(count, 0)));
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
  if (source) {
    source->SwapEachWithDrawn(order_);
    return order_;
  }
  for (int i = 0; i < count; ++i) std::swap(order_[static_cast<size_t>(i)], order_[static_cast<size_t>(R(0, count))]);
  return order_;
}

std::vector<int> ProbabilityGenerator::SetRandomIndex(int count) { return RandomOrder(count); }

// ---------------------------------------------------------------------------------------------
// Set-up

void ProbabilityGenerator::Set(int row, int cols, int paylines, int reelset, int freeReelSetCount) {
  (void)reelset;
  // The composing entry points test this flag and refuse to work when it is false, which lets the
  // reel helpers assume at least one row and one reel.
  ready_ = row >= 1 && cols >= 1;
  if (!ready_) {
    plat::Log::Error(
        fmt::format("ProbabilityManager.Set():: a window of {} rows and {} reels cannot be composed", row, cols));
    probability_strips = IntGrid();
  } else {
    probability_strips = IntGrid(row, cols, 0);
  }
  arr_win_free_reelset.assign(static_cast<size_t>(std::max(freeReelSetCount, 0)), false);
  paytable_strips = PayTable::GetPayLines(row, cols, paylines, false);
  if (ready_ && (!paytable_strips || paytable_strips->rows() < kSmallWinLines || cols != 5 || row < 3)) {
    // Machines that only plan free spins here may have any shape; only composed windows need this one.
    plat::Log::Info(
        fmt::format("ProbabilityManager.Set():: {} rows, {} reels, {} lines: composed windows expect "
                    "5 reels, 3 or more rows and 25 or more lines; cells outside are skipped",
                    row, cols, paylines));
  }
  // Starts a fresh cycle with a forced trigger somewhere in spins 1 to 100. This draws from the
  // source and reads the player's chips, so both must be assigned before Set is called.
  spin_count = 0;
  start_chip = myInfo ? static_cast<double>(myInfo->Chip) : 0.0;
  rand_spin_index = R(1, kCycleLength + 1);
  free_check = false;
}

// ---------------------------------------------------------------------------------------------
// Normal spins

void ProbabilityGenerator::PlainLosingWindow() {
  // An empty grid has no cell (0, 0) whose address could be taken for the span below.
  if (probability_strips.empty()) return;
  // The cells row by row, each RandomNormalSymbol's draw, taken in one batch.
  const std::span<int> cells(&probability_strips(0, 0), probability_strips.cells().size());
  // Redraws the entire window until nothing pays. If the tries run out, the last window drawn
  // stays in the grid even though it pays. Free symbols that callers put on top come after this
  // check and are not evaluated again.
  for (int attempt = 0; attempt < kMaxWindowDraws; ++attempt) {
    DrawBelow(Slot::normalSymbolCount - 1, cells);
    if (Divided() < 1) return;
  }
  plat::Log::Error("ProbabilityManager.PlainLosingWindow():: no losing window found; the pay table pays every window");
}

void ProbabilityGenerator::WelcomeSmallWin() {
  const std::vector<int> order = RandomOrder(kSmallWinLines);
  if (probability_Infos_50.empty()) {
    plat::Log::Error(
        fmt::format("ProbabilityManager.NormalGameStrip():: {} has no tier 50 rows; a losing window is "
                    "shown instead of the small win",
                    kTableResource));
    PlainLosingWindow();
    return;
  }
  const int tierRows = static_cast<int>(probability_Infos_50.size());
  const Probability_Info e = probability_Infos_50[static_cast<size_t>(R(0, tierRows))];
  const int lines = paytable_strips ? paytable_strips->rows() : 0;
  const int reels = std::min(e.same_count, paytable_strips ? paytable_strips->cols() : 0);
  const int laid = std::min(e.line_count, kSmallWinLines);
  for (int i = 0; i < laid; ++i) {
    const int line = order[static_cast<size_t>(i)];
    // The order runs over 25 lines whatever the machine has, so on a machine with fewer lines the
    // higher numbers are passed over and fewer lines than line_count are laid.
    if (line >= lines) continue;
    for (int reel = 0; reel < reels; ++reel) Put((*paytable_strips)(line, reel), reel, e.index);
  }
  // Only cells still holding -1 are filled, so the laid symbols survive. A grid not reset
  // beforehand would keep the symbols of the previous spin.
  for (int r = 0; r < Rows(); ++r)
    for (int c = 0; c < Cols(); ++c)
      if (probability_strips(r, c) == -1) probability_strips(r, c) = RandomNormalSymbol();

  // A pay of 50 is accepted and 51 is not. A missing pay-line table makes `lines` 0, so this
  // return also guards the dereferences in the loop below.
  if (Divided() < kSmallWinCap || e.line_count < 1 || order.empty() || order[0] >= lines) return;
  // With a single normal symbol no other symbol can break the line.
  if (Slot::normalSymbolCount - 1 <= 1) return;
  // Each try overwrites one cell of the first laid line, on one of reels 0 to 2, with a different
  // symbol and stops once the pay is under the cap. There are at most line_count tries, after
  // which the window is kept whatever it pays.
  for (int i = 0; i < e.line_count; ++i) {
    int symbol = RandomNormalSymbol();
    while (symbol == e.index) symbol = RandomNormalSymbol();
    const int reel = R(0, 3);
    if (reel < paytable_strips->cols()) Put((*paytable_strips)(order[0], reel), reel, symbol);
    if (Divided() < kSmallWinCap) return;
  }
}

// Fills the window with normal symbols but gives each reel at most one chance in ten per cell,
// until taken, to show a registered symbol such as a free or jackpot one. Windows that pay are
// thrown away and composed again from the start.
void ProbabilityGenerator::TeaserLosingWindow() {
  const int rows = Rows();
  const int cols = Cols();
  if (probability_strips.empty()) return;
  int* const cells = &probability_strips(0, 0);
  std::vector<char>& used = teaserUsed_;
  // While this object lives every draw here must go through it and not through R, which is why the
  // registered symbol is fetched with the overload that takes it.
  StepDraws draw(*this);
  const int normal = Slot::normalSymbolCount - 1;  // RandomNormalSymbol's span
  for (int attempt = 0; attempt < kMaxWindowDraws; ++attempt) {
    used.assign(static_cast<size_t>(cols), 0);
    bool jackpotRun = false;
    bool freeRun = false;
    // Marks the `count` leftmost reels not yet used.
    auto useLeftmost = [&used](int count) {
      for (size_t c = 0; c < used.size() && count > 0; ++c) {
        if (!used[c]) {
          used[c] = 1;
          --count;
        }
      }
    };
    for (int r = 0; r < rows; ++r) {
      int* const row = cells + static_cast<ptrdiff_t>(r) * cols;
      for (int c = 0; c < cols; ++c) {
        const size_t reel = static_cast<size_t>(c);
        // A reel already used skips the one-in-ten draw through the short circuit. Swapping the
        // two tests would consume extra draws and change what a given random sequence produces.
        if (used[reel] || draw(0, 10) != 0) {
          row[c] = draw(0, normal);
          continue;
        }
        used[reel] = 1;
        // Once a free or jackpot symbol has come up, later special cells on unused reels repeat it
        // until the attempt ends, as this branch never reaches the code that clears the flags.
        if (jackpotRun || freeRun) {
          row[c] = jackpotRun ? kJackpot : kFree;
          continue;
        }
        const int symbol = RandomRegisteredSymbol(draw);
        row[c] = symbol;
        if (symbol == kJackpot) {
          jackpotRun = true;
          freeRun = false;
          useLeftmost(1);
        } else if (symbol == kFree) {
          freeRun = true;
          jackpotRun = false;
          // Blocking three more reels holds the free symbols placed here to two on a five-reel
          // window, one short of what TriggerWindow lays at the least. With the first on reel 2,
          // reels 0, 1 and 3 are blocked and only reel 4 can still show one.
          useLeftmost(3);
        } else {
          jackpotRun = false;
          freeRun = false;
        }
      }
    }
    if (Divided() < 1) return;
  }
  plat::Log::Error("ProbabilityManager.TeaserLosingWindow():: no losing window found; the pay table pays every window");
}

// Puts three to five free symbols on a losing window, one per reel because the reels come from a
// shuffled order, each in a random row. With the order 4, 1, 0, 3, 2 and m of 3 they land on reels
// 4, 1 and 0. Narrower machines get at most one per reel.
void ProbabilityGenerator::TriggerWindow() {
  PlainLosingWindow();
  const std::vector<int>& order = RandomOrder(Cols());
  const int m = std::min(R(3, 6), Cols());
  for (int a = 0; a < m; ++a) Put(R(0, Rows()), order[static_cast<size_t>(a)], kFree);
}

void ProbabilityGenerator::NormalGameStrip(SpinInfo& spinInfo) {
  if (ComposeNormalWindow()) AppendWindow(spinInfo);
}

bool ProbabilityGenerator::ComposeNormalWindow() {
  if (!ready_) {
    plat::Log::Error("ProbabilityManager.NormalGameStrip():: no machine is prepared (Set has not run); no window");
    return false;
  }
  if (WelcomeActive()) {
    // Steps 0 to 9 are the scripted normal spins: 2 and 6 show a small win, 5 shows two free
    // symbols, 9 shows five, and the others lose. These spins return before RegularNormalSpin, so
    // they count neither in the statistics nor in the 100-spin cycle.
    const int k = myInfo->Welcome_Spin_Count();
    if (k < 10) {
      // The -1 marks cells as unset for WelcomeSmallWin. The other steps overwrite the whole grid.
      FillWindow(-1);
      if (k == 2 || k == 6) {
        WelcomeSmallWin();
      } else if (k == 5) {
        PlainLosingWindow();
        Put(1, 2, kFree);
        Put(1, 3, kFree);
      } else if (k == 9) {
        PlainLosingWindow();
        Put(1, 0, kFree);
        Put(1, 1, kFree);
        Put(0, 2, kFree);
        Put(2, 3, kFree);
        Put(1, 4, kFree);
      } else {
        PlainLosingWindow();
      }
      // The step is advanced and the player saved as soon as the window is composed, so the next
      // call continues with the following step.
      myInfo->SetWelcome_Spin_Count(k + 1);
      SavePlayer();
      return true;
    }
    // A normal spin after the scripted free games began means the player left them: the script
    // ends here and this spin is a regular one.
    plat::Log::Info(fmt::format("ProbabilityManager.NormalGameStrip():: welcome script left at step {}; it ends", k));
    myInfo->SetWelcome(false);
    SavePlayer();
  }
  RegularNormalSpin();
  return true;
}

void ProbabilityGenerator::RegularNormalSpin() {
  data.totalbet += slotInfo ? static_cast<double>(slotInfo->TotalBet) : 0.0;
  data.spin_count += 1;
  const int n = ++spin_count;

  // The position is compared after the increment, so it runs from 1 to 100. With an index of 37,
  // spin 37 triggers without a win roll and a new index is drawn at once. If that is 80,
  // free_check holds it back on spin 80 of this cycle, and it takes effect in the next one.
  if (n == rand_spin_index && !free_check) {
    data.free_spin_count += 1;
    TriggerWindow();
    free_check = true;
    rand_spin_index = R(1, kCycleLength + 1);
    // A forced trigger on spin 100 returns before the wrap below, so the cycle has to be closed
    // here as well.
    if (spin_count == kCycleLength) {
      free_check = false;
      spin_count = 0;
    }
    return;
  }
  if (n == kCycleLength) {
    free_check = false;
    spin_count = 0;
  }

  // With the default threshold of 400, rolls 0 to 399 trigger free games and 400 to 999 give a
  // teaser.
  const int roll = R(0, TOTAL_PROBABILITY);
  if (roll >= WIN_PROBABILITY) {
    TeaserLosingWindow();
  } else {
    // The second roll gates pay-tier wins, which are not offered: every winning roll triggers
    // free games.
    (void)R(0, TOTAL_PROBABILITY);
    data.free_spin_count += 1;
    TriggerWindow();
  }
  Save();
}

// ---------------------------------------------------------------------------------------------
// Free spins

void ProbabilityGenerator::FreeGameWinCheck() {
  free_win_check = R(0, TOTAL_PROBABILITY) < FREE_WIN_PROBABILITY;
  // Overrides a losing roll when the free-game count stands at 1 and nothing has been paid yet.
  // The roll is drawn beforehand in either case, so the override does not shift later draws.
  if (slotInfo && slotInfo->FreeGamesCount == 1 && slotInfo->FreeGamesTotalPayout == 0) free_win_check = true;
  // Clearing the marks is enough to make every reel set lose. The old payout list may stay,
  // because ComposeFreeWindow reads it only when free_win_check is set.
  if (!free_win_check) {
    std::fill(arr_win_free_reelset.begin(), arr_win_free_reelset.end(), false);
    return;
  }

  const int a = R(0, TOTAL_PROBABILITY);
  reel_set_count = 0;
  // The thresholds rise from one test to the next, so the first match is the band. With the
  // defaults a roll of 0 gives 10000 to 2000000, 50 gives 4001 to 5000, 400 gives 501 to 1000, and
  // 690 or more gives 150 to 500.
  const std::pair<int, int> band = a < FREE_DIVIDEND_10000  ? std::pair{10000, 2000000}
                                   : a < FREE_DIVIDEND_8000 ? std::pair{8001, 9999}
                                   : a < FREE_DIVIDEND_7000 ? std::pair{7001, 8000}
                                   : a < FREE_DIVIDEND_6000 ? std::pair{6001, 7000}
                                   : a < FREE_DIVIDEND_5000 ? std::pair{5001, 6000}
                                   : a < FREE_DIVIDEND_4000 ? std::pair{4001, 5000}
                                   : a < FREE_DIVIDEND_3000 ? std::pair{3001, 4000}
                                   : a < FREE_DIVIDEND_2000 ? std::pair{2001, 3000}
                                   : a < FREE_DIVIDEND_1000 ? std::pair{1001, 2000}
                                   : a < FREE_DIVIDEND_500  ? std::pair{501, 1000}
                                                            : std::pair{150, 500};
  const int low = band.first;
  const int high = band.second;

  free_payout_list.clear();
  int limit = static_cast<int>(free_probability_Infos.size());
  // Relies on ascending pays: the first row above the band's top ends the usable range. Pays of
  // 100, 300 and 700 with a top of 500 leave a limit of 2.
  for (int i = 0; i < limit; ++i) {
    if (free_probability_Infos[static_cast<size_t>(i)].divided > high) {
      limit = i;
      break;
    }
  }

  // Each slot draws until its row fits under the band's top. A slot where no row can fit (the sum
  // already at the top, or every row too large) ends the picking, as does an empty range.
  int sum = 0;
  bool stop = false;
  for (int slot = 0; slot < kFreePicks && !stop; ++slot) {
    bool anyFits = false;
    for (int i = 0; i < limit && !anyFits; ++i)
      anyFits = sum + free_probability_Infos[static_cast<size_t>(i)].divided <= high;
    if (!anyFits) break;
    bool picked = false;
    for (int draw = 0; draw < kMaxPickDraws && !picked; ++draw) {
      const Free_Probability_Info e = free_probability_Infos[static_cast<size_t>(R(0, limit))];
      const int t = sum + e.divided;
      // A total less than 150 below the top ends the plan at once, one above the top is drawn
      // again, and any other is kept and ends the plan only if it lies strictly inside the band.
      // In the band 501 to 1000, a pay of 400 leaves the plan open and a following 300 closes it
      // at 700. After three slots the plan stands even if its total is below the band.
      if (high - 150 < t && t < high) {
        free_payout_list.push_back(e);
        picked = stop = true;
      } else if (t > high) {
        continue;
      } else {
        free_payout_list.push_back(e);
        picked = true;
        if (low < t && t < high) {
          stop = true;
        } else {
          sum = t;
        }
      }
    }
    if (!picked) {
      plat::Log::Warning(
          fmt::format("ProbabilityManager.FreeGameWinCheck():: no row fitted the band {} .. {} in {} "
                      "draws; the plan keeps {} wins",
                      low, high, kMaxPickDraws, free_payout_list.size()));
      break;
    }
  }

  const int sets = static_cast<int>(arr_win_free_reelset.size());
  const std::vector<int>& order = RandomOrder(sets);
  // The first entries of the shuffled order, as many as there are planned wins, become winning
  // sets. Three sets, two wins and the order 2, 0, 1 mark sets 2 and 0. With more wins than sets,
  // all sets are marked and the surplus is not shown.
  for (int i = 0; i < sets; ++i) {
    arr_win_free_reelset[static_cast<size_t>(order[static_cast<size_t>(i)])] =
        static_cast<size_t>(i) < free_payout_list.size();
  }
}

// Inlined into the free windows' loops, which fill every reel.
[[gnu::always_inline]] inline void ProbabilityGenerator::FillReel(int reel, int symbol) {
  // The grid's size read once: a store through the cells could otherwise change it for the
  // compiler, and every row would read it again.
  const int rows = Rows();
  const int cols = Cols();
  if (rows == 0) return;
  // Cells are stored row by row, so a step of `cols` moves one row down on the same reel. Unlike
  // Put, nothing checks `reel`, so callers must pass one inside the window.
  int* cell = &probability_strips(0, reel);
  for (int r = 0; r < rows; ++r, cell += cols) *cell = symbol;
}

void ProbabilityGenerator::LosingReels() {
  // Reel 1 a symbol, reel 2 another, each later reel a symbol or now and then the wild: the draws
  // in that order, the first two reels taken out of the loop so that it tests nothing per reel
  // but the draws.
  StepDraws draw(*this);
  const int cols = Cols();
  if (cols == 0) return;
  // The first two reels each hold one symbol from 1 to 7, never the same and never the wild, so no
  // line can match from reel 0 to reel 1. That alone makes the window lose; no pay check follows.
  const int first = draw(1, 8);
  FillReel(0, first);
  if (cols == 1) return;
  int second = draw(1, 8);
  while (second == first) second = draw(1, 8);
  FillReel(1, second);
  for (int reel = 2; reel < cols; ++reel) {
    // The symbol is drawn before the one-in-twenty wild test even when the wild replaces it, so
    // each later reel takes exactly two draws.
    const int symbol = draw(1, 8);
    FillReel(reel, draw(0, 20) == 0 ? kWild : symbol);
  }
}

// Whole reels carry one symbol, so every line shows the same run. On five reels that is four of
// `symbol`, or five when lastSymbol equals it. At least one reel is required.
void ProbabilityGenerator::RunWindow(int symbol, int lastSymbol) {
  for (int reel = 0; reel + 1 < Cols(); ++reel) FillReel(reel, symbol);
  FillReel(Cols() - 1, lastSymbol);
}

// Steps 10 to 14 are the scripted free spins, called once per reel set with the same k. Steps 10,
// 11 and 13 lose on all sets, step 12 wins on set 1, and step 14 wins on all sets but set 1.
void ProbabilityGenerator::WelcomeFreeWindow(int k, int reelSetIndex) {
  switch (k) {
    case 10:
      LosingReels();
      break;
    case 11:
      for (int reel = 0; reel < Cols(); ++reel) {
        int symbol = R(1, 8);
        // Reel 1 is fixed to symbol 6 and reel 0 may not be 6, so the run breaks at once whatever
        // the later reels or wilds show.
        if (reel == 0) {
          while (symbol == 6) symbol = R(1, 8);
        } else if (reel == 1) {
          symbol = 6;
        } else if (R(0, 20) == 0) {
          symbol = kWild;
        }
        FillReel(reel, symbol);
      }
      break;
    case 12:
      if (reelSetIndex == 1) {
        RunWindow(1, R(2, 8));
      } else {
        LosingReels();
      }
      break;
    case 13: {
      int first = 0;
      for (int reel = 0; reel + 1 < Cols(); ++reel) {
        int symbol = R(1, 8);
        if (reel == 0) first = symbol;
        // Keeping reel 1 different from reel 0 breaks the run before the wild on the last reel can
        // extend it.
        if (reel == 1)
          while (symbol == first) symbol = R(1, 8);
        FillReel(reel, symbol);
      }
      FillReel(Cols() - 1, kWild);
      break;
    }
    case 14:
      if (reelSetIndex == 0) {
        RunWindow(7, R(1, 6));
      } else if (reelSetIndex == 1) {
        LosingReels();
      } else {
        RunWindow(6, R(1, 5));
        // Ends the script with its last window. The change reaches storage through the save
        // ComposeFreeWindow makes after reel set 2.
        myInfo->SetWelcome(false);
      }
      break;
    default:
      break;  // outside the scripted free spins the window stays as it was
  }
}

void ProbabilityGenerator::FreeGameStrip(SpinInfo& spinInfo, int reelSetIndex) {
  // The list is emptied before composing, so a refused window leaves it empty and not holding the
  // previous one.
  spinInfo.symbolList.clear();
  if (ComposeFreeWindow(reelSetIndex)) AppendWindow(spinInfo);
}

bool ProbabilityGenerator::ComposeFreeWindow(int reelSetIndex) {
  if (!ready_) {
    plat::Log::Error("ProbabilityManager.FreeGameStrip():: no machine is prepared (Set has not run); no window");
    return false;
  }
  if (WelcomeActive()) {
    const int k = myInfo->Welcome_Spin_Count();
    WelcomeFreeWindow(k, reelSetIndex);
    // The step moves on only after set 2, so sets 0 and 1 must be asked first to show the same
    // step. Asking for set 2 early would give them the next one.
    if (reelSetIndex == 2) {
      myInfo->SetWelcome_Spin_Count(k + 1);
      SavePlayer();
    }
    return true;
  }

  data.free_totalbet += slotInfo ? static_cast<double>(slotInfo->TotalBet) : 0.0;
  const bool marked = free_win_check && reelSetIndex >= 0 &&
                      static_cast<size_t>(reelSetIndex) < arr_win_free_reelset.size() &&
                      arr_win_free_reelset[static_cast<size_t>(reelSetIndex)];
  // Guards the index into the plan: each winning window uses up one entry, so asking again for a
  // marked set after the wins are spent gives a losing window.
  if (marked && static_cast<size_t>(reel_set_count) >= free_payout_list.size()) {
    plat::Log::Error(
        fmt::format("ProbabilityManager.FreeGameStrip():: reel set {} is planned to win but every "
                    "planned win is used; it loses",
                    reelSetIndex));
    LosingReels();
  } else if (marked) {
    const Free_Probability_Info e = free_payout_list[static_cast<size_t>(reel_set_count)];
    int last = e.index;
    // A same_count of 5 puts the symbol on the last reel too. For 4, the last reel gets another
    // symbol from 1 to 7, redrawn until it differs, so a five-reel run stops at four.
    if (e.same_count != 5) {
      last = R(1, 8);
      while (last == e.index) last = R(1, 8);
    }
    RunWindow(e.index, last);
    // Points at the next planned win, so wins are handed out in the order the marked sets ask, not
    // by set number. The next winning plan sets it back to 0.
    ++reel_set_count;
  } else {
    LosingReels();
  }
  Save();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Debug simulation

void ProbabilityGenerator::TestProbability() {
  SpinInfo spin;
  for (int i = 0; i < 1000; ++i) {
    // NormalGameStrip appends, so without this the list would grow by a window on every pass.
    spin.symbolList.clear();
    NormalGameStrip(spin);
  }
  if (!slotInfo) return;
  for (int series = 0; series < 10; ++series) {
    // Holding the count at 5 keeps the forced win, which needs a count of 1, out of this
    // simulation.
    slotInfo->FreeGamesCount = 5;
    slotInfo->FreeGamesTotalPayout = 0;
    const int spins = R(3, 6);
    for (int s = 0; s < spins; ++s) {
      FreeGameWinCheck();
      for (int set = 0; set < 3; ++set) {
        FreeGameStrip(spin, set);
        // Each window overwrites the total instead of adding to it. Negative results are raised to
        // 0 first, because the cast to an unsigned type would turn them into huge payouts.
        slotInfo->FreeGamesTotalPayout = slotInfo->Bet * static_cast<uint64_t>(std::max(Divided(), 0));
      }
    }
  }
}
