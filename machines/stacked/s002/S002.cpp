#include "S002.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <any>
#include <memory>
#include <utility>
#include <vector>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/SoundManager.h"
#include "core/tween/PropertyTweens.h"
#include "core/tween/Tweener.h"
#include "engine/doubleup/DoubleUpJoin.h"
#include "engine/doubleup/DoubleUpJoinTemplates.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/paytable/PayTable.h"
#include "engine/ui/UICoinDirection.h"
#include "engine/ui/UINumber.h"
#include "engine/machine/Slot.h"
#include "plat/anim.h"
#include "plat/device.h"
#include "plat/log.h"
#include "plat/ui.h"
#include "plat/video.h"

namespace s002 {

stacked::Feature Trigger(const stacked::SpecialCounts& counts, const ReelSetInfo& info) {
  const int specials = counts.free + counts.jackpot;
  if (info.HasFreeGameSymbol && specials >= 3) return stacked::Feature::FreeGames;
  if (info.HasJackpotSymbol && specials >= 5) return stacked::Feature::Jackpot;
  return stacked::Feature::None;
}

ReelMachine::ScaledPayLines FreePayLinePool(float scaleFactor) {
  if (scaleFactor == 1) return {200, 6, 0.5f, std::nullopt};
  if (scaleFactor > 1) return {200, 6, 0.5f, plat::Vec2{-240, -120}};
  return {200, 6, 0.6f, std::nullopt};
}

stacked::DrawSettings LineSettings() {
  stacked::DrawSettings d;
  d.etcSymbols.clear();
  d.checkPayout = true;
  return d;
}

}  // namespace s002

// ---- controller ----

S002::S002() {
  normalSymbols = 8;
  specialSymbols = {PayTable::WILD_SYMBOL, stacked::kFreeSymbol, stacked::kJackpotSymbol};
  // No bet table or jackpot of its own: the slot record's stay.
  bets.clear();
  jackpotSettings.life = stacked::JackpotLife::SlotRecord;
  openingSeconds = s002::kOpeningSeconds;
  firstFreeSpinExtra = s002::kFirstFreeSpinExtra;
  // The first free spin starts 0.3 s after the free view shows; the door opens meanwhile.
  freeWaits.shown = 0;
  freeOpenSound.clear();
  loopingSounds = {"se_credit", "se_reelspin", "se_rainbow", "se_rotation"};
}

void S002::Init() {
  if (GUIManager* gui = GUIManager::HasInstance() ? GUIManager::Instance() : nullptr)
    if (plat::GameObject* fence = gui->panel_fence_obj.get()) fenceAtSetUp_ = fence->activeSelf();
  if (plat::GameObject* layer = PopupLayer()) popupLayerAtSetUp_ = layer->transform().localRotation;
  camera = plat::Camera::main();
  if (plat::Camera* c = camera.get()) cameraAtSetUp_ = c->transform().localRotation;
  StackedSlot::Init();
  if (plat::GameObject* normal = normal_game_obj.get())
    if (plat::Animation* a = normal->GetComponent<plat::Animation>()) a->Play(s002::kStartClip);
  // The window is laid once the machine's reels have their first strips.
  if (StackedReelMachine* base = reelMachine.get()) base->SetInitSymbol();
}

plat::GameObject* S002::PopupLayer() const {
  GUIManager* gui = GUIManager::HasInstance() ? GUIManager::Instance() : nullptr;
  return gui ? gui->panel_popup_obj.get() : nullptr;
}

void S002::PlayFreeIntro() {
  if (StackedUIInformation* panel = uiInformation.get()) panel->HideFreeGameInfo();
  if (StackedAnimator* a = uiAnimator.get()) a->FreeGameReady();
  if (plat::GameObject* normal = normal_game_obj.get())
    if (plat::Animation* clip = normal->GetComponent<plat::Animation>()) clip->Play(s002::kFadeClip);
  plat::Physics::gravity = {9.81f, 0, 0};
  // The delays are tweens on the machine: leaving drops them with it.
  Delayed(s002::kFadeSeconds, [this] { TurnView(); });
}

