/*
 * Decides what a spin of machine 007 shows and pays, and passes a bonus on to the wheel. Fill
 * turns the drawn row of the outcome table into a grid of symbols; a draw without a row gets a
 * losing grid. PlaySpin settles a bonus at once by drawing the wheel's prize right after the
 * reels, while on screen ShowFeatureResult opens the wheel and the controller hands the feature's
 * spin and its response on to it. Slot and reel machine each hold their own reference to the wheel
 * and test it before use.
 */
#include "S007.h"

#include <fmt/format.h>

#include "S007WheelMachine.h"
#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/SpinData.h"
#include "core/Util.h"
#include "engine/ui/UIClassicLight.h"
#include "plat/random.h"
#include "plat/script.h"

namespace s007 {
namespace {

constexpr int kHighest = 4;  // the highest normal symbol

int Random10(plat::RandomSource& source) { return source.RangeInt(0, 10); }
bool Low(int symbol) { return symbol >= 1 && symbol <= 3; }

// A losing reel at order position `position`: above 4 a blank line cell between two symbols from
// 0 to 4; else one symbol from 1 to 4 between blanks, where the last position never completes a
// line of symbols 1 to 3 or three 4.
void LosingReel(IntGrid& grid, const std::vector<int>& order, int position, plat::RandomSource& source) {
  const int reel = order[static_cast<size_t>(position)];
  if (Random10(source) > 4) {
    grid(0, reel) = source.RangeInt(0, kHighest + 1);
    grid(2, reel) = source.RangeInt(0, kHighest + 1);
    return;
  }
  if (position < cabinet::kReels - 1) {
    // Symbol 0 is left out here, because a single 0 on the line already pays as an anchor.
    grid(cabinet::kLineRow, reel) = source.RangeInt(1, kHighest + 1);
    return;
  }
  // The positions are filled in order, so both earlier reels are set by now. After 2 and 1 the
  // last reel gets 4, after 4 and 4 it gets 1 to 3; a blank, or a 4 beside a 2, already rules out
  // a line, so 1 to 4 are all open.
  const int a = grid(cabinet::kLineRow, order[0]);
  const int b = grid(cabinet::kLineRow, order[1]);
  if (Low(a) && Low(b))
    grid(cabinet::kLineRow, reel) = kHighest;
  else if (a == kHighest && b == kHighest)
    grid(cabinet::kLineRow, reel) = source.RangeInt(1, kHighest);
  else
    grid(cabinet::kLineRow, reel) = source.RangeInt(1, kHighest + 1);
}

}  // namespace

void Fill(const cabinet::OutcomeTable& table, const cabinet::OutcomeRow* row, cabinet::Outcome& outcome,
          plat::RandomSource& source) {
  using cabinet::kLineRow;
  using cabinet::kReels;
  IntGrid& grid = outcome.grid;
  // Starting from blanks with no marks lets each fill write only the cells it needs, and nothing
  // of an earlier outcome stays behind.
  grid = IntGrid(cabinet::kRows, kReels, cabinet::kBlank);
  outcome.marked = {};
  // Without a row the fill is Lose, the one case that never reads row.
  switch (row ? row->fill : cabinet::Fill::Lose) {
    case cabinet::Fill::WildLine:
    case cabinet::Fill::ThreeOf:
      for (int reel = 0; reel < kReels; ++reel) grid(kLineRow, reel) = row->symbol;
      outcome.marked = {true, true, true};
      break;
    case cabinet::Fill::Mixed: {
      const std::vector<int> order = cabinet::SetRandomIndex(kReels, source);
      grid(kLineRow, order[0]) = source.RangeInt(1, 4);
      const int second = source.RangeInt(1, 4);
      grid(kLineRow, order[1]) = second;
      // The third symbol always differs from the second, so the line cannot become three alike,
      // which pays by another row: 2 and 2 get 3, 1 and 3 get 1.
      grid(kLineRow, order[2]) = second == 3 ? 1 : second + 1;
      outcome.marked = {true, true, true};
      break;
    }
    case cabinet::Fill::Anchors: {
      const std::vector<int> order = cabinet::SetRandomIndex(kReels, source);
      for (int k = 0; k < kReels; ++k) {
        const int reel = order[static_cast<size_t>(k)];
        // Drawn before the test, so a reel that takes an anchor uses up a draw as well and the
        // later reels' draws keep their place.
        const int draw = Random10(source);
        // For this fill row->symbol is the number of anchors, not a symbol: 2 puts a 0 on the
        // first two reels of the shuffled order.
        if (k < row->symbol) {
          grid(kLineRow, reel) = 0;
          outcome.marked[static_cast<size_t>(reel)] = true;
        } else {
          cabinet::NonMatchingReel(table, grid, reel, draw, source);
        }
      }
      break;
    }
    case cabinet::Fill::Lose: {
      // The shuffle lets the restricted last position fall on any reel, not just the right one.
      const std::vector<int> order = cabinet::SetRandomIndex(kReels, source);
      for (int k = 0; k < kReels; ++k) LosingReel(grid, order, k, source);
      break;
    }
  }
}

cabinet::OutcomeTable Table() {
  using cabinet::Fill;
  using M = S007ReelMachine;
  // The first numbers add up to 1,491 of the 10,000. Rows are found by category minus one, so
  // their order is the numbering of the categories. The bonus row has multiplier 0, since its pay
  // comes from the wheel alone.
  return cabinet::MakeTable(10000,
                            {
                                {M::symbol0, 3000, Fill::ThreeOf, 4},
                                {M::symbol1, 50, Fill::ThreeOf, 3},
                                {M::symbol2, 25, Fill::ThreeOf, 2},
                                {M::symbol3, 15, Fill::ThreeOf, 1},
                                {M::symbol4, 6, Fill::ThreeOf, 0},
                                {M::symbol5, 6, Fill::Mixed, 0},
                                {M::symbol6, 3, Fill::Anchors, 1},
                                {M::symbol7, 3, Fill::Anchors, 2},
                                {M::symbol8, 0, Fill::ThreeOf, kBonus, true},
                            },
                            5, {kBonus, 4}, &s007::Fill);
}

SpinOutcome PlaySpin(const cabinet::OutcomeTable& table, uint64_t bet, plat::RandomSource& results,
                     const cabinet::Forced& forced) {
  cabinet::Outcome drawn;
  SpinOutcome spin = cabinet::PlayReels(table, bet, results, forced, drawn);
  if (!drawn.bonus) return spin;
  spin.Feature(S007WheelMachine::kFeature);
  // Taken from the same stream as the reels and only after a bonus, so a spin without one uses no
  // extra draw.
  const S007WheelMachine::Prize prize = S007WheelMachine::PrizeOf(results.RangeInt(0, 100));
  spin.Credit(S007WheelMachine::kFeature, Util::SaturatingMul(bet, prize.dividend));
  spin.Feature(fmt::format("piece {}", prize.piece));
  return spin;
}

}  // namespace s007

