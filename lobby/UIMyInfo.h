#pragma once
// The lobby's top bar: the player's picture, level, experience bar and chip count.
#include <cstdint>

#include "core/MonoSingleton.h"
#include "plat/ui.h"

class UIMyInfo : public MonoSingleton<UIMyInfo> {
 public:
  plat::Ref<plat::Image> face_img;
  plat::Ref<plat::Text> level_text;
  plat::Ref<plat::Image> exp_slider;
  plat::Ref<plat::Text> chip_text;

  void SetMyInfo();
  void SetChipNum(uint64_t value);
};