void S002::TurnView() {
  // The base reels are gone before the view turns; the rest of the base view turns away with it.
  if (StackedReelMachine* base = reelMachine.get()) base->gameObject().SetActive(false);
  if (SoundManager* s = SoundManager::Instance()) s->Play("se_rotation", false);
  // The popup layer turns at once, the camera, and with it the machine's view, over two seconds:
  // a point of the view and a popup's end up turned the same way.
  if (plat::GameObject* layer = PopupLayer()) layer->transform().setLocalEulerAngles({0, 0, s002::kTurnDegrees});
  plat::Handheld::Vibrate();
  if (plat::Camera* c = camera.get()) {
    auto turn = std::make_unique<Tween2DRotate>(s002::kTurnDegrees, s002::kTurnSeconds, &Tween::linear);
    // The camera outlives the machine: its turn's end is bound to it.
    turn->EndEvent(plat::Bind(this, &S002::OnViewTurned));
    AddTween(&c->gameObject(), std::move(turn));
  } else {
    Delayed(s002::kTurnSeconds, [this] { OnViewTurned(); });
  }
  Delayed(s002::kTurnSeconds, [this] { ShowFreegame(); });
}

void S002::OnViewTurned() {
  plat::Handheld::Vibrate();
  ShowFence(true);
  if (SoundManager* s = SoundManager::Instance()) s->Stop("se_rotation");
}

void S002::ShowFreeSpinCount(bool first) {
  if (!first) return;
  // The door opens on the free view and the big reel plays its intro.
  Delayed(s002::kDoorDelay, [this] {
    if (StackedUIInformation* panel = uiInformation.get()) panel->HideFreeGameInfo();
    if (SoundManager* s = SoundManager::Instance()) s->Play("se_free_open", false);
    if (StackedAnimator* a = uiAnimator.get()) a->DoorAni(false);
    if (StackedReelMachineBig* big = reelMachineBig.get()) big->FreeGameVideoPlay();
  });
}

void S002::OnSpinResponseSuccess() {
  SlotInfo* info = slotInfo();
  const bool freeSpin = info && info->IsRemainFreeGames;
  StackedSlot::OnSpinResponseSuccess();
  StackedUIInformation* panel = uiInformation.get();
  if (!freeSpin || !panel) return;
  // The counter turns 6 s after the first free spin's draw (the door and the intro play), at once
  // after the later ones.
  if (fristFreeGame)
    Delayed(s002::kFirstCountDelay, [this] {
      if (StackedUIInformation* p = uiInformation.get()) p->FirstFreeGameCount();
    });
  else
    panel->FreeGameCount(info->FreeGamesCount);
}

void S002::ShowFence(bool on) {
  if (GUIManager* gui = GUIManager::HasInstance() ? GUIManager::Instance() : nullptr)
    if (plat::GameObject* fence = gui->panel_fence_obj.get()) fence->SetActive(on);
}

void S002::HideFreeView() {
  if (plat::VideoPlayer* video = free_ending_videoPlayer.get()) video->gameObject().SetActive(false);
  // The base view comes back unfaded, at once.
  if (plat::GameObject* normal = normal_game_obj.get()) {
    if (plat::Animation* clip = normal->GetComponent<plat::Animation>()) clip->Stop();
    if (plat::Transform* bg = normal->transform().Find("bg"))
      if (plat::Image* image = bg->gameObject().GetComponent<plat::Image>()) image->color.a = 1;
  }
  if (leaving_) return;  // the destruction hook puts the rest back at once
  ShowFence(false);
  plat::Physics::gravity = {0, -9.81f, 0};
  // A hidden popup layer makes no tween passes: it is set upright at once.
  if (plat::GameObject* layer = PopupLayer()) {
    if (layer->activeInHierarchy())
      AddTween(layer, std::make_unique<Tween2DRotate>(s002::kTurnDegrees, s002::kTurnSeconds, &Tween::linear));
    else
      layer->transform().localRotation = popupLayerAtSetUp_;
  }
  if (plat::Camera* c = camera.get()) {
    auto turn = std::make_unique<Tween2DRotate>(-s002::kTurnDegrees, s002::kTurnSeconds, &Tween::linear);
    turn->EndEvent(plat::Bind(this, &S002::OnViewTurnedBack));
    AddTween(&c->gameObject(), std::move(turn));
  } else {
    Delayed(s002::kTurnSeconds, [this] { OnViewTurnedBack(); });
  }
  // The offer plays its side coin as the view turns back under it.
  if (DoubleUpJoin* offer = doubleup_win_popup.get()) offer->Rotation();
}

