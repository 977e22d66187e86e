/*
 * Turns the display states of a symbol cell into animation clips, creates those clips, and passes
 * animation events on to a win panel or the sound manager. A state change runs through Enter,
 * which drops a repeat, stores the state and lets PlayClip play what ClipFor chose.
 * RegisterS001SymbolClips must have run before AddS001SymbolClips fetches the clips for a cell.
 * The relays keep no state of their own besides the panel reference.
 */
#include "S001Views.h"

#include <fmt/format.h>

#include "core/GUIManager.h"
#include "core/SoundManager.h"

// ---- symbol ----

std::string_view S001Symbol::ClipFor(States s, bool centerForm) const {
  // Decided by the symbol's index, not its picture number: the wild is index 20 but picture 8.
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
      // Hold does not look at `special`, so a normal symbol put on hold pulses too.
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

// As the state is left alone, a cell already in Base ignores a later request for Base and keeps
// what this clip leaves.
void S001Symbol::InitCenter() { PlayClip("SpecailSymbolCenter"); }

void S001Symbol::Enter(States newState, bool centerForm) {
  if (newState == state) return;
  // Stored even when no clip follows, so that going to Spin and back to Base plays the Base clip
  // again.
  state = newState;
  PlayClip(ClipFor(newState, centerForm));
}

void S001Symbol::PlayClip(std::string_view clip) {
  if (clip.empty() || !ShownPicture()) return;
  if (plat::Animation* anim = GetComponent<plat::Animation>()) anim->Play(clip);
}

namespace {
constexpr const char* kSymbolClips = "S001Symbol";
// The misspelt "Specail" is part of the clip names; ClipFor, this list and the registration must
// spell it alike.
constexpr const char* kSymbolClipNames[] = {"SymbolBase", "SpecailSymbolBase", "SpecailSymbolCenter", "SymbolOn",
                                            "SymbolOff",  "SymbolWin",         "SpecailSymbolHold",   "SymbolHide"};
}  // namespace

void RegisterS001SymbolClips(plat::AnimLibrary& lib, size_t pictures) {
  const std::string o = std::string(kSymbolClips) + "/";
  // One name stands for the whole set, since all eight are registered together.
  if (lib.hasClip(o + "SymbolBase")) return;
  // Every picture of the cell at one alpha: the shown one is dimmed or lit whatever symbol it is.
  const auto tint = [pictures](plat::ClipBuilder clip, float from, float to, float at) {
    for (size_t k = 0; k < pictures; ++k) clip.alpha(fmt::format("Symbol_{}", k), {{0, from}, {at, to}});
  };
  // The rests: full size and colour.
  for (const char* rest : {"SymbolBase", "SpecailSymbolBase"})
    tint(lib.clip(o + rest, 0.1f).scale("", {{0, 1}, {0.1f, 1}}).rotZ("", {{0, 0}}), 1, 1, 0.1f);
  tint(lib.clip(o + "SymbolOn", 0.1f).scale("", {{0, 1}, {0.1f, 1.05f}}), 1, 1, 0.1f);
  // Does not loop, so the cell ends small and dim; the rest clips key scale and alpha back to 1.
  tint(lib.clip(o + "SymbolOff", 0.2f).scale("", {{0, 1}, {0.2f, 0.92f}}), 1, 0.35f, 0.2f);
  lib.clip(o + "SymbolWin", 0.6f).loop().scale("", {{0, 1}, {0.3f, 1.12f}, {0.6f, 1}}, plat::AnimCurve::Interp::Smooth);
  // The specials: a turn on landing in the middle, a slow pulse while held.
  lib.clip(o + "SpecailSymbolCenter", 0.6f)
      .scale("", {{0, 1}, {0.2f, 1.2f}, {0.6f, 1}}, plat::AnimCurve::Interp::Smooth)
      .rotZ("", {{0, 0}, {0.3f, 8}, {0.6f, 0}}, plat::AnimCurve::Interp::Smooth);
  lib.clip(o + "SpecailSymbolHold", 1.0f)
      .loop()
      .scale("", {{0, 1}, {0.5f, 1.08f}, {1, 1}}, plat::AnimCurve::Interp::Smooth);
  // Ends at scale 0. The other clips key scale 1 at their start, which brings the cell back.
  lib.clip(o + "SymbolHide", 0.2f).scale("", {{0, 1}, {0.2f, 0}});
}

void AddS001SymbolClips(plat::Builder& b, plat::GameObject* cell) {
  // One clip player on the cell, whatever picture shows: a machine of four reel machines holds
  // a hundred cells.
  plat::Animation* anim = b.add<plat::Animation>(cell);
  for (const char* clip : kSymbolClipNames)
    anim->clips.push_back(b.anims().findClip(fmt::format("{}/{}", kSymbolClips, clip)));
}

// ---- animation-event relay ----

void S001AnimationEvent::SetFreeCount() {
  // Without a panel the event is dropped, as in the two methods below.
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
// Asks HasInstance first, so a missing manager counts as no popup.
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
  // No popup check here, or a loop started earlier could not be stopped while a popup shows.
  if (SoundManager* sound = SoundManager::Instance()) sound->Stop(str);
}
