#pragma once
// The small win banner: shows the amount; its animation ends by calling Hide.
#include <cstdint>

#include "core/GuiScreens.h"
#include "plat/anim.h"
#include "plat/object.h"
#include "plat/ui.h"

class UINormalWin : public plat::Component, public IWinBanner {
 public:
  plat::Ref<plat::Animator> ani;
  plat::Ref<plat::Text> textWinChip;

  void ShowWin(uint64_t winChip, int length) override;
  // Run by the banner's animation when it ends.
  void Hide();

  PLAT_EVENTS(UINormalWin, PLAT_EV(Hide))
};
