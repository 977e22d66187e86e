#include "S005.h"

#include <vector>
#include <utility>

#include "S005Maths.h"
#include "S005Medals.h"
#include "S005ReelMachine.h"
#include "S005Rules.h"
#include "SpecialCheats.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/ui/PagerButton.h"
#include "engine/ui/UIButton.h"
#include "plat/device.h"
#include "plat/script.h"
#include "plat/transform.h"

namespace {

std::string PathOf(const plat::Ref<plat::Button>& button) {
  const plat::Button* b = button.get();
  return b && b->gameObject().activeInHierarchy() && b->interactable ? plat::script::PathOf(b->gameObject())
                                                                     : std::string();
}

// The tray changed back into chips, and the chips saved.
void CashOutTray(MyInfo& me, uint64_t bet) {
  const s005::Purse p = s005::CashOut({me.Chip, me.BetCoin}, bet);
  me.SetMedalPurse(p.chips, p.tray);
  me.LocalCoinDataSave();
}

}  // namespace

S005::S005() {
  using enum RoundStep;
  // The result: the reel machine's, the experience, a level-up bonus credited, the tray saved.
  static constexpr RoundRow kResult[] = {{Track},   {Parts},     {Result},      {Experience},
                                         {Settled}, {SaveCoins}, {StopReleased}};
  config = {.index = s005::kNumber,
            .bets = std::vector<uint64_t>(3, kMedalChips),
            .normalSymbols = 7,
            .specialSymbols = {s005::kReplay},
            .ownStatistics = true,
            .numberLength = kNumberLength,
            .result = kResult};
}

// ---- set-up ----

ReelMachine* S005::Reels() const { return reelMachine.get(); }

const char* S005::MissingPart() const {
  return dynamic_cast<S005UINumber*>(uiNumber.get()) ? nullptr : "medal counters";
}

void S005::BindReels(SlotInfo& info) {
  info.Bet = kMedalChips;
  info.IsStartSpin = true;
  S005ReelMachine* reels = reelMachine.get();
  reels->uiNumber = dynamic_cast<S005UINumber*>(uiNumber.get());
  reels->uiButton = uiButton;
}

void S005::SetUp(SlotInfo& info) {
  if (GUIManager* gui = GUIManager::Existing()) coin_move_trans = gui->CoinMove();
  ChangeBetting(0);
  info.IsReadyPlay = false;
  uiNumber->ZeroIntro();
  if (plat::Animation* join = join_btn_ani.get()) join->Play("join_on");
  minSwipeDistancePixels = static_cast<float>(plat::Screen::height() / 3);
  if (plat::GameObject* profile = profile_UI.get()) profile->SetActive(false);
  page_index = 1;
  plat::Vec3 p = transform().localPosition;
  p.y = kPageY[1];
  transform().localPosition = p;
}

void S005::WireButtons() {
  auto wire = [&](plat::Button* button, plat::Action action) {
    if (!button) return;
    button->onClick.AddListener(std::move(action));
    BindPagerButton(*this, *button);
  };
  if (UIButton* buttons = uiButton.get())
    wire(buttons->arrSpinButton[UIButton::kSpin].get(), [this] { OnClickSpinButton(); });
  for (int k = 0; k < 3; ++k) wire(arr_stop_btn[static_cast<size_t>(k)].get(), [this, k] { OnClickStopButton(k); });
  wire(btn_bet.get(), [this] { OnClickBetButton(); });
  wire(btn_max_bet.get(), [this] { OnClickMaxBetButton(); });
  wire(btn_add_coin.get(), [this] { OnClickAddCoin(); });
  wire(btn_join.get(), [this] { OnClickJoinButton(); });
  wire(btn_cash_out.get(), [this] { OnClickCashOutButton(); });
}

bool S005::Busy() const {
  const SlotInfo* info = slotInfo();
  const S005ReelMachine* reels = reelMachine.get();
  return !info || !info->IsStartSpin || is_win_wait || (reels && reels->InState(S005ReelMachine::States::Respin));
}

