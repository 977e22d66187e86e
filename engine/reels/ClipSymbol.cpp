/*
 * Maps a symbol's display state to a clip name and plays that clip on the picture shown.
 */
#include "engine/reels/ClipSymbol.h"

#include "plat/anim.h"

std::string ClipSymbol::ClipFor(States s) const {
  switch (s) {
    case States::Base:
    case States::On:
      return "SymbolBase";
    case States::Spin:
      return "SymbolSpin";
    case States::Off:
      return "SymbolOff";
    case States::Win:
      return WinClip();
    default:
      return {};
  }
}

void ClipSymbol::ChangeState(States newState) {
  if (newState >= States::PreWin && newState == state) return;
  // Stored before the clip is looked up, so the repeat test above also works for states that play
  // nothing.
  state = newState;
  const std::string clip = ClipFor(newState);
  if (clip.empty()) return;
  plat::GameObject* picture = ShownPicture();
  if (plat::Animation* anim = picture ? picture->GetComponent<plat::Animation>() : nullptr) anim->Play(clip);
}
