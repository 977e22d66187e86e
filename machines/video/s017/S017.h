#pragma once
// Machine S017: S021's reels, draw, choice, free games and box bonus, with a longer bet list, the
// information bar of the later members, the hold-to-auto clip, a 2 s loading screen on the way to
// the lobby, its plain base spins counted in the player's statistics and its boxes pictured by
// prize class. Only its values are its own.
#include <cstdint>
#include <string_view>
#include <vector>

#include "BoxBonus.h"
#include "S021.h"
#include "VideoReel.h"
#include "VideoReelMachine.h"
#include "VideoSlot.h"
#include "VideoViews.h"
#include "S017Number.h"

namespace plat {
struct Registries;
}

namespace s017 {
// MyInfo.SlotIndex (pay table, sound folder, cheats): the machine's own number.
inline constexpr int kSlotIndex = kNumber;
inline const std::vector<uint64_t> kBets{1'000,     2'000,     3'000,     5'000,      10'000,    15'000,
                                         20'000,    25'000,    35'000,    50'000,     75'000,    100'000,
                                         125'000,   150'000,   250'000,   500'000,    750'000,   1'000'000,
                                         2'500'000, 5'000'000, 7'500'000, 10'000'000, 15'000'000};
}  // namespace s017

class S017 : public VideoSlot {
 public:
  static constexpr int kTestSpinDraws = 1'000'000;
  static constexpr int kTestSpinHits = 2155;

  S017();
  // Developer loop, reached by no control: the hits of a million draws over 10,000 against
  // kTestSpinHits. It keeps nothing (see CountHitDraws).
  int testSpin() const;
};

// S021's reel machine, states and steps, with its plain base spins counted.
class S017ReelMachine : public S021ReelMachine {
 public:
  S017ReelMachine();
};

class S017Reel : public VideoReel {};
class S017Symbol : public VideoSymbol {};
class S017ReelLineEffect : public VideoReelLineEffect {};
class S017UIInformation : public VideoUIInformation {};
class S017UIWin : public VideoUIWin {};
class S017PayTable : public VideoPayTable {};
class S017WildSymbol : public VideoWildSymbol {};
class S017FreeWildlMachine : public VideoWildMachine {
 public:
  plat::Ref<S017ReelMachine> reelMachine;  // set by the template; nothing reads it
};
class S017Animator : public VideoFreeCounter {};
class S017BonusButton : public VideoBonusButton {};
class S017BonusGame : public VideoBonusGame {
 public:
  S017BonusGame() { arr_dividend = s021::kBoxPrizes; }
};

// Registers "Prefab/017" with its reel, symbol and wild templates, its clips and its maths entry.
void RegisterS017(plat::Registries& registries);
