/*
 * Runs a video machine's controls from opening to the end of a big win. Set-up fills the shared
 * SlotInfo record, binds the reel machine, numbers and buttons, and then decides when play may
 * begin. A press on SPIN goes through a table of round steps that starts the reel machine, and the
 * spin's response goes through a second table that gives the reel machine the result. SlotInfo's
 * IsReadyPlay ties the parts together: set-up and the auto-play hold clear it, and the press
 * checks and the frame update read it. The popup callbacks put the reel machine into its next
 * step.
 */
#include "VideoSlot.h"

#include <memory>
#include <utility>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/machine/SpinButtonHold.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "VideoReelMachine.h"
#include "VideoViews.h"
#include "plat/anim.h"
#include "plat/device.h"
#include "plat/log.h"
#include "plat/time.h"
#include "plat/transform.h"

namespace {

// Asks HasInstance first and gives null when there is no sound manager, so callers test the
// pointer and the machine plays on in silence.
SoundManager* Sound() { return SoundManager::HasInstance() ? SoundManager::Instance() : nullptr; }
void Play(const char* name) {
  if (SoundManager* s = Sound()) s->Play(name, false);
}
GUIManager* Gui() { return GUIManager::Existing(); }

}  // namespace

void VideoSlot::Start() {
  Slot::Start();
  Init();
}

// The order matters: symbols and bets are in place before the record and the reel machine are
// initialised, and the buttons are wired before readiness is decided. Without a SlotInfo or MyInfo
// the set-up stops early, with no button wired.
void VideoSlot::Init() {
  Slot::Init();
  AddNormalSymbol(normalSymbols);
  for (int special : specialSymbols) AddSpecialSymbol(special);
  SlotInfo* info = slotInfo();
  MyInfo* me = myInfo();
  if (!info || !me) return;
  SetBetData();
  info->Init(reelSets, payLines, 0);
  if (VideoReelMachine* reels = reelMachine.get()) reels->Init(this, 0, payLines);
  if (UINumber* numbers = uiNumber.get()) {
    numbers->SetLenght(30, 30, 30);
    numbers->Set(info, me);
  }
  // The template's own reference stays when the GUI offers no coin transform.
  if (GUIManager* gui = Gui())
    if (plat::Transform* coin = gui->CoinMove()) coin_move_trans = coin;
  // A third of the screen's height: on a screen 1080 pixels high, 360 pixels.
  minSwipeDistancePixels = plat::Screen::height() / 3;
  if (VideoUIInformation* bar = uIInformation.get()) bar->SetWin(0);
  if (UIButton* buttons = uiButton.get()) {
    buttons->Set();
    buttons->ChangeState(UIButton::State::Stop);
  }
  WireButtons();
  info->IsInteractable = true;
  info->IsStartSpin = true;
  // A pay table, a strip table or a template the reel machine refused takes the player back to
  // the lobby (the reel machine logged why).
  const VideoReelMachine* reels = reelMachine.get();
  // The reel machine's Init has run by now, so its fault texts are final for this check; one that
  // is not empty is enough. Returning here skips the readiness switch, so no delay or hook can
  // make a refused machine ready, and the start music is not played.
  if (reels && (!reels->payTableFault.empty() || !reels->setupFault.empty() || !reels->stripFault.empty())) {
    info->IsReadyPlay = false;
    if (GUIManager* gui = Gui()) gui->CloseRefusedMachine();
    return;
  }
  switch (readiness) {
    case Readiness::DropIn:
      info->IsReadyPlay = false;  // the reel machine's intro sets it
      break;
    case Readiness::Delay: {
      info->IsReadyPlay = false;
      auto delay = std::make_unique<TweenDelay>(readyDelay);
      // Captures nothing and looks the record up again when the delay ends, so a record gone by
      // then is skipped.
      delay->EndEvent([] {
        if (SlotInfo* s = slotInfo()) s->IsReadyPlay = true;
      });
      AddTween(&gameObject(), std::move(delay));
      break;
    }
    case Readiness::AtOnce:
      info->IsReadyPlay = true;
      break;
    case Readiness::Hook:
      info->IsReadyPlay = false;
      // IsReadyPlay is cleared before the hook runs, so a member that is ready at once can set it
      // inside OnReady and the greying below is skipped.
      OnReady();
      break;
  }
  // Until the machine takes its first press, SPIN and the information buttons whose handlers
  // refuse presses until then are drawn greyed rather than live.
  if (!info->IsReadyPlay) {
    // Update watches this flag and turns the buttons live on the first frame that finds the
    // machine ready.
    awaitingFirstReady_ = true;
    SetOpeningButtonsLive(false);
  }
  if (!startMusic.empty())
    if (SoundManager* s = Sound()) s->PlayBGM(startMusic, true);
}

