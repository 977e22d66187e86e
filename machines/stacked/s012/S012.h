#pragma once
// Machine S012: five reels of three rows on 50 lines, eight normal symbols with a free-game, a
// bonus and a jackpot symbol drawn cell by cell at the press. Three free symbols (reels 1 to 3)
// win seven free games on three stacked machines under one big reel, shown in portrait; three
// bonus symbols (reels 1, 3 and 5) a six-stage pick bonus; five jackpot symbols the jackpot.
// Everything but its values is the stacked-reel family's.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "StackedBonusGame.h"
#include "StackedDraws.h"
#include "StackedReelMachine.h"
#include "StackedReelMachineBig.h"
#include "StackedSlot.h"
#include "StackedViews.h"
#include "S012Number.h"

namespace plat {
struct Registries;
}

namespace s012 {
inline constexpr int kLines = 50;
inline constexpr int kFreeGames = 7;
// Bets per line; every bet is open from level 1.
inline const std::vector<uint64_t> kBets{1'000,   5'000,     10'000,    15'000,    20'000,    25'000,     35'000,
                                         50'000,  75'000,    100'000,   125'000,   150'000,   250'000,    500'000,
                                         750'000, 1'000'000, 2'500'000, 5'000'000, 7'500'000, 10'000'000, 15'000'000};
// The pick bonus: stages 1 to 5 add value x line bet, stage 6 multiplies.
inline constexpr std::array<stacked::StageValues, stacked::kPickStages> kStages{{{0, 250, 300, 450, 500},
                                                                                 {0, 250, 300, 450, 500},
                                                                                 {0, 250, 300, 450, 500},
                                                                                 {0, 250, 400, 450, 500},
                                                                                 {0, 450, 500, 550, 600},
                                                                                 {2, 2, 2, 3, 5}}};
// The jackpot, drawn once a run and carried on from visit to visit: a base of 28,000 to 34,999
// times the bet and a pool starting at 10,000 to 14,999 chips, fed 10 % of each base spin's total
// bet.
inline constexpr stacked::JackpotSettings kJackpot{28'000, 35'000, 10'000, 15'000, 0.1f, stacked::JackpotLife::Run};
stacked::DrawSettings Draw();
}  // namespace s012

class S012 : public StackedSlot {
 public:
  S012();
};

class S012ReelMachine : public StackedReelMachine {
 public:
  S012ReelMachine();
};

class S012ReelMachineBig : public StackedReelMachineBig {};
class S012Reel : public StackedReel {};
class S012Symbol : public StackedSymbol {};
class S012ReelLineEffect : public StackedReelLineEffect {};
// The win panel, with the free games left under the free-game total (the count drops at each
// free spin's press, when the spin is drawn).
class S012UIInformation : public StackedUIInformation {
 public:
  plat::Ref<plat::Text> free_games_left;

 protected:
  void Update() override;

 private:
  int shownLeft_ = -1;
};
class S012Animator : public StackedAnimator {};
class S012BonusGame : public StackedBonusGame {
 public:
  S012BonusGame() { stageValues = s012::kStages; }
};

// Registers "Prefab/012" with its reel and symbol templates, its clips and its maths entry.
void RegisterS012(plat::Registries& registries);