void S002::OnViewTurnedBack() {
  ShowFence(true);
  // The layer is upright whatever became of its turn (a popup closed in the middle of it stops it).
  if (plat::GameObject* layer = PopupLayer()) {
    KillTween(layer);
    layer->transform().localRotation = popupLayerAtSetUp_;
  }
}

void S002::PutViewBack() {
  if (plat::Camera* c = camera.get()) {
    KillTween(&c->gameObject());
    c->transform().localRotation = cameraAtSetUp_;
  }
  if (plat::GameObject* layer = PopupLayer()) {
    KillTween(layer);
    layer->transform().localRotation = popupLayerAtSetUp_;
  }
  plat::Physics::gravity = {0, -9.81f, 0};
  // The fence, which the free games hide while the view turns, as it was at set-up.
  ShowFence(fenceAtSetUp_);
}

void S002::OnDestroy() {
  leaving_ = true;
  StackedSlot::OnDestroy();
  PutViewBack();
}

void S002::OnOpeningEnd() {
  StackedReelMachine* base = reelMachine.get();
  if (base) base->CreateMainGamePayLines();
  for (const auto& ref : arrReelMachines)
    if (StackedReelMachine* m = ref.get()) m->CreatePayLines();
  if (plat::GameObject* normal = normal_game_obj.get())
    if (plat::Transform* blind = normal->transform().Find("bottom/blind")) blind->gameObject().SetActive(false);
  // The idle animation runs until the first spin.
  if (auto* m = dynamic_cast<S002ReelMachine*>(base))
    if (plat::Animator* a = m->ani.get()) a->SetBool("IsSpin", true);
}

void S002::OpenOffer(uint64_t win, int flag) {
  // The follow-up is bound to the machine: the card game may outlive it.
  plat::Action follow = plat::Bind(this, &S002::OnOfferDone);
  GUIManager* gui = GUIManager::HasInstance() ? GUIManager::Instance() : nullptr;
  auto* offer = gui ? dynamic_cast<DoubleUpJoin*>(gui->CreatePopup(kDoubleUpJoinPopup)) : nullptr;
  if (!offer) {
    plat::Log::Error("S002.OpenOffer():: the popup 'DoubleUp_Join' cannot be opened; the game goes on");
    follow();
    return;
  }
  offer->Init(PopupParams{std::vector<std::any>{win, follow, flag}});
  if (flag == 1) doubleup_win_popup = offer;
}

void S002::OnBasePress() {
  // The idle animation stops at the first spin for good.
  if (auto* m = dynamic_cast<S002ReelMachine*>(reelMachine.get()))
    if (plat::Animator* a = m->ani.get(); a && a->GetBool("IsSpin")) a->SetBool("IsSpin", false);
  const SlotInfo* info = slotInfo();
  if (!coin_move_trans.get())
    if (GUIManager* gui = GUIManager::HasInstance() ? GUIManager::Instance() : nullptr)
      if (plat::Transform* coin = gui->CoinMove()) coin_move_trans = coin;
  plat::Transform* path = coin_move_trans.get();
  if (!info || !path) return;
  // Within the flight's range, so that a high bet index flies the most coins without a warning.
  UICoinDirection::Insert(path, std::clamp(info->BetIndex + 1, 1, UICoinDirection::MAXIMUM_COIN));
}

void S002::OnOfferDone() {
  // The offer (or the card game after it) leaves the chips final: the credits show them as they
  // are, with no count-up of a win that is already in them.
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateDisplayCredits();
  if (freeEndPending_) {
    offerAnswered_ = true;  // the free games end once the view has turned back
    return;
  }
  OnWinPopupButton();
}

void S002::OnFreeGamesEndReady() {
  const SlotInfo* info = slotInfo();
  freeEndPending_ = true;
  offerAnswered_ = false;
  OpenOffer(info ? info->FreeGamesTotalPayout : 0, 1);
}

void S002::PresentFreeGamesEnd() {
  ChangeState(States::None);
  freeEndPending_ = false;
  if (std::exchange(offerAnswered_, false)) OnWinPopupButton();
}

