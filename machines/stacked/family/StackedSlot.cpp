/*
 * Runs the machine around its reels: set-up, presses, credits, the free games and the win popups.
 * A press plays a fixed table of round steps, which starts either the base machine or the free
 * machines, and a second table hands the result back to them. Update is a state machine that waits
 * between these parts, loops the free spins until FreeGamesCount is used up and then walks through
 * the ending states to OnFinishFreeGames, which gives the controls back. The parts share the flags
 * of SlotInfo: IsReadyPlay admits presses, IsStartSpin and IsInteractable tell whether play is at
 * rest, and IsRemainFreeGames marks free games under way.
 */
#include "StackedSlot.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <fmt/format.h>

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
#include "engine/ui/UISingleJackpot.h"
#include "lobby/UISlot.h"
#include "plat/device.h"
#include "plat/log.h"
#include "plat/random.h"
#include "plat/time.h"
#include "StackedReelMachine.h"
#include "StackedReelMachineBig.h"
#include "StackedViews.h"

namespace {
SoundManager* Sound() { return SoundManager::Instance(); }
void Play(const char* name) {
  if (SoundManager* s = Sound()) s->Play(name, false);
}
GUIManager* Gui() { return GUIManager::HasInstance() ? GUIManager::Instance() : nullptr; }
bool PopupCovers() {
  const GUIManager* gui = Gui();
  return gui && gui->IsPopup();
}
// A press starts a hold whenever a spin may start, and any release before auto play ends it.
constexpr SpinButtonHold::Rules kSpinHold{.onlyWhenReady = false};
}  // namespace

namespace stacked {
void RegisterTileJackpot(int machine, const JackpotSettings& settings, std::vector<uint64_t> bets) {
  // The callback owns copies of the settings and bets, so it stays valid after the caller's own
  // are gone.
  UISlot::RegisterJackpotMeter(machine, [machine, settings, bets = std::move(bets)] {
    // A pool drawn ahead at each lobby visit comes from the lobby's own stream, as the ticker it
    // replaces drew its start, so the machines' result streams stay as they were.
    plat::RandomSource& random =
        settings.life == JackpotLife::Opening ? plat::Random::Source() : plat::ResultRandom::Source();
    return JackpotShownAtEntry(random, settings, machine, bets);
  });
}
}  // namespace stacked

// k counts from 0, so 0 is the first free machine. An index out of range gives null, which IsWin
// reads as no win.
StackedReelMachine* StackedSlot::FreeMachine(int k) const {
  return k >= 0 && k < static_cast<int>(arrReelMachines.size()) ? arrReelMachines[static_cast<size_t>(k)].get()
                                                                : nullptr;
}

// Only asks for the set-up: the Init state runs it in the next Update.
void StackedSlot::Awake() {
  Slot::Awake();
  ChangeState(States::Init);
}

void StackedSlot::OnDestroy() {
  // Leaving during free games puts the view back for the lobby.
  if (freeViewShown_) {
    freeViewShown_ = false;
    HideFreeView();
  }
  // Machines with freePayLinesKept still hold their pools after the free games, and leaving midway
  // skips the usual clean-up of the others, so the pools are destroyed here.
  for (const auto& ref : arrReelMachines)
    if (StackedReelMachine* m = ref.get()) m->PaylineDestroy();
  // Leaving stops what the machine loops: a count-up cut by the lobby button, a spinning reel.
  if (SoundManager* s = SoundManager::HasInstance() ? SoundManager::Instance() : nullptr)
    for (const std::string& name : loopingSounds) s->Stop(name);
  Slot::OnDestroy();
}

// The action runs in a later frame, which is why the actions passed in ask for slotInfo() again
// instead of keeping a pointer.
void StackedSlot::Delayed(float seconds, plat::Action action) {
  auto delay = std::make_unique<TweenDelay>(seconds);
  delay->EndEvent(std::move(action));
  AddTween(&gameObject(), std::move(delay));
}

// ---- set-up ----

void StackedSlot::SetBetData() {
  SlotInfo* info = slotInfo();
  if (!info) return;
  // A machine without a table of its own keeps the slot record's (the default one when empty).
  if (bets.empty()) {
    if (info->betList.empty()) info->betList = DataManager::kTestBets;
    // The limits run parallel to the bets. A list of another length is replaced by one zero per
    // bet, and one that fits is kept.
    if (info->betLevelLimit.size() != info->betList.size()) info->betLevelLimit.assign(info->betList.size(), 0);
    return;
  }
  info->betList = bets;
  info->betLevelLimit.assign(bets.size(), 0);
}

