// Loading and checking a machine's line pay table, and the state every part of PayTable reads.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/paytable/PayTable.h"
#include "engine/paytable/PayTableInternal.h"
#include "plat/asset.h"
#include "plat/csformat.h"
#include "plat/engine.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/resources.h"

using namespace paytable_internal;

namespace paytable_internal {

// Built on the first call, so code that runs during static initialisation can already reach it.
// Callers share this one object; ResetState assigns over its contents, and its address stays the
// same.
State& S() {
  static State state;
  return state;
}

// Held by PokerCheckPayout while it inserts into the set of hands already reported, so that a hand
// without a pay is logged once even when windows are evaluated on several threads.
std::mutex& ReportedLock() {
  static std::mutex lock;
  return lock;
}

// The underscore keeps pairs apart that would otherwise run together: symbol 1 with run 12 gives
// "1_12", symbol 11 with run 2 gives "11_2".
std::string Key(int symbol, int run) { return fmt::format("{}_{}", symbol, run); }

// The rows of a pay table resource, or nullopt (logged) when it is not a JSON array.
std::optional<plat::Json> ReadRows(const plat::TextAsset& asset, const std::string& resource, const char* method) {
  auto json = plat::TryParseJson(asset.text, resource);
  if (!json) return std::nullopt;
  if (!json->is_array()) {
    plat::Log::Error(fmt::format("PayTable.{}():: {}: expected an array of pay rows, found {}; the table stays empty",
                                 method, resource, json->type_name()));
    return std::nullopt;
  }
  // An empty array passes too: it gives a table without pays, not a failure.
  return json;
}

bool RowIsObject(const plat::Json& row, const std::string& where, const char* method) {
  if (row.is_object()) return true;
  plat::Log::Error(
      fmt::format("PayTable.{}():: {} is {}, not an object; it is skipped", method, where, row.type_name()));
  return false;
}

}  // namespace paytable_internal

namespace {

// The line pointer is cleared together with the state because it may point at the all-ways grid
// held inside it. The generation moves on for the same reason, as that grid's contents are
// replaced.
void ResetState() {
  PayTable::currentSlotIndex = -1;
  PayTable::payLines = nullptr;
  S() = State{};
  ++planGeneration;
}

// Fills two views of the same pays: the map by text key and the dense array by slot. A bad row is
// left out and the rest still load. The caller must have emptied both views and set the resource
// name first.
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
    // This tests whether the fields were read, not their values: symbol 0 or a pay of 0 goes on.
    if (!si || !wl || !wp) continue;
    if (*wp < 0) {
      plat::Log::Error(
          fmt::format("PayTable.SetPayTable():: {}: field 'WP' is negative ({}); the row is skipped", where, *wp));
      continue;
    }
    std::string key = Key(*si, *wl);
    // Tested before either view is written, so that map and array both keep the first pay.
    if (st.dicPayTable.count(key)) {
      plat::Log::Error(
          fmt::format("PayTable.SetPayTable():: {}: key {} is listed again; the first pay is kept", where, key));
      continue;
    }
    st.dicPayTable.emplace(std::move(key), *wp);
    // The array has room only for run symbols and runs from 0 to kMaxDenseRun, so the range is
    // tested before the slot is computed. Other rows are found through the map alone.
    if (IsRunSymbol(*si) && *wl >= 0 && *wl <= kMaxDenseRun) {
      const size_t slot = LinePays::Slot(*si, *wl);
      st.linePays.pay[slot] = *wp;
    }
  }
}

}  // namespace

const bool paytable_internal::kPayTableResets = plat::RegisterStaticReset([] { ResetState(); });

void PayTable::SetPayTable(int slotIndex, int reelRows, int reelCols, int payLineCount) {
  (void)kPayTableResets;
  State& st = S();
  // With a line count of 0 or less no shapes are looked up, and both paths below leave payLines as
  // it was.
  const IntGrid* shapes = payLineCount > 0 ? GetPayLines(reelRows, reelCols, payLineCount, false) : nullptr;
  // The poker loader marks its table with the same currentSlotIndex, so an equal number means the
  // line pays are in place only when pokerLoaded is off.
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
    // Unlike the short path above, a full load stores a null too, so a new machine never keeps the
    // shapes of the one before.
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
  // Also reached when rows were skipped or the resource was not an array: the number then counts
  // as loaded, and later calls with it take the short path.
  currentSlotIndex = slotIndex;
}

// The largest line pay for which pay times lines fits an int and pay times lines times bet fits 64
// bits. With 50 lines and a bet of 1,000,000 the int bound decides, 42949672; with a bet of
// 10,000,000,000,000 the chip bound does, 36893. Arguments below 1 count as 1, which avoids
// dividing by zero.
int PayTable::MaxLinePay(int lineCount, uint64_t maxBetPerLine) {
  const uint64_t lines = static_cast<uint64_t>(std::max(1, lineCount));
  const uint64_t bet = std::max<uint64_t>(1, maxBetPerLine);
  const uint64_t byInt = static_cast<uint64_t>(std::numeric_limits<int>::max()) / lines;
  const uint64_t byChips = std::numeric_limits<uint64_t>::max() / lines / bet;
  return static_cast<int>(std::min(byInt, byChips));
}

// Returns an empty string on success, otherwise the first fault found. The rows are checked on a
// separate parse before any state changes; only then does SetPayTable do the actual load.
std::string PayTable::LoadCheckedPayTable(int slotIndex, int reelRows, int reelCols, int payLineCount,
                                          const PayTableRules& rules) {
  const std::string resource = plat::cs::Format("Json/Slot_Win_Info/SymbolWin_Info{0}", slotIndex);
  const auto* asset = plat::Resources::Load<plat::TextAsset>(resource);
  if (!asset && rules.mayBeMissing) {
    currentSlotIndex = -1;  // read afresh, so that the load logs the missing table
    SetPayTable(slotIndex, reelRows, reelCols, payLineCount);
    return {};
  }
  const std::string fault = [&]() -> std::string {
    if (!asset) return fmt::format("the pay table {} is missing", resource);
    std::string why;
    const auto json = plat::TryParseJson(asset->text, {}, &why);
    if (!json) return fmt::format("{} is not JSON: {}", resource, why);
    if (!json->is_array())
      return fmt::format("{}: expected an array of pay rows, found {}", resource, json->type_name());
    // An empty array is accepted when there are no normal symbols that would need a pay.
    if (json->empty() && rules.normalCount > 0) return fmt::format("{} holds no pay rows", resource);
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
      // The order matters: the duplicate test below reads SI as fields[0] and WL as fields[1].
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
    // Every run a line can reach needs its own row. On 5 reels a normal symbol needs runs 3, 4 and
    // 5; one listed in etcSymbols with etcSameCount 2 needs run 2 as well.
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
  // A refused table leaves its number marked over an empty map, which would send SetPayTable down
  // its short path without reading anything.
  if (currentSlotIndex == slotIndex && S().dicPayTable.empty()) currentSlotIndex = -1;  // refused before: read it
  SetPayTable(slotIndex, reelRows, reelCols, payLineCount);
  return {};
}

// A reference to the live map, not a copy: the next load or reset changes what the caller sees.
const std::map<std::string, int>& PayTable::GetDicPayTable() { return S().dicPayTable; }

// Changes the number alone and reads no table. A later SetPayTable with the same number takes the
// short path unless poker pays are loaded.
void PayTable::SetCurrentSlotIndex(int index) { currentSlotIndex = index; }