void S002::ShowBigWin() {
  SlotInfo* info = slotInfo();
  if (StackedReelMachine* base = reelMachine.get()) base->ResetSpin();
  OpenOffer(info ? info->WinTotalPayout : 0, 0);
}

// ---- reel machine ----

S002ReelMachine::S002ReelMachine() {
  machineNumber = s002::kPayTable;
  logName = s002::kName;
  freeGames = s002::kMaxFreeGames;
  basePayLinesAtInit = false;
  // Every pool is made once, as the opening block ends.
  freePayLinesKept = true;
  // Runs of three or more pay; no symbol pays a shorter run.
  draw = s002::LineSettings();
  // The machine shows its own win: the animator's trigger, no banner.
  normalWinBanner = false;
}

void S002ReelMachine::CreateFreePayLinesPool() { CreateScaledPayLinesPool(s002::FreePayLinePool(CanvasScaleFactor())); }

void S002ReelMachine::PlaceFreePayLines() {
  for (int i = 1; i + 1 < static_cast<int>(reels.size()); ++i)
    if (Reel* reel = reels[static_cast<size_t>(i)].get()) reel->gameObject().SetActive(false);
}

void S002ReelMachine::Spin() {
  isPlayRainbowSound = false;
  StackedReelMachine::Spin();
}

StackedReelLineEffect* S002ReelMachine::Effect(int reelIndex) const {
  if (reelIndex < 0 || static_cast<size_t>(reelIndex) >= arrReelLineEffect.size()) return nullptr;
  return arrReelLineEffect[static_cast<size_t>(reelIndex)].get();
}

void S002ReelMachine::HideEffects() {
  for (const auto& ref : arrReelLineEffect)
    if (StackedReelLineEffect* e = ref.get()) e->HideAll();
}

void S002ReelMachine::StopRainbowSound() {
  if (SoundManager* s = SoundManager::Instance()) s->Stop(s002::kRainbowSound);
  isPlayRainbowSound = false;
}

void S002ReelMachine::CheckReelLineEffect(int reelIndex) {
  if (!slotInfo || !reelSetInfo || isForcedStopReels || slotInfo->IsPressedStopButton) return;
  using Type = StackedReelLineEffect::EffectType;
  ReelSetInfo& set = *reelSetInfo;
  const size_t k = static_cast<size_t>(reelIndex);
  const int n = reelIndex + 1;
  const bool special = reelIndex >= 0 && k < set.arrSpecialSymbol.size() && set.arrSpecialSymbol[k];
  StackedSlot* c = Controller();
  StackedAnimator* creature = c ? c->uiAnimator.get() : nullptr;
  SoundManager* sound = SoundManager::Instance();
  int& count = set.SpecialSymbolCount;
  auto show = [this](int reel, Type type) {
    if (StackedReelLineEffect* e = Effect(reel)) e->Show(type);
  };
  auto creatureShows = [&] {
    if (creature) creature->LineEffectShow(count);
  };
  auto lineSound = [&] {
    if (sound) sound->Play(fmt::format("se_line{:02}", n), false);
  };
  auto startRainbowSound = [&] {
    if (sound) sound->Play(s002::kRainbowSound, 0.7f, false);
    isPlayRainbowSound = true;
  };
  // The next reel waits under the rainbow.
  auto rainbowNext = [&] {
    if (Reel* next = GetReel(reelIndex + 1)) next->isSpinDelay = true;
    show(reelIndex + 1, Type::Rainbow);
  };
  auto teaserOn = [&] { return (n <= 3 && count >= 1) || (n <= 4 && count >= 2); };
  if (set.HasFreeGameSymbol && special) {
    ++count;
    if (n <= 3 && count == 1) {
      for (int r = 0; r <= reelIndex; ++r) ReelChangeSymbol(r, stacked::kFreeSymbol);
      creatureShows();
      startRainbowSound();
    }
    if (teaserOn()) {
      ReelChangeSymbol(reelIndex, stacked::kFreeSymbol);
      creatureShows();
      lineSound();
      show(reelIndex, Type::Freegame);
      rainbowNext();
    } else if (n == 5 && count >= 3) {
      ReelChangeSymbol(reelIndex, stacked::kFreeSymbol);
      creatureShows();
      lineSound();
      show(reelIndex, Type::Freegame);
      StopRainbowSound();
    }
    return;
  }
  if (set.HasJackpotSymbol && special) {
    ++count;
    if (count == n) ReelChangeSymbol(reelIndex, stacked::kJackpotSymbol);
    if (n == 1 && count == 1) startRainbowSound();
    if (n <= 4 && count >= n) {
      lineSound();
      show(reelIndex, Type::Jackpot);
      rainbowNext();
    } else if (count >= 5) {
      lineSound();
      show(reelIndex, Type::Jackpot);
      StopRainbowSound();
    }
    return;
  }
  if (count <= 0) return;
  if (Reel* reel = GetReel(reelIndex); reel && reel->isSpinDelay) {
    reel->isSpinDelay = false;
    if (StackedReelLineEffect* e = Effect(reelIndex)) e->Hide(Type::Rainbow);
  }
  if (set.HasFreeGameSymbol && teaserOn()) {
    ReelChangeSymbol(reelIndex, stacked::kFreeSymbol);
    rainbowNext();
    return;
  }
  if (!set.HasJackpotSymbol) {
    if ((n == 4 && count == 1) || (n == 5 && count <= 2)) {
      // The teaser has failed.
      ReelsChangeSymbol(reelIndex, Symbol::States::Base);
      StopRainbowSound();
      HideEffects();
      if (creature) creature->Hide();
    } else if (n == 5 && count >= 3) {
      // Free games are won without a special on the last reel.
      ReelChangeSymbol(reelIndex, stacked::kFreeSymbol);
      StopRainbowSound();
      if (StackedReelLineEffect* e = Effect(reelIndex)) e->HideAll();
    }
    return;
  }
  ReelsChangeSymbol(reelIndex, Symbol::States::Base);
  StopRainbowSound();
  HideEffects();
}