// A missing record or base machine ends the set-up at once. A reel machine that fails its own
// set-up does not: the rest is still built, but IsReadyPlay stays false and Round::CanPress
// refuses every press.
void StackedSlot::Init() {
  plat::Log::Info(fmt::format("{}.Init():: Initialize slotmachine...", gameObject().name));
  if (SoundManager* s = Sound()) s->PlayBGM(mainMusic, musicVolume, true);
  SlotInfo* info = slotInfo();
  MyInfo* me = myInfo();
  StackedReelMachine* base = reelMachine.get();
  if (!info || !me || !base) {
    Slot::RefuseToOpen(fmt::format("StackedSlot.Init():: '{}' has no {}; the machine stays closed", gameObject().name,
                                   base ? "player record" : "reel machine (field 'reelMachine')"));
    return;
  }
  SetBetData();
  // The machine's own jackpot over whatever the machine played before set (none of its own: that).
  if (jackpotSettings.life == stacked::JackpotLife::Run) keptJackpotMachine = base->machineNumber;
  stacked::EnterMachineJackpot(plat::ResultRandom::Source(), jackpotSettings, base->machineNumber, *info);
  AddNormalSymbol(normalSymbols);
  for (int s : specialSymbols) AddSpecialSymbol(s);
  info->Init(reelSets, payLines, 0);
  bool ok = true;
  base->Init(this, 0, payLines);
  ok = ok && base->setUpOk;
  if (StackedReelMachineBig* big = reelMachineBig.get()) {
    big->Init(this, 0, payLines);
    if (big->GetReels().empty()) {
      Slot::RefuseToOpen(
          fmt::format("StackedSlot.Init():: '{}': the big reel built no reel (field 'reelMachineBig'); "
                      "the machine stays closed",
                      gameObject().name));
      ok = false;
    }
  }
  for (size_t k = 0; k < arrReelMachines.size(); ++k)
    if (StackedReelMachine* m = arrReelMachines[k].get()) {
      // Index 0 went to the base machine, so element k is set up as k + 1: three free machines get
      // 1, 2 and 3.
      m->Init(this, static_cast<int>(k) + 1, payLines);
      ok = ok && m->setUpOk;
    }
  if (UISingleJackpot* j = uiJackpot.get()) j->Init(info->GetTotalJackpot(0), jackpotLength, true);
  if (plat::GameObject* f = free_game_obj.get()) f->SetActive(false);
  if (UINumber* numbers = uiNumber.get()) {
    numbers->SetLenght(betLength, totalBetLength, creditsLength);
    numbers->Set(info, me);
  }
  if (UIButton* b = uiButton.get()) b->Set();
  // The scaler of the canvas the machine lies in, whose reference the portrait view turns.
  for (plat::Transform* t = &transform(); t; t = t->parent())
    if (plat::Canvas* c = t->gameObject().GetComponent<plat::Canvas>(); c && c->enabled()) {
      canvasScaler = c->rootCanvas()->GetComponent<plat::CanvasScaler>();
      break;
    }
  // The shared way back to normal play: the end of the free games and the collect of a big win
  // both call it, and it leads to OnFinishFreeGames(true).
  free_game_ending_func = [this] { OnWinPopupButton(); };
  if (StackedUIInformation* panel = base->uiInformation.get()) panel->SetWin(0);
  WireButtons();
  ShowLiveControls();
  // Bad data keeps the machine closed: it never becomes ready to play.
  info->IsReadyPlay = ok && openingSeconds <= 0;
  // The spin button looks as unavailable as it is until the opening ends.
  plat::Button* spin = uiButton.get() ? uiButton->arrSpinButton[UIButton::kSpin].get() : nullptr;
  if (spin && openingSeconds > 0) spin->interactable = false;
  // Without an opening, play is already ready and OnOpeningEnd is not called from here. Bad data
  // starts no delay either, or the delay would open the machine later.
  if (ok && openingSeconds > 0)
    Delayed(openingSeconds, [this] {
      if (SlotInfo* s = slotInfo()) s->IsReadyPlay = true;
      if (UIButton* b = uiButton.get())
        if (plat::Button* button = b->arrSpinButton[UIButton::kSpin].get()) button->interactable = true;
      OnOpeningEnd();
    });
}

// True while level-up bonuses wait on a machine that shows them in a step of its own.
// OnFinishFreeGames then sends the base machine to LevelUP before play goes on.
bool StackedSlot::LevelUpHeld() const {
  const MyInfo* me = myInfo();
  return levelUpStep && me && !me->LevelUpBonusList.empty();
}

// Auto play, and a held button still counting towards it, are also not at rest. The user info,
// info, shop, bet and pay table presses are dropped then.
bool StackedSlot::SpinAtRest() {
  const SlotInfo* info = slotInfo();
  // IsStartSpin comes back when the reels stand, IsInteractable once a feature or big win the
  // spin started has played out.
  return info && info->IsStartSpin && info->IsInteractable && !info->IsAutoPlay && !info->IsCheckAutoPlay &&
         !info->IsRemainFreeGames && !info->IsRemainBonusGames;
}

