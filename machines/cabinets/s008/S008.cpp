/*
 * Defines the slot cabinet's outcome table, the fill that turns a drawn row into a three-by-three
 * grid, its on-screen layout and its registration. Table() turns kRows into the shared table form
 * in the same order and attaches Fill, which uses that order to get from a drawn row back to its
 * full entry. The reel machine holds such a table for play, while testSpin and the maths entry use
 * the same Table function, so a change to kRows reaches all of them.
 */
#include "S008.h"

#include "CabinetMaths.h"
#include "plat/random.h"
#include "plat/template.h"

namespace s008 {
namespace {
// The multipliers in kRows already include the doubling for wilds, and Fill applies none: three 4s
// pay 20, one wild among them 40, two wilds 80.
constexpr int W = cabinet::kWild;
// Stands only at positions from `anchors` onward, which Fill never copies from the row;
// NonMatchingReel decides what those reels show.
constexpr int N = cabinet::kBlank;  // a non-matching reel
}  // namespace

// clang-format off
const std::array<Row, 30> kRows{{
    {1, 250, {kTop, kTop, kTop}, false, 0, true},
    {2, 100, {W, W, W}, false, 0, false},
    {20, 20, {4, 4, 4}, false, 0, false},
    {3, 80, {W, W, 4}, true, 0, false},
    {6, 40, {4, 4, W}, true, 0, false},
    {70, 10, {3, 3, 3}, false, 0, false},
    {6, 40, {W, W, 3}, true, 0, false},
    {20, 20, {3, 3, W}, true, 0, false},
    {100, 6, {2, 2, 2}, false, 0, false},
    {20, 24, {W, W, 2}, true, 0, false},
    {50, 12, {2, 2, W}, true, 0, false},
    {50, 4, {1, 1, 1}, false, 0, false},
    {20, 16, {W, W, 1}, true, 0, false},
    {30, 8, {1, 1, W}, true, 0, false},
    {100, 3, {0, 0, 0}, false, 0, false},
    {50, 12, {W, W, 0}, true, 0, false},
    {100, 6, {0, 0, W}, true, 0, false},
    {150, 2, {0, 0, N}, true, 2, false},
    {150, 4, {W, 0, N}, true, 2, false},
    {450, 1, {0, N, N}, true, 1, false},
    {80, 2, {3, 2, 1}, true, 0, false},
    {80, 2, {3, 3, 2}, true, 0, false},
    {80, 2, {3, 3, 1}, true, 0, false},
    {80, 2, {2, 2, 3}, true, 0, false},
    {80, 2, {2, 2, 1}, true, 0, false},
    {80, 2, {1, 1, 3}, true, 0, false},
    {80, 2, {1, 1, 2}, true, 0, false},
    {50, 4, {W, 3, 2}, true, 0, false},
    {50, 4, {W, 3, 1}, true, 0, false},
    {50, 4, {W, 2, 1}, true, 0, false},
}};
// clang-format on

void Fill(const cabinet::OutcomeTable& table, const cabinet::OutcomeRow* row, cabinet::Outcome& outcome,
          plat::RandomSource& source) {
  using cabinet::kLineRow;
  using cabinet::kReels;
  // A null row is a loss.
  if (!row) {
    cabinet::FillGrid(table, nullptr, outcome, source);
    return;
  }
  // The row's offset in table.rows is its index in kRows, so `row` must point into this very table
  // and both lists must keep the same order.
  const Row& mine = kRows[static_cast<size_t>(row - table.rows.data())];
  IntGrid& grid = outcome.grid;
  grid = IntGrid(cabinet::kRows, kReels, mine.wholeGrid ? kTop : cabinet::kBlank);
  outcome.marked = {true, true, true};
  std::vector<int> order{0, 1, 2};
  // Position k of the line goes to reel order[k]: with order 2, 0, 1 the row W, W, 4 shows 20, 4,
  // 20 from left to right. Only ordered rows use up draws here.
  if (mine.ordered) order = cabinet::SetRandomIndex(kReels, source);
  for (int k = 0; k < kReels; ++k) {
    const int reel = order[static_cast<size_t>(k)];
    if (mine.anchors == 0) {
      grid(kLineRow, reel) = mine.line[static_cast<size_t>(k)];
      continue;
    }
    // Every reel of an anchored row, anchors too, takes its 0-9 before its rows.
    const int draw = source.RangeInt(0, 10);
    // An anchor's draw is discarded, yet it must still be taken, or every later reel would read a
    // different number from the source.
    if (k < mine.anchors) {
      grid(kLineRow, reel) = mine.line[static_cast<size_t>(k)];
    } else {
      outcome.marked[static_cast<size_t>(reel)] = false;
      cabinet::NonMatchingReel(table, grid, reel, draw, source);
    }
  }
}

// Draws are matched to rows by cumulative weight: the first three weights, 1, 2 and 20, cover
// draws 0 to 22, so draw 23 gives the fourth row, paying 80. The weights add up to 2108, leaving
// 7892 draws of 10,000 as losses.
cabinet::OutcomeTable Table() {
  std::vector<cabinet::OutcomeRow> rows;
  for (const Row& row : kRows) rows.push_back({row.weight, row.multiplier, cabinet::Fill::ThreeOf, row.line[0]});
  return cabinet::MakeTable(10000, std::move(rows), 6, {cabinet::kWild, 4}, &s008::Fill);
}

cabinet::CabinetLayout Layout() {
  cabinet::CabinetLayout l = cabinet::MemberLayout(kNumber, "LUCKY SEVENS");
  l.body = {0.08f, 0.22f, 0.45f, 1};
  // Midway between where page 0 (y -1265) and INFO's move (y -890) show it.
  l.topperY = 1078;
  // Normal symbols 0 to 4 come first, then the wild and the top symbol in the order of
  // config.specialSymbols; the blank has no label.
  l.symbolLabels = {"CHERRY", "BAR", "2BAR", "3BAR", "SEVEN", "WILD", "JACKPOT"};
  // clang-format off
  l.payList = {"JACKPOT FILLS ALL  PAYS 250",
               "WILD WILD WILD  PAYS 100",
               "7 7 7  PAYS 20",
               "3BAR 3BAR 3BAR  PAYS 10",
               "2BAR 2BAR 2BAR  PAYS 6",
               "BAR BAR BAR  PAYS 4",
               "CHERRY CHERRY CHERRY  PAYS 3",
               "ANY THREE BARS  PAYS 2",
               "TWO CHERRIES  PAYS 2   ONE CHERRY  PAYS 1",
               "EACH WILD DOUBLES THE PAY"};
  // clang-format on
  return l;
}

}  // namespace s008