void S005::Wait() {
  if (S005BetEffect* lamps = bet_effect.get()) lamps->ShowStatesEffect(S005BetEffect::States::Wait);
}

void S005::PlayStopLights(const char* clip) {
  for (const auto& ref : arr_stop_btn_ani)
    if (plat::Animation* a = ref.get()) a->Play(clip);
}

int S005::Medals() const {
  const SlotInfo* info = slotInfo();
  return info ? info->BetIndex + 1 : 1;
}

// ---- bets ----

void S005::ChangeBetting(int index) {
  SlotInfo* info = slotInfo();
  if (!info) return;
  info->SetBetIndex(index);
  if (S005BetEffect* lamps = bet_effect.get())
    lamps->ShowBetEffect(index);
  else
    info->RealPaylines = s005::LinesForBet(index);
  ShowLiveControls();
}

void S005::ChangeBetIndex(bool plus) {
  const SlotInfo* info = slotInfo();
  if (!info) return;
  ChangeBetting(plus ? s005::NextBetIndex(info->BetIndex) : (info->BetIndex <= 0 ? 2 : info->BetIndex - 1));
}

void S005::ResetBetAfterResult() {
  const SlotInfo* info = slotInfo();
  if (S005BetEffect* lamps = bet_effect.get(); lamps && info) lamps->HideBetEffect(info->RealPaylines);
  ChangeBetting(0);
}

bool S005::PressTaken() {
  touch_started = false;
  if (!Busy()) return true;
  Wait();
  return false;
}

void S005::OnClickBetButton() {
  const SlotInfo* info = slotInfo();
  if (!info || !info->IsReadyPlay || !PressTaken()) return;
  Play("se_betting");
  ChangeBetIndex(true);
}

void S005::OnClickMaxBetButton() {
  const SlotInfo* info = slotInfo();
  const MyInfo* me = myInfo();
  if (!info || !me || !info->IsReadyPlay || !PressTaken()) return;
  Play("pachi_maxbet");
  if (S005BetEffect* lamps = bet_effect.get()) lamps->ShowAllBetEffect();
  ChangeBetting(s005::MaxBetIndex(me->BetCoin));
}

// ---- the lever and the stop buttons ----

// A press the machine cannot take now lights the wait lamp. An armed replay is the feature spin:
// it needs and stakes no medals. A kit spin opens with the plain machine's game and carries every
// game it leads to; the medals leave the tray at the press and the result adds the pay.
class S005::Round final : public Slot::RoundHooks {
 public:
  explicit Round(S005& slot) : RoundHooks(slot), self_(slot) {}
  bool CanPress(SlotInfo& info) override {
    reels_ = self_.reelMachine.get();
    numbers_ = dynamic_cast<S005UINumber*>(self_.uiNumber.get());
    if (!reels_ || !numbers_ || !reels_->payTableFault.empty()) return false;
    if (PopupOpen() || !info.IsReadyPlay || self_.page_index == 2) return false;
    if (!self_.is_win_wait && !reels_->InState(S005ReelMachine::States::Respin)) return true;
    self_.Wait();
    return false;
  }
  bool FeatureSpin(const SlotInfo&) override {
    replay_ = reels_->Game().replayArmed;
    medals_ = static_cast<uint64_t>(self_.Medals());
    return replay_;
  }
  bool Covered(const MyInfo& me, const SlotInfo&) override { return me.BetCoin >= medals_; }
  void OutOfChips(const SlotInfo&) override {
    PlayButtonSound();
    self_.Wait();
  }
  void NotStarting() override { self_.Wait(); }
  void PressSound(const SlotInfo&, bool) override {
    if (!replay_) Play("pachi_spin");
    if (S005BetEffect* lamps = self_.bet_effect.get()) lamps->ShowStatesEffect(S005BetEffect::States::Start);
    self_.PlayStopLights("stopbutton_on");
  }
  void ClearWin(const SlotInfo& info) override {
    numbers_->PayoutSet(0);
    if (!info.IsRemainFreeGames) numbers_->CountSet(0);
  }
  bool Stake() override {
    SlotInfo* info = slotInfo();
    MyInfo* me = myInfo();
    const uint64_t stake = replay_ ? 0 : medals_ * info->Bet;
    info->TotalBet = stake;
    if (reels_->Game().Plain()) {
      if (me->OpenSpin()) me->EndSpin();
      self_.kitBet_ = info->BetIndex;
      self_.BeginPaidSpin(stake);
      // A win tier armed for this spin (by a direct call: the panel offers none here) forces one
      // paying window.
      forceWin_ = special::TakeWinCheat(self_);
    } else {
      // A later game of the spin: its bet, the player's own, is journaled before its draws.
      me->AnswerSpin(s005::BetAnswer(info->BetIndex));
      if (stake > 0) me->AddSpinStake(stake);
    }
    if (replay_) {
      if (S005BetEffect* lamps = self_.bet_effect.get()) lamps->ShowStatesEffect(S005BetEffect::States::ReplaySpin);
    } else {
      me->BetCoin -= medals_;
      me->BetOldCoin = me->BetCoin;
      numbers_->UpdateBettingCredits({});
    }
    return true;
  }
  void Draw(bool) override {
    reels_->Spin();
    if (forceWin_) reels_->ForceWin();
  }