// k is the position in arrInfoButton, in the order WireButtons uses. With five bets, bet up (6) is
// refused at BetIndex 4 and bet down (7) at 0. An empty bet list makes last -1 and refuses both. A
// missing slot record refuses everything.
bool StackedSlot::InfoPressRefused(size_t k) const {
  const SlotInfo* info = slotInfo();
  if (!info) return true;
  const int last = static_cast<int>(info->betList.size()) - 1;
  const bool shut = !IsGuardOpen() || !SpinAtRest();
  switch (k) {
    case 0:
    case 1:
    case 5:
      return shut;
    case 2:
      // The lobby button stays open while reels turn and during free games, matching the check in
      // OnClickLobbyButton. OnDestroy deals with leaving at such a moment.
      return info->IsCheckAutoPlay;
    case 6:
      return shut || info->BetIndex >= last;
    case 7:
      return shut || info->BetIndex <= 0;
    case 3:
    case 4:
      // The test panel and the inbox wait only for a hold for auto play, but no press reaches
      // them under a popup or overlay.
      return info->IsCheckAutoPlay || PopupCovers();
    default:
      return false;
  }
}

// The greying is refreshed only once a frame and can lag behind the flags, so this handler and the
// ones below test for rest again at the press.
void StackedSlot::OnClickUserInfoButton() {
  if (SpinAtRest()) Slot::OnClickUserInfoButton();
}

void StackedSlot::OnClickInfoButton() {
  if (SpinAtRest()) Slot::OnClickInfoButton();
}

void StackedSlot::OnClickShopButton() {
  if (SpinAtRest()) Slot::OnClickShopButton();
}

void StackedSlot::OnClickBetUpButton() {
  if (SpinAtRest()) Slot::OnClickBetUpButton();
}

void StackedSlot::OnClickBetDownButton() {
  if (SpinAtRest()) Slot::OnClickBetDownButton();
}

void StackedSlot::ShowLiveControls() {
  UIButton* buttons = uiButton.get();
  if (!buttons || !slotInfo()) return;
  // The shorter of the two sizes bounds the loop, so neither the button list nor the greyed_ slots
  // are read past their end.
  const size_t count = std::min(buttons->arrInfoButton.size(), greyed_.size());
  for (size_t k = 0; k < count; ++k) greyed_.Show(buttons->arrInfoButton[k].get(), k, InfoPressRefused(k));
  payTableGreyed_.Show(paytable_button.get(), 0, !SpinAtRest());
}

// The controls are worked out afresh from the flags here, so code that changes a flag need not
// grey the info buttons itself.
void StackedSlot::LateUpdate() {
  Slot::LateUpdate();
  ShowLiveControls();
}

// Listeners are added, not replaced, so calling this twice would run each handler twice per press.
// Init calls it once.
void StackedSlot::WireButtons() {
  UIButton* buttons = uiButton.get();
  if (!buttons) return;
  auto wire = [](const plat::Ref<plat::Button>& ref, plat::Action fn) {
    if (plat::Button* button = ref.get()) button->onClick.AddListener(std::move(fn));
  };
  const auto& info = buttons->arrInfoButton;
  // The information buttons are wired all together or not at all: a shorter list is logged and
  // skipped, while spin, auto and stop below are wired either way.
  if (info.size() >= 8) {
    wire(info[0], [this] { OnClickUserInfoButton(); });
    wire(info[1], [this] { OnClickInfoButton1(); });
    wire(info[2], [this] { OnClickLobbyButton(); });
    wire(info[3], [this] { OnClickCheatButton(); });
    if (plat::Button* cheat = info[3].get()) ShowTestPanelButton(&cheat->gameObject());
    wire(info[4], [this] { OnClickInboxButton(); });
    wire(info[5], [this] { OnClickShopButton(); });
    wire(info[6], [this] { OnClickBetUpButton(); });
    wire(info[7], [this] { OnClickBetDownButton(); });
  } else {
    plat::Log::Error(fmt::format("StackedSlot.WireButtons():: '{}' has {} information buttons, 8 are wired",
                                 gameObject().name, info.size()));
  }
  wire(buttons->arrSpinButton[UIButton::kSpin], [this] { OnClickSpinButton(); });
  SpinButtonHold::Wire(buttons->arrSpinButton[UIButton::kSpin].get(), *this);
  wire(buttons->arrSpinButton[UIButton::kAuto], [this] { OnClickAutoButton(); });
  wire(buttons->arrSpinButton[UIButton::kStop], [this] { OnClickStopButton(); });
}

// ---- bets and credits ----

void StackedSlot::ChangeBetting(int index) {
  SlotInfo* info = slotInfo();
  if (!info) return;
  info->SetBetIndex(index);
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateBet();
  if (UISingleJackpot* j = uiJackpot.get()) j->Show(info->GetTotalJackpot(0), true);
}

