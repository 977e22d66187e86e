// S022's hold-and-respin machine and its one-cell reels.
#include <algorithm>
#include <string>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/SpinLedger.h"
#include "core/Util.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "S022.h"
#include "plat/random.h"

namespace {

// Null when no sound manager exists, so callers test the result before playing.
SoundManager* Sound() { return SoundManager::HasInstance() ? SoundManager::Instance() : nullptr; }

}  // namespace

// ---- the hold machine ----

S022FreeReelMachine::S022FreeReelMachine() {
  settings.machineNumber = s022::kSlotIndex;
  // One row of fifteen columns makes a reel's index also its cell's index in game.cells.
  reelRows = 1;
  reelCols = s022::kHoldCells;
}

// The start position is set before reelSetInfo and the reels are made, since both use it. The
// click listeners are added here and not removed, so Init is meant to run once per machine. The
// machine ends inactive, in state None.
void S022FreeReelMachine::Init(Slot* owner, int index, int) {
  DataManager* data = DataManager::Instance();
  myInfo = data ? data->myInfo.get() : nullptr;
  slotInfo = data ? data->slotInfo.get() : nullptr;
  reelSetInfo = std::make_unique<ReelSetInfo>();
  slot = owner;
  reelSetIndex = index;
  if (myInfo) myInfo->SlotIndex = settings.machineNumber;
  spinInfo = data ? data->GetFirstSpinInfo() : nullptr;
  SetStartPosition();
  reelSetInfo->Init(reelRows, reelCols, startPosition, symbolSize, spacing);
  CreateReelAndSymbol();
  for (size_t i = 0; i < arr_bonus_btn.size(); ++i)
    if (plat::Button* b = arr_bonus_btn[i].get()) {
      const int choice = static_cast<int>(i);
      b->onClick.AddListener([this, choice] { OnClickBonusGameButton(choice); });
    }
  bonus_select_index = {0, 1, 2};
  ChangeState(States::None);
  gameObject().SetActive(false);
}

void S022FreeReelMachine::SetStartPosition() {
  // The grid of five by three cells, centred.
  constexpr float kCols = 5;
  constexpr float kRows = 3;
  // With no spacing and symbols w wide and h high, the first cell's centre is at (-2w, h), which
  // puts the middle cell at the origin.
  startPosition.x = -((kCols * symbolSize.x + (kCols - 1) * spacing.x) / 2 - symbolSize.x / 2);
  startPosition.y = (kRows * symbolSize.y + (kRows - 1) * spacing.y) / 2 - symbolSize.y / 2;
  startPosition.z = 0;
}

void S022FreeReelMachine::CreateReelAndSymbol() {
  ReelMachine::CreateReelAndSymbol();
  for (size_t i = 0; i < reels.size(); ++i)
    if (Reel* reel = reels[i].get()) {
      const int k = static_cast<int>(i);
      // Reels run left to right, then down: k = 7 is column 2, row 1, counted from 0.
      reel->transform().localPosition = {startPosition.x + symbolSize.x * static_cast<float>(k % 5),
                                         startPosition.y - symbolSize.y * static_cast<float>(k / 5), 0};
    }
  serverReelStrips = IntGrid(reelRows, reelCols, 0);
}

plat::Vec2 S022FreeReelMachine::GetSymbolPosition(int, int row) const {
  // The cells of a one-row reel, about the reel's own place: the cell shown at 0.
  return {0, symbolSize.y * static_cast<float>(row - 1)};
}

// Filler for the moving reels, drawn from plat::Random and not from the result source; the coins
// that count come from DrawHoldSpin.
void S022FreeReelMachine::RandomReelSymbols(int) {
  for (int i = 0; i < reelStrips.rows(); ++i)
    for (int k = 0; k < reelStrips.cols(); ++k)
      reelStrips(i, k) = plat::Random::Range(0, 100) > 34 ? 0 : plat::Random::Range(1, 8);
}

