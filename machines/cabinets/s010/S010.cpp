/*
 * Draws a three-reel cabinet where a crown on the centre of the line also wins one to three free
 * games, and runs that series. Fill places a base row or a loss and then draws the count; FreeFill
 * places a free game's row. In the scene the flag IsRemainFreeGames steers the series:
 * StartFreeGames sets it, and while it stands the free table is drawn, reel 1 holds and statistics
 * rest. Each free result passes through ShowSmallWin to StepFreeWin, which presses the next game
 * or clears the flag. PlaySpin plays the same base spin and series without a scene.
 */
#include "S010.h"

#include <algorithm>
#include <climits>
#include <utility>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/SpinData.h"
#include "core/Util.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIClassicLight.h"
#include "engine/ui/UINumber.h"
#include "plat/template.h"

namespace s010 {
namespace {

using cabinet::kBlank;
using cabinet::kLineRow;
using cabinet::kReels;
constexpr int B = kBlank;
constexpr int S = kSapphire;
constexpr int R = kRuby;
constexpr int C = kCrown;

// The rows with a blank on the line, whose off-line cells are drawn.
constexpr int kMirrorBlankRow = 14;
constexpr int kOrderBlankRow = 21;
constexpr int kCrownAloneRow = 30;
constexpr int kSideBlankRows[] = {37, 44};
// The rows whose first entry is drawn after the order, and the range it is drawn from.
constexpr int kDrawnFirstRows[][3] = {{22, 3, 5}, {23, 0, 2}};

int Normal(plat::RandomSource& source) { return source.RangeInt(0, 6); }
// A picture index from 0 to 7 (0 to 5, 41 or 42) as its symbol.
int OffLine(plat::RandomSource& source) { return Picture(source.RangeInt(0, 8)); }
// Splits the normal symbols into a low group, 0 to 2, and a high one, 3 to 5. A blank also comes
// out as not high, so callers test IsNormal first.
bool High(int symbol) { return symbol >= 3 && symbol <= 5; }
bool IsNormal(int symbol) { return symbol >= 0 && symbol <= 5; }
bool SideBlank(int row) {
  return std::find(std::begin(kSideBlankRows), std::end(kSideBlankRows), row) != std::end(kSideBlankRows);
}

// The losing fill: for each reel by order position a 0-9 c and a 0-9 m; c of 5 and above leaves
// the line cell blank between two off-line symbols, else one normal symbol between blanks, high
// (3 to 5) for m of 5 and above. The last position draws a second symbol from the other group and
// shows it, unless the first two positions already show one group: then it shows whichever of its
// two draws lies outside that group, so that no loss holds three of one group on the line.
void LosingFill(cabinet::Outcome& outcome, plat::RandomSource& source) {
  IntGrid& grid = outcome.grid;
  const std::vector<int> order = cabinet::SetRandomIndex(kReels, source);
  for (int k = 0; k < kReels; ++k) {
    const int reel = order[static_cast<size_t>(k)];
    const int c = source.RangeInt(0, 10);
    // m is drawn even when c leaves the line blank and m goes unused, so a change here shifts the
    // draws that follow.
    const int m = source.RangeInt(0, 10);
    if (c >= 5) {
      grid(0, reel) = OffLine(source);
      grid(2, reel) = OffLine(source);
      continue;
    }
    const bool high = m >= 5;
    const int first = high ? source.RangeInt(3, 6) : source.RangeInt(0, 3);
    if (k < kReels - 1) {
      grid(kLineRow, reel) = first;
      continue;
    }
    const int second = high ? source.RangeInt(0, 3) : source.RangeInt(3, 6);
    // Positions 0 and 1 are already filled when the last one is reached, because the loop runs by
    // order position and not by reel.
    const int a = grid(kLineRow, order[0]);
    const int b = grid(kLineRow, order[1]);
    const bool oneGroup = IsNormal(a) && IsNormal(b) && High(a) == High(b);
    // Say the first two show 3 and 4, both high. With m = 7 the draws might be 5 and then 1, and
    // the 1 is shown; with m = 2 they might be 1 and then 4, and the 1 is shown again. If either
    // earlier cell is blank or the groups differ, the second draw is shown.
    grid(kLineRow, reel) = oneGroup ? (High(first) == High(a) ? second : first) : second;
  }
}

}  // namespace

// A row's position is its identity: the row constants above, kFreeRows and the weights in
// arr_symbol_probability all refer to it by index. Inserting or moving a row means changing each
// of them.
const std::array<Row, 45> kRows{{
    {1000, {R, C, R}, Place::Listed}, {250, {S, C, R}, Place::Listed}, {25, {5, 5, 5}, Place::Listed},
    {18, {4, 4, 4}, Place::Listed},   {12, {3, 3, 3}, Place::Listed},  {8, {2, 2, 2}, Place::Listed},
    {4, {1, 1, 1}, Place::Listed},    {2, {0, 0, 0}, Place::Listed},   {225, {5, C, R}, Place::Mirror},
    {162, {4, C, R}, Place::Mirror},  {108, {3, C, R}, Place::Mirror}, {72, {2, C, R}, Place::Mirror},
    {36, {1, C, R}, Place::Mirror},   {18, {0, C, R}, Place::Mirror},  {9, {B, C, R}, Place::Mirror},
    {150, {R, S, 5}, Place::Order},   {108, {R, S, 4}, Place::Order},  {72, {R, S, 3}, Place::Order},
    {48, {R, S, 2}, Place::Order},    {24, {R, S, 1}, Place::Order},   {12, {R, S, 0}, Place::Order},
    {6, {R, S, B}, Place::Order},     {3, {3, 5, 5}, Place::Order},    {1, {0, 2, 2}, Place::Order},
    {75, {5, C, 5}, Place::Listed},   {54, {4, C, 4}, Place::Listed},  {36, {3, C, 3}, Place::Listed},
    {24, {2, C, 2}, Place::Listed},   {12, {1, C, 1}, Place::Listed},  {6, {0, C, 0}, Place::Listed},
    {3, {B, C, B}, Place::Listed},    {75, {R, 5, 5}, Place::Side},    {54, {R, 4, 4}, Place::Side},
    {36, {R, 3, 3}, Place::Side},     {24, {R, 2, 2}, Place::Side},    {12, {R, 1, 1}, Place::Side},
    {6, {R, 0, 0}, Place::Side},      {3, {R, B, B}, Place::Side},     {50, {S, 5, 5}, Place::Side},
    {36, {S, 4, 4}, Place::Side},     {24, {S, 3, 3}, Place::Side},    {16, {S, 2, 2}, Place::Side},
    {8, {S, 1, 1}, Place::Side},      {4, {S, 0, 0}, Place::Side},     {2, {S, B, B}, Place::Side},
}};

// Each of these rows has the crown as its middle entry and is placed as listed or mirrored, so the
// crown stays on reel 1. A free game needs this, because reel 1 does not turn.
const std::array<int, 15> kFreeRows{0, 1, 8, 9, 10, 11, 12, 13, 14, 24, 25, 26, 27, 28, 29};

// Indexes 6 to 8 count up from kSapphire, so the three special symbols must keep consecutive
// values. An index outside 0 to 8 gives the blank.
int Picture(int index) {
  if (index >= 0 && index <= 5) return index;
  if (index >= 6 && index <= 8) return kSapphire + (index - 6);
  return kBlank;
}

// Takes a roll from 0 to 9: 0 to 2 give one game, 3 to 7 two and 8 or 9 three, an average of 1.9.
int CountOf(int n) { return n <= 2 ? 1 : n <= 7 ? 2 : 3; }

// Sets one row on the line, with order[k] holding the reel that entry k goes to. The number and
// sequence of draws depend on the row, so reordering the steps would change what a given source
// produces.
void PlaceRow(int rowIndex, cabinet::Outcome& outcome, plat::RandomSource& source) {
  const Row& row = kRows[static_cast<size_t>(rowIndex)];
  IntGrid& grid = outcome.grid;
  grid = IntGrid(cabinet::kRows, kReels, kBlank);
  outcome.marked = {true, true, true};
  std::array<int, 3> line = row.line;
  // Where each entry goes, by entry.
  std::vector<int> order{0, 1, 2};
  switch (row.place) {
    case Place::Listed:
      break;
    case Place::Mirror:
      // Only the outer entries trade places: {5, C, R} becomes ruby, crown, 5 on a roll of 1, and
      // the crown keeps the centre.
      if (source.RangeInt(0, 2) == 1) std::swap(order[0], order[2]);
      break;
    case Place::Order:
      order = cabinet::SetRandomIndex(kReels, source);
      // The upper bound is excluded, so row 22 draws 3 or 4 beside its two 5s and row 23 draws 0
      // or 1 beside its two 2s. Neither can turn into three alike.
      for (const auto& drawn : kDrawnFirstRows)
        if (drawn[0] == rowIndex) line[0] = source.RangeInt(drawn[1], drawn[2]);
      break;
    case Place::Side: {
      order = cabinet::SetRandomIndex(kReels, source);
      // The first reel in the order that is not the centre takes the ruby or sapphire, so it
      // stands on reel 0 or 2. With order 1, 2, 0 it goes to reel 2, and 2 - special gives reel 0
      // for the last entry.
      const int special = *std::find_if(order.begin(), order.end(), [](int reel) { return reel != 1; });
      // The cells are drawn by order position below; the entries go by reel here.
      grid(kLineRow, special) = line[0];
      grid(kLineRow, 1) = line[1];
      grid(kLineRow, 2 - special) = line[2];
      if (SideBlank(rowIndex)) {
        // On these rows the other two line cells are blank, so only the reel with the special
        // symbol is marked.
        outcome.marked = {};
        outcome.marked[static_cast<size_t>(special)] = true;
        for (int reel : order) {
          if (reel == special) continue;
          grid(0, reel) = reel == 1 ? Normal(source) : OffLine(source);
          grid(2, reel) = reel == 1 ? Normal(source) : OffLine(source);
        }
      }
      // The line is already set by reel here; the placing after the switch goes by order and would
      // move the entries.
      return;
    }
  }
  for (int k = 0; k < kReels; ++k) grid(kLineRow, order[static_cast<size_t>(k)]) = line[static_cast<size_t>(k)];
  if (rowIndex == kMirrorBlankRow) {
    // order[0] is where the blank entry went, reel 0 or 2 depending on the swap.
    const int reel = order[0];
    grid(0, reel) = Normal(source);
    grid(2, reel) = Normal(source);
    outcome.marked[static_cast<size_t>(reel)] = false;
  } else if (rowIndex == kOrderBlankRow) {
    // The blank is the row's third entry, so its reel is order[2], which may be any of the three.
    const int reel = order[2];
    grid(0, reel) = OffLine(source);
    grid(2, reel) = OffLine(source);
  } else if (rowIndex == kCrownAloneRow) {
    for (int reel : {0, 2}) {
      grid(0, reel) = OffLine(source);
      grid(2, reel) = OffLine(source);
    }
    // Both outer line cells are blank, and the crown alone makes the win.
    outcome.marked = {false, true, false};
  }
}

void Fill(const cabinet::OutcomeTable& table, const cabinet::OutcomeRow* row, cabinet::Outcome& outcome,
          plat::RandomSource& source) {
  // Reset on each call, so a count left in the outcome by an earlier draw cannot start a series.
  outcome.freeGames = 0;
  if (row) {
    PlaceRow(static_cast<int>(row - table.rows.data()), outcome, source);
  } else {
    outcome.grid = IntGrid(cabinet::kRows, kReels, kBlank);
    outcome.marked = {};
    LosingFill(outcome, source);
  }
  // The count is the last draw and is made only when the crown shows. LosingFill never puts a
  // crown on the line, so each trigger comes from a table row.
  if (outcome.grid(kLineRow, 1) == kCrown) outcome.freeGames = CountOf(source.RangeInt(0, 10));
}

void FreeFill(const cabinet::OutcomeTable& table, const cabinet::OutcomeRow* row, cabinet::Outcome& outcome,
              plat::RandomSource& source) {
  outcome.freeGames = 0;
  // The drawn row's position in the free table leads through kFreeRows to a row of kRows: position
  // 9 gives row 24, {5, C, 5}. Drawing no row places kFreeLossRow instead. freeGames stays 0, so a
  // free game cannot win more games.
  PlaceRow(row ? kFreeRows[static_cast<size_t>(row - table.rows.data())] : kFreeLossRow, outcome, source);
}

cabinet::OutcomeTable Table() {
  std::vector<cabinet::OutcomeRow> rows;
  // Weight and row are paired by index alone, and Fill later finds the row from the same index, so
  // both arrays must keep one order.
  for (size_t k = 0; k < kRows.size(); ++k)
    rows.push_back(
        {S010ReelMachine::arr_symbol_probability[k], kRows[k].multiplier, cabinet::Fill::ThreeOf, kRows[k].line[1]});
  cabinet::OutcomeTable t = cabinet::MakeTable(kBaseRange, std::move(rows), 6, {}, &s010::Fill);
  t.hasFreeGames = true;
  return t;
}

cabinet::OutcomeTable FreeTable() {
  std::vector<cabinet::OutcomeRow> rows;
  for (size_t k = 0; k < kFreeRows.size(); ++k) {
    // The pay is read from the base row, so a combination pays the same multiplier in a free game;
    // only its weight differs.
    const Row& base = kRows[static_cast<size_t>(kFreeRows[k])];
    rows.push_back(
        {S010ReelMachine::arr_symbol_free_probability[k], base.multiplier, cabinet::Fill::ThreeOf, base.line[1]});
  }
  cabinet::OutcomeTable t = cabinet::MakeTable(kFreeRange, std::move(rows), 6, {}, &s010::FreeFill);
  // A free game that draws no row still has a multiplier of its own, to go with the row FreeFill
  // shows for it.
  t.lossMultiplier = kFreeLossMultiplier;
  return t;
}

// Replaces the grid, the marks and the count but leaves the multiplier as it was drawn, so it
// starts a series without changing the base pay.
void ApplyFreeTest(cabinet::Outcome& outcome, plat::RandomSource& source) {
  outcome.grid = IntGrid(cabinet::kRows, kReels, kBlank);
  outcome.grid(kLineRow, 0) = 0;
  outcome.grid(kLineRow, 1) = kCrown;
  outcome.grid(kLineRow, 2) = 0;
  outcome.marked = {true, true, true};
  outcome.freeGames = CountOf(source.RangeInt(0, 10));
}

// Judges the line cells of reels 0 and 1. A first symbol from 3 to 5 needs its equal, so 5, 5
// passes and 5, 4 does not; a special symbol passes with anything above 2, so ruby, 3 passes and
// ruby, 2 does not. A first symbol of 0 to 2 or a blank never does.
bool TeaserPair(int first, int second) {
  if (first >= 3 && first <= 5) return second == first;
  if (first >= kSapphire && first <= kCrown) return second > 2;
  return false;
}

SpinOutcome PlaySpin(const cabinet::OutcomeTable& table, uint64_t bet, plat::RandomSource& results,
                     const cabinet::Forced& forced) {
  cabinet::Outcome drawn;
  // The base spin, the test outcome and the free games draw from one result source in this order.
  SpinOutcome spin = cabinet::PlayReels(table, bet, results, forced, drawn);
  if (forced.freeGames && !forced.win) ApplyFreeTest(drawn, results);
  if (drawn.freeGames <= 0) return spin;
  static const cabinet::OutcomeTable kFree = FreeTable();
  spin.Feature(kFreeGames);
  spin.Feature(fmt::format("series of {}", drawn.freeGames));
  for (int game = 0; game < drawn.freeGames; ++game) {
    const cabinet::Outcome played = cabinet::Draw(kFree, results);
    // The bet only scales a free game's pay here; nothing is staked for it.
    spin.Credit(kFreeGames, Util::SaturatingMul(bet, static_cast<uint64_t>(played.multiplier)));
    spin.Feature("free game");
  }
  return spin;
}

cabinet::CabinetLayout Layout() {
  cabinet::CabinetLayout l = cabinet::MemberLayout(kNumber, "CHERRY TIDE");
  l.body = {0.06f, 0.28f, 0.34f, 1};
  l.topperY = 1010;
  l.symbolLabels = {"CHERRY", "BAR", "2BAR", "3BAR", "BELL", "SEVEN", "SAPPHIRE", "RUBY", "CROWN"};
  // clang-format off
  l.payList = {"RUBY CROWN RUBY  PAYS 1000",
               "SAPPHIRE CROWN RUBY  PAYS 250",
               "THREE 7s PAYS 25, BELLS 18, 3BARS 12",
               "THREE 2BARS PAYS 8, BARS 4, CHERRIES 2",
               "ANY, CROWN, RUBY  9 TIMES THE THREE",
               "RUBY, SAPPHIRE, ANY  6 TIMES THE THREE",
               "A PAIR BESIDE A CROWN  PAYS 3",
               "A PAIR BY A RUBY PAYS 3, BY A SAPPHIRE 2",
               "CENTRE CROWN: 1 TO 3 RESPINS",
               "EVERY RESPIN PAYS 3 OR MORE"};
  // clang-format on
  return l;
}

}  // namespace s010