void StackedSlot::ChangeBetIndex(bool plus) {
  SlotInfo* info = slotInfo();
  if (!info || info->betList.empty()) return;
  const int last = static_cast<int>(info->betList.size()) - 1;
  const int index = info->BetIndex;
  // The bets do not wrap round. With five bets, plus at index 3 moves to 4, while plus at 4 or
  // minus at 0 returns without touching the meters.
  if ((plus && index >= last) || (!plus && index <= 0)) return;
  const int next = plus ? index + 1 : index - 1;
  if (UIButton* b = uiButton.get(); b && b->arrInfoButton.size() > 4) {
    plat::Button* three = b->arrInfoButton[3].get();
    plat::Button* four = b->arrInfoButton[4].get();
    if (plus) {
      if (three) three->interactable = true;
      if (four && next == last) four->interactable = false;
    } else {
      if (four) four->interactable = true;
      if (three && next == 0) three->interactable = false;
    }
  }
  ChangeBetting(next);
}

void StackedSlot::UpdateCredits() {
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateBuyCredits("se_credit");
}

void StackedSlot::SetCredits() {
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateReviewCredits();
}

// ---- presses ----

// The win banner's flag and the base payout clear at every press. A paid press locks the machine
// and clears the WIN meter before its stake, and feeds the jackpot pools after its draw; a free
// spin draws every free machine and starts the free games' music with its first spin.
class StackedSlot::Round final : public Slot::RoundHooks {
 public:
  explicit Round(StackedSlot& slot) : RoundHooks(slot), self_(slot) {}
  bool CanPress(SlotInfo& info) override {
    // IsReadyPlay is the common lock: bad data, the opening, the switch to auto play and a waiting
    // level-up each hold presses back by keeping it false.
    return self_.reelMachine && info.IsReadyPlay && !self_.isTestInit && !PopupCovers();
  }
  void ReelStartSound() override { Play("se_reelstart"); }
  void Started(SlotInfo& info, bool) override {
    self_.isGreaterThanWin = false;
    info.WinTotalPayout = 0;
  }
  void ClearWin(const SlotInfo&) override {
    if (StackedUIInformation* panel = self_.reelMachine->uiInformation.get()) panel->SetWin(0);
  }
  void Draw(bool feature) override {
    if (!feature) {
      self_.OnBasePress();
      self_.reelMachine->OnClickSpinButton();
      return;
    }
    self_.free_spin_dividend = 0;
    for (const auto& ref : self_.arrReelMachines)
      if (StackedReelMachine* m = ref.get()) m->OnClickSpinButton();
    if (StackedReelMachineBig* big = self_.reelMachineBig.get()) big->OnClickSpinButton();
  }
  void AfterDraw(SlotInfo& info, bool) override {
    stacked::FeedJackpot(self_.jackpotSettings, info);
    // Stored after the feed so that the kept pool includes this press. Init sets
    // keptJackpotMachine only for the Run life, and a negative value means nothing is stored.
    if (self_.keptJackpotMachine >= 0) stacked::KeepJackpot(self_.keptJackpotMachine, info);
  }
  // A free spin's result goes to every free machine and counts the game down; a paid one's to the
  // base machine.
  void Result(SlotInfo& info, bool feature) override {
    if (!feature) {
      if (StackedReelMachine* base = self_.reelMachine.get()) base->OnResponseSuccess();
      return;
    }
    for (const auto& ref : self_.arrReelMachines)
      if (StackedReelMachine* m = ref.get()) m->OnResponseSuccess();
    // The big reel must come last, because it copies its rows from the spin records the free
    // machines' draws belong to.
    if (StackedReelMachineBig* big = self_.reelMachineBig.get()) big->OnResponseSuccess();
    // Counted down when the result arrives, not when the reels stop. From a count of 7, the first
    // spin turns with 6 left and the last with 0, which is how StepSpin knows that no spin
    // follows.
    info.FreeGamesCount -= 1;
  }
  // With a level-up step the reel machine's LevelUP step makes play ready again once the overlay
  // is collected; without one the bonus is counted up a second after the result.
  void Settled(SlotInfo& info, bool) override {
    const MyInfo* me = myInfo();
    if (self_.levelUpStep) {
      if (UIButton* b = self_.uiButton.get()) b->UpdateUserInfo();
      // Play is locked only when the level-up can be shown next. If free games were won, the bonus
      // stays in the list and OnFinishFreeGames picks it up through LevelUpHeld.
      if (!me->LevelUpBonusList.empty() && !info.IsWinFreeGames && !info.IsRemainFreeGames) info.IsReadyPlay = false;
      return;
    }
    // The delay outlives this hooks object, which is a local of OnSpinResponseSuccess, so the
    // action captures the controller and not this.
    StackedSlot& self = self_;
    self_.Delayed(1.0f, [&self] {
      const MyInfo* player = myInfo();
      // Read before CheckLevelUp, so the answer does not depend on what that call does to the
      // list.
      const bool bonus = player && !player->LevelUpBonusList.empty();
      if (UIButton* b = self.uiButton.get()) b->CheckLevelUp(nullptr, "se_credit");
      // The credits wait for the reels: a bonus paid after they stopped shows at once, one paid
      // while they spin (and the spin's own win) shows at the result.
      const SlotInfo* s = slotInfo();
      if (bonus && s && s->IsStartSpin && !s->IsWinJackpot && !s->IsWinFreeGames && !s->IsRemainFreeGames)
        if (UINumber* numbers = self.uiNumber.get()) numbers->UpdateWinCredits("se_credit");
    });
  }
  void AfterRespond(SlotInfo& info, bool) override {
    if (!info.IsFreeGamesPlayBgm) return;
    // Cleared as it is used, so the following free spins leave the running music alone instead of
    // restarting it.
    info.IsFreeGamesPlayBgm = false;
    if (SoundManager* s = Sound()) {
      s->StopBGM();
      s->PlayBGM(self_.freeMusic, self_.musicVolume, true);
    }
  }