// ---- controller ----

S007::S007() {
  config.bets = s007::kBets;
  // The normal symbols are 0 to 4; the bonus and the blank lie outside that run and are listed
  // apart.
  config.normalSymbols = 5;
  config.specialSymbols = {s007::kBonus, cabinet::kBlank};
  config.infoMove = -870;
  config.infoMoveHoldsPlay = true;
  config.noDragInAutoPlay = true;
  config.buttonSoundOnNoChips = false;
  config.maxBetSound = "pachi_maxbet";
}

void S007::Init() {
  // The family's set-up comes first, so the wheel is handed a slot that is already initialised.
  CabinetSlot::Init();
  if (S007WheelMachine* wheel = wheelMachine.get()) wheel->Init(this);
}

uint64_t S007::testSpin(int draws) {
  const cabinet::OutcomeTable table = s007::Table();
  plat::RandomSource& source = plat::Random::Source();
  const SlotInfo* info = slotInfo();
  // Without slot info the bet is 0, and so is the result.
  const uint64_t bet = info ? info->Bet : 0;
  uint64_t paid = 0;
  for (int i = 0; i < draws; ++i) {
    const int category = cabinet::CategoryOf(table, source.RangeInt(0, table.range));
    // Category 0 is a draw that hits no row; the others are one above their row's index.
    if (category == 0) continue;
    const cabinet::OutcomeRow& row = table.rows[static_cast<size_t>(category - 1)];
    uint64_t multiplier = static_cast<uint64_t>(row.multiplier);
    if (row.bonus) multiplier += S007WheelMachine::PrizeOf(source.RangeInt(0, 100)).dividend;
    // Both steps saturate, so a long run at a high bet stops at the largest value instead of
    // wrapping round to a small one.
    paid = Util::SaturatingAdd(paid, Util::SaturatingMul(bet, multiplier));
  }
  return paid;
}

