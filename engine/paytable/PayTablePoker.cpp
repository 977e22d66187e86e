// The poker machines' hand pay table and its evaluator: each played line's five cards as a hand.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "engine/paytable/PayTable.h"
#include "engine/paytable/PayTableInternal.h"
#include "engine/paytable/PokerTable.h"
#include "plat/asset.h"
#include "plat/csformat.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/resources.h"

using namespace paytable_internal;

namespace {

// Position lists of winning poker lines no longer held by a record, kept on this thread for the
// next window's records: a window wins on a different number of lines each spin.
constexpr size_t kSparePositionLists = 64;
thread_local std::vector<std::vector<int>> spareLists;

// A decimal number from 0 to kMaxPokerPay with a point, nothing else ("2", "0.5", "1000").
std::optional<float> ParseDecimal(const std::string& text) {
  float value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0 || value > kMaxPokerPay)
    return std::nullopt;
  return value;
}

void LoadPokerPays(const plat::TextAsset& asset) {
  State& st = S();
  const std::string& resource = st.pokerPays.resource;
  const auto rows = ReadRows(asset, resource, "PokerSetPayTable");
  if (!rows) {
    st.pokerPays.fault = fmt::format("{} is not an array of pay rows", resource);
    return;
  }
  for (size_t i = 0; i < rows->size(); ++i) {
    const plat::Json& row = (*rows)[i];
    const std::string where = fmt::format("{} row {}", resource, i);
    auto skipped = [&](const std::string& why) {
      if (st.pokerPays.fault.empty()) st.pokerPays.fault = why;
    };
    if (!RowIsObject(row, where, "PokerSetPayTable")) {
      skipped(fmt::format("{} is {}, not an object", where, row.type_name()));
      continue;
    }
    const auto si = plat::JsonField<int>(row, "SI", where);
    const auto wpText = plat::JsonField<std::string>(row, "WP", where);
    if (!si || !wpText) {
      skipped(fmt::format("{}: field '{}' is missing or of the wrong type", where, si ? "WP" : "SI"));
      continue;
    }
    const auto wp = ParseDecimal(*wpText);
    if (!wp) {
      plat::Log::Error(
          fmt::format("PayTable.PokerSetPayTable():: {}: field 'WP' (\"{}\") is not a decimal number from 0 to {}; the "
                      "row is skipped",
                      where, *wpText, kMaxPokerPay));
      skipped(
          fmt::format("{}: field 'WP' (\"{}\") is not a decimal number from 0 to {}", where, *wpText, kMaxPokerPay));
      continue;
    }
    std::string key = std::to_string(*si);
    if (st.dicPayTable2.count(key)) {
      // One row per hand: a table listing one twice is damaged, whichever pay was meant.
      plat::Log::Error(
          fmt::format("PayTable.PokerSetPayTable():: {}: hand {} is listed again; the first pay is kept", where, key));
      skipped(fmt::format("{}: field 'SI' {}: the hand is listed again", where, key));
      continue;
    }
    st.dicPayTable2.emplace(std::move(key), *wp);
    if (*si >= 0 && *si < kPokerCodes) {
      st.pokerPays.pay[*si] = *wp;
      st.pokerPays.present[*si] = true;
    }
  }
  for (int code = 0; code < kPokerCodes && st.pokerPays.fault.empty(); ++code)
    if (!st.pokerPays.present[code])
      st.pokerPays.fault =
          fmt::format("{} has no pay for hand {} (a row with field 'SI' {} and a 'WP')", resource, code, code);
}

// The line dividend of a hand whose table pay is exactly 1000: it grows with the bet.
float TopHandDividend(int betIndex) {
  static constexpr float kByBet[] = {100, 100, 100, 500, 500, 500, 1000};
  constexpr int kCount = static_cast<int>(std::size(kByBet));
  if (betIndex < 0) return 0;
  return betIndex < kCount ? kByBet[betIndex] : 1000.0f;
}

}  // namespace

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
  // A table the load could not take whole is read afresh next time, like a missing one.
  st.pokerLoaded = st.pokerPays.fault.empty();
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

const std::string& PayTable::PokerTableFault() { return S().pokerPays.fault; }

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
