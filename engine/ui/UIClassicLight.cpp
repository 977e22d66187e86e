#include "engine/ui/UIClassicLight.h"

void UIClassicLight::Awake() { ani = GetComponent<plat::Animator>(); }

void UIClassicLight::Play(const char* state) {
  if (plat::Animator* a = ani.get()) a->Play(state);
}

void UIClassicLight::Show() { Play("reel_specialwin"); }

void UIClassicLight::Show(WinType type) {
  switch (type) {
    case WinType::Win:
      Play("reel_win");
      break;
    case WinType::BigWin:
      Play("reel_bigwin");
      break;
    // The cabinets' clips are named the other way round: the mega tier plays "superwin".
    case WinType::MegaBigWin:
      Play("reel_superwin");
      break;
    case WinType::SuperBigWin:
      Play("reel_megawin");
      break;
    default:
      break;
  }
}

void UIClassicLight::Hide() { Play("reel_win_default"); }