// A button waits when its handler's guard is Open, so a member that changes a guard in its table
// changes the greying with it. With the default table the cash-out button is guarded by NotHeld
// and stays live during the opening. UserInfo has no row in the table and waits regardless.
bool VideoSlot::WaitsForReady(InfoButton button) const {
  switch (button) {
    case InfoButton::UserInfo:
      return true;
    case InfoButton::Info:
      return Rule(Handler::Info).guard == Guard::Open;
    case InfoButton::Lobby:
      return Rule(Handler::Lobby).guard == Guard::Open;
    case InfoButton::Shop:
      return Rule(Handler::Shop).guard == Guard::Open;
    case InfoButton::MaxBet:
      return Rule(Handler::MaxBet).guard == Guard::Open;
    case InfoButton::BetUp:
      return Rule(Handler::BetUp).guard == Guard::Open;
    case InfoButton::BetDown:
      return Rule(Handler::BetDown).guard == Guard::Open;
    case InfoButton::CashOut:
      return Rule(Handler::CashOut).guard == Guard::Open;
    case InfoButton::None:
    case InfoButton::Cheat:
    case InfoButton::Inbox:
      return false;
  }
  return false;
}

// Touches only SPIN and the buttons WaitsForReady picks; the others keep their state. Buttons and
// their meanings are matched by position, and the loop stops at the shorter list, so 8 buttons
// with 6 meanings leave the last two alone.
void VideoSlot::SetOpeningButtonsLive(bool live) {
  UIButton* buttons = uiButton.get();
  if (!buttons) return;
  if (plat::Button* spin = buttons->arrSpinButton[UIButton::kSpin].get()) spin->interactable = live;
  for (size_t i = 0; i < buttons->arrInfoButton.size() && i < infoButtons.size(); ++i)
    if (plat::Button* b = buttons->arrInfoButton[i].get(); b && WaitsForReady(infoButtons[i])) b->interactable = live;
}

void VideoSlot::SetBetData() {
  SlotInfo* info = slotInfo();
  if (!info) return;
  info->betList = bets;
  // One zero limit per bet keeps the two lists the same length and indexable by the same bet
  // index.
  info->betLevelLimit.assign(bets.size(), 0);
}

// Adds listeners without removing earlier ones, so a second call on the same buttons would run
// their handlers twice per click. The listeners hold this controller, which must therefore outlive
// their use.
void VideoSlot::WireButtons() {
  UIButton* buttons = uiButton.get();
  if (!buttons) return;
  // A slot of the layout with no button is passed over.
  auto wire = [](plat::Button* button, plat::Action fn) {
    if (button) button->onClick.AddListener(std::move(fn));
  };
  for (size_t i = 0; i < buttons->arrInfoButton.size() && i < infoButtons.size(); ++i) {
    plat::Button* button = buttons->arrInfoButton[i].get();
    switch (infoButtons[i]) {
      case InfoButton::None:
        break;
      case InfoButton::UserInfo:
        wire(button, [this] { OnClickUserInfoButton(); });
        break;
      case InfoButton::Info:
        wire(button, [this] { OnClickInfoButton(); });
        break;
      case InfoButton::Lobby:
        wire(button, [this] { OnClickLobbyButton(); });
        break;
      case InfoButton::Shop:
        wire(button, [this] { OnClickShopButton(); });
        break;
      case InfoButton::MaxBet:
        wire(button, [this] { OnClickMaxBetButton(); });
        break;
      case InfoButton::BetUp:
        wire(button, [this] { OnClickBetUpButton(); });
        break;
      case InfoButton::BetDown:
        wire(button, [this] { OnClickBetDownButton(); });
        break;
      case InfoButton::Cheat:
        wire(button, [this] { OnClickCheatButton(); });
        if (button) ShowTestPanelButton(&button->gameObject());
        break;
      case InfoButton::Inbox:
        wire(button, [this] { OnClickInboxButton(); });
        break;
      case InfoButton::CashOut:
        wire(button, [this] { OnClickCashOutButton(); });
        break;
    }
  }
  plat::Button* spin = buttons->arrSpinButton[UIButton::kSpin].get();
  // The player's press; the machine's own presses (auto play, free games) go straight to the
  // handler. A spin under the pay table would run unseen, so the press is refused while it is open;
  // so is one whose finger came down on SPIN drawn greyed, though it lifts on SPIN turned live.
  wire(spin, [this] {
    // The greyed-press test stands first so that it runs on every click, even when the open pay
    // table would refuse the press anyway.
    if (!SpinButtonHold::TakePressBegunGreyed() && !PayTableOpen()) OnClickSpinButton();
  });
  buttons->refusesSpin = [this] { return !SpinPressTaken(); };
  SpinButtonHold::Wire(spin, *this);
  wire(buttons->arrSpinButton[UIButton::kAuto].get(), [this] { OnClickAutoButton(); });
  wire(buttons->arrSpinButton[UIButton::kStop].get(), [this] { OnClickStopButton(); });
}

