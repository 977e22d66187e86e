#pragma once
// The real player's badge on the machine screen: level and experience gauge, and optionally the
// player's picture.
#include <cstdint>

#include "plat/object.h"
#include "plat/ui.h"

class MyInfo;
class SlotInfo;

class UIUserInfo : public plat::Component {
 public:
  plat::Ref<plat::Image> picImage;  // may be absent
  plat::Ref<plat::Text> textLevel;
  plat::Ref<plat::Image> guageImage;
  MyInfo* myInfo = nullptr;
  SlotInfo* slotInfo = nullptr;  // not read

  // The gauge's fill for an experience: full at the top level, where nothing more is needed
  // (maxExp 0).
  static float ExpFill(uint64_t exp, uint64_t maxExp);

  // Gauge = Exp / MaxExp, level text two digits ("07").
  void UpdateUserInfo();
  void PicImageSet();

 protected:
  void Awake() override;
  // Shows the player, empties the pending level-up bonuses (the machine screen starts with none)
  // and marks the level as seen.
  void Start() override;
};
