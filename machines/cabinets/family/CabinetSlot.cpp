#include "CabinetSlot.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "CabinetReelMachine.h"
#include "CabinetViews.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/tween/PropertyTweens.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/ui/InfoButtons.h"
#include "engine/ui/PagerButton.h"
#include "engine/machine/SpinButtonHold.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIClassicLight.h"
#include "engine/ui/UINumber.h"
#include "plat/device.h"
#include "plat/input.h"
#include "plat/log.h"
#include "plat/script.h"
#include "plat/transform.h"
#include "plat/ui.h"

namespace {

SoundManager* Sound() { return SoundManager::HasInstance() ? SoundManager::Instance() : nullptr; }
GUIManager* Gui() { return GUIManager::Existing(); }
bool PopupOpen() {
  GUIManager* gui = Gui();
  return gui && gui->IsPopup();
}
constexpr const char* kProfile = "profile_UI";

}  // namespace

void CabinetSlot::Start() {
  Slot::Start();
  Init();
}

// ---- set-up ----

void CabinetSlot::Init() {
  Slot::Init();
  SlotInfo* info = slotInfo();
  MyInfo* me = myInfo();
  CabinetReelMachine* reels = reelMachine.get();
  if (!info || !me || !reels) {
    Slot::RefuseToOpen(fmt::format("{}.Init():: '{}' has no {}; the machine stays closed", plat::TypeNameOf(*this),
                                   gameObject().name, reels ? "player record" : "reel machine"));
    return;
  }
  AddNormalSymbol(config.normalSymbols);
  for (int special : config.specialSymbols) AddSpecialSymbol(special);
  SetBetData();
  info->Init(reelSets, payLines, 0);
  reels->uiButton = uiButton;
  reels->uiNumber = uiNumber;
  reels->Init(this, 0, payLines);
  UINumber* numbers = uiNumber.get();
  if (numbers) {
    numbers->SetLenght(kNumberLength, kNumberLength, kNumberLength);
    numbers->Set(info, me);
  }
  if (GUIManager* gui = Gui()) {
    if (plat::Transform* coin = gui->CoinMove()) coin_move_trans = coin;
    gui->slot_obj = &gameObject();
  }
  info->IsReadyPlay = false;
  plat::Vec3 at = transform().localPosition;
  at.y = config.pageY[static_cast<size_t>(std::clamp(page_index, 0, 2))];
  transform().localPosition = at;
  if (const plat::Transform* plate = transform().Find(kProfile))
    profileScreenY_ = plate->localPosition.y + config.pageY[1];
  minSwipeDistancePixels = static_cast<float>(plat::Screen::height() / 3);
  if (config.introBeforeWiring) Intro();
  if (UIButton* buttons = uiButton.get()) buttons->SetSeparateAuto();
  WireButtons();
  if (!config.introBeforeWiring) Intro();
  if (CabinetUIInformation* panel = Information()) panel->SetWin(0);
  ShowUnseatedButtons();
  if (config.intro.enabled) IntroSpin();
}

void CabinetSlot::IntroSpin() {
  SlotInfo* info = slotInfo();
  CabinetReelMachine* reels = reelMachine.get();
  if (!info || !reels) return;
  info->IsReadyPlay = false;
  introSpin = true;
  info->InitSpin();
  reels->Spin();
  reels->IntroOutcome(config.intro.symbol, config.intro.firstReelSeconds);
}

void CabinetSlot::Intro() {
  if (UINumber* numbers = uiNumber.get()) numbers->ZeroIntro();
  if (SoundManager* s = Sound()) {
    s->StopBGM();
    s->PlayBGM("bgm_normalgame", true);
  }
  ShowProfile(false);
}

void CabinetSlot::SetBetData() {
  SlotInfo* info = slotInfo();
  info->betList.clear();
  info->betLevelLimit.clear();
  for (uint64_t bet : config.bets) {
    info->betList.push_back(bet);
    info->betLevelLimit.push_back(0);
  }
}