 private:
  StackedSlot& self_;
};

// The AutoPlay state calls this as well as the player, so automatic and free spins pass the same
// CanPress check. Rows marked kPaid belong to paid spins, which keeps stake, lock and jackpot feed
// out of free ones.
void StackedSlot::OnClickSpinButton() {
  using enum RoundStep;
  static constexpr RoundOn kPaid = RoundOn::Paid;
  static constexpr RoundRow kPress[] = {
      {Log},        {CanPress},         {Chips},           {Starting},
      {PressSound}, {Buttons},          {InitSpin},        {ReelStart},
      {Started},    {Lock, kPaid},      {ClearWin, kPaid}, {Stake, kPaid},
      {Draw},       {AfterDraw, kPaid}, {Respond},         {AfterRespond, RoundOn::Feature}};
  Round hooks(*this);
  PlayRound(kPress, hooks);
}

// Settled has to follow Result and Experience, since it tests the free-game flags and the level-up
// list as this spin leaves them.
void StackedSlot::OnSpinResponseSuccess() {
  using enum RoundStep;
  static constexpr RoundOn kPaid = RoundOn::Paid;
  static constexpr RoundRow kResult[] = {{Track}, {Result},         {Experience, kPaid},
                                         {Save},  {Settled, kPaid}, {StopReleased}};
  Round hooks(*this);
  PlayRound(kResult, hooks);
}

void StackedSlot::OnSpinResponseError() {
  SlotInfo* info = slotInfo();
  if (!info) return;
  // True means that the reels stand. Left false, SpinAtRest would go on refusing the bet, shop and
  // info buttons after a failed spin.
  info->IsStartSpin = true;
  info->IsResponseError = true;
}

void StackedSlot::OnSpinButtonDown() {
  plat::Log::Info("Slot.OnSpinButtonDown()::...");
  SpinButtonHold::Press(*this, kSpinHold);
  OnButtonDown();
}

void StackedSlot::OnSpinButtonUp() {
  OnButtonUp();
  SpinButtonHold::Release(kSpinHold);
}

// Called every frame in the None and Spin states, so a hold is timed both at rest and while the
// reels turn. It acts once the button has been held for autoHoldSeconds.
void StackedSlot::CheckAutoPlay() {
  const SlotInfo* info = slotInfo();
  if (!info || !info->IsCheckAutoPlay || info->IsAutoPlay) return;
  if (!SpinButtonHold::Hold(autoHoldSeconds)) return;
  if (autoSwitchSeconds <= 0) {
    SpinButtonHold::StartAutoPlay(*this);
    return;
  }
  // Presses are refused while the switch clip plays. The delayed action unlocks play before it
  // starts auto play, because CanPress would turn down a spin otherwise.
  slotInfo()->IsReadyPlay = false;
  if (UIButton* b = uiButton.get())
    if (plat::Button* spin = b->arrSpinButton[UIButton::kSpin].get())
      if (plat::Animator* a = spin->gameObject().GetComponent<plat::Animator>(); a && !autoSwitchClip.empty())
        a->Play(autoSwitchClip);
  Delayed(autoSwitchSeconds, [this] {
    if (SlotInfo* s = slotInfo()) s->IsReadyPlay = true;
    SpinButtonHold::StartAutoPlay(*this);
  });
}

void StackedSlot::OnClickAutoButton() {
  plat::Log::Info("Slot.OnClickAutoButton()::...");
  SpinButtonHold::PressAuto(*this);
}

// Only the base machine is told to stop. The free machines get no call from this button.
void StackedSlot::OnClickStopButton() {
  plat::Log::Info("Slot.OnClickStopButton()::...");
  if (!SpinButtonHold::PressStop()) return;
  if (StackedReelMachine* base = reelMachine.get()) base->OnClickStopButton();
}