S008::S008() {
  config.bets = s008::kBets;
  config.normalSymbols = 5;
  config.specialSymbols = {cabinet::kWild, s008::kTop, cabinet::kBlank};
  config.pageY = {-1265, 100, 1000};
  config.infoMove = -990;
  config.infoMoveHoldsPlay = true;
  config.buttonSoundOnNoChips = false;
  config.engineBetSteps = true;
  config.joinSecondDelay = 1.5f;
  config.intro = {true, cabinet::kWild, 3.5f, true};
}

std::vector<int> S008::testSpin(int draws) { return cabinet::CountRows(s008::Table(), draws, plat::Random::Source()); }

std::string S008::AnswerPath() const { return IsSeated() ? CabinetSlot::AnswerPath() : std::string(); }

S008ReelMachine::S008ReelMachine() {
  machineNumber = s008::kNumber;
  table = s008::Table();
  winSoundOnLoss = false;
  teaserNeedsReady = true;
}

// The top symbol has its own condition because a single one is enough, while the symbols of the
// teaser set must fill both reels. It reads `table`, so the constructor must have set that first.
std::vector<teaser::Rule> S008ReelMachine::TeaserRules() const {
  return {cabinet::TeaserRule({cabinet::LineCount({s008::kTop}, 1), cabinet::LineCount(table.teaser)})};
}

namespace {

using Kinds = cabinet::Kinds<S008, S008ReelMachine, S008UIInformation, S008ReelLineEffect, S008Reel, S008Symbol>;
// Built on the first call and kept, so both registrations below share one layout.
const cabinet::CabinetLayout& TheLayout() {
  static const cabinet::CabinetLayout layout = s008::Layout();
  return layout;
}

}  // namespace

void RegisterS008(plat::Registries& registries) {
  cabinet::RegisterCabinet<Kinds, &TheLayout>(registries);
  cabinet::RegisterCabinetMaths(s008::kNumber, TheLayout().name, s008::kBets, &s008::Table);
}
