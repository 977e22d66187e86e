#pragma once
// The lobby's top bar: the player's picture, level, experience bar and chip count, and the chip
// count-up shown when chips are credited.
#include <cstdint>

#include "core/MonoSingleton.h"
#include "core/MyInfo.h"
#include "plat/routine.h"
#include "plat/ui.h"

class UIMyInfo : public MonoSingleton<UIMyInfo>, public IChipDisplay {
 public:
  static constexpr float kCountSeconds = 1.0f;

  plat::Ref<plat::Image> imagePic;
  plat::Ref<plat::Text> textLevel;
  plat::Ref<plat::Image> imageExpGauge;
  plat::Ref<plat::Text> textChips;

  // Refreshes the whole bar from the player record.
  void SetMyInfo();
  // Shows an amount in the chip text; the balance is not touched.
  void SetChipNum(uint64_t value) override;
  // Counts the chip text from the current balance (or from `start`) to `end` over one second.
  // A count already running is replaced.
  void AddChips(uint64_t end);
  void AddChips(uint64_t start, uint64_t end);

  plat::Routine ChangeNumber(uint64_t start, uint64_t end);
};
