#pragma once
// A lobby tile: one catalogue machine with its lock marks ("chain", "locked_icon") and, when it
// has a jackpot text, a jackpot ticker that climbs for four hours of shown time.
#include <cstdint>

#include "core/SlotList.h"
#include "plat/object.h"
#include "plat/ui.h"

class UISlot : public plat::Component {
 public:
  static constexpr float kJackpotSeconds = 14'400;
  static constexpr uint64_t kJackpotEnd = 999'999'999'999;

  // The catalogue position the tile opens in the pager; -1 for a tile without a machine.
  int32_t slot_index = -1;
  plat::Ref<plat::Text> jackpot_txt;  // optional
  bool is_jackpot_show = false;
  float timer = 0;
  float duration = 0;
  uint64_t start_jackpot_chip = 0;

  // Shows the lock marks by the unlock rule at the player's level, then restarts the ticker.
  void Set(const SlotListInfo& info);
  // A new start value from 100,000,000 to 149,999,999 (only with a jackpot text).
  void StartJackoptShow();
  // Opens the machine pager at this tile's position.
  void OnClickSlot();

 protected:
  void Update() override;
};