// The held flags are cleared so that the first spin moves all the reels, and the shown cells are
// emptied to match the new grid. The counter reads slotInfo->FreeGamesCount, which this method
// doesn't set, so the caller must have set it for the right number to show.
void S022FreeReelMachine::StartGame() {
  game = s022::HoldGame{};
  serverReelStrips = IntGrid(reelRows, reelCols, 0);
  for (const auto& ref : reels)
    if (auto* reel = dynamic_cast<S022FreeReel*>(ref.get())) {
      reel->hold = false;
      if (Symbol* cell = reel->GetStopSymbol(0)) cell->SetSymbol(0, cell->stopIndex);
    }
  SetBonusSelectIndex();
  ShowProgress();
}

std::string S022FreeReelMachine::SpinsLeftText(int spinsLeft) { return std::to_string(std::max(spinsLeft, 0)); }

void S022FreeReelMachine::ShowProgress() {
  if (plat::Text* t = spins_text.get()) t->text = SpinsLeftText(slotInfo ? slotInfo->FreeGamesCount : 0);
  // The pick is left out here, even on a full grid; its effect enters with HoldTotal.
  if (VideoUIInformation* bar = uiInformation.get())
    bar->SetWin(s022::HoldSum(game) * (slotInfo ? slotInfo->TotalBet : 0));
}

void S022FreeReelMachine::SetBonusSelectIndex() {
  const uint64_t totalBet = slotInfo ? slotInfo->TotalBet : 0;
  // The pick is drawn before the first spin, in the same order as in PlayHoldGame, so the player's
  // later tap can't alter the outcome.
  pick = s022::DrawPick(plat::ResultRandom::Source(), totalBet);
  bonus_dividend = pick.dividend;
  bonus_multi = pick.multi;
  bonus_select_index = pick.order;
  if (plat::GameObject* panel = select_obj.get()) panel->SetActive(false);
  for (const auto& ref : arr_bonus_btn)
    if (plat::Button* b = ref.get()) {
      b->interactable = true;
      b->disabledColor = pickedColour;
    }
  const std::string unknown(1, '?');
  for (const auto& ref : arr_bonus_text)
    if (plat::Text* t = ref.get()) t->text = unknown;
}

void S022FreeReelMachine::Spin() {
  ResetSpinFlags();
  isPlayRainbowSound = false;
  InitReelSymbol(true);
  RandomReelSymbols(1);
  ChangeState(States::Start);
}

// Only the first reel not held may stop by itself; the others wait until HandOverStop passes the
// stop on. Held reels are never started, so they must not be given the stop, or the chain would
// end there.
void S022FreeReelMachine::StartSpin() {
  bool first = true;
  for (const auto& ref : reels) {
    auto* reel = dynamic_cast<S022FreeReel*>(ref.get());
    if (!reel) continue;
    reel->isStopReady = false;
    if (reel->hold) continue;
    reel->isStopReady = first;
    first = false;
    reel->StartSpin();
  }
}

void S022FreeReelMachine::OnSpinResponseSuccess() {
  if (reelSetInfo) reelSetInfo->divided = 0;
  // The press cleared the bar's win; it goes on showing the coins held before this draw.
  ShowProgress();
  // The count is kept for StepResult, which settles the spin after the reels have landed.
  plus_free_count = s022::DrawHoldSpin(plat::ResultRandom::Source(), game);
  for (int i = 0; i < s022::kHoldCells && i < serverReelStrips.cols(); ++i)
    serverReelStrips(0, i) = game.cells[static_cast<size_t>(i)];
  if (spinInfo) spinInfo->symbolList = serverReelStrips.cells();
  // Set after the grid is filled, because the reels stop on serverReelStrips through StopGrid.
  isReadyToStopReels = true;
}

int S022FreeReelMachine::FirstSpinningReel() const {
  for (const auto& ref : reels)
    if (const auto* reel = dynamic_cast<const S022FreeReel*>(ref.get()); reel && !reel->hold) return reel->index;
  return -1;
}

int S022FreeReelMachine::LastSpinningReel() const {
  int last = -1;
  for (const auto& ref : reels)
    if (const auto* reel = dynamic_cast<const S022FreeReel*>(ref.get()); reel && !reel->hold) last = reel->index;
  return last;
}

// A missing reel, or one of another type, counts as not held and so keeps the pick panel from
// opening.
bool S022FreeReelMachine::CheckAllHold() const {
  for (const auto& ref : reels)
    if (const auto* reel = dynamic_cast<const S022FreeReel*>(ref.get()); !reel || !reel->hold) return false;
  return true;
}