void S002ReelMachine::SetForcedStopReels() {
  using Type = StackedReelLineEffect::EffectType;
  const bool freeWon = slotInfo && slotInfo->IsWinFreeGames;
  const bool jackpotWon = slotInfo && slotInfo->IsWinJackpot;
  const int count = reelSetInfo ? reelSetInfo->SpecialSymbolCount : 0;
  if (!freeWon && !jackpotWon) HideEffects();
  for (size_t i = 0; i < reels.size(); ++i) {
    Reel* reel = reels[i].get();
    if (!reel) continue;
    const bool special = reelSetInfo && i < reelSetInfo->arrSpecialSymbol.size() && reelSetInfo->arrSpecialSymbol[i];
    StackedReelLineEffect* e = Effect(static_cast<int>(i));
    if (freeWon || jackpotWon) {
      if (e && special) e->Show(freeWon ? Type::Freegame : Type::Jackpot);
    } else if (count >= 1 && reel->isSpinDelay) {
      reel->isSpinDelay = false;
      if (e) e->Hide(Type::Rainbow);
    }
    reel->SetForcedStopReel(Symbol::States::Base);
  }
  SoundManager* sound = SoundManager::Instance();
  if (sound) sound->Stop("se_reelspin");
  // The flag itself waits for the next spin.
  if (sound && isPlayRainbowSound) sound->Stop(s002::kRainbowSound);
}

void S002ReelMachine::StepResult() {
  // The teaser's creature stays only into the free games' intro.
  if (!IsFree() && slotInfo && !slotInfo->IsWinFreeGames)
    if (StackedSlot* c = Controller())
      if (StackedAnimator* creature = c->uiAnimator.get()) creature->Hide();
  StackedReelMachine::StepResult();
}

void S002ReelMachine::OnBaseWinShown(bool big) {
  if (big) {
    // A big win shows on the win panel at once; the offer counts it.
    if (StackedUIInformation* panel = uiInformation.get(); panel && slotInfo) panel->SetWin(slotInfo->WinTotalPayout);
    return;
  }
  if (plat::Animator* a = ani.get()) a->SetTrigger("IsWin");
}

// ---- reel ----

std::string S002Reel::LineEffectSound(int reel) { return fmt::format("se_line_effcet0{}", reel); }

