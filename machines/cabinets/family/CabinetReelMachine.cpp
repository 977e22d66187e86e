/*
 * Settles a cabinet spin at the press and presents it later, once the reels stand. Spin clears the
 * last spin's marks, and OnSpinResponseSuccess then fills `outcome`, copies it into the window,
 * the win flags and reelSetInfo->divided, credits the win and sets isReadyToStopReels. From there
 * the state machine takes over: StepResult reads those stored values without drawing or paying
 * again, and hands a win to ShowSmallWin or ShowBigWin. State None means waiting, and whatever
 * comes next must set a new state: the last reel's stop, the controller or a delayed auto spin.
 */
#include "CabinetReelMachine.h"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "CabinetSlot.h"
#include "CabinetViews.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/reels/ReelSetInfo.h"
#include "engine/machine/Slot.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIClassicLight.h"
#include "engine/ui/UINumber.h"
#include "plat/random.h"

plat::Ref<CabinetSlot> CabinetReelMachine::slots;

namespace {

SoundManager* Sound() { return SoundManager::HasInstance() ? SoundManager::Instance() : nullptr; }
void Play(std::string_view name, bool loop = false) {
  if (SoundManager* s = Sound()) s->Play(name, loop);
}

}  // namespace

CabinetSlot* CabinetReelMachine::Controller() const { return dynamic_cast<CabinetSlot*>(slot.get()); }
UIButton* CabinetReelMachine::Buttons() const { return uiButton.get(); }
UINumber* CabinetReelMachine::Numbers() const { return uiNumber.get(); }

// Runs `action` after `seconds` through a delay tween added to this machine's game object.
void CabinetReelMachine::Later(float seconds, plat::Action action) {
  auto delay = std::make_unique<TweenDelay>(seconds);
  delay->EndEvent(std::move(action));
  AddTween(&gameObject(), std::move(delay));
}

// ---- set-up ----

void CabinetReelMachine::Init(Slot* owner, int index, int payLines) {
  DataManager* data = DataManager::Instance();
  // Set before the base Init below, which loads this machine's pay table.
  if (data && data->myInfo) data->myInfo->SlotIndex = machineNumber;
  // Loads the machine's pay table (the draw never reads it) and builds the reels.
  ReelMachine::Init(owner, index, payLines);
  spinInfo = data ? data->GetFirstSpinInfo() : nullptr;
  if (slotInfo) slotInfo->RealPaylines = 1;
  if (!slots) slots = Controller();
  teasers.rules = TeaserRules();
  arr_reel_win.assign(static_cast<size_t>(reelCols), false);
  HideLights();
  ChangeState(States::None);
}

// Fills the strips with blanks at odd positions and random symbols at even ones, whatever `mode`
// is. The symbols come from plat::Random, not from the plat::ResultRandom source of the draw, so
// filling the strips takes nothing from the result's sequence.
void CabinetReelMachine::RandomReelSymbols(int mode) {
  (void)mode;
  const int c = Slot::normalSymbolCount;
  for (int i = 0; i < reelStrips.rows(); ++i)
    for (int p = 0; p < reelStrips.cols(); ++p)
      reelStrips(i, p) = p % 2 == 1 ? cabinet::kBlank : Slot::GetServerSymbolIndex(plat::Random::Range(0, c));
}

// ---- spin ----

void CabinetReelMachine::Spin() {
  // The flags, marks and teaser state of the last spin go first; the settlement that follows the
  // press writes its own over them. State Start makes the next Update start the reels.
  ResetSpinFlags();
  arr_reel_win.assign(static_cast<size_t>(reelCols), false);
  teasers.Reset();
  ShowSpinLights();
  InitReelSymbol(true);
  NextRandomReelSymbols();
  ChangeState(States::Start);
}