void StackedSlot::OnClickLobbyButton() {
  SlotInfo* info = slotInfo();
  if (info && info->IsCheckAutoPlay) return;
  if (GUIManager* gui = Gui()) gui->DestroySlot();
}

// ---- free games ----

bool StackedSlot::IsAllStopReelSet() const {
  if (arrReelMachines.empty()) return false;
  for (const auto& ref : arrReelMachines)
    if (const StackedReelMachine* m = ref.get(); !m || !m->isStopAllReels) return false;
  return true;
}

// The second gate of a free spin: the machines must have finished showing their results, not just
// have stopped their reels.
bool StackedSlot::IsDoneSpin() const {
  if (arrReelMachines.empty()) return false;
  for (const auto& ref : arrReelMachines)
    if (const StackedReelMachine* m = ref.get(); !m || !m->IsDoneSpin()) return false;
  return true;
}

bool StackedSlot::IsWin() const {
  for (size_t k = 0; k < arrReelMachines.size(); ++k)
    if (IsWin(static_cast<int>(k))) return true;
  return false;
}

bool StackedSlot::IsWin(int index) const {
  const StackedReelMachine* m = FreeMachine(index);
  return m && m->IsWin();
}

// The canvas reference has to turn together with the screen, or the portrait view would be scaled
// by a landscape size. HideFreeView reverses both.
void StackedSlot::ShowFreeView() {
  if (plat::CanvasScaler* s = canvasScaler.get()) s->referenceResolution = {1080, 1920};
  plat::Screen::setOrientation(plat::ScreenOrientation::Portrait);
}

void StackedSlot::HideFreeView() {
  if (plat::CanvasScaler* s = canvasScaler.get()) s->referenceResolution = {1920, 1080};
  plat::Screen::setOrientation(plat::ScreenOrientation::LandscapeLeft);
}

void StackedSlot::OnFreeGamesStart() {
  SlotInfo* info = slotInfo();
  if (StackedReelMachine* base = reelMachine.get()) base->ResetSpin();
  // From here StepSpin follows the free machines, and the AutoPlay state no longer compares the
  // player's chips with the bet.
  if (info) info->IsRemainFreeGames = true;
  if (GUIManager* gui = Gui())
    if (plat::GameObject* fence = gui->panel_fence_obj.get()) fence->SetActive(false);
  PlayFreeIntro();
}

// The base machine's object stays off through the free games, and HideFreegame turns it on again.
// The FreeGamesStart state set at the end waits a moment before the first spin.
void StackedSlot::ShowFreegame() {
  if (StackedReelMachine* base = reelMachine.get()) base->gameObject().SetActive(false);
  ShowFreeView();
  freeViewShown_ = true;
  for (const auto& ref : arrReelMachines)
    if (StackedReelMachine* m = ref.get()) m->CreatePayLines();
  if (StackedUIInformation* panel = uiInformation.get()) panel->InitFreeGames();
  if (plat::GameObject* n = normal_game_obj.get()) n->SetActive(false);
  if (plat::GameObject* f = free_game_obj.get()) f->SetActive(true);
  ShowFreeSpinCount(true);
  ChangeState(States::FreeGamesStart);
}

void StackedSlot::PresentFreeGamesEnd() {
  ChangeState(States::None);
  if (free_game_ending_func) free_game_ending_func();
}

void StackedSlot::HideFreegame() {
  freeViewShown_ = false;
  HideFreeView();
  if (plat::GameObject* n = normal_game_obj.get()) n->SetActive(true);
  if (plat::GameObject* f = free_game_obj.get()) f->SetActive(false);
  if (StackedReelMachine* base = reelMachine.get()) base->gameObject().SetActive(true);
  OnFreeGamesEnd();
}

void StackedSlot::OnFreeGamesEnd() { ChangeState(States::FreeGamesBigWin); }