void S002Reel::LandingSounds() {
  const ReelMachine* m = reelMachine.get();
  SoundManager* sound = SoundManager::Instance();
  if (!m || !sound) return;
  const bool last = m->IsLastReel(index);
  if (m->reelSetIndex != 0) {
    StackedReel::LandingSounds();
    return;
  }
  if (last) sound->Stop("se_reelspin");
  if (InFreeGames()) {
    sound->Play("se_reelstop", false);
  } else if (m->isForcedStopReels) {
    if (last) sound->Play("se_reelstop", false);
  } else {
    sound->Play(CheckSound() ? LineEffectSound(index + 1) : std::string("se_reelstop"), false);
  }
}

void S002Reel::Land(Symbol& cell, int k) {
  auto* s001 = dynamic_cast<S001Symbol*>(&cell);
  if (s001 && (k == 0 || k == 2))
    s001->ChangeState(Symbol::States::Base, false);
  else
    cell.ChangeState(Symbol::States::Base);
}

void S002Reel::HandOver(ReelMachine& m) {
  if (OnFreeMachine() && index == 0) {
    StackedReel::HandOver(m);
    return;
  }
  Reel* next = m.GetReel(index + 1);
  if (!next) return;
  bool flagged = false;
  int p = 0;
  if (ReelSetInfo* set = reelSetInfo; set && (set->HasFreeGameSymbol || set->HasJackpotSymbol)) {
    const size_t k = static_cast<size_t>(index);
    if (k < set->arrSpecialSymbol.size() && set->arrSpecialSymbol[k]) ++set->PreSpecialSymbolCount;
    p = set->PreSpecialSymbolCount;
    if (set->HasFreeGameSymbol)
      flagged = (p >= 1 && index < 3) || (p >= 2 && index < 4);
    else
      flagged = p > index && index < 4;
  }
  float seconds = flagged ? m.spinDelay + static_cast<float>(p - 1) * 0.5f : m.stopDuration;
  if (m.isForcedStopReels) seconds = 0;
  // The rainbow on the waiting reel is the teaser's, set as this reel lands.
  HandOverStopTo(*next, seconds, false);
}

void S002ReelMachine::Init(Slot* owner, int index, int payLines) {
  StackedReelMachine::Init(owner, index, payLines);
  if (index != 0) return;
  ProbabilityManager* generator = Generator(plat::ResultRandom::Source());
  if (!generator) return;
  if (!generator->tableFault.empty()) {
    setUpOk = false;
    Slot::RefuseToOpen(fmt::format("S002ReelMachine.Init():: {}; the machine stays closed", generator->tableFault));
    return;
  }
  generator->Set(reelRows, reelCols, payLines, 1, 3);
}

void S002ReelMachine::SetInitSymbol() {
  // Per reel, the visible cells 1 to 3 top to bottom (before the first stop the reel has no
  // landed rows; cell 0 waits above the window).
  for (int r = 0; r < reelCols && r < 5; ++r) {
    Reel* reel = GetReel(r);
    if (!reel) continue;
    for (int row = 0; row < 3; ++row) {
      const size_t k = static_cast<size_t>(row + 1);
      Symbol* cell = k < reel->symbolList.size() ? reel->symbolList[k].get() : nullptr;
      if (!cell) continue;
      cell->SetSymbol(s002::kOpening[static_cast<size_t>(r)][static_cast<size_t>(row)], cell->stopIndex);
      // The middle row's symbols play their centre clip.
      if (row == 1)
        if (auto* s001 = dynamic_cast<S001Symbol*>(cell)) s001->InitCenter();
    }
  }
}

ProbabilityManager* S002ReelMachine::Generator(plat::RandomSource& results) const {
  ProbabilityManager* generator = ProbabilityManager::Instance();
  if (generator) generator->source = &results;
  return generator;
}

void S002ReelMachine::TakeWindow() {
  const auto& list = spinInfo->symbolList;
  const int cols = serverReelStrips.cols();
  for (size_t i = 0; i < list.size() && cols > 0; ++i) {
    const int row = static_cast<int>(i) / cols;
    if (row < serverReelStrips.rows()) serverReelStrips(row, static_cast<int>(i) % cols) = list[i];
  }
}

S002Windows* S002ReelMachine::Script() const {
  const auto* c = dynamic_cast<const S002*>(Controller());
  return c ? c->windows : nullptr;
}