// ---- controller ----

S010::S010() {
  config.bets = s010::kBets;
  config.normalSymbols = 6;
  config.specialSymbols = {s010::kSapphire, s010::kRuby, s010::kCrown, cabinet::kBlank};
  config.infoMove = -1030;
  config.infoMoveHoldsPlay = true;
  config.noDragInAutoPlay = true;
  config.buttonSoundOnNoChips = false;
}

void S010::Init() {
  CabinetSlot::Init();
  // The reel machine counts this machine's spins: a trigger as free games, nothing in them.
  if (DataManager::HasInstance()) DataManager::Instance()->spinLedger.countsStatistics = false;
}

void S010::OnFinishFreeGames(bool isWin) {
  // The button follows the auto play state before the base class carries on.
  if (UIButton* buttons = uiButton.get())
    if (const SlotInfo* info = slotInfo())
      buttons->ChangeState(info->IsAutoPlay ? UIButton::State::EnableAuto : UIButton::State::EnableSpin);
  CabinetSlot::OnFinishFreeGames(isWin);
}

void S010::StartFeatureSpin() {
  // Clears the shown win and WinTotalPayout2 before the reels start, so the last game's win does
  // not carry over into this one.
  if (CabinetUIInformation* panel = Information()) panel->SetWin(0);
  if (SlotInfo* info = slotInfo()) info->WinTotalPayout2 = 0;
  if (CabinetReelMachine* reels = reelMachine.get()) reels->Spin();
}