 private:
  S005& self_;
  S005ReelMachine* reels_ = nullptr;
  S005UINumber* numbers_ = nullptr;
  bool replay_ = false;
  uint64_t medals_ = 0;
  bool forceWin_ = false;
};

void S005::OnClickSpinButton() {
  using enum RoundStep;
  static constexpr RoundRow kPress[] = {{Log},     {CanPress},    {Chips},     {Starting}, {PressSound},
                                        {Buttons}, {InitSpin},    {ReelStart}, {ClearWin}, {Lock},
                                        {Stake},   {ClearPayout}, {Draw},      {Respond}};
  Round hooks(*this);
  PlayRound(kPress, hooks);
}

void S005::ReelResult() { reelMachine->OnSpinResponseSuccess(); }

void S005::Settled(SlotInfo&, MyInfo& me) {
  if (me.LevelUpBonusList.empty()) return;
  if (UIButton* buttons = uiButton.get()) buttons->CheckLevelUp({}, std::string());
  me.OldChip = me.Chip;
  if (auto* numbers = dynamic_cast<S005UINumber*>(uiNumber.get())) numbers->BalanceSet(me.Chip);
}

void S005::OnClickStopButton(int reelIndex) {
  const SlotInfo* info = slotInfo();
  S005ReelMachine* reels = reelMachine.get();
  if (!info || !reels || info->IsStartSpin) return;
  const Reel* reel = reels->GetReel(reelIndex);
  if (!reel || !reel->isSpinning || reel->isStopReady) return;
  reels->SetForcedStopReel(reelIndex);
  if (static_cast<size_t>(reelIndex) < arr_stop_btn_ani.size())
    if (plat::Animation* light = arr_stop_btn_ani[static_cast<size_t>(reelIndex)].get()) light->Play("stopbutton_off");
}

// ---- medals, Join and Cash Out ----

void S005::OnClickAddCoin() {
  SlotInfo* info = slotInfo();
  MyInfo* me = myInfo();
  if (!info || !me) return;
  if (Busy()) return Wait();
  const s005::Purse p = s005::TopUp({me->Chip, me->BetCoin}, info->Bet);
  me->SetMedalPurse(p.chips, p.tray);
  if (auto* numbers = dynamic_cast<S005UINumber*>(uiNumber.get())) numbers->UpdateAddCoin(std::string());
}

