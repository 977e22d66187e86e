#pragma once
// Machine S021: five reels of three rows, 25 lines, ten normal symbols with a wild and a
// free-game scatter drawn cell by cell at the press; three scatters (reels 1, 3 and 5) open a
// choice that a coin toss turns into ten free games with sticky wilds or a pick-a-box bonus. It
// plays as machine 17 (pay table, sound folder, cheat switches). Everything but its values and
// its state machine is the video family's.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "BoxBonus.h"
#include "VideoDraws.h"
#include "VideoReel.h"
#include "VideoReelMachine.h"
#include "VideoSettings.h"
#include "VideoSlot.h"
#include "VideoTemplate.h"
#include "VideoViews.h"
#include "S021Number.h"

namespace plat {
struct Registries;
}

namespace s021 {
// MyInfo.SlotIndex (pay table, sound folder, cheats): S021 plays as machine 17, so this is
// not its catalogue number kNumber, which names its template and maths entry.
inline constexpr int kSlotIndex = 17;
inline const std::vector<uint64_t> kBets{200, 400, 600, 800, 1200, 1400, 1600, 2800, 3400};
inline constexpr int kLines = 25;
// The box prizes in multiples of the total bet; the three zeros end the game.
inline const std::vector<double> kBoxPrizes{1, 2, 2, 5, 3, 1, 2, 4, 2, 3, 1, 1, 0, 0, 0};
// S021's draw: scatters on reels 1, 3 and 5 at 10 % per cell, wilds in free games on reels 2 to 5.
video::DrawSettings Draw();
// S021's reel machine values: the family's, with S021's draw.
video::MachineSettings Settings();
// S021's template values, which the machines playing its game start from.
video::VideoLayout Layout();
// Registers the maths entry of a machine that plays S021's game (its draw, choice, free games,
// boxes and pay table 17) under its own catalogue number, name and bets.
void RegisterMaths(int catalogue, const std::string& name, const std::vector<uint64_t>& bets);
}  // namespace s021

class S021 : public VideoSlot {
 public:
  static constexpr int kTestSpinPasses = 1'000'000;

  S021();
  // Developer loop, reached by no control: a million passes that keep nothing.
  void testSpin();
};

class S021ReelMachine : public VideoStateMachine<S021ReelMachine> {
 public:
  enum class States {
    None = 0,
    Start = 1,
    Result = 2,
    LevelUP = 3,
    Win = 4,
    BonusSelect = 5,
    FreeStart = 6,
    FreeWin = 7,
    BonusStart = 8,
    WinBonusEnd = 9
  };
  S021ReelMachine();
};

class S021Reel : public VideoReel {};
class S021Symbol : public VideoSymbol {};
class S021ReelLineEffect : public VideoReelLineEffect {};
class S021UIInformation : public VideoUIInformation {};
class S021UIWin : public VideoUIWin {
 public:
  plat::Ref<S021ReelMachine> reelMachine;  // set by the template; nothing reads it
};
class S021PayTable : public VideoPayTable {};
class S021WildSymbol : public VideoWildSymbol {};
class S021WildlMachine : public VideoWildMachine {};
class S021Animator : public VideoFreeCounter {
 public:
  S021Animator() {
    appearClip = "freespin_count_appear_zeus";
    offClip = "freespin_off_zeus";
  }
};
class S021BonusButton : public VideoBonusButton {};
class S021BonusGame : public VideoBonusGame {
 public:
  S021BonusGame() { arr_dividend = s021::kBoxPrizes; }
};

// Registers "Prefab/021" with its reel, symbol and wild templates, its clips and its maths entry.
void RegisterS021(plat::Registries& registries);