void S010::FeatureSpinResponse() {
  if (CabinetReelMachine* reels = reelMachine.get()) reels->OnSpinResponseSuccess();
}

// ---- reel machine ----

namespace {
void Raise(int32_t& counter) {
  // Stops at the largest value, since going past it would be signed overflow, which C++ leaves
  // undefined.
  if (counter < INT32_MAX) ++counter;
}
void PlaySound(const char* name) {
  if (SoundManager::HasInstance()) SoundManager::Instance()->Play(name, false);
}
}  // namespace

S010ReelMachine::S010ReelMachine() {
  machineNumber = s010::kNumber;
  table = s010::Table();
  freeTable = s010::FreeTable();
  winSoundOnLoss = false;
  teaserReadsWindow = true;
}

// Follows IsRemainFreeGames, which must therefore be set before the first free spin and cleared
// before the next paid one. Without a slot info the base table is used.
const cabinet::OutcomeTable& S010ReelMachine::DrawTable() const {
  return slotInfo && slotInfo->IsRemainFreeGames ? freeTable : table;
}

void S010ReelMachine::NextRandomReelSymbols() {
  // Picture indexes: reel 1 draws 0 to 6, the sapphire's 6 standing for the crown's 8; reels 0
  // and 2 draw 0 to 7 (never the crown).
  constexpr int kCentrePictures = 7;
  constexpr int kOuterPictures = 8;
  for (int i = 0; i < reelStrips.rows(); ++i)
    for (int k = 0; k < reelStrips.cols(); ++k) {
      // Blank cells stay as they are, so only the pictures change and the strip keeps its spacing.
      if (reelStrips(i, k) == cabinet::kBlank) continue;
      // Uses the general random source, not the result source, so dressing the strips takes no
      // draw from the results.
      int index = plat::Random::Range(0, i == 1 ? kCentrePictures : kOuterPictures);
      if (i == 1 && index == 6) index = 8;
      reelStrips(i, k) = Slot::GetServerSymbolIndex(index);
    }
}

