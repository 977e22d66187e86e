/*
 * Turns a symbol's state change into one clip on the picture it shows; the state is stored first,
 * so it holds even when there is no clip, picture or animation to play.
 */
#include "S000Views.h"

#include "plat/anim.h"

void S000Symbol::ChangeState(States newState) {
  // Setting the same state again does not restart its clip.
  if (newState == state) return;
  state = newState;
  std::string_view clip = ClipName(newState);
  if (clip.empty()) return;
  plat::GameObject* picture = ShownPicture();
  plat::Animation* anim = picture ? picture->GetComponent<plat::Animation>() : nullptr;
  if (!anim) return;
  if (newState == States::Win) {
    bool hasWin = false;
    for (const plat::AnimClip* c : anim->clips)
      hasWin = hasWin || (c && (c->name == "SymbolWin" || c->name.ends_with("/SymbolWin")));
    if (!hasWin) clip = "SymbolWin_lowrank";
  }
  anim->Play(clip);
}