void S007::JoinSteps() {
  CabinetSlot::JoinSteps();
  // Comes after the family's steps, so lights those may have switched on go off too.
  if (CabinetReelMachine* reels = reelMachine.get()) reels->HideLights();
}

void S007::IntroNeonEffect() {
  CabinetReelMachine* reels = reelMachine.get();
  if (!reels) return;
  for (const auto& ref : reels->arr_reelLineEffect)
    if (CabinetReelLineEffect* e = ref.get()) e->Show(WinType::SuperBigWin);
  if (UIClassicLight* light = reels->classicLight.get()) light->Show(WinType::SuperBigWin);
}

void S007::StartFeatureSpin() {
  if (S007WheelMachine* wheel = wheelMachine.get()) wheel->StartSpin();
}

void S007::FeatureSpinResponse() {
  if (S007WheelMachine* wheel = wheelMachine.get()) wheel->OnSpinResponseSuccess();
}

std::string S007::AnswerPath() const {
  if (const S007WheelMachine* wheel = wheelMachine.get()) {
    if (wheel->WaitsForPress()) return plat::script::PathOf(wheel->spin_btn->gameObject());
    // The popup's button counts only while it can be pressed and is visible; otherwise the
    // family's own answer applies.
    if (const S007WheelResult* result = wheel->ui_wheelgame_result.get())
      if (const plat::Button* skip = result->btn_skip.get();
          skip && skip->interactable && skip->gameObject().activeInHierarchy())
        return plat::script::PathOf(skip->gameObject());
  }
  return CabinetSlot::AnswerPath();
}

// ---- reel machine ----

S007ReelMachine::S007ReelMachine() {
  machineNumber = s007::kNumber;
  table = s007::Table();
  winSoundOnLoss = false;
}

void S007ReelMachine::ApplyFeatureTest(CabinetSlot& owner) {
  if (!owner.is_bonus_cheat) return;
  // Cleared before use, so one request changes one spin only.
  owner.is_bonus_cheat = false;
  cabinet::ApplyBonusCheat(outcome, s007::kBonus);
}

std::vector<teaser::Rule> S007ReelMachine::TeaserRules() const {
  std::vector<teaser::Count> pairs;
  // One count for each symbol: a single count over 22 and 4 together would take one of each as a
  // pair.
  for (int symbol : table.teaser) pairs.push_back(cabinet::LineCount({symbol}));
  return {cabinet::TeaserRule(std::move(pairs))};
}

void S007ReelMachine::RecordStatistics(WinType type) {
  if (!outcome.bonus) {
    CabinetReelMachine::RecordStatistics(type);
    return;
  }
  DataManager* data = DataManager::Instance();
  // Booked as the bonus feature (a bonus game in the statistics) instead of a spin.
  data->spinLedger.Feature(S007WheelMachine::kFeature);
  if (myInfo) {
    // A reference, so the decrement changes the stored count; the test keeps it from falling below
    // zero.
    int32_t& spins = myInfo->GetSpinData().SpinCount;
    if (spins > 0) --spins;
  }
}

bool S007ReelMachine::ShowFeatureResult() {
  SlotInfo* info = slotInfo;
  // False means there was no bonus to show and nothing was touched; true means the wheel has been
  // given its turn.
  if (!info || !info->IsWinBonusGames) return false;
  if (SoundManager::HasInstance()) SoundManager::Instance()->Play("se_specialstop", false);
  ChangeState(States::None);
  ShowAllWinLineAndSymbol();
  // Clearing the flag makes a second call for the same win return false. The remaining flag is
  // already up when StartBonusGame runs.
  info->IsWinBonusGames = false;
  info->IsRemainBonusGames = true;
  if (S007WheelMachine* wheel = wheelMachine.get()) wheel->StartBonusGame();
  if (UIClassicLight* light = classicLight.get()) light->Show();
  for (const auto& ref : arr_reelLineEffect)
    if (CabinetReelLineEffect* e = ref.get()) e->SpecialShow();
  return true;
}