VideoSlot::HandlerTable VideoSlot::DefaultHandlers() {
  HandlerTable t;
  // Every row gets the common sound and guard first; the lines after it replace the exceptions.
  // BetStep changes its sound alone and keeps the Open guard.
  for (HandlerRule& r : t) r = {"se_button", Guard::Open};
  t[static_cast<size_t>(Handler::BetStep)].sound = "se_betting";
  t[static_cast<size_t>(Handler::ReelStart)] = {"se_reelstart", Guard::None};
  t[static_cast<size_t>(Handler::CashOut)] = {"", Guard::NotHeld};
  return t;
}

// NotHeld needs a record to read the hold from, so without one it refuses; None allows even then.
bool VideoSlot::Allowed(Handler h) const {
  const SlotInfo* info = slotInfo();
  switch (Rule(h).guard) {
    case Guard::Open:
      return IsGuardOpen();
    case Guard::NotHeld:
      return info && !info->IsCheckAutoPlay;
    case Guard::None:
      return true;
  }
  return false;
}

void VideoSlot::PlayFor(Handler h) const {
  if (const std::string& sound = Rule(h).sound; !sound.empty()) Play(sound.c_str());
}

void VideoSlot::ChangeBetting(int index) {
  // The record takes the new index before the numbers are told to refresh the bet.
  if (SlotInfo* info = slotInfo()) info->SetBetIndex(index);
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateBet();
}

// ---- the spin ----

VideoReelMachine* VideoSlot::SpinMachine() const { return reelMachine.get(); }

// The press sound and the out-of-chips sound are the handler table's; a free game under auto play
// keeps the auto button live.
class VideoSlot::Round final : public Slot::RoundHooks {
 public:
  explicit Round(VideoSlot& slot) : RoundHooks(slot), self_(slot) {}
  // Applies to the machine's own presses as well as the player's, so auto play and free games also
  // need IsReadyPlay set and no popup open.
  bool CanPress(SlotInfo& info) override {
    const GUIManager* gui = Gui();
    return !(gui && gui->IsPopup()) && info.IsReadyPlay && self_.page_index != 2;
  }
  // Auto play drops the sound but still shows the no-credit notice.
  void OutOfChips(const SlotInfo& info) override {
    if (!info.IsAutoPlay) self_.PlayFor(Handler::OutOfChips);
    if (GUIManager* gui = Gui()) gui->ShowNoCredit();
  }
  void PressSound(const SlotInfo& info, bool) override {
    if (!info.IsAutoPlay && !info.IsRemainBonusGames) self_.PlayFor(Handler::SpinPress);
  }
  void Buttons(const SlotInfo& info, bool feature) override {
    UIButton* buttons = self_.uiButton.get();
    if (!buttons) return;
    // Start is applied first, and EnableAuto then adjusts it for a feature game under auto play;
    // the other way round, Start would be the last state set.
    buttons->ChangeState(UIButton::State::Start);
    if (feature && info.IsAutoPlay) buttons->ChangeState(UIButton::State::EnableAuto);
  }
  void ReelStartSound() override { self_.PlayFor(Handler::ReelStart); }
  void ClearWin(const SlotInfo&) override {
    if (VideoUIInformation* bar = self_.uIInformation.get()) bar->SetWin(0);
  }
  void Draw(bool) override {
    // Goes through SpinMachine, as Result does, so a member's feature machine receives both the
    // spin and its response.
    if (VideoReelMachine* reels = self_.SpinMachine()) reels->Spin();
  }
  void Result(SlotInfo&, bool) override {
    if (VideoReelMachine* reels = self_.SpinMachine()) reels->OnSpinResponseSuccess();
  }