void S002ReelMachine::DrawBase(plat::RandomSource& results) {
  if (S002Windows* script = Script())
    script->NormalGameStrip(*spinInfo);
  else if (ProbabilityManager* generator = Generator(results))
    generator->NormalGameStrip(*spinInfo);
  TakeWindow();
  spinInfo->symbolList.clear();
  // The bonus press's request: the free symbol across the middle row.
  if (StackedSlot* c = Controller(); c && c->bouns) {
    c->bouns = false;
    for (int reel = 0; reel < serverReelStrips.cols(); ++reel) serverReelStrips(1, reel) = stacked::kFreeSymbol;
  }
}

void S002ReelMachine::DrawFree(plat::RandomSource& results) {
  // The first free machine plans the spin for all three.
  if (S002Windows* script = Script()) {
    if (FreeGameReelMachineIndex == 1) script->FreeGameWinCheck();
    script->FreeGameStrip(*spinInfo, FreeGameReelMachineIndex - 1);
  } else {
    ProbabilityManager* generator = Generator(results);
    if (!generator) return;
    if (FreeGameReelMachineIndex == 1) generator->FreeGameWinCheck();
    generator->FreeGameStrip(*spinInfo, FreeGameReelMachineIndex - 1);
  }
  TakeWindow();
  // The family lists the final window again for the big reel.
  spinInfo->symbolList.clear();
}

stacked::Feature S002ReelMachine::TriggerOf(const stacked::SpecialCounts& counts) const {
  return s002::Trigger(counts, *reelSetInfo);
}

int S002ReelMachine::FreeGamesWon(const stacked::SpecialCounts& counts) const {
  return s002::FreeGames(counts.free + counts.jackpot);
}

WinType S002ReelMachine::SpinWinType() const {
  // Base spins only, by the line dividend; no win type is told apart.
  const auto* c = dynamic_cast<const S002*>(Controller());
  if (!c || slotInfo->IsRemainFreeGames || (myInfo && myInfo->Welcome())) return WinType::None;
  return reelSetInfo->divided >= c->BigWinDivided ? WinType::BigWin : WinType::None;
}

// ---- win panel ----

namespace {
int FreeGamesLeft() {
  const DataManager* data = DataManager::HasInstance() ? DataManager::Instance() : nullptr;
  return data && data->slotInfo ? data->slotInfo->FreeGamesCount : 0;
}
}  // namespace

const plat::Sprite* S002UIInformation::CountSprite(int count) const {
  if (count < 0 || static_cast<size_t>(count) >= arr_free_count_img.size()) {
    plat::Log::Error(
        fmt::format("S002UIInformation:: no counter picture for {} free games ('arr_free_count_img' holds {})", count,
                    arr_free_count_img.size()));
    return nullptr;
  }
  return arr_free_count_img[static_cast<size_t>(count)];
}

void S002UIInformation::FreeGameCount(int count) {
  if (SoundManager* s = SoundManager::Instance()) s->Play("se_freespin_count", false);
  if (count <= 3)
    if (plat::Animator* a = count_ani.get()) a->SetTrigger("IsShow");
}

void S002UIInformation::FirstFreeGameCount() {
  if (SoundManager* s = SoundManager::Instance()) s->Play("se_freespin_count", false);
  SetAniCount();
  if (plat::Animator* a = count_ani.get()) a->SetTrigger("IsFirst");
}

void S002UIInformation::SetAniCount() {
  const int count = FreeGamesLeft();
  if (plat::SpriteRenderer* current = crrent_free_count.get()) current->sprite = CountSprite(count + 1);
  if (plat::SpriteRenderer* next = next_free_count.get()) next->sprite = CountSprite(count);
}

void S002UIInformation::ShowFreeGameCount() {
  plat::Image* image = free_game_count.get();
  if (!image) return;
  const int count = FreeGamesLeft();
  image->transform().sizeDelta = count != 0 ? kCountSize : kLastSize;
  image->sprite = CountSprite(count);
}

// ---- maths entry ----

S002Maths::S002Maths() {
  slot_.betList = DataManager::kTestBets;
  player_.SetWelcome(false);
  // The reel machines' line rule, planned over the loaded lines.
  evaluator_.Build(s002::LineSettings());
}

uint64_t S002Maths::Stake(int betIndex) const {
  return BetAt(slot_.betList, betIndex) * static_cast<uint64_t>(s002::kLines);
}