// Settles a landed spin and takes one of three ways on: a full grid opens the pick panel and waits
// for a tap, no spins left pays the sum, and otherwise the next spin is pressed after half a
// second. The state goes to None first so that this step runs once per spin.
void S022FreeReelMachine::StepResult() {
  ChangeState(States::None);
  SlotInfo* info = slotInfo;
  if (!info) return;
  if (UIButton* buttons = Buttons()) buttons->ChangeState(UIButton::State::FreeBonusStop, info->IsAutoPlay);
  info->IsStartSpin = true;
  s022::SettleHoldSpin(game, plus_free_count);
  // The game's own count replaces whatever the slot info held: 7 before the spin and two new coins
  // show 8.
  info->FreeGamesCount = game.spinsLeft;
  for (const auto& ref : reels)
    if (auto* reel = dynamic_cast<S022FreeReel*>(ref.get()); reel && !reel->hold)
      reel->hold = game.cells[static_cast<size_t>(reel->index)] > 0;
  if (CheckAllHold()) info->FreeGamesCount = 0;
  ShowProgress();
  if (CheckAllHold()) {
    if (SpinLedger* ledger = DataManager::HasInstance() ? &DataManager::Instance()->spinLedger : nullptr)
      ledger->Feature("full grid");
    if (plat::GameObject* panel = select_obj.get()) panel->SetActive(true);
    return;
  }
  if (info->FreeGamesCount <= 0) {
    EndGame(s022::HoldTotal(game, pick, info->TotalBet));
    return;
  }
  Later(0.5f, [this] { PressSpin(); });
}

// True while the panel is shown and none of its buttons has been disabled; the first tap disables
// them, so a second one is ignored.
bool S022FreeReelMachine::PickWaiting() const {
  const plat::GameObject* panel = select_obj.get();
  if (!panel || !panel->activeInHierarchy() || arr_bonus_btn.empty()) return false;
  for (const auto& ref : arr_bonus_btn)
    if (const plat::Button* b = ref.get(); !b || !b->interactable) return false;
  return true;
}

std::string S022FreeReelMachine::GetBonusDividend(int index) const {
  switch (index) {
    case 0:
      return Util::AddComma(slotInfo ? slotInfo->TotalBet : 0);
    case 1:
      return "x2";
    default:
      return "x3";
  }
}

// The tapped button always shows order[0], the outcome drawn at the start, and the others take
// order[1] and order[2] from left to right. With order {1, 2, 0} and the middle button tapped, the
// panel reads x3, x2, total bet. The order has three entries, so there may be no more than three
// buttons.
void S022FreeReelMachine::OnClickBonusGameButton(int index) {
  if (!PickWaiting() || index < 0 || index >= static_cast<int>(arr_bonus_btn.size())) return;
  if (SoundManager* s = Sound()) s->Play("se_button", false);
  for (const auto& ref : arr_bonus_btn)
    if (plat::Button* b = ref.get()) b->interactable = false;
  size_t other = 1;
  for (size_t i = 0; i < arr_bonus_btn.size(); ++i) {
    plat::Button* b = arr_bonus_btn[i].get();
    const bool tapped = static_cast<int>(i) == index;
    const int outcome = bonus_select_index[tapped ? 0 : other];
    if (!tapped) ++other;
    if (b) b->disabledColor = tapped ? pickedColour : otherColour;
    if (i < arr_bonus_text.size())
      if (plat::Text* t = arr_bonus_text[i].get()) t->text = GetBonusDividend(outcome);
  }
  // The timer restarts here because StepFreeWin measures win_wait_time on it, leaving the revealed
  // buttons in view for that long.
  ResetTimer();
  ChangeState(States::FreeWin);
}

void S022FreeReelMachine::StepFreeWin() {
  if (!WaitForSeconds(win_wait_time)) return;
  // Leaving the state before paying keeps the next frame from crediting the total again.
  ChangeState(States::None);
  EndGame(s022::HoldTotal(game, pick, slotInfo ? slotInfo->TotalBet : 0));
}

