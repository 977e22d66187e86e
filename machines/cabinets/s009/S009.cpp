/*
 * Draws and describes a three-reel cabinet whose result comes from one weighted table of 48 rows.
 * Table builds its outcome rows from kRows in the same order, and Fill relies on that: it turns
 * the drawn row's position back into a kRows index and sets those symbols on the line, or builds a
 * losing grid when no row was drawn. The reel machine, the maths entry and testSpin each get their
 * table from Table, so a change to kRows reaches all three.
 */
#include "S009.h"

#include "CabinetMaths.h"
#include "plat/random.h"
#include "plat/template.h"

namespace s009 {
namespace {

constexpr int A = kGem1;
constexpr int B = kGem2;
constexpr int C = kGem3;
// The symbols by picture index: the normal ones, then the gems (the blank has the last index).
constexpr std::array<int, 7> kPictures{0, 1, 2, 3, kGem1, kGem2, kGem3};

bool ThreeAlike(const Row& row) { return row.line[0] == row.line[1] && row.line[1] == row.line[2]; }

// A losing reel at order position k: above 4 a blank line cell between two symbols of any
// picture; else a line symbol from 0 to 2, the last position's drawn and replaced by 3.
void LosingReel(IntGrid& grid, int reel, int k, plat::RandomSource& source) {
  // The upper bound of RangeInt is excluded, so rolls 5 to 9 of 0 to 9 leave the line cell blank,
  // as Fill set it, and only the cells around it are drawn.
  if (source.RangeInt(0, 10) >= 5) {
    grid(0, reel) = kPictures[static_cast<size_t>(source.RangeInt(0, 7))];
    grid(2, reel) = kPictures[static_cast<size_t>(source.RangeInt(0, 7))];
    return;
  }
  // The draw is made for the last position too, though its value is dropped, so each symbol reel
  // takes the same number of draws. The other positions show 0 to 2 and the last one 3, so a loss
  // can never hold three alike.
  const int drawn = source.RangeInt(0, 3);
  grid(cabinet::kLineRow, reel) = k == cabinet::kReels - 1 ? 3 : drawn;
}

}  // namespace

// clang-format off
const std::array<Row, 48> kRows{{
    {20, 1000, {C, C, C}},  {30, 600, {B, B, B}},   {40, 400, {A, A, A}},   {40, 400, {C, B, A}},
    {50, 300, {C, A, A}},   {60, 200, {B, B, A}},   {100, 100, {A, A, B}},  {200, 10, {3, 3, 3}},
    {350, 7, {2, 2, 2}},    {500, 5, {1, 1, 1}},    {1000, 3, {0, 0, 0}},   {15, 250, {C, C, 3}},
    {20, 175, {C, C, 2}},   {35, 125, {C, C, 1}},   {55, 75, {C, C, 0}},    {20, 150, {C, B, 3}},
    {30, 105, {C, B, 2}},   {50, 75, {C, B, 1}},    {80, 45, {C, B, 0}},    {30, 100, {C, A, 3}},
    {40, 70, {C, A, 2}},    {60, 50, {C, A, 1}},    {100, 30, {C, A, 0}},   {350, 90, {B, B, 3}},
    {50, 63, {B, B, 2}},    {60, 45, {B, B, 1}},    {100, 27, {B, B, 0}},   {50, 60, {B, A, 3}},
    {60, 42, {B, A, 2}},    {100, 30, {B, A, 1}},   {200, 18, {B, A, 0}},   {50, 50, {3, 3, C}},
    {60, 35, {2, 2, C}},    {100, 25, {1, 1, C}},   {150, 15, {0, 0, C}},   {70, 30, {3, 3, B}},
    {100, 21, {2, 2, B}},   {150, 15, {1, 1, B}},   {400, 9, {0, 0, B}},    {100, 20, {3, 3, A}},
    {150, 14, {2, 2, A}},   {150, 10, {1, 1, A}},   {500, 6, {0, 0, A}},    {60, 40, {A, A, 3}},
    {100, 28, {A, A, 2}},   {120, 20, {A, A, 1}},   {150, 12, {A, A, 0}},   {5000, 2, {0, 0, 2}},
}};
// clang-format on

void Fill(const cabinet::OutcomeTable& table, const cabinet::OutcomeRow* row, cabinet::Outcome& outcome,
          plat::RandomSource& source) {
  (void)table;
  using cabinet::kLineRow;
  using cabinet::kReels;
  IntGrid& grid = outcome.grid;
  // Starting from blanks means the code below writes only the cells that show a symbol.
  grid = IntGrid(cabinet::kRows, kReels, cabinet::kBlank);
  outcome.marked = {};
  if (!row) {
    const std::vector<int> order = cabinet::SetRandomIndex(kReels, source);
    for (int k = 0; k < kReels; ++k) LosingReel(grid, order[static_cast<size_t>(k)], k, source);
    return;
  }
  // The row must point into table.rows, since its distance from the start is the index into kRows.
  // The symbols come from kRows, not from the outcome row.
  const size_t index = static_cast<size_t>(row - table.rows.data());
  const Row& mine = kRows[index];
  outcome.marked = {true, true, true};
  // Three alike look the same in any reel order, so no order is drawn and the result takes no
  // further draws.
  if (ThreeAlike(mine)) {
    for (int reel = 0; reel < kReels; ++reel) grid(kLineRow, reel) = mine.line[0];
    return;
  }
  const std::vector<int> order = cabinet::SetRandomIndex(kReels, source);
  std::array<int, 3> line = mine.line;
  // Each entry is drawn as 0 or 1, after the order. With order 2, 0, 1 and draws 1 and 0, reel 2
  // shows 1, reel 0 shows 0 and reel 1 keeps the row's 2, so the line reads 0, 2, 1.
  if (index == kDrawnRow) {
    line[0] = source.RangeInt(0, 2);
    line[1] = source.RangeInt(0, 2);
  }
  for (int k = 0; k < kReels; ++k) grid(kLineRow, order[static_cast<size_t>(k)]) = line[static_cast<size_t>(k)];
}

cabinet::OutcomeTable Table() {
  std::vector<cabinet::OutcomeRow> rows;
  // The rows must go in without a gap or a change of order, or Fill would show one row's symbols
  // for another row's pay.
  for (const Row& row : kRows) rows.push_back({row.weight, row.multiplier, cabinet::Fill::ThreeOf, row.line[0]});
  return cabinet::MakeTable(100000, std::move(rows), 4, {kGem1, kGem2, kGem3, 3}, &s009::Fill);
}

cabinet::CabinetLayout Layout() {
  cabinet::CabinetLayout l = cabinet::MemberLayout(kNumber, "TRIPLE BAR BLITZ");
  l.symbolLabels = {"CHERRY", "BAR", "2BAR", "3BAR", "EMERALD", "SAPPHIRE", "RUBY"};
  l.payList = {"RUBY RUBY RUBY  PAYS 1000",
               "SAPPHIRE SAPPHIRE SAPPHIRE  PAYS 600",
               "EMERALD EMERALD EMERALD  PAYS 400",
               "RUBY SAPPHIRE EMERALD  PAYS 400",
               "THREE 3BARS PAYS 10, 2BARS 7, BARS 5",
               "THREE CHERRIES  PAYS 3",
               "EACH RUBY TIMES 5, SAPPHIRE 3, EMERALD 2",
               "CHERRY OR BAR, CHERRY OR BAR, 2BAR  PAYS 2",
               "PAYS ARE TIMES THE BET"};
  return l;
}

}  // namespace s009