void CabinetSlot::WireButtons() {
  UIButton* buttons = uiButton.get();
  if (!buttons) return;
  const plat::Action info[] = {
      [this] { OnClickCashOutButton(); }, [this] { OnClickInfoButton(); },    [this] { OnClickMaxBetButton(); },
      [this] { OnClickBetUpButton(); },   [this] { OnClickBetDownButton(); }, [this] { OnClickCheatButton(); },
  };
  const std::vector<plat::Button*> bound = WireInfoButtons(*buttons, *this, info);
  for (size_t k = 0; k < bound.size(); ++k)
    if (plat::Button* button = bound[k]) {
      BindPagerButton(*this, *button);
      if (k == std::size(info) - 1) ShowTestPanelButton(&button->gameObject());
    }
  // The player's SPIN press; auto play and the machine's own presses go straight to the handler.
  // One whose finger came down on SPIN drawn greyed (under the win banner) spins nothing, though
  // it lifts on SPIN turned live.
  const plat::Action spin[] = {[this] {
                                 if (!SpinButtonHold::TakePressBegunGreyed()) OnClickSpinButton();
                               },
                               [this] { OnClickAutoButton(); }, [this] { OnClickStopButton(); }};
  for (size_t k = 0; k < 3; ++k)
    if (plat::Button* button = buttons->arrSpinButton[k].get()) {
      button->onClick.AddListener(spin[k]);
      BindPagerButton(*this, *button);
      if (k == UIButton::kSpin) SpinButtonHold::Wire(button, *this);
    }
  if (plat::Button* join = btn_join.get()) join->onClick.AddListener([this] { OnClickJoinButton(); });
}

// ---- helpers ----

CabinetUIInformation* CabinetSlot::Information() const {
  const CabinetReelMachine* reels = reelMachine.get();
  return reels ? reels->uiInformation.get() : nullptr;
}

void CabinetSlot::SetInfoButtons(bool on) {
  if (UIButton* buttons = uiButton.get())
    for (const auto& ref : buttons->arrInfoButton)
      if (plat::Button* b = ref.get()) b->interactable = on;
}

void CabinetSlot::SetSpinButtons(bool on) {
  if (UIButton* buttons = uiButton.get())
    for (int k : {UIButton::kSpin, UIButton::kAuto})
      if (plat::Button* b = buttons->arrSpinButton[static_cast<size_t>(k)].get()) b->interactable = on;
}

void CabinetSlot::ShowUnseatedButtons() {
  SetInfoButtons(false);
  SetSpinButtons(false);
  if (IsCashingOut()) return;
  if (UIButton* buttons = uiButton.get(); buttons && !buttons->arrInfoButton.empty())
    if (plat::Button* cashOut = buttons->arrInfoButton.front().get()) cashOut->interactable = true;
}

void CabinetSlot::ShowProfile(bool on) {
  if (plat::Transform* t = transform().Find(kProfile)) t->gameObject().SetActive(on);
}

void CabinetSlot::PlayAnimation(const char* clip) {
  if (plat::Animation* anim = GetComponent<plat::Animation>()) anim->Play(clip);
}

void CabinetSlot::PlayTicket(const char* state) {
  if (plat::Animator* a = ani_ticket.get()) a->Play(state);
}

void CabinetSlot::Later(float seconds, plat::Action action) {
  auto delay = std::make_unique<TweenDelay>(seconds);
  delay->EndEvent(std::move(action));
  AddTween(&gameObject(), std::move(delay));
}

std::string CabinetSlot::AnswerPath() const {
  const SlotInfo* info = slotInfo();
  if (!info) return {};
  if (seat_.Standing()) {
    const plat::Button* join = btn_join.get();
    return join && join->gameObject().activeInHierarchy() ? plat::script::PathOf(join->gameObject()) : std::string();
  }
  if (info->IsGreaterThanWin && info->IsReadyPlay && !PopupOpen() && uiButton)
    if (const plat::Button* spin = uiButton->arrSpinButton[UIButton::kSpin].get())
      return plat::script::PathOf(spin->gameObject());
  return {};
}