// Settles the spin in one call: draw, test outcome, feature flags, window, credit, records. With
// the slot info, player or reel set info absent it returns before isReadyToStopReels is set, and
// nothing is drawn or paid.
void CabinetReelMachine::OnSpinResponseSuccess() {
  SlotInfo* info = slotInfo;
  MyInfo* me = myInfo;
  if (!info || !me || !reelSetInfo) return;
  reelSetInfo->divided = 0;
  outcome = cabinet::Draw(DrawTable(), plat::ResultRandom::Source());
  // Must come before anything below reads `outcome`, since a test may replace the grid, the marks
  // and the multiplier together.
  ApplyTestOutcome();
  if (outcome.bonus) info->IsWinBonusGames = true;
  if (outcome.freeGames > 0) {
    info->IsWinFreeGames = true;
    info->FreeGamesCount = outcome.freeGames;
  }
  serverReelStrips = outcome.grid;
  if (spinInfo) spinInfo->symbolList = outcome.grid.cells();
  for (int reel = 0; reel < reelCols && reel < cabinet::kReels; ++reel)
    arr_reel_win[static_cast<size_t>(reel)] = outcome.marked[static_cast<size_t>(reel)];
  // StepResult later tells a win from a loss by this value alone.
  reelSetInfo->divided = outcome.multiplier;
  if (!info->IsAutoPlay && !info->IsRemainFreeGames)
    if (UIButton* buttons = Buttons()) buttons->ChangeState(UIButton::State::Spin);
  // With a bet of 100 and a multiplier of 25 the payout is 2500; a loss with multiplier 0 credits
  // 0.
  info->WinTotalPayout = info->Bet * static_cast<uint64_t>(outcome.multiplier);
  // The press took the stake; a free game stakes nothing.
  me->CreditWin(info->IsRemainFreeGames ? kFreeGamesSource : SpinLedger::kBase, info->WinTotalPayout);
  const WinType type = GetWinType(outcome.multiplier);
  RecordStatistics(type);
  if (BigWinShown(type)) info->IsGreaterThanWin = true;
  SendResultTracking();
  // Set last, so that the reels cannot stop before the window, the marks and the payout are in
  // place.
  isReadyToStopReels = true;
}

void CabinetReelMachine::IntroOutcome(int symbol, float firstReelSeconds) {
  if (!reelSetInfo) return;
  reelSetInfo->divided = 0;
  // A fresh Outcome has a blank grid, no marks and multiplier 0, so only the line cells need
  // writing and no earlier draw shows through.
  outcome = cabinet::Outcome{};
  for (int reel = 0; reel < cabinet::kReels; ++reel) outcome.grid(cabinet::kLineRow, reel) = symbol;
  serverReelStrips = outcome.grid;
  if (spinInfo) spinInfo->symbolList = outcome.grid.cells();
  arr_reel_win.assign(static_cast<size_t>(reelCols), false);
  if (!reels.empty())
    if (Reel* first = reels.front().get()) first->spinDuration = firstReelSeconds;
  isReadyToStopReels = true;
}

void CabinetReelMachine::ApplyTestOutcome() {
  CabinetSlot* owner = Controller();
  if (!owner) return;
  // The win test goes before the feature test. While it is armed the feature test is not called,
  // so a feature flag stays armed for a later draw.
  if (!owner->is_win_cheat) {
    ApplyFeatureTest(*owner);
    return;
  }
  cabinet::ApplyWinCheat(DrawTable(), outcome, owner->win_cheat, arr_big_win, plat::ResultRandom::Source());
  // Cleared once used, so the test changes one draw only.
  owner->is_win_cheat = false;
}

void CabinetReelMachine::RecordStatistics(WinType type) {
  // Spins and wins are counted by the ledger as they are booked; the big-win records here.
  if (outcome.multiplier > 0 && type >= WinType::BigWin)
    DataManager::Instance()->spinLedger.BigWin(type, slotInfo->WinTotalPayout);
}

// ---- teaser and stops ----

bool CabinetReelMachine::TeaserOpen() const {
  return !isForcedStopReels && (!teaserNeedsReady || (slotInfo && slotInfo->IsReadyPlay));
}

bool CabinetReelMachine::CheckReelSpinDelay(int reelIndex) {
  return TeaserOpen() && teasers.Waits(reelIndex, lastReelIndex, serverReelStrips);
}