void S010ReelMachine::StartSpin() {
  if (!slotInfo || !slotInfo->IsRemainFreeGames) {
    CabinetReelMachine::StartSpin();
    return;
  }
  // Reel 1 is left standing with its crown, and S010Reel::HandOver passes the stop from reel 0
  // straight to reel 2 to match.
  for (int reel : {0, 2})
    if (Reel* r = GetReel(reel)) r->StartSpin();
}

void S010ReelMachine::ApplyFeatureTest(CabinetSlot& owner) {
  if (!owner.is_free_cheat) return;
  // Cleared before use, so one request changes one spin.
  owner.is_free_cheat = false;
  s010::ApplyFreeTest(outcome, plat::ResultRandom::Source());
}

// A spin that wins free games is held back too: even the 1000 of ruby, crown, ruby never shows as
// a big win, because its crown starts a series.
bool S010ReelMachine::BigWinShown(WinType type) const {
  const bool freeGames = outcome.freeGames > 0 || (slotInfo && slotInfo->IsRemainFreeGames);
  return !freeGames && CabinetReelMachine::BigWinShown(type);
}

void S010ReelMachine::RecordStatistics(WinType type) {
  // Free games leave every counter alone; the spin that won them was already counted once, as a
  // free spin.
  if (!myInfo || !slotInfo || slotInfo->IsRemainFreeGames) return;
  SpinData& stats = myInfo->GetSpinData();
  if (outcome.freeGames > 0) {
    Raise(stats.FreeSpinCount);
    if (DataManager::HasInstance()) DataManager::Instance()->spinLedger.Feature(s010::kFreeGames);
    return;
  }
  Raise(stats.SpinCount);
  if (outcome.multiplier > 0) Raise(stats.WinCount);
  // The choice below treats any type that is not BigWin or MegaBigWin as the super win, so this
  // test has to come first.
  if (!BigWinShown(type)) return;
  uint64_t* record = type == WinType::BigWin       ? &stats.BigWin
                     : type == WinType::MegaBigWin ? &stats.MegaBigWin
                                                   : &stats.SuperBigWin;
  *record = std::max(*record, slotInfo->WinTotalPayout);
}