// ---- per frame: drag and glide ----

bool CabinetSlot::FeatureWon(const SlotInfo& info) {
  return info.IsWinBonusGames || info.IsWinFreeGames || info.IsRemainBonusGames || info.IsRemainFreeGames;
}

bool CabinetSlot::FeatureRunning(const SlotInfo& info) { return info.IsRemainBonusGames || info.IsRemainFreeGames; }

void CabinetSlot::Update() {
  const SlotInfo* info = slotInfo();
  if (!info) return;
  if (autoJoinWaiting_ && !::Seat::JoinHeld()) {
    autoJoinWaiting_ = false;
    OnClickJoinButton();
  }
  // The ticket acts only for a standing player, and not while the seat holds a Join.
  if (plat::Button* join = btn_join.get()) join->interactable = seat_.Standing() && !::Seat::JoinHeld();
  if (UIButton* buttons = uiButton.get())
    featureGreyed_.Show(buttons->arrSpinButton[UIButton::kAuto].get(), 0, FeatureWon(*info));
  if (FeatureWon(*info)) {
    touch_started = false;
  } else if (!info->IsReadyPlay || PopupOpen()) {
    if (!config.keepDragWhileIdle) touch_started = false;
  } else if (!(config.noDragInAutoPlay && info->IsAutoPlay)) {
    DragStep();
  }
  GlideStep();
}

// The spin states grey every information button while reels turn; Cash Out is drawn by its own
// rule, once the frame's steps have set the others.
void CabinetSlot::LateUpdate() {
  Slot::LateUpdate();
  // The SEATED plate stays where the player sees it on the play page, whichever page the cabinet
  // glides to.
  if (plat::Transform* plate = transform().Find(kProfile)) {
    plat::Vec3 at = plate->localPosition;
    at.y = profileScreenY_ - transform().localPosition.y;
    plate->localPosition = at;
  }
  GreyUnderPopup();
  if (UIButton* buttons = uiButton.get(); buttons && !buttons->arrInfoButton.empty())
    if (plat::Button* cashOut = buttons->arrInfoButton.front().get()) cashOut->interactable = CashOutOpen();
}

std::vector<plat::Button*> CabinetSlot::UnderPopup() const {
  std::vector<plat::Button*> out;
  if (const UIButton* buttons = uiButton.get()) {
    out.push_back(buttons->arrSpinButton[UIButton::kAuto].get());
    for (size_t k = 1; k < buttons->arrInfoButton.size(); ++k) out.push_back(buttons->arrInfoButton[k].get());
  }
  return out;
}

void CabinetSlot::GreyUnderPopup() {
  const std::vector<plat::Button*> held = UnderPopup();
  popupGreyed_.resize(held.size(), false);
  popupGiveBack_.resize(held.size(), false);
  const bool popup = PopupOpen();
  for (size_t k = 0; k < held.size(); ++k) {
    plat::Button* b = held[k];
    if (!b) continue;
    if (popup) {
      // Made live by the cabinet since the last frame (or live when the popup opened): live again
      // once the popup goes.
      if (b->interactable) popupGiveBack_[k] = true;
      if (!popupGreyed_[k]) popupGiveBack_[k] = b->interactable;
      popupGreyed_[k] = true;
      b->interactable = false;
    } else if (popupGreyed_[k]) {
      b->interactable = popupGiveBack_[k];
      popupGreyed_[k] = false;
    }
  }
}

void CabinetSlot::DragStep() {
  if (slotInfo()->IsStartSpin) ClickCheck(transform());
}

void CabinetSlot::GlideStep() { SwipeMove(transform()); }

void CabinetSlot::ShowPage(int page) {
  page = std::clamp(page, 0, 2);
  if (page == page_index && !is_swipe_move) return;
  up_move = transform().localPosition.y > config.pageY[static_cast<size_t>(page)];
  page_index = page;
  is_swipe_move = true;
}