// Returns an empty grid while the teaser is shut or a cell cannot be read. Otherwise it gives the
// whole result window, or a blank grid holding just the line symbols of reels 0 and 1 as they
// stand.
IntGrid CabinetReelMachine::LandedTeaserCells() const {
  if (!TeaserOpen()) return {};
  if (teaserReadsWindow && serverReelStrips.Contains(cabinet::kLineRow, 1)) return serverReelStrips;
  const Symbol* a = VisibleCell(0, cabinet::kLineRow);
  const Symbol* b = VisibleCell(1, cabinet::kLineRow);
  if (!a || !b) return {};
  IntGrid cells(cabinet::kRows, cabinet::kReels, cabinet::kBlank);
  cells(cabinet::kLineRow, 0) = a->Index;
  cells(cabinet::kLineRow, 1) = b->Index;
  return cells;
}

void CabinetReelMachine::CheckReelLineEffect(int reelIndex) {
  if (isForcedStopReels) return;
  // Only the reel before the last reads the cells; the last ends a light shown.
  const IntGrid cells = reelIndex + 1 == lastReelIndex ? LandedTeaserCells() : IntGrid();
  teasers.Landed(reelIndex, lastReelIndex, cells, [this](const teaser::Effect& e, bool show) {
    // Recorded even where no strip matches e.clip, because SetForcedStopReels relies on it to know
    // that the teaser's loop has to be stopped.
    isPlayRainbowSound = show;
    CabinetReelLineEffect* light = e.clip >= 0 && e.clip < static_cast<int>(arr_reelLineEffect.size())
                                       ? arr_reelLineEffect[static_cast<size_t>(e.clip)].get()
                                       : nullptr;
    if (!light) return;
    if (show)
      light->Show();
    else
      light->Hide();
  });
}

void CabinetReelMachine::SetForcedStopReels() {
  for (const auto& ref : arr_reelLineEffect)
    if (CabinetReelLineEffect* e = ref.get()) e->Hide();
  // A teaser cut short by the stop would otherwise keep its loop playing.
  if (isPlayRainbowSound) {
    if (SoundManager* s = Sound()) s->Stop(cabinet::kTeaserSound);
    isPlayRainbowSound = false;
  }
}

void CabinetReelMachine::OnAllReelsStopped() { ChangeState(States::Result); }

// ---- result ----

void CabinetReelMachine::Update() {
  // clang-format off
  static constexpr statesteps::Row<CabinetReelMachine, States, void> kSteps[] = {
      {States::None, nullptr},
      {States::Start, &CabinetReelMachine::StepStart},
      {States::Result, &CabinetReelMachine::StepResult},
      {States::Win, &CabinetReelMachine::StepWin},
      {States::FreeWin, &CabinetReelMachine::StepFreeWin},
      {States::LevelUP, &CabinetReelMachine::StepLevelUP},
  };
  // clang-format on
  statesteps::RunFrame(*this, kSteps);
}

void CabinetReelMachine::StepStart() {
  // Leaving Start in the same step keeps the next frame from starting the reels again; None then
  // holds until OnAllReelsStopped sets Result.
  StartSpin();
  ChangeState(States::None);
}

// Once a Cash Out has begun no overlay opens over the leaving cabinet: the bonus stays pending
// in the player record and is paid at the next level-up step or start.
bool CabinetReelMachine::LevelUpWaiting() const {
  const CabinetSlot* owner = Controller();
  return myInfo && !myInfo->LevelUpBonusList.empty() && !(owner && owner->IsCashingOut());
}

void CabinetReelMachine::HideLights() {
  if (UIClassicLight* light = classicLight.get()) light->Hide();
  for (const auto& ref : arr_reelLineEffect)
    if (CabinetReelLineEffect* e = ref.get()) e->Hide();
}

