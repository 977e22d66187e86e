#pragma once
// The symbol cell, the effect animator and the sound relay of S001, which S002 uses too.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/reels/Symbol.h"
#include "StackedViews.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/object.h"

// Plays the clip of each display state on the cell's animation component (one per cell, whatever
// picture shows). Special symbols (index 20 and up) have clips of their own for Base and Hold.
// A request for the state the cell already has plays nothing.
//
//   state   ChangeState(state)                       ChangeState(state, center)
//   Base    "SpecailSymbolBase" / "SymbolBase"       "SpecailSymbolCenter" / "SymbolBase"
//   On      "SymbolOn"                               the same
//   Off     "SymbolOff"                              the same
//   Win     "SymbolWin"                              the same
//   Hold    "SpecailSymbolHold"                      none
//   Etc     "SymbolHide"                             the same
//   Spin, PreWin: none
class S001Symbol : public Symbol {
 public:
  static constexpr int kFirstSpecial = 20;

  void ChangeState(States newState) override;
  // The variant whose special Base plays the centre clip and whose Hold plays nothing; `center`
  // is not read.
  void ChangeState(States newState, bool center);
  // Plays "SpecailSymbolCenter" and keeps the stored state.
  void InitCenter();

  // The clip of a state for the shown symbol ("" for none), in either form.
  std::string_view ClipFor(States s, bool centerForm) const;

 private:
  void Enter(States newState, bool centerForm);
  void PlayClip(std::string_view clip);
};

// The clips S001Symbol plays ("S001Symbol/<clip>") over cells whose pictures are "Symbol_0" ..
// "Symbol_<pictures - 1>"; registered once, whichever machine registers first.
void RegisterS001SymbolClips(plat::AnimLibrary& lib, size_t pictures);
// The clip player of a cell of S001Symbol, holding those clips.
void AddS001SymbolClips(plat::Builder& b, plat::GameObject* cell);

// The family's effect animator: "none", "FreeGame_Ready", the two door openings and the line
// effects of one to five symbols with their sounds.
class S001Animator : public StackedAnimator {};

// Animation events of S002's free-game counter, passed on to its win panel.
class S001AnimationEvent : public plat::Component {
 public:
  plat::Ref<StackedUIInformation> uiinformation;

  void SetFreeCount();
  void SetAniCount();
  void ShowFreeInfo();

  PLAT_EVENTS(S001AnimationEvent, PLAT_EV(SetFreeCount), PLAT_EV(SetAniCount), PLAT_EV(ShowFreeInfo))
};

// Animation events that pass a sound name: played from the machine's folder unless a popup or
// overlay shows; a stop always stops.
class S001SoundPlayer : public plat::Component {
 public:
  void SoundPlay(const std::string& str);
  void SoundPlayLoop(const std::string& str);
  void SoundStop(const std::string& str);

  PLAT_EVENTS(S001SoundPlayer, PLAT_EV_STR(SoundPlay), PLAT_EV_STR(SoundPlayLoop), PLAT_EV_STR(SoundStop))
};