// ---- bets ----

void CabinetSlot::ChangeBetting(int index) {
  slotInfo()->SetBetIndex(index);
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateBet();
}

void CabinetSlot::OnClickBetButton() { OnClickBetUpButton(); }

bool CabinetSlot::BetPressOpen(const char* sound) {
  const SlotInfo* info = slotInfo();
  // A popup over the cabinet (the win banner) keeps the bet it shows the win of.
  if (!info || !info->IsReadyPlay || PopupOpen()) return false;
  touch_started = false;
  if (info->IsCheckAutoPlay) return false;
  if (SoundManager* s = Sound()) s->Play(sound, false);
  return true;
}

void CabinetSlot::OnClickBetUpButton() {
  if (config.engineBetSteps)
    Slot::OnClickBetUpButton();
  else if (BetPressOpen())
    ChangeBetIndex(true);
}

void CabinetSlot::OnClickBetDownButton() {
  if (config.engineBetSteps)
    Slot::OnClickBetDownButton();
  else if (BetPressOpen())
    ChangeBetIndex(false);
}

void CabinetSlot::OnClickMaxBetButton() {
  if (!BetPressOpen(config.maxBetSound)) return;
  const int limit = GetLimitBet();
  if (limit != slotInfo()->BetIndex) ChangeBetting(limit);
}

// ---- pages ----

void CabinetSlot::OnClickInfoButton() {
  const SlotInfo* info = slotInfo();
  if (!info || PopupOpen() || !info->IsReadyPlay || page_index == 2 || info->IsCheckAutoPlay) return;
  page_index = 0;
  auto move = std::make_unique<TweenMoveTo>(0, config.infoMove, 0, config.infoMoveSeconds, &Tween::linear);
  if (config.infoMoveHoldsPlay) {
    slotInfo()->IsReadyPlay = false;
    move->EndEvent([this] {
      if (SlotInfo* s = slotInfo(); s && IsSeated()) s->IsReadyPlay = true;
    });
  }
  AddTween(&gameObject(), std::move(move));
}

// ---- seat ----

void CabinetSlot::OnClickJoinButton() {
  const SlotInfo* info = slotInfo();
  // Only a standing player joins: once a Cash Out has begun the player is leaving, and a Join
  // under way or done is not run a second time (the intro's automatic Join may follow a press of
  // the ticket).
  if (!info || info->IsReadyPlay || !seat_.BeginJoin()) return;
  // The ticket is taken: until it goes, it shows that a second press is not wanted.
  if (plat::Button* join = btn_join.get()) join->interactable = false;
  JoinSteps();
}

void CabinetSlot::JoinSteps() {
  PlayTicket("ticket_join_animation");
  auto zoomIn = [this] {
    ShowProfile(true);
    PlayAnimation("zoom_in");
    if (UINumber* numbers = uiNumber.get()) numbers->UpdateWinCredits(std::string());
    SetInfoButtons(true);
  };
  RunJoin({{kJoinFirstDelay, zoomIn}, {config.joinSecondDelay, [this] { Seat(); }}});
}

void CabinetSlot::Seat() {
  if (!seat_.Sit()) return;
  if (SlotInfo* info = slotInfo()) info->IsReadyPlay = true;
  check_cash_out = false;
  SetSpinButtons(true);
  // Seated while the intro's reels still turn, SPIN waits greyed for them to stand: until then
  // its press could not spin (auto play, pressed meanwhile, waits for the stop by itself).
  if (introSpin) SetSpinButton(false);
}

void CabinetSlot::IntroStood() {
  introSpin = false;
  if (IsSeated()) SetSpinButton(true);
  // Held (a level-up bonus waiting for its overlay), the automatic Join is pressed once the seat
  // takes it.
  if (config.intro.autoJoin) {
    OnClickJoinButton();
    autoJoinWaiting_ = seat_.Standing() && ::Seat::JoinHeld();
  }
}