void S005::OnClickJoinButton() {
  const SlotInfo* info = slotInfo();
  // Once a Cash Out has begun the machine is closing: no Join makes it ready again.
  if (!info || info->IsReadyPlay || !seat_.BeginJoin()) return;
  if (plat::Animation* join = join_btn_ani.get()) {
    join->Stop();
    if (plat::Transform* lit = join->transform().Find("on")) lit->gameObject().SetActive(false);
  }
  PlayTicket("ticket_join_animation");
  // A Cash Out pressed meanwhile calls off Join's steps still to come.
  auto zoomIn = [this] {
    PlayAnimation("zoom_in");
    if (UINumber* numbers = uiNumber.get()) numbers->UpdateWinCredits(std::string());
    if (plat::GameObject* profile = profile_UI.get()) profile->SetActive(true);
    if (UIButton* buttons = uiButton.get())
      for (const auto& ref : buttons->arrInfoButton)
        if (plat::Button* b = ref.get()) b->interactable = true;
  };
  RunSeat({{kJoinZoomDelay, zoomIn}, {kJoinReadyDelay, [this] { SitDown(); }}});
}

void S005::OnClickCashOutButton() {
  SlotInfo* info = slotInfo();
  if (!info || !PressTaken() || !BeginCashOut()) return;
  info->IsReadyPlay = false;
  auto zoomOut = [this] {
    PlayAnimation("zoom_out");
    if (plat::Animation* join = join_btn_ani.get()) join->Play("join_on");
    PlayTicket("ticket_out_animation");
  };
  auto leave = [this] {
    SlotInfo* i = slotInfo();
    MyInfo* me = myInfo();
    if (i && me) CashOutTray(*me, i->Bet);
    cashedOut_ = true;
    Close();
  };
  RunSeat({{kCashOutFirstDelay, zoomOut}, {kCashOutSecondDelay, leave}});
}

void S005::OnDestroy() {
  // A machine closed without Cash Out folds the tray into the chips and saves: later saves store
  // chips alone, and the tray is worth this machine's medal. At the game's end the data manager may
  // be gone first: nothing is made again to save into.
  DataManager* data = DataManager::Existing();
  MyInfo* me = data ? data->myInfo.get() : nullptr;
  const SlotInfo* info = data ? data->slotInfo.get() : nullptr;
  if (me && info && !cashedOut_ && me->BetCoin > 0) CashOutTray(*me, info->Bet);
  if (me) me->BetOldCoin = 0;
  Slot::OnDestroy();
}

// ---- per frame ----

void S005::Update() {
  const SlotInfo* info = slotInfo();
  if (!info || !info->IsReadyPlay) return;
  if (info->IsStartSpin) ClickCheck(transform());
  SwipeMove(transform());
}

void S005::LateUpdate() {
  ShowLiveControls();
  Slot::LateUpdate();
}

bool S005::SpinOver() const {
  // The kit spin ends once the machine is plain again and ready for the next lever.
  const SlotInfo* info = slotInfo();
  const S005ReelMachine* reels = reelMachine.get();
  return info && reels && reels->Game().Plain() && !Busy() && info->IsReadyPlay;
}

void S005::ShowLiveControls() {
  const SlotInfo* info = slotInfo();
  const MyInfo* me = myInfo();
  const S005ReelMachine* reels = reelMachine.get();
  if (!info || !me || !reels) return;
  auto show = [](const plat::Ref<plat::Button>& ref, bool live) {
    if (plat::Button* b = ref.get()) b->interactable = live;
  };
  const bool open = reels->payTableFault.empty();
  const bool ready = open && info->IsReadyPlay;
  // The lever refuses presses before Join and on the data page; otherwise it spins or lights the
  // wait lamp.
  if (UIButton* buttons = uiButton.get()) show(buttons->arrSpinButton[UIButton::kSpin], ready && page_index != 2);
  // A stop button acts on its reel only while that reel turns and has not been told to stop.
  for (int k = 0; k < s005::kReels; ++k) {
    const Reel* reel = reels->GetReel(k);
    show(arr_stop_btn[static_cast<size_t>(k)],
         open && !info->IsStartSpin && reel && reel->isSpinning && !reel->isStopReady);
  }
  // BET always changes the bet once ready (or lights the wait lamp); MAX BET only while the bet it
  // places differs from the bet placed.
  show(btn_bet, ready);
  show(btn_max_bet, ready && (Busy() || info->BetIndex != s005::MaxBetIndex(me->BetCoin)));
  // Medals are bought while the tray has room and the chips pay for one.
  const s005::Purse after = s005::TopUp({me->Chip, me->BetCoin}, info->Bet);
  show(btn_add_coin, open && !seat_.Leaving() && (Busy() || after.tray != me->BetCoin));
  show(btn_join, open && seat_.Standing() && !info->IsReadyPlay && !Seat::JoinHeld());
  show(btn_cash_out, open && !check_cash_out && !seat_.Leaving());
}

