#pragma once
// A lobby tile: one catalogue machine with its lock marks ("chain", "locked_icon") and, when it
// has a jackpot text, a jackpot ticker that climbs for four hours of shown time; the tile of a
// machine with a jackpot meter of its own shows that meter's pool instead.
#include <cstdint>
#include <functional>
#include <string>

#include "core/SlotList.h"
#include "plat/object.h"
#include "plat/ui.h"

class UISlot : public plat::Component {
 public:
  static constexpr float kJackpotSeconds = 14'400;
  static constexpr uint64_t kJackpotEnd = 999'999'999'999;
  // Characters the tile's pill holds: "999,999,999" in full, larger amounts shortened ("1.25B").
  static constexpr int kJackpotLength = 11;

  // The catalogue position the tile opens in the pager; -1 for a tile without a machine.
  int32_t slot_index = -1;
  plat::Ref<plat::Text> jackpot_txt;  // optional
  bool is_jackpot_show = false;
  float timer = 0;
  float duration = 0;
  uint64_t start_jackpot_chip = 0;

  // What a machine's own jackpot meter shows as the machine is entered. The machine registers it
  // (the lobby knows no machine): its tile shows that pool, the same at every lobby visit as the
  // meter at the next entry, instead of the climbing ticker.
  using JackpotMeter = std::function<uint64_t()>;
  static void RegisterJackpotMeter(int machine, JackpotMeter meter);

  // Shows the lock marks by the unlock rule at the player's level, and the machine's own pool or
  // else starts the ticker the first time; a later refresh (the next lobby visit) keeps the
  // ticker running where it was.
  void Set(const SlotListInfo& info);
  // A new start value from 100,000,000 to 149,999,999 (only with a jackpot text).
  void StartJackoptShow();
  // Opens the machine pager at this tile's position.
  void OnClickSlot();
  // An amount as the pill shows it.
  static std::string JackpotText(uint64_t chips);

 protected:
  void Update() override;
};
