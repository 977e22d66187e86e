#include "S003.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "S003Deal.h"
#include "S003ReelMachine.h"
#include "S003Views.h"
#include "SpecialJackpot.h"
#include "SpecialSpin.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/tween/PropertyTweens.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/KeptJackpot.h"
#include "engine/InfoButtons.h"
#include "engine/SpinButtonHold.h"
#include "engine/UIButton.h"
#include "engine/UINumber.h"
#include "engine/UISingleJackpot.h"
#include "plat/log.h"

const std::vector<uint64_t> S003::kBets{
    1'000,   3'000,   5'000,   10'000,  15'000,  20'000,    25'000,    35'000,    50'000,    75'000,     100'000,
    125'000, 150'000, 250'000, 500'000, 750'000, 1'000'000, 2'500'000, 5'000'000, 7'500'000, 10'000'000, 15'000'000};

namespace {

SoundManager* Sound() { return SoundManager::HasInstance() ? SoundManager::Instance() : nullptr; }
void Play(const char* clip) {
  if (SoundManager* s = Sound()) s->Play(clip, false);
}
GUIManager* Gui() { return GUIManager::Existing(); }
bool PopupOpen() {
  GUIManager* gui = Gui();
  return gui && gui->IsPopup();
}

}  // namespace

void S003::Start() {
  Slot::Start();
  Init();
}

uint64_t S003::JackpotAmount() {
  const SlotInfo* info = slotInfo();
  if (!info || info->baseJackpotList.empty() || info->jackpotList.empty()) return 0;
  return info->GetTotalJackpot(0);
}

// ---- the developer's simulation ----

void S003::Test(plat::RandomSource& results, int windows) {
  const SlotInfo* info = slotInfo();
  const int lines = info ? info->RealPaylines : poker_deal::kLines;
  const int betIndex = info ? info->BetIndex : 0;
  const uint64_t bet = info ? info->Bet : kBets.front();
  IntGrid window;
  std::vector<int> deck;
  ReelSetInfo reelSet;
  for (int k = 0; k < windows; ++k) {
    poker_deal::Deal(results, window, deck);
    const poker_deal::Settlement s = poker_deal::Settle(reelSet, window, lines, betIndex, bet, JackpotAmount());
    ++data.spin_count;
    data.total_bet += static_cast<double>(bet) * lines;
    if (s.sum > 0) ++data.hitrate;
    if (s.jackpot) ++data.jackpot;
    data.normal_win += static_cast<double>(s.Chips());
    for (const WinPokerLine& w : reelSet.winPokerLineList) CheckPay(w.Dividend);
  }
}

void S003::CheckPay(float pay) {
  int* const counts[poker_deal::kHands] = {&data.O,    &data.TK, &data.T,  &data.S,  &data.F,
                                           &data.FOUR, &data.FH, &data.SF, &data.RSF};
  ++*counts[poker_deal::HandOfPay(pay)];
}

// ---- set-up ----

void S003::Init() {
  Slot::Init();
  AddNormalSymbol(52);
  AddSpecialSymbol(52);
  AddSpecialSymbol(53);
  SlotInfo* info = slotInfo();
  MyInfo* me = myInfo();
  S003ReelMachine* reels = reelMachine.get();
  if (!info || !me || !reels) {
    Slot::RefuseToOpen(fmt::format("S003.Init():: '{}' has no {}; the machine stays closed", gameObject().name,
                                   reels ? "player record" : "reel machine"));
    return;
  }
  info->IsReadyPlay = false;
  SetBetData();
  // The machine's own jackpot, whatever the machine played before left in the slot record.
  kept_jackpot::Enter(
      kIndex, [] { return special::DrawStartingJackpot(kIndex); }, *info);
  info->Init(reelSets, payLines, 1);
  reels->uiNumber = uiNumber;
  reels->uiButton = uiButton;
  reels->uiJackpot = uiJackpot;
  reels->Init(this, 0, payLines);
  if (!reels->payTableFault.empty()) return;  // logged; no spin is taken
  if (UIButton* buttons = uiButton.get()) buttons->Set();
  if (UINumber* numbers = uiNumber.get()) {
    numbers->SetLenght(kNumberLength, kNumberLength, kNumberLength);
    numbers->Set(info, me);
  }
  if (UISingleJackpot* j = uiJackpot.get()) j->Init(JackpotAmount(), S003ReelMachine::kJackpotLength, true);
  if (GUIManager* gui = Gui()) gui->slot_obj = &gameObject();
  if (SoundManager* s = Sound()) s->PlayBGM("bgm_normalgame", 1.0f, 1.0f, true, false);
  SetDisableSymbol();
  if (UIButton* buttons = uiButton.get()) buttons->SetSeparateAuto();
  WireButtons();
}

void S003::SetBetData() {
  SlotInfo* info = slotInfo();
  info->betList = kBets;
  info->betLevelLimit.assign(kBets.size(), 0);
}

void S003::WireButtons() {
  UIButton* buttons = uiButton.get();
  if (!buttons) return;
  const plat::Action info[] = {
      [this] { OnClickUserInfoButton(); },   [this] { OnClickLobbyButton(); },
      [this] { OnClickInfoButton(); },       [this] { OnClickShopButton(); },
      [this] { OnClickLobbyButton(); },      [this] { OnClickShowPaytable(); },
      [this] { OnClickMaxBetButton(); },     [this] { OnClickBetUpButton(); },
      [this] { OnClickBetDownButton(); },    [this] { OnClickMaxPayLinesButton(); },
      [this] { OnClickPayLinesUpButton(); }, [this] { OnClickPayLinesDownButton(); },
  };
  WireInfoButtons(*buttons, *this, info);
  const plat::Action spin[] = {[this] { OnClickSpinButton(); }, [this] { OnClickAutoButton(); },
                               [this] { OnClickStopButton(); }};
  for (size_t k = 0; k < 3; ++k)
    if (plat::Button* button = buttons->arrSpinButton[k].get()) button->onClick.AddListener(spin[k]);
  if (plat::Button* hide = paytable_hide_btn.get()) hide->onClick.AddListener([this] { OnClickHidePaytable(); });
}

void S003::Later(float seconds, plat::Action action) {
  auto delay = std::make_unique<TweenDelay>(seconds);
  delay->EndEvent(std::move(action));
  AddTween(&gameObject(), std::move(delay));
}

// ---- bets and lines ----

bool S003::BetPressOpen() {
  const SlotInfo* info = slotInfo();
  if (!info || !info->IsReadyPlay || info->IsCheckAutoPlay) return false;
  if (S003ReelMachine* reels = reelMachine.get()) reels->SpinReady();
  return true;
}

void S003::ChangeBetting(int index) {
  SlotInfo* info = slotInfo();
  if (!info) return;
  info->SetBetIndex(index);
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateBet();
  if (UISingleJackpot* j = uiJackpot.get()) j->ChangeJackpot(JackpotAmount());
  ShowLiveControls();
}

void S003::ChangeBetIndex(bool up) {
  const SlotInfo* info = slotInfo();
  if (!info) return;
  const int last = static_cast<int>(info->betList.size()) - 1;
  if (up && info->BetIndex < last) ChangeBetting(info->BetIndex + 1);
  if (!up && info->BetIndex > 0) ChangeBetting(info->BetIndex - 1);
}

void S003::SetMarker(int line, bool shown) {
  plat::Transform* markers = tf_paylines.get();
  if (!markers || line < 0 || line >= markers->childCount()) return;
  if (plat::Transform* t = markers->GetChild(line)) t->gameObject().SetActive(shown);
}

void S003::ChangePayLines(bool up) {
  SlotInfo* info = slotInfo();
  S003ReelMachine* reels = reelMachine.get();
  if (!info) return;
  const int n = info->RealPaylines;
  if (up && n < info->PayLines) {
    SetMarker(n, false);
    if (reels) reels->ShowOnePlusPayLines(n);
    info->RealPaylines = n + 1;
    ChangeBetting(info->BetIndex);
  } else if (!up && n > 1) {
    info->RealPaylines = n - 1;
    SetMarker(n - 1, true);
    if (reels) reels->ShowLineCountPayLines(n - 2);
    ChangeBetting(info->BetIndex);
  }
  SetDisableSymbol();
}

void S003::SetDisableSymbol() {
  const SlotInfo* info = slotInfo();
  plat::Transform* panel = disabel_symbol_panel.get();
  if (!info || !panel) return;
  auto cover = [panel](int k, bool shown) {
    if (k < panel->childCount())
      if (plat::Transform* t = panel->GetChild(k)) t->gameObject().SetActive(shown);
  };
  const int count = panel->childCount();
  switch (info->RealPaylines) {
    case 1:
      for (int k = 0; k < count; ++k) cover(k, true);
      break;
    case 2:
      for (int k = 0; k < count; ++k) cover(k, true);
      cover(0, false);
      break;
    case 3:
      cover(0, false);
      cover(1, false);
      cover(2, true);
      cover(3, true);
      break;
    case 4:
    case 5:
    case 6:
      cover(0, false);
      cover(1, false);
      cover(2, false);
      cover(3, true);
      break;
    case 7:
    case 8:
    case 9:
      for (int k = 0; k < count; ++k) cover(k, false);
      break;
    default:
      break;
  }
}

void S003::OnClickBetUpButton() {
  if (!BetPressOpen()) return;
  Play("se_betting");
  ChangeBetIndex(true);
}

void S003::OnClickBetDownButton() {
  if (!BetPressOpen()) return;
  Play("se_betting");
  ChangeBetIndex(false);
}

void S003::OnClickMaxBetButton() {
  if (!BetPressOpen()) return;
  Play("se_betting");
  const int limit = GetLimitBet();
  if (limit != slotInfo()->BetIndex) ChangeBetting(limit);
}

void S003::OnClickPayLinesUpButton() {
  if (!BetPressOpen()) return;
  Play("se_button");
  ChangePayLines(true);
}

void S003::OnClickPayLinesDownButton() {
  if (!BetPressOpen()) return;
  Play("se_button");
  ChangePayLines(false);
}

void S003::OnClickMaxPayLinesButton() {
  if (!BetPressOpen()) return;
  Play("se_button");
  SlotInfo* info = slotInfo();
  if (plat::Transform* markers = tf_paylines.get())
    for (int k = 0; k < markers->childCount(); ++k) SetMarker(k, false);
  if (S003ReelMachine* reels = reelMachine.get()) reels->AllShowPayLines();
  info->RealPaylines = info->PayLines;
  SetDisableSymbol();
  ChangeBetting(info->BetIndex);
}

// ---- pay table, lobby, cash out ----

void S003::MoveRoot(float dy, plat::Action done) {
  auto move = std::make_unique<TweenMoveTo>(0.0f, dy, 0.0f, kPayTableSeconds, &Tween::linear);
  move->EndEvent(std::move(done));
  AddTween(&gameObject(), std::move(move));
}

void S003::OnClickShowPaytable() {
  SlotInfo* info = slotInfo();
  if (!info || !info->IsReadyPlay) return;
  info->IsReadyPlay = false;
  payTableMoving_ = true;
  if (plat::Button* hide = paytable_hide_btn.get()) hide->interactable = false;
  MoveRoot(-kPayTableMove, [this] {
    payTableMoving_ = false;
    if (plat::Button* hide = paytable_hide_btn.get()) hide->interactable = true;
    if (S003ReelMachine* reels = reelMachine.get()) reels->SpinReady();
    if (plat::Animator* ani = paytable_ani.get()) ani->SetBool("IsShow", true);
  });
}

void S003::OnClickHidePaytable() {
  if (plat::Button* hide = paytable_hide_btn.get()) hide->interactable = false;
  if (plat::Animator* ani = paytable_ani.get()) ani->SetBool("IsShow", false);
  payTableMoving_ = true;
  MoveRoot(kPayTableMove, [this] {
    payTableMoving_ = false;
    if (SlotInfo* info = slotInfo()) info->IsReadyPlay = true;
  });
}

void S003::OnClickLobbyButton() {
  const SlotInfo* info = slotInfo();
  if (!info || !info->IsReadyPlay || !info->IsStartSpin) return;
  if (GUIManager* gui = Gui()) {
    gui->DestroySlot();
    gui->ShowTimeLoading(-1, 2.0f, nullptr);
  }
}

void S003::OnClickCashOutButton() {
  SlotInfo* info = slotInfo();
  if (!info || info->IsCheckAutoPlay || cashingOut_) return;
  PlayButtonSound();
  cashingOut_ = true;
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateZeroChip(std::string());
  info->IsReadyPlay = false;
  Later(kCashOutFirstDelay, [this] {
    if (plat::Animator* ticket = ani_ticket.get()) ticket->Play("ticket_out_animation");
    Later(kCashOutSecondDelay, [] {
      if (GUIManager* gui = Gui()) gui->DestroySlot();
    });
  });
}

// ---- controls drawn live ----

void S003::LateUpdate() {
  Slot::LateUpdate();
  ShowLiveControls();
}

bool S003::Refused(size_t infoButton) {
  SlotInfo* info = slotInfo();
  const S003ReelMachine* reels = reelMachine.get();
  if (!info || !info->IsReadyPlay || info->IsCheckAutoPlay) return true;
  // A bet or line press clears a result on show, so it acts then whatever it changes.
  const bool resultShown = reels && !reels->WinLines().empty();
  const int last = static_cast<int>(info->betList.size()) - 1;
  switch (infoButton) {
    case 1:
    case 4:
      return !info->IsStartSpin;
    case 6:
      return !resultShown && GetLimitBet() == info->BetIndex;
    case 7:
      return !resultShown && info->BetIndex >= last;
    case 8:
      return !resultShown && info->BetIndex <= 0;
    case 9:
      return !resultShown && info->RealPaylines >= info->PayLines && reels && reels->AllPayLinesShown();
    case 10:
      return !resultShown && info->RealPaylines >= info->PayLines;
    case 11:
      return !resultShown && info->RealPaylines <= 1;
    default:
      return false;
  }
}

void S003::ShowLiveControls() {
  UIButton* buttons = uiButton.get();
  const SlotInfo* info = slotInfo();
  if (!buttons || !info) return;
  const size_t count = std::min(buttons->arrInfoButton.size(), kSpinPlace);
  // The profile button is greyed here only while not ready; the others come back only beside it,
  // so that a result that leaves the information buttons off (a jackpot) keeps them all off.
  for (size_t k = 0; k < count; ++k) {
    const plat::Button* profile = buttons->arrInfoButton[0].get();
    greyed_.Show(buttons->arrInfoButton[k].get(), k, Refused(k), k == 0 || (profile && profile->interactable));
  }
  greyed_.Show(buttons->arrSpinButton[UIButton::kSpin].get(), kSpinPlace, !info->IsReadyPlay);
  // Once Cash Out is pressed the machine is leaving: auto play switched on would never spin.
  greyed_.Show(buttons->arrSpinButton[UIButton::kAuto].get(), kAutoPlace, cashingOut_ && !info->IsAutoPlay);
}

// ---- spin ----

void S003::OnClickSpinButton() {
  plat::Log::Info("Slot.OnClickSpinButton()::...");
  SlotInfo* info = slotInfo();
  MyInfo* me = myInfo();
  S003ReelMachine* reels = reelMachine.get();
  if (!info || !me || !reels || !reels->payTableFault.empty()) return;
  special::PressSpin(
      {*this, *reels, kIndex}, [] { PlayButtonSound(); }, [this] { return PaidSpin(); });
}

void S003::OnSpinResponseSuccess() {
  Slot::OnSpinResponseSuccess();
  SlotInfo* info = slotInfo();
  MyInfo* me = myInfo();
  S003ReelMachine* reels = reelMachine.get();
  if (!info || !me || !reels) return;
  reels->OnSpinResponseSuccess();
  me->Exp += info->TotalBet;
  me->CheckLocalLevelup();
  me->LocalDataSave();
  if (UIButton* buttons = uiButton.get()) buttons->UpdateUserInfo();
  if (!me->LevelUpBonusList.empty()) info->IsReadyPlay = false;
  info->IsPressedStopButton = false;
}

void S003::OnClickAutoButton() {
  plat::Log::Info("Slot.OnClickAutoButton()::...");
  PlayButtonSound();
  SlotInfo* info = slotInfo();
  if (!info || PopupOpen()) return;
  UIButton* buttons = uiButton.get();
  if (info->IsAutoPlay) {
    info->IsAutoPlay = false;
    if (buttons) {
      buttons->ChangeState(info->IsStartSpin ? UIButton::State::AutoStop : UIButton::State::AutoSpinStop);
      // Mid-spin the stop button takes the spin button's place until the result, as in a spin
      // played by hand: a spin press could not act before then.
      if (!info->IsStartSpin) buttons->ChangeState(UIButton::State::Spin);
    }
    return;
  }
  info->IsAutoPlay = true;
  if (buttons) buttons->ChangeState(UIButton::State::AutoPlay);
  OnClickSpinButton();
}

void S003::OnClickStopButton() {
  plat::Log::Info("Slot.OnClickStopButton()::...");
  if (!SpinButtonHold::PressStop()) return;
  if (S003ReelMachine* reels = reelMachine.get()) reels->OnClickStopButton();
}