void S010ReelMachine::ShowSpinLights() {
  if (!slotInfo || !slotInfo->IsRemainFreeGames) {
    HideLights();
    return;
  }
  if (UIClassicLight* light = classicLight.get()) light->Hide();
  for (const auto& ref : arr_reelLineEffect)
    if (CabinetReelLineEffect* e = ref.get()) e->ShowFree();
}

bool S010ReelMachine::ShowFeatureResult() {
  // Returning false leaves the result to the usual display; true means the series takes over from
  // here.
  if (!slotInfo || !slotInfo->IsWinFreeGames) return false;
  // The trigger's payout is in the chips already; its result shows no count-up.
  PlaySound("se_specialstop");
  ChangeState(States::None);
  Later(kFreeStartDelay, [this] { StartFreeGames(); });
  return true;
}

void S010ReelMachine::StartFreeGames() {
  SlotInfo* info = slotInfo;
  if (!info || !myInfo) return;
  PlaySound("se_win");
  // The win flag is taken down and the series flag put up before the delayed press, so that the
  // spin it starts already counts as a free game.
  info->IsWinFreeGames = false;
  info->IsRemainFreeGames = true;
  if (UINumber* numbers = Numbers()) numbers->UpdateDisplayCredits();
  ShowAllWinLineAndSymbol();
  if (CabinetUIInformation* panel = uiInformation.get())
    panel->SpinWin(info->WinTotalPayout, true, kCountSeconds, std::string());
  for (const auto& ref : arr_reelLineEffect)
    if (CabinetReelLineEffect* e = ref.get()) e->SpecialShow();
  Later(kFirstFreeDelay, [this] {
    for (const auto& ref : arr_reelLineEffect)
      if (CabinetReelLineEffect* e = ref.get()) e->ShowFree();
    // The controller is looked up when the delay ends, not when it is set, and the press is
    // skipped if there is none by then.
    if (CabinetSlot* owner = Controller()) owner->PressFeature();
  });
}