 private:
  VideoSlot& self_;
};

void VideoSlot::OnClickSpinButton() {
  using enum RoundStep;
  // The steps of a press in order. Stake is marked for paid rounds, so a free game takes no chips,
  // and the old win is cleared before Draw starts the reels.
  static constexpr RoundRow kPress[] = {{Log},      {CanPress},    {Chips},     {Starting}, {PressSound},
                                        {Buttons},  {InitSpin},    {ReelStart}, {Lock},     {Stake, RoundOn::Paid},
                                        {ClearWin}, {ClearPayout}, {Draw},      {Respond}};
  Round hooks(*this);
  PlayRound(kPress, hooks);
}

void VideoSlot::OnSpinResponseSuccess() {
  using enum RoundStep;
  // The reel machine receives the result before the coins are saved. Experience is marked for paid
  // rounds, so free games earn none.
  static constexpr RoundRow kResult[] = {{Track},       {CountFreeGame}, {Experience, RoundOn::Paid},
                                         {Result},      {SaveCoins},     {UserInfo},
                                         {LevelUpWait}, {StopReleased}};
  Round hooks(*this);
  PlayRound(kResult, hooks);
}

bool VideoSlot::PayTableOpen() const {
  const plat::GameObject* table = paytable_obj.get();
  // A table that is itself active under a hidden parent counts as closed, and so does a missing
  // one.
  return table && table->activeInHierarchy();
}

// Asks more than CanPress does: it also needs IsStartSpin and a closed pay table. With no GUI
// manager, no popup counts as open.
bool VideoSlot::SpinPressTaken() const {
  const SlotInfo* info = slotInfo();
  const GUIManager* gui = Gui();
  return info && info->IsReadyPlay && info->IsStartSpin && !(gui && gui->IsPopup()) && page_index != 2 &&
         !PayTableOpen();
}

// ---- hold-to-auto ----

void VideoSlot::OnSpinButtonDown() {
  plat::Log::Info("Slot.OnSpinButtonDown()::...");
  SpinButtonHold::Press(*this, {});
}

void VideoSlot::OnSpinButtonUp() {
  plat::Log::Info("Slot.OnSpinButtonUp()::...");
  SpinButtonHold::Release({});
}

void VideoSlot::Update() {
  const SlotInfo* info = slotInfo();
  // The flag is dropped at the first readiness, so later changes of IsReadyPlay during play do not
  // touch the buttons from here.
  if (awaitingFirstReady_ && info && info->IsReadyPlay) {
    awaitingFirstReady_ = false;
    SetOpeningButtonsLive(true);
  }
  if (info && info->IsReadyPlay && info->IsCheckAutoPlay) CheckAutoPlay();
}

// Update calls this each frame while the machine is ready and the hold is being checked; until
// Hold reports the full time it does nothing.
void VideoSlot::CheckAutoPlay() {
  if (!SpinButtonHold::Hold(autoHoldSeconds)) return;
  if (!autoWithClip) {
    SpinButtonHold::StartAutoPlay(*this);
    return;
  }
  // Not ready during the clip: Update stops calling this method, so a second delay is not queued,
  // and presses are refused meanwhile.
  if (SlotInfo* info = slotInfo()) info->IsReadyPlay = false;
  UIButton* buttons = uiButton.get();
  plat::Button* spin = buttons ? buttons->arrSpinButton[UIButton::kSpin].get() : nullptr;
  if (spin)
    if (plat::Animator* ani = spin->gameObject().GetComponent<plat::Animator>()) ani->Play("Auto");
  // With the default hold of 1 s the first automatic spin comes about 1.25 s after the finger went
  // down. A missing button or animator loses the clip, not the spin.
  auto delay = std::make_unique<TweenDelay>(0.25f);
  delay->EndEvent([this] {
    // Readiness must return before the press below, because CanPress would refuse it otherwise.
    if (SlotInfo* s = slotInfo()) s->IsReadyPlay = true;
    if (UIButton* b = uiButton.get()) b->ChangeState(UIButton::State::AutoPlay);
    OnClickSpinButton();
  });
  AddTween(&gameObject(), std::move(delay));
}