S009::S009() {
  config.bets = s009::kBets;
  config.normalSymbols = 4;
  config.specialSymbols = {s009::kGem1, s009::kGem2, s009::kGem3, cabinet::kBlank};
  config.infoMove = -1010;
  config.infoMoveHoldsPlay = true;
  config.buttonSoundOnNoChips = false;
  config.intro = {true, s009::kGem3, 1.2f, false};
}

// The result has one count per row; a losing draw is counted in none of them, so the counts can
// add up to less than the draws.
std::vector<int> S009::testSpin(int draws) { return cabinet::CountRows(s009::Table(), draws, plat::Random::Source()); }

S009ReelMachine::S009ReelMachine() {
  machineNumber = s009::kNumber;
  table = s009::Table();
  winSoundOnLoss = false;
  // Without this the intro's own 43 43 would set off the teaser before the player is seated.
  teaserNeedsReady = true;
}

namespace {

using Kinds = cabinet::Kinds<S009, S009ReelMachine, S009UIInformation, S009ReelLineEffect, S009Reel, S009Symbol>;
const cabinet::CabinetLayout& TheLayout() {
  static const cabinet::CabinetLayout layout = s009::Layout();
  return layout;
}

}  // namespace

void RegisterS009(plat::Registries& registries) {
  cabinet::RegisterCabinet<Kinds, &TheLayout>(registries);
  cabinet::RegisterCabinetMaths(s009::kNumber, TheLayout().name, s009::kBets, &s009::Table);
}
