#pragma once
// The level-up overlay: shows the new level and the latest level-up bonus; its collect button
// runs the machine's callback (which pays the bonus) and closes it.
#include "core/GuiScreens.h"
#include "plat/event.h"
#include "plat/object.h"
#include "plat/ui.h"

class UILevelUp : public plat::Component, public ILevelUpOverlay {
 public:
  plat::Ref<plat::Text> level_text;
  plat::Ref<plat::Text> bonus_chip_text;
  plat::Action callback;

  // Expects a non-empty level-up bonus list; an empty one shows 0 and logs an error.
  void Set(plat::Action cb) override;
  void OnClickCollect();
};