void VideoSlot::OnClickAutoButton() {
  plat::Log::Info("Slot.OnClickAutoButton()::...");
  SpinButtonHold::PressAuto(*this);
}

void VideoSlot::OnClickStopButton() {
  plat::Log::Info("Slot.OnClickStopButton()::...");
  // A press the hold helper turns down does not reach the reels.
  if (!SpinButtonHold::PressStop()) return;
  if (VideoReelMachine* reels = reelMachine.get()) reels->OnClickStopButton();
}

// ---- other buttons ----

void VideoSlot::OnClickBetButton() {
  if (!Allowed(Handler::BetStep)) return;
  PlayFor(Handler::BetStep);
  touch_started = false;
  // Steps the same way as the bet-up button; the two differ in their rows of the handler table,
  // and so in sound.
  ChangeBetIndex(true);
}

void VideoSlot::OnClickBetUpButton() {
  if (!Allowed(Handler::BetUp)) return;
  PlayFor(Handler::BetUp);
  touch_started = false;
  ChangeBetIndex(true);
}

void VideoSlot::OnClickBetDownButton() {
  if (!Allowed(Handler::BetDown)) return;
  PlayFor(Handler::BetDown);
  touch_started = false;
  ChangeBetIndex(false);
}

void VideoSlot::OnClickMaxBetButton() {
  if (!Allowed(Handler::MaxBet)) return;
  PlayFor(Handler::MaxBet);
  touch_started = false;
  const int i = GetLimitBet();
  // At the limit already, the press sounds but the bet is not set again.
  if (const SlotInfo* info = slotInfo(); info && i != info->BetIndex) ChangeBetting(i);
}

void VideoSlot::OnClickInfoButton() {
  if (!Allowed(Handler::Info)) return;
  PlayFor(Handler::Info);
  // While the table is active, PayTableOpen refuses the player's SPIN press.
  if (plat::GameObject* table = paytable_obj.get()) table->SetActive(true);
}

void VideoSlot::OnClickShopButton() {
  if (!Allowed(Handler::Shop)) return;
  PlayFor(Handler::Shop);
  OpenPopup(kShopPopup);
}

void VideoSlot::OnClickLobbyButton() {
  if (!Allowed(Handler::Lobby)) return;
  PlayFor(Handler::Lobby);
  GUIManager* gui = Gui();
  if (!gui) return;
  gui->DestroySlot();
  if (lobbyLoading) gui->ShowTimeLoading(-1, 2.0f, nullptr);
}

// With the default NotHeld guard this works before the machine is ready and while the reels turn,
// unlike the lobby button.
void VideoSlot::OnClickCashOutButton() {
  if (!Allowed(Handler::CashOut)) return;
  PlayFor(Handler::CashOut);
  if (GUIManager* gui = Gui()) gui->DestroySlot();
}

void VideoSlot::OnClickCheatButton() { Slot::OnClickCheatButton(); }

// ---- big-win popup callbacks ----

void VideoSlot::OnWinPopupButton() { OnFinishFreeGames(false); }

// The argument has no effect. Both flags are reset before the reel machine is entered: a waiting
// level-up bonus sends it to LevelUP, an empty list to Win.
void VideoSlot::OnFinishFreeGames(bool isFree) {
  (void)isFree;
  SlotInfo* info = slotInfo();
  const MyInfo* me = myInfo();
  if (!info || !me) return;
  info->IsGreaterThanWin = false;
  info->IsInteractable = true;
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateWinCredits(std::string());
  if (VideoReelMachine* reels = reelMachine.get())
    reels->EnterFromController(me->LevelUpBonusList.empty() ? VideoReelMachine::Step::Win
                                                            : VideoReelMachine::Step::LevelUP);
}

// The free-games counterpart of OnFinishFreeGames: it goes on to FreeWin without looking at
// level-up bonuses and leaves IsInteractable as it is.
void VideoSlot::OnGreaterWinFreeGames() {
  SlotInfo* info = slotInfo();
  if (!info) return;
  info->IsGreaterThanWin = false;
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateWinCredits(std::string());
  if (VideoReelMachine* reels = reelMachine.get()) {
    // The wait is set to 0.5 s and the timer reset before the step is entered, so FreeWin does not
    // start on time left from an earlier step.
    reels->win_wait_time = 0.5f;
    reels->ResetTimer();
    reels->EnterFromController(VideoReelMachine::Step::FreeWin);
  }
}