// The common end of free games, big wins and jackpots. It settles the credits, the WIN meter and
// the music, then takes one path: auto play goes on, a waiting level-up is shown, or the win's
// lines are shown. With isWin false in auto play it stops after the settling and leaves the state
// at None.
void StackedSlot::OnFinishFreeGames(bool isWin) {
  SlotInfo* info = slotInfo();
  if (!info) return;
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateWinCredits("se_credit");
  // Back from the double-up the meter shows what it paid, and the lines of the win it took stay
  // hidden.
  const std::optional<uint64_t> doubled = DoubleUpPaid();
  if (StackedReelMachine* base = reelMachine.get()) {
    if (StackedUIInformation* panel = base->uiInformation.get()) panel->SetWin(doubled.value_or(SpinWon()));
    if (doubled) {
      base->ResetSpin();
      // Cleared here so that the branch further down does not bring back the lines ResetSpin has
      // just hidden.
      info->IsGreaterThanWin = false;
    }
  }
  info->IsInteractable = true;
  if (SoundManager* s = Sound()) s->PlayBGM(mainMusic, musicVolume, true);
  ChangeState(States::None);
  UIButton* b = uiButton.get();
  StackedReelMachine* base = reelMachine.get();
  const bool held = LevelUpHeld();
  if (info->IsAutoPlay) {
    if (!isWin) return;
    if (b) b->ChangeState(UIButton::State::EnableAuto);
    if (held && base) {
      // The level-up goes first. Its collect pays the bonuses and resumes play, so DelayAuto is
      // not set on this path.
      base->ChangeState(StackedReelMachine::States::LevelUP);
      return;
    }
    // DelayAuto needs this flag as well as its one-second wait before it moves to AutoPlay. The
    // next press clears it in Round::Started.
    isGreaterThanWin = true;
    ChangeState(States::DelayAuto);
    return;
  }
  if (b) b->ChangeState(UIButton::State::EnableSpin);
  if (info->IsGreaterThanWin) {
    info->IsGreaterThanWin = false;
    if (base) {
      base->ShowAllWinLineAndSymbol();
      base->ChangeState(held ? StackedReelMachine::States::LevelUP : StackedReelMachine::States::Win);
    }
  } else if (held && base) {
    base->ChangeState(StackedReelMachine::States::LevelUP);
  }
}

void StackedSlot::OnWinPopupButton() { OnFinishFreeGames(true); }

void StackedSlot::OnFreeWinPopupButton() {
  if (StackedReelMachine* base = reelMachine.get()) base->gameObject().SetActive(true);
  ChangeState(States::FreeGamesFinish);
}

void StackedSlot::OnJackpotPopupButton() {
  SlotInfo* info = slotInfo();
  if (!info) return;
  // The pool restarts at the collect, not when the jackpot is won. The new value is stored before
  // the meter shows it.
  const uint64_t restarted = info->UpdateBaseJackpot(0);
  if (keptJackpotMachine >= 0) stacked::KeepJackpot(keptJackpotMachine, *info);
  if (UISingleJackpot* j = uiJackpot.get()) j->Show(restarted, true);
  OnFinishFreeGames(true);
}

// Without a popup there is nothing to collect, so the handler runs directly. Otherwise the pool
// would not restart and the controls would not come back.
void StackedSlot::ShowJackpot() {
  SlotInfo* info = slotInfo();
  if (GUIManager* gui = Gui(); gui && info)
    gui->ShowWinPopup(
        WinType::Jackpot, info->WinTotalPayout, "", [this] { OnJackpotPopupButton(); }, false);
  else
    OnJackpotPopupButton();
}

void StackedSlot::ShowBigWin() {
  SlotInfo* info = slotInfo();
  StackedReelMachine* base = reelMachine.get();
  if (!info || !base) return;
  base->ResetSpin();
  // Whole total bets, rounded down: a win of 1,999 at a bet of 100 gives 19. A bet of 0 gives 0
  // instead of dividing by it.
  const uint64_t ratio = info->TotalBet == 0 ? 0 : info->WinTotalPayout / info->TotalBet;
  const WinType type = base->GetWinType(static_cast<int64_t>(ratio));
  if (GUIManager* gui = Gui())
    gui->ShowWinPopup(type, info->WinTotalPayout, base->GetBigWinSound(type), free_game_ending_func, false);
  else if (free_game_ending_func)
    free_game_ending_func();
}

// ---- template handlers ----

void StackedSlot::OnClickBonus() {
  bouns = true;
  if (SlotInfo* info = slotInfo(); info && !info->IsCheckAutoPlay) OnClickSpinButton();
}

void StackedSlot::OnClickFree() {
  free = true;
  if (SlotInfo* info = slotInfo(); info && !info->IsCheckAutoPlay) OnClickSpinButton();
}

void StackedSlot::OnClickOption() { OpenPopup(kOptionPopup); }

void StackedSlot::OnClickPointDown() {
  if (UIButton* b = uiButton.get())
    if (plat::Button* spin = b->arrSpinButton[UIButton::kSpin].get()) spin->transform().localScale = {1.1f, 1.1f, 1};
}

void StackedSlot::OnClickPointUp() {
  if (UIButton* b = uiButton.get())
    if (plat::Button* spin = b->arrSpinButton[UIButton::kSpin].get()) spin->transform().localScale = {1, 1, 1};
}

void StackedSlot::OnClickPayTable() {
  // Not over turning reels or a feature under way.
  if (!SpinAtRest()) return;
  if (plat::GameObject* p = paytable_obj.get()) p->SetActive(true);
}

void StackedSlot::OnClickClosePayTable() {
  if (plat::GameObject* p = paytable_obj.get()) p->SetActive(false);
}

// ---- per frame ----