ProbabilityGenerator& S002Maths::Prototype() {
  static ProbabilityGenerator generator;
  return generator;
}

void S002Maths::SetUp(plat::RandomSource& results) {
  generator_ = Prototype();
  generator_.Attach(&results, &player_, &slot_);
  generator_.Set(kRows, kReels, s002::kLines, 1, 3);
  set_ = true;
}

std::string S002Maths::CycleText(const ProbabilityGenerator& generator) {
  return fmt::format("cycle={},{},{}", generator.spin_count, generator.rand_spin_index, generator.free_check ? 1 : 0);
}

std::string S002Maths::SavedState() const { return set_ ? CycleText(generator_) : std::string(); }

bool S002Maths::RestoreState(std::string_view text) {
  if (text.empty()) return true;
  int count = -1, index = -1, check = -1;
  char tail = 0;
  const std::string s(text);
  if (std::sscanf(s.c_str(), "cycle=%d,%d,%d%c", &count, &index, &check, &tail) != 3 || count < 0 || count >= 100 ||
      index < 1 || index > 100 || (check != 0 && check != 1))
    return false;
  // The cycle is set up as at entry (its draw from a stream of no account), then put where the
  // machine had it.
  plat::Mt19937Source unused(0);
  SetUp(unused);
  generator_.spin_count = count;
  generator_.rand_spin_index = index;
  generator_.free_check = check == 1;
  return true;
}

bool S002Maths::Force(std::string_view forced) {
  forcedWin_.reset();
  if (WinType tier{}; stacked::ParseForcedWin(forced, tier)) forcedWin_ = tier;
  return forced.empty() || forcedWin_.has_value();
}

SpinOutcome S002Maths::Spin(plat::RandomSource& results, int betIndex) {
  SpinOutcome outcome;
  const uint64_t bet = BetAt(slot_.betList, betIndex);
  slot_.Bet = bet;
  slot_.TotalBet = Stake(betIndex);
  outcome.stake = slot_.TotalBet;
  // A fresh state starts a new cycle, as the base machine's set-up does.
  if (!set_) SetUp(results);
  generator_.source = &results;
  // The generator's own grid is the window (row by row, as the reel machines take it from the
  // list): read where it is composed, without a copy. A generator with no machine prepared
  // composes nothing, and its empty grid pays nothing.
  const IntGrid& window = generator_.probability_strips;
  generator_.ComposeNormalWindow();
  if (const std::optional<WinType> tier = std::exchange(forcedWin_, std::nullopt)) {
    outcome.Credit(SpinLedger::kBase, stacked::ForcedWinPay(*tier, bet, s002::kLines));
    return outcome;
  }
  const stacked::SpecialCounts counts = stacked::CountSpecials(window, info_);
  switch (s002::Trigger(counts, info_)) {
    case stacked::Feature::FreeGames: {
      outcome.Feature(StackedReelMachine::kFreeGames);
      slot_.FreeGamesTotalPayout = 0;
      slot_.FreeGamesCount = s002::FreeGames(counts.free + counts.jackpot);
      // The games' wins are credited once, as their sum, when the last game ends.
      uint64_t won = 0;
      while (slot_.FreeGamesCount > 0) {
        generator_.FreeGameWinCheck();
        for (int m = 0; m < 3; ++m) {
          generator_.ComposeFreeWindow(m);
          const int divided = evaluator_.Dividend(window, info_);
          if (divided > 0) {
            const uint64_t win = bet * static_cast<uint64_t>(divided);
            slot_.FreeGamesTotalPayout += win;
            won += win;
          }
        }
        slot_.FreeGamesCount -= 1;
      }
      outcome.Credit(StackedReelMachine::kFreeGames, won);
      break;
    }
    case stacked::Feature::Jackpot:
      // The generator lays no jackpot symbol; only a scripted window reaches the jackpot.
      outcome.Feature(StackedReelMachine::kJackpot);
      break;
    case stacked::Feature::None: {
      const int divided = evaluator_.Dividend(window, info_);
      if (divided > 0) outcome.Credit(SpinLedger::kBase, bet * static_cast<uint64_t>(divided));
      break;
    }
    default:
      break;
  }
  return outcome;
}