void CabinetReelMachine::ShowAllWinLineAndSymbol() {
  // Marked line cells turn to Win first, so the second pass can tell them apart and dims only
  // cells that are neither On nor Win.
  for (int reel = 0; reel < reelCols; ++reel)
    if (reel < static_cast<int>(arr_reel_win.size()) && arr_reel_win[static_cast<size_t>(reel)])
      if (Symbol* cell = VisibleCell(reel, cabinet::kLineRow)) cell->ChangeState(Symbol::States::Win);
  for (const auto& ref : reels)
    if (Reel* reel = ref.get())
      for (const auto& cellRef : reel->symbolList)
        if (Symbol* cell = cellRef.get();
            cell && !cell->Equals(Symbol::States::On) && !cell->Equals(Symbol::States::Win))
          cell->ChangeState(Symbol::States::Off);
}

void CabinetReelMachine::RestAllSymbols() {
  for (const auto& ref : reels)
    if (Reel* reel = ref.get())
      for (const auto& cellRef : reel->symbolList)
        if (Symbol* cell = cellRef.get()) cell->ChangeState(Symbol::States::Base);
}

// Runs when the last reel stands and sorts the result in a fixed order: intro, the machine's own
// feature, a leaving player, a loss, then a win. The buttons and IsStartSpin are set before any of
// these returns, so each path finds them ready.
void CabinetReelMachine::StepResult() {
  SlotInfo* info = slotInfo;
  if (!info) return;
  UIButton* buttons = Buttons();
  if (info->IsWinJackpot || info->IsWinBonusGames || info->IsRemainBonusGames || info->IsWinFreeGames ||
      info->IsRemainFreeGames) {
    if (buttons) buttons->ChangeState(UIButton::State::FreeBonusStop, info->IsAutoPlay);
  } else if (!info->IsAutoPlay) {
    if (buttons) buttons->ChangeState(UIButton::State::Stop);
    info->IsInteractable = true;
  }
  info->IsStartSpin = true;
  CabinetSlot* owner = Controller();
  // Those are a seated player's buttons: a player still to Join (after an intro) keeps only
  // Cash Out.
  if (owner && !owner->IsSeated() && !owner->IsJoining()) owner->ShowUnseatedButtons();
  // The intro's reels stand: the automatic Join where the machine has one, and the next frame
  // goes on as a losing result.
  if (owner && owner->introSpin) {
    owner->IntroStood();
    // The state is still Result here, which is why this step runs again on the next frame.
    return;
  }
  // A feature that takes the result over must also move the state on, or this step repeats every
  // frame.
  if (ShowFeatureResult()) return;
  const bool won = reelSetInfo && reelSetInfo->divided > 0;
  if (won || winSoundOnLoss) Play("se_win");
  // A player leaving (Cash Out pressed while the reels turned) sees the line the reels land on and
  // the win it paid at the press; nothing counts up into the meter the Cash Out emptied, and no
  // overlay opens over the closing cabinet.
  if (owner && owner->IsCashingOut()) {
    if (won) {
      ShowAllWinLineAndSymbol();
      if (CabinetUIInformation* panel = uiInformation.get())
        panel->SpinWin(info->WinTotalPayout, false, 0, std::string());
    }
    ChangeState(States::None);
    return;
  }
  if (!won) {
    if (LevelUpWaiting()) {
      ChangeState(States::LevelUP);
    } else {
      ChangeState(States::None);
      if (info->IsAutoPlay) AutoContinue();
    }
    return;
  }
  tempBet = info->Bet;
  ShowAllWinLineAndSymbol();
  // The tier comes from the payout in bets: 2500 at a bet of 100 is 25. A bet of 0 counts as 0 and
  // avoids the division.
  const WinType type = GetWinType(info->Bet > 0 ? static_cast<int64_t>(info->WinTotalPayout / info->Bet) : 0);
  for (const auto& ref : arr_reelLineEffect)
    if (CabinetReelLineEffect* e = ref.get()) e->Show(type);
  // The settlement set this flag through BigWinShown, so a machine that overrides that test also
  // chooses the presentation here.
  if (!info->IsGreaterThanWin)
    ShowSmallWin(type);
  else
    ShowBigWin(type);
}