void StackedSlot::StepSpin() {
  CheckAutoPlay();
  if (downcheck) check_timer += plat::Time::deltaTime();
  SlotInfo* info = slotInfo();
  if (!info || !info->IsRemainFreeGames) return;
  if (IsAllStopReelSet()) {
    // The first free spin has landed, so the big reel's extra time no longer applies.
    fristFreeGame = false;
    for (const auto& ref : arrReelMachines)
      if (StackedReelMachine* m = ref.get()) {
        // Cleared so that this branch runs once per spin. Left set, it would send the machines
        // back to Result every frame and IsDoneSpin would not be reached.
        m->isStopAllReels = false;
        m->ChangeState(StackedReelMachine::States::Result);
      }
    if (StackedReelMachineBig* big = reelMachineBig.get()) big->ChangeState(StackedReelMachineBig::States::Result);
    return;
  }
  if (!IsDoneSpin()) return;
  if (info->FreeGamesCount > 0) {
    ShowFreeSpinCount(false);
    ChangeState(States::AutoPlay);
    return;
  }
  for (const auto& ref : arrReelMachines)
    if (StackedReelMachine* m = ref.get()) {
      m->ChangeState(StackedReelMachine::States::Ready);
      m->ResetFreeSpin();
      // Machines that keep their pools reuse them in the next free games. The others make new ones
      // in CreatePayLines.
      if (!m->freePayLinesKept) m->PaylineDestroy();
    }
  if (StackedReelMachineBig* big = reelMachineBig.get()) big->ResetFreeSpin();
  if (SoundManager* s = Sound()) s->StopBGM();
  Play("me_freeend");
  ChangeState(States::FreeGamesEndReady);
}

void StackedSlot::Update() {
  if (!HasState()) return;
  SlotInfo* info = slotInfo();
  MyInfo* me = myInfo();
  switch (GetState<States>()) {
    case States::None:
      CheckAutoPlay();
      if (downcheck) check_timer += plat::Time::deltaTime();
      break;
    case States::Init:
      Init();
      // Leaves Init even when the set-up refused to open, so it is not tried again every frame.
      // The machine is then held closed by IsReadyPlay.
      ChangeState(States::Spin);
      break;
    case States::DelayAuto:
      if (WaitForSeconds(1) && isGreaterThanWin) ChangeState(States::AutoPlay);
      break;
    case States::AutoPlay:
      if (!WaitForSeconds(0.3f) || !info || !me) break;
      // Too few chips end auto play as if the player had pressed its button. Free spins skip the
      // check because they take no stake.
      if (!info->IsRemainFreeGames && info->IsAutoPlay && me->Chip < info->TotalBet) {
        OnClickAutoButton();
        ChangeState(States::None);
      } else {
        OnClickSpinButton();
        ChangeState(States::Spin);
      }
      break;
    case States::Spin:
      StepSpin();
      break;
    case States::BigWin:
      if (WaitForSeconds(2)) {
        // Set before ShowBigWin, which without a popup runs the ending callback at once. That
        // callback may choose DelayAuto, and a later None would undo it.
        ChangeState(States::None);
        ShowBigWin();
      }
      break;
    case States::Jackpot:
      if (info) info->IsWinJackpot = false;
      ChangeState(States::None);
      ShowJackpot();
      break;
    case States::FreeGames:
      if (WaitForSeconds(freeWaits.start)) {
        ChangeState(States::None);
        if (StackedReelMachine* base = reelMachine.get()) {
          base->ResetFreeStart();
          base->WinFreeGameHideSymbol();
        }
        OnFreeGamesStart();
      }
      break;
    case States::FreeGamesStart:
      if (WaitForSeconds(freeWaits.shown)) {
        ChangeState(States::None);
        if (!freeOpenSound.empty()) Play(freeOpenSound.c_str());
        // Set before the first automatic spin, whose result reads it to lengthen the big reel's
        // turn. StepSpin clears it at the landing.
        fristFreeGame = true;
        ChangeState(States::AutoPlay);
      }
      break;
    case States::FreeGamesEndReady:
      if (WaitForSeconds(freeWaits.endReady)) {
        ChangeState(States::None);
        // Cleared before the ending states, so the presses and steps that follow no longer count
        // as part of the free games.
        if (info) info->IsRemainFreeGames = false;
        OnFreeGamesEndReady();
        ChangeState(States::FreeGamesEnd);
      }
      break;
    case States::FreeGamesEnd:
      if (WaitForSeconds(freeWaits.end)) {
        HideFreegame();  // on to FreeGamesBigWin
        // A big last free spin leaves no win lines to show on the base view.
        if (info) info->IsGreaterThanWin = false;
      }
      break;
    case States::FreeGamesBigWin:
      if (WaitForSeconds(freeWaits.result)) {
        // Set first because PresentFreeGamesEnd picks the state that follows. In the other order,
        // FreeGamesFinish would overwrite that choice and auto play would not resume.
        ChangeState(States::FreeGamesFinish);
        PresentFreeGamesEnd();
      }
      break;
    case States::FreeGamesFinish:
      ChangeState(States::None);
      break;
  }
}
