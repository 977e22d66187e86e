/*
 * Plays the clip that belongs to a symbol's new state; a repeated state returns early, so a
 * running win animation is not restarted.
 */
#include "S004Symbol.h"

#include <fmt/format.h>

#include "plat/anim.h"

std::string S004Symbol::ClipFor(States s, int symbol) {
  switch (s) {
    case States::Base:
    case States::Spin:
    case States::On:
      return "SymbolBase";
    case States::Off:
      return "SymbolOff";
    case States::Win:
      return fmt::format("symbol_{}_win_ani", symbol);
    default:
      return {};
  }
}

void S004Symbol::ChangeState(States newState) {
  if (newState == state) return;
  // Stored before the clip lookup, so a state without a clip still takes effect.
  state = newState;
  const std::string clip = ClipFor(newState, Index);
  if (clip.empty()) return;
  plat::GameObject* picture = ShownPicture();
  if (plat::Animation* anim = picture ? picture->GetComponent<plat::Animation>() : nullptr) anim->Play(clip);
}
