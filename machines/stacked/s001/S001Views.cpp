#include "S001Views.h"

#include "core/GUIManager.h"
#include "core/SoundManager.h"

// ---- symbol ----

std::string_view S001Symbol::ClipFor(States s, bool centerForm) const {
  const bool special = Index >= kFirstSpecial;
  switch (s) {
    case States::Base:
      return special ? (centerForm ? "SpecailSymbolCenter" : "SpecailSymbolBase") : "SymbolBase";
    case States::On:
      return "SymbolOn";
    case States::Off:
      return "SymbolOff";
    case States::Win:
      return "SymbolWin";
    case States::Hold:
      return centerForm ? "" : "SpecailSymbolHold";
    case States::Etc:
      return "SymbolHide";
    case States::Spin:
    case States::PreWin:
      return "";
  }
  return "";
}

void S001Symbol::ChangeState(States newState) { Enter(newState, false); }

void S001Symbol::ChangeState(States newState, bool center) {
  (void)center;
  Enter(newState, true);
}

void S001Symbol::InitCenter() { PlayClip("SpecailSymbolCenter"); }

void S001Symbol::Enter(States newState, bool centerForm) {
  if (newState == state) return;
  state = newState;
  PlayClip(ClipFor(newState, centerForm));
}

void S001Symbol::PlayClip(std::string_view clip) {
  if (clip.empty() || !ShownPicture()) return;
  if (plat::Animation* anim = GetComponent<plat::Animation>()) anim->Play(clip);
}

// ---- animation-event relay ----

void S001AnimationEvent::SetFreeCount() {
  if (StackedUIInformation* panel = uiinformation.get()) panel->ShowFreeGameCount();
}

void S001AnimationEvent::SetAniCount() {
  if (StackedUIInformation* panel = uiinformation.get()) panel->SetAniCount();
}

void S001AnimationEvent::ShowFreeInfo() {
  if (StackedUIInformation* panel = uiinformation.get()) panel->ShowFreeGameInfo();
}

// ---- sound relay ----

namespace {
bool PopupShows() { return GUIManager::HasInstance() && GUIManager::Instance()->IsPopup(); }
}  // namespace

void S001SoundPlayer::SoundPlay(const std::string& str) {
  if (PopupShows()) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(str, false);
}

void S001SoundPlayer::SoundPlayLoop(const std::string& str) {
  if (PopupShows()) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(str, true);
}

void S001SoundPlayer::SoundStop(const std::string& str) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Stop(str);
}
