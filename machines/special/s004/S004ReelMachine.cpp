#include "S004ReelMachine.h"

#include <fmt/format.h>

#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/Reel.h"
#include "engine/Slot.h"
#include "plat/log.h"
#include "plat/random.h"

void S004ReelMachine::Init(Slot* owner, int index, int payLines) {
  BindRecords(owner, index, payLines);
  if (myInfo) myInfo->SlotIndex = s004::kIndex;
  if (!PayInfoLoad()) return;
  SetStartPosition();
  reelSetInfo->Init(reelRows, reelCols, startPosition, symbolSize, spacing);
  CreateReelAndSymbol();
  probability_strips = IntGrid(reelRows, reelCols);
  if (slotInfo) slotInfo->RealPaylines = 1;
  ChangeState(States::None);
}

bool S004ReelMachine::PayInfoLoad() {
  if (s004::ReadPayInfo(arr_payInfo, payTableFault)) return true;
  plat::Log::Error(fmt::format("S004ReelMachine.Init():: {}; the machine stays closed", payTableFault));
  return false;
}

void S004ReelMachine::RandomReelSymbols(int /*mode*/) {
  for (int reel = 0; reel < reelStrips.rows(); ++reel)
    for (int at = 0; at < reelStrips.cols(); ++at)
      reelStrips(reel, at) = Slot::GetServerSymbolIndex(plat::Random::Range(0, s004::kSymbols));
}

void S004ReelMachine::Spin() {
  ResetSpinFlags();
  livePayTable.Clear();
  InitReelSymbol(true);
  RandomReelSymbols(0);
  ChangeState(States::Start);
}

void S004ReelMachine::OnSpinResponseSuccess() {
  if (!slotInfo || !myInfo || arr_payInfo.size() < static_cast<size_t>(s004::kDrawnRows)) return;
  s004::BonusState bonus{.bonusWon = slotInfo->IsWinBonusGames,
                         .running = slotInfo->IsRemainBonusGames,
                         .gamesLeft = slotInfo->FreeGamesCount,
                         .multiBonus = multi_bonus};
  draw_ = s004::DrawSpin(bonus, slotInfo->RealPaylines, arr_payInfo, plat::ResultRandom::Source());
  slotInfo->IsWinBonusGames = bonus.bonusWon;
  slotInfo->IsWinJackpot = draw_.jackpot;
  multi_bonus = bonus.multiBonus;
  if (draw_.bonusLine >= 0) win_bonus_line_index = draw_.bonusLine;
  if (draw_.jackpotLine >= 0) win_jackpot_line_index = draw_.jackpotLine;
  for (int row = 0; row < s004::kRows && row < reelRows; ++row)
    for (int reel = 0; reel < s004::kReels && reel < reelCols; ++reel)
      probability_strips(row, reel) = draw_.window[static_cast<size_t>(row)][static_cast<size_t>(reel)];
  serverReelStrips = probability_strips;
  reelSetInfo->winLineList = draw_.WinLineList();
  reelSetInfo->divided = draw_.divided;
  s004::CountSpin(myInfo->GetSpinData(), slotInfo->IsRemainBonusGames, draw_);
  slotInfo->WinTotalPayout = s004::Payout(draw_, slotInfo->Bet);
  myInfo->Chip += slotInfo->WinTotalPayout;
  SetReadyToStopReels();
}

s004::Window S004ReelMachine::Window() const {
  s004::Window w{};
  for (int row = 0; row < s004::kRows && row < serverReelStrips.rows(); ++row)
    for (int reel = 0; reel < s004::kReels && reel < serverReelStrips.cols(); ++reel)
      w[static_cast<size_t>(row)][static_cast<size_t>(reel)] = serverReelStrips(row, reel);
  return w;
}

void S004ReelMachine::CheckReelLineEffect(int reelIndex) {
  const int lines = slotInfo ? slotInfo->RealPaylines : s004::kLines;
  DisableOffLinesSymbol(reelIndex);
  livePayTable.ReelStopped(Window(), lines, reelIndex);
  if (s004::StopsNextReelAtOnce(reelIndex, livePayTable.LiveCount()))
    if (Reel* next = GetReel(reelIndex + 1)) next->spinDuration = 0;
}

void S004ReelMachine::DisableOffLinesSymbol() {
  const int lines = slotInfo ? slotInfo->RealPaylines : s004::kLines;
  for (int line = 0; line < s004::kLines; ++line)
    for (int reel = 0; reel < reelCols; ++reel)
      if (Reel* r = GetReel(reel))
        if (Symbol* cell = r->GetStopSymbol(s004::RowOfLine(line)))
          cell->ChangeState(line < lines ? Symbol::States::Base : Symbol::States::Off);
}

void S004ReelMachine::DisableOffLinesSymbol(int reelIndex) {
  const int lines = slotInfo ? slotInfo->RealPaylines : s004::kLines;
  Reel* r = GetReel(reelIndex);
  if (!r) return;
  for (int line = lines; line < s004::kLines; ++line)
    if (Symbol* cell = r->GetStopSymbol(s004::RowOfLine(line))) cell->ChangeState(Symbol::States::Off);
}

void S004ReelMachine::Update() {
  if (!EqualsState(States::Start)) return;
  StartSpin();
  ChangeState(States::None);
}