void CabinetSlot::SetSpinButton(bool on) {
  if (UIButton* buttons = uiButton.get())
    if (plat::Button* b = buttons->arrSpinButton[UIButton::kSpin].get()) b->interactable = on;
}

bool CabinetSlot::CashOutOpen() const {
  const SlotInfo* info = slotInfo();
  if (!info || PopupOpen() || info->IsCheckAutoPlay || check_cash_out || IsCashingOut()) return false;
  // A feature won is paid when it is played: leaving now would lose it.
  if (FeatureWon(*info)) return false;
  // A level-up bonus waiting for its overlay is paid before the player may leave.
  const MyInfo* me = myInfo();
  const CabinetReelMachine* reels = reelMachine.get();
  return !(me && !me->LevelUpBonusList.empty() && reels &&
           (reels->InState(CabinetReelMachine::States::Win) || reels->InState(CabinetReelMachine::States::LevelUP)));
}

void CabinetSlot::OnClickCashOutButton() {
  touch_started = false;
  if (!CashOutOpen()) return;
  PlayButtonSound();
  check_cash_out = true;
  seat_.BeginCashOut();
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateZeroChip(std::string());
  if (SlotInfo* info = slotInfo()) info->IsReadyPlay = false;
  // The player is leaving: no button of the cabinet acts any more, and none looks as if it would
  // (STOP too, while the reels of the last spin still turn).
  SetSpinButtons(false);
  SetInfoButtons(false);
  if (UIButton* buttons = uiButton.get())
    if (plat::Button* stop = buttons->arrSpinButton[UIButton::kStop].get()) stop->interactable = false;
  auto zoomOut = [this] {
    PlayAnimation("zoom_out");
    PlayTicket("ticket_out_animation");
  };
  auto leave = [] {
    if (GUIManager* gui = Gui()) gui->DestroySlot();
  };
  seat_.Run(gameObject(), {{kCashOutFirstDelay, zoomOut}, {kCashOutSecondDelay, leave}});
}

// ---- spin ----

// No reel-start sound; a press during a big-win count-up skips it; a feature spin stakes nothing
// and leaves the WIN meter and the payout as they stand.
class CabinetSlot::Round final : public Slot::RoundHooks {
 public:
  explicit Round(CabinetSlot& slot) : RoundHooks(slot), self_(slot) {}
  bool CanPress(SlotInfo& info) override {
    if (!self_.reelMachine) return false;
    if (FeatureWon(info) && !self_.featurePress_) return false;
    if (PopupOpen() || !info.IsReadyPlay || self_.page_index == 2) return false;
    if (!info.IsGreaterThanWin) return true;
    self_.OnClickSkipButton();
    return false;
  }
  bool FeatureSpin(const SlotInfo& info) override { return FeatureRunning(info); }
  void OutOfChips(const SlotInfo& info) override {
    if (!info.IsAutoPlay && self_.config.buttonSoundOnNoChips) PlayButtonSound();
    if (GUIManager* gui = Gui()) gui->ShowNoCredit();
  }
  void ClearWin(const SlotInfo&) override {
    if (CabinetUIInformation* panel = self_.Information()) panel->SetWin(0);
  }
  void Draw(bool feature) override {
    if (feature)
      self_.StartFeatureSpin();
    else if (CabinetReelMachine* reels = self_.reelMachine.get())
      reels->Spin();
  }
  bool Parts() override { return self_.reelMachine; }
  void Result(SlotInfo& info, bool) override {
    if (FeatureRunning(info))
      self_.FeatureSpinResponse();
    else
      self_.reelMachine->OnSpinResponseSuccess();
  }
  bool LevelUpHolds(const SlotInfo& info, bool) override { return !FeatureWon(info); }

 private:
  CabinetSlot& self_;
};