void S010ReelMachine::ShowSmallWin(WinType type) {
  if (!slotInfo || !slotInfo->IsRemainFreeGames) {
    CabinetReelMachine::ShowSmallWin(type);
    return;
  }
  // A free game's result, whatever its multiplier: the count-ups without the classic light.
  const uint64_t payout = slotInfo->WinTotalPayout;
  if (CabinetUIInformation* panel = uiInformation.get()) panel->SpinWin(payout, true, kCountSeconds, std::string());
  if (UINumber* numbers = Numbers()) numbers->UpdateWinCredits(kCountSeconds, "se_credit", [this] { HideLights(); });
  // The pause in StepFreeWin is measured from here.
  ResetTimer();
  ChangeState(States::FreeWin);
}

void S010ReelMachine::StepFreeWin() {
  if (!WaitForSeconds(kWinPause)) return;
  // Leaves FreeWin before anything is scheduled, so this step does not run again and press a
  // second game.
  ChangeState(States::None);
  SlotInfo* info = slotInfo;
  if (!info) return;
  if (info->FreeGamesCount > 0) {
    Later(kNextFreeDelay, [this] {
      if (CabinetSlot* owner = Controller()) owner->PressFeature();
    });
    return;
  }
  HideLights();
  // From here on the base table, all three reels and the statistics are back in use, before auto
  // play can start a paid spin.
  info->IsRemainFreeGames = false;
  // The back key reaches Cash Out again once the series is over, as after a base result.
  if (!info->IsAutoPlay) info->IsInteractable = true;
  // A waiting level-up goes first, and this method then neither enables a button nor continues
  // auto play.
  if (LevelUpWaiting()) {
    ChangeState(States::LevelUP);
    return;
  }
  UIButton* buttons = Buttons();
  if (info->IsAutoPlay) {
    if (buttons) buttons->ChangeState(UIButton::State::EnableAuto);
    AutoContinue();
  } else if (buttons) {
    buttons->ChangeState(UIButton::State::EnableSpin);
  }
}