void S022FreeReelMachine::EndGame(uint64_t total) {
  SlotInfo* info = slotInfo;
  if (!info) return;
  info->FreeGamesTotalPayout = total;
  // Read before the credit below, so that the count shown with the overlay can start from the old
  // balance.
  const uint64_t chipsBefore = myInfo ? myInfo->Chip : 0;
  if (S022ReelMachine* base = reelMacine.get())
    base->CreditFeature(kFreeGames, total);
  else
    CreditFeature(kFreeGames, total);
  info->IsRemainFreeGames = false;
  if (SoundManager* s = Sound()) s->StopBGM();
  // The pick has had its say; the total stands over the grid whose coins it sums.
  if (plat::GameObject* panel = select_obj.get()) panel->SetActive(false);
  ShowTotalPanel(WinType::Win, total, false, [this] { OnTotalClosed(); });
  // The bar's win and the credits follow the overlay's count from nothing to the total.
  CountWithTotalPanel(total, chipsBefore);
}

void S022FreeReelMachine::OnTotalClosed() {
  SlotInfo* info = slotInfo;
  if (VideoUIInformation* bar = uiInformation.get()) bar->SetWin(0);
  if (plat::GameObject* panel = select_obj.get()) panel->SetActive(false);
  // A copy of the reference is captured by the level-up callback, which may run after this machine
  // has been deactivated.
  plat::Ref<S022ReelMachine> base = reelMacine;
  // The base machine is shown before LevelUp or ReActivate is called on it.
  if (S022ReelMachine* b = base.get()) b->gameObject().SetActive(true);
  if (SoundManager* s = Sound()) {
    s->StopBGM();
    s->PlayBGM("bgm_normalgame", true);
  }
  if (info) info->IsInteractable = true;
  UIButton* buttons = Buttons();
  // With level-up bonuses waiting, the spin button isn't enabled here; the popup comes first and
  // its callback runs the base machine's LevelUp. Without a GUI manager LevelUp is called
  // directly.
  if (myInfo && !myInfo->LevelUpBonusList.empty()) {
    ChangeState(States::None);
    // The collect is the base machine's, whose tweens run while it is shown.
    if (GUIManager* gui = GUIManager::Existing())
      gui->ShowLevelUpPopup([base] {
        if (S022ReelMachine* b = base.get()) b->LevelUp();
      });
    else if (S022ReelMachine* b = base.get())
      b->LevelUp();
  } else if (buttons && info) {
    buttons->ChangeState(info->IsAutoPlay ? UIButton::State::EnableAuto : UIButton::State::EnableSpin);
  }
  if (S022ReelMachine* b = base.get()) b->ReActivate();
  // Left to the end, once the base machine has taken over.
  gameObject().SetActive(false);
}

// ---- the hold reels ----

S022FreeReelMachine* S022FreeReel::Hold() const { return dynamic_cast<S022FreeReelMachine*>(reelMachine.get()); }

void S022FreeReel::StartSpin() {
  if (hold) return;
  VideoReel::StartSpin();
}

plat::Routine S022FreeReel::Spin() {
  // The looping sound is started by one reel alone, the first not held, and stopped in Landed by
  // the last.
  if (S022FreeReelMachine* m = Hold(); m && m->FirstSpinningReel() == index)
    if (SoundManager* s = Sound()) s->Play("se_reelspin", true);
  speed = 0;
  co_await Reel::Spin();
}

// The stop goes to the next reel still spinning, passing over the held ones.
void S022FreeReel::HandOverStop() {
  S022FreeReelMachine* m = Hold();
  if (!m) return;
  // If reel 3 stops while 4 and 5 are held, reel 6 gets the stop. The last spinning reel finds no
  // successor and the chain ends.
  for (int i = index + 1; i < static_cast<int>(m->GetReels().size()); ++i)
    if (auto* next = dynamic_cast<S022FreeReel*>(m->GetReel(i)); next && !next->hold) {
      HandOverStopTo(*next, m->stopDuration, false);
      return;
    }
}

void S022FreeReel::Landed() {
  SoundManager* s = Sound();
  if (!s) return;
  // Stops pass upwards by index, so the highest reel not held lands last. The check relies on the
  // held flags staying as they were when the spin began.
  if (S022FreeReelMachine* m = Hold(); m && m->LastSpinningReel() == index) s->Stop("se_reelspin");
  s->Play("se_reelstop", false);
}