// ---- the kit's model player ----

std::string S005::KitStopPress() {
  const S005ReelMachine* reels = reelMachine.get();
  if (!reels) return {};
  const int k = reels->StopsPressed();
  if (k >= s005::kReels) return {};
  const s005::StopPlan& plan = reels->Plan();
  const int index = plan.order[static_cast<size_t>(k)];
  const Reel* reel = reels->GetReel(index);
  if (!reel || !reel->isSpinning || reel->isStopReady || !reel->reelSetInfo) return {};
  // The cursor the snap will read: the player's click lands on the frame after the next (pointer
  // down, then up), and the reel moves on in each of those frames, wrapping at most one cell each.
  float speed = reel->speed;
  int cursor = reel->stopIndexCount;
  std::vector<float> ys;
  for (const auto& ref : reel->symbolList)
    if (const Symbol* s = ref.get()) ys.push_back(s->transform().localPosition.y);
  const float begin = reel->reelSetInfo->BeginPos;
  const float end = reel->reelSetInfo->EndPos;
  for (int frame = 0; frame < kClickFrames; ++frame) {
    speed = speed < reels->maxSpeed ? speed + reels->speed : reels->maxSpeed;
    const float step = Reel::GetSpeed(speed);
    for (float& y : ys) {
      y -= step;
      if (y <= end) {
        y = begin + (y - end);
        cursor = (cursor + 1) % s005::kStripLength;
      }
    }
  }
  if (cursor != plan.cell[static_cast<size_t>(k)]) return {};
  return PathOf(arr_stop_btn[static_cast<size_t>(index)]);
}

std::string S005::KitAnswer() {
  const SlotInfo* info = slotInfo();
  const MyInfo* me = myInfo();
  const S005ReelMachine* reels = reelMachine.get();
  if (!info || !me || !reels || check_cash_out) return {};
  if (!Joined()) return PathOf(btn_join);
  if (!info->IsReadyPlay || PopupOpen()) return {};
  if (!info->IsStartSpin) return KitStopPress();
  if (is_win_wait || reels->InState(S005ReelMachine::States::Respin)) return {};
  const int bet = kitBet_ >= 0 ? kitBet_ : info->BetIndex;
  if (info->BetIndex != bet) return PathOf(btn_bet);
  if (!reels->Game().replayArmed && me->BetCoin < static_cast<uint64_t>(bet + 1)) return PathOf(btn_add_coin);
  if (!reels->Game().Plain() && uiButton) return PathOf(uiButton->arrSpinButton[UIButton::kSpin]);
  return {};
}

bool S005::KitBusy() const {
  const SlotInfo* info = slotInfo();
  const MyInfo* me = myInfo();
  const S005ReelMachine* reels = reelMachine.get();
  if (!info || !me || !reels) return false;
  if (Busy() || !reels->Game().Plain()) return true;
  const int bet = kitBet_ >= 0 ? kitBet_ : info->BetIndex;
  return info->BetIndex != bet || me->BetCoin < static_cast<uint64_t>(bet + 1);
}