void CabinetSlot::OnClickSpinButton() {
  using enum RoundStep;
  static constexpr RoundOn kPaid = RoundOn::Paid;
  static constexpr RoundRow kPress[] = {
      {Log},  {CanPress},     {Chips},           {Starting},           {PressSound}, {Buttons}, {InitSpin},
      {Lock}, {Stake, kPaid}, {ClearWin, kPaid}, {ClearPayout, kPaid}, {Draw},       {Respond}};
  Round hooks(*this);
  PlayRound(kPress, hooks);
}

void CabinetSlot::PressFeature() {
  featurePress_ = true;
  OnClickSpinButton();
  featurePress_ = false;
}

// The experience counts on every spin; no spin starts until the level-up overlay is collected,
// but a spin that wins or plays a feature leaves its overlay to a later result.
void CabinetSlot::OnSpinResponseSuccess() {
  using enum RoundStep;
  static constexpr RoundRow kResult[] = {{Track},      {Parts},       {CountFreeGame}, {Result},
                                         {Experience}, {LevelUpWait}, {SaveCoins},     {StopReleased}};
  Round hooks(*this);
  PlayRound(kResult, hooks);
}

bool CabinetSlot::ProducesTestWin(WinType tier) const {
  const CabinetReelMachine* reels = reelMachine.get();
  return reels && cabinet::ProducesTier(reels->table, tier, reels->arr_big_win);
}

void CabinetSlot::OnSpinButtonDown() {
  plat::Log::Info("Slot.OnSpinButtonDown()::...");
  SpinButtonHold::Press(*this, {});
}

void CabinetSlot::OnSpinButtonUp() {
  plat::Log::Info("Slot.OnSpinButtonUp()::...");
  SpinButtonHold::Release({});
}

void CabinetSlot::OnClickAutoButton() {
  plat::Log::Info("Slot.OnClickAutoButton()::...");
  SlotInfo* info = slotInfo();
  if (info && FeatureWon(*info)) return;
  PlayButtonSound();
  if (!info || PopupOpen()) return;
  if (info->IsGreaterThanWin) {
    OnClickSkipButton();
    return;
  }
  UIButton* buttons = uiButton.get();
  if (info->IsAutoPlay) {
    info->IsAutoPlay = false;
    if (buttons) buttons->ChangeState(info->IsStartSpin ? UIButton::State::AutoStop : UIButton::State::AutoSpinStop);
    return;
  }
  // Before Join (or while a level-up holds the cabinet) auto play would switch on with no spin to
  // run and leave the spin button locked.
  if (!info->IsReadyPlay) return;
  info->IsAutoPlay = true;
  if (buttons) buttons->ChangeState(UIButton::State::AutoPlay);
  OnClickSpinButton();
}

void CabinetSlot::OnClickStopButton() {
  plat::Log::Info("Slot.OnClickStopButton()::...");
  if (!SpinButtonHold::PressStop()) return;
  if (CabinetReelMachine* reels = reelMachine.get()) reels->OnClickStopButton();
}

void CabinetSlot::OnClickSkipButton() {
  plat::Log::Info("Slot.OnClickSkipButton()::...");
  if (UINumber* numbers = uiNumber.get()) numbers->SkipWinCredits([this] { OnWinPopupButton(); });
  if (CabinetReelMachine* reels = reelMachine.get()) {
    if (UIClassicLight* light = reels->classicLight.get()) light->Hide();
    for (const auto& ref : reels->arr_reelLineEffect)
      if (CabinetReelLineEffect* e = ref.get()) e->Hide();
  }
  check_cash_out = IsCashingOut();
  if (CabinetUIInformation* panel = Information()) panel->SkipWin();
}

void CabinetSlot::OnWinPopupButton() { OnFinishFreeGames(false); }

void CabinetSlot::OnFinishFreeGames(bool isWin) {
  (void)isWin;
  SlotInfo* info = slotInfo();
  if (!info) return;
  info->IsGreaterThanWin = false;
  info->IsInteractable = true;
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateWinCredits(std::string());
  if (CabinetReelMachine* reels = reelMachine.get()) reels->EnterWin();
}