std::vector<teaser::Rule> S010ReelMachine::TeaserRules() const {
  // Not a count: the pair of TeaserPair, and never in free games.
  teaser::Rule rule = cabinet::TeaserRule({});
  rule.test = [](int, const IntGrid& cells) {
    const SlotInfo* info = DataManager::HasInstance() ? DataManager::Instance()->slotInfo.get() : nullptr;
    // In a free game the crown stands on reel 1, and a ruby or sapphire beside it would pass
    // TeaserPair each time.
    if (info && info->IsRemainFreeGames) return false;
    using cabinet::kLineRow;
    return cells.Contains(kLineRow, 1) && s010::TeaserPair(cells(kLineRow, 0), cells(kLineRow, 1));
  };
  return {rule};
}

// ---- reel ----

void S010Reel::HandOver() {
  ReelMachine* m = reelMachine.get();
  const SlotInfo* info = DataManager::HasInstance() ? DataManager::Instance()->slotInfo.get() : nullptr;
  if (m && index == 0 && info && info->IsRemainFreeGames) {
    // Reel 1 holds: reel 2 stops next, after the usual stop time and without the teaser.
    if (Reel* last = m->GetReel(2)) HandOverStopTo(*last, m->stopDuration, false);
    return;
  }
  HandOverStop();
}

namespace {

using Kinds = cabinet::Kinds<S010, S010ReelMachine, S010UIInformation, S010ReelLineEffect, S010Reel, S010Symbol>;
const cabinet::CabinetLayout& TheLayout() {
  static const cabinet::CabinetLayout layout = s010::Layout();
  return layout;
}

}  // namespace

void RegisterS010(plat::Registries& registries) {
  cabinet::RegisterCabinet<Kinds, &TheLayout>(registries);
  // PlaySpin is handed over beside the base table because one draw of that table does not cover
  // the free games.
  cabinet::RegisterCabinetMaths(s010::kNumber, TheLayout().name, s010::kBets, &s010::Table, &s010::PlaySpin);
}