void CabinetReelMachine::ShowSmallWin(WinType type) {
  (void)type;
  const uint64_t payout = slotInfo->WinTotalPayout;
  if (UIClassicLight* light = classicLight.get()) light->Show(WinType::Win);
  if (CabinetUIInformation* panel = uiInformation.get()) panel->SpinWin(payout, true, kCountSeconds, std::string());
  // The lights go out when the credit count ends, after 1 s, while the Win pause of 2 s started
  // below is still running.
  if (UINumber* numbers = Numbers()) numbers->UpdateWinCredits(kCountSeconds, "se_credit", [this] { HideLights(); });
  ResetTimer();
  ChangeState(States::Win);
}

void CabinetReelMachine::ShowBigWin(WinType type) {
  CabinetSlot* owner = Controller();
  // Held true for the length of the count; the callback below sets it back to whether a Cash Out
  // is really under way.
  if (owner) owner->check_cash_out = true;
  const uint64_t payout = slotInfo->WinTotalPayout;
  if (UIClassicLight* light = classicLight.get()) light->Show(GetWinType(reelSetInfo ? reelSetInfo->divided : 0));
  if (UINumber* numbers = Numbers())
    numbers->UpdateWinCredits(kBigWinSeconds, std::string(), [this] {
      HideLights();
      // Looked up again rather than captured, because the count ends seconds later and the
      // controller may no longer be there.
      if (CabinetSlot* c = Controller()) {
        c->OnFinishFreeGames(false);
        c->check_cash_out = c->IsCashingOut();
      }
    });
  if (CabinetUIInformation* panel = uiInformation.get())
    panel->SpinWin(payout, true, kBigWinSeconds, GetBigWinSound(type));
  // Unlike a small win, this does not enter Win by itself: the machine waits in None until the
  // controller calls EnterWin.
  ChangeState(States::None);
}

void CabinetReelMachine::EnterWin() {
  // StepWin measures its pause from this reset, so it has to happen on entering Win.
  ResetTimer();
  ChangeState(States::Win);
}

void CabinetReelMachine::StepWin() {
  if (!WaitForSeconds(kWinPause)) return;
  // A waiting level-up goes before auto play; LevelUp then resumes the auto spins itself.
  if (LevelUpWaiting()) {
    ChangeState(States::LevelUP);
    return;
  }
  if (reelSetInfo) reelSetInfo->WinLineCount = 0;
  ChangeState(States::None);
  if (slotInfo && slotInfo->IsAutoPlay) AutoContinue();
}

void CabinetReelMachine::StepLevelUP() {
  // Left before the overlay opens, so that the next frame does not open a second one. Without a
  // GUI manager the bonus is collected at once.
  ChangeState(States::None);
  if (GUIManager* gui = GUIManager::Existing())
    gui->ShowLevelUpPopup([this] { LevelUp(); });
  else
    LevelUp();
}

void CabinetReelMachine::LevelUp() {
  CabinetSlot* owner = Controller();
  // Credited on top of the chips and saved at once.
  if (UIButton* buttons = Buttons()) buttons->CheckLevelUp(nullptr, std::string());
  if (UINumber* numbers = Numbers()) numbers->UpdateWinCredits(std::string());
  // Only a seated player gets the cabinet ready again; one who has not joined stays unready after
  // collecting.
  if (slotInfo && owner && owner->IsSeated()) slotInfo->IsReadyPlay = true;
  UIButton* buttons = Buttons();
  if (slotInfo && slotInfo->IsAutoPlay) {
    if (buttons) buttons->ChangeState(UIButton::State::EnableAuto);
    ChangeState(States::None);
    AutoContinue();
  } else if (buttons) {
    buttons->ChangeState(UIButton::State::EnableSpin);
  }
}

void CabinetReelMachine::AutoContinue() {
  Later(kAutoDelay, [this] {
    CabinetSlot* owner = Controller();
    if (!owner || !slotInfo || !myInfo) return;
    // Checked after the delay, against the chips as they are by then. Chips of 400 with a total
    // bet of 500 end auto play, while exactly 500 still spins. Remaining free games skip the
    // check, as they stake nothing.
    if (!slotInfo->IsRemainFreeGames && slotInfo->IsAutoPlay && myInfo->Chip < slotInfo->TotalBet) {
      owner->OnClickAutoButton();
      ChangeState(States::None);
      return;
    }
    owner->OnClickSpinButton();
  });
}
