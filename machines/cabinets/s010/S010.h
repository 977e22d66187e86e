#pragma once
// Machine 010: a cabinet of six normal symbols (0 to 5) and three specials (41, 42, 43) whose
// result comes from a 45-row table over 100,000. A 43 in the centre cell wins one to three
// hold-and-respin free games: reel 1 holds its 43, reels 0 and 2 turn again, a 15-row table pays
// each game (at least 3 times the bet), and the cabinet presses and credits every game itself
// before it returns to the base game. Everything else is the cabinet family's.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CabinetDraw.h"
#include "CabinetMaths.h"
#include "CabinetReelMachine.h"
#include "CabinetSlot.h"
#include "CabinetTemplate.h"
#include "CabinetViews.h"
#include "S010Number.h"

namespace plat {
struct Registries;
}

namespace s010 {
inline constexpr int kSapphire = 41;
inline constexpr int kRuby = 42;
inline constexpr int kCrown = 43;  // in the centre cell it starts the free games
inline constexpr int kBaseRange = 100000;
inline constexpr int kFreeRange = 100000;
// The feature the trigger books, and the credit source of the free games' payouts.
inline constexpr const char* kFreeGames = CabinetReelMachine::kFreeGamesSource;
inline const std::vector<uint64_t> kBets{1'000,   5'000,     10'000,    15'000,    20'000,    25'000,     35'000,
                                         50'000,  75'000,    100'000,   125'000,   150'000,   250'000,    500'000,
                                         750'000, 1'000'000, 2'500'000, 5'000'000, 7'500'000, 10'000'000, 15'000'000};

// How a row's three entries are put on the reels: as listed; mirrored (reels 0 and 2 swapped on a
// drawn 1); by a drawn reel order; or with the first entry on whichever outer reel comes first in
// a drawn order.
enum class Place { Listed, Mirror, Order, Side };
struct Row {
  int multiplier;
  std::array<int, 3> line;
  Place place;
};
// The base rows (their weights are the reel machine's arr_symbol_probability).
extern const std::array<Row, 45> kRows;
// The base row each free-game row shows (weights: arr_symbol_free_probability); a free game past
// the last row shows base row 30 and pays 3 times the bet.
extern const std::array<int, 15> kFreeRows;
inline constexpr int kFreeLossRow = 30;
inline constexpr int kFreeLossMultiplier = 3;

// The symbol of picture index `index` (0 to 5, then 41, 42, 43; 9 and above the blank).
int Picture(int index);
// The free games a count draw n (0 to 9) gives: 1 up to 2, 2 up to 7, else 3.
int CountOf(int n);
// Writes base row `row`'s entries, off-line cells and marks into `outcome` with its draws.
void PlaceRow(int row, cabinet::Outcome& outcome, plat::RandomSource& source);
// The base fill: the row or the losing fill, then the trigger's count when 43 stands in the centre.
void Fill(const cabinet::OutcomeTable& table, const cabinet::OutcomeRow* row, cabinet::Outcome& outcome,
          plat::RandomSource& source);
// The free-game fill: the base row the free row names, base row 30 past the last row.
void FreeFill(const cabinet::OutcomeTable& table, const cabinet::OutcomeRow* row, cabinet::Outcome& outcome,
              plat::RandomSource& source);
cabinet::OutcomeTable Table();
cabinet::OutcomeTable FreeTable();
// The free test outcome: 0 43 0 on the line between blanks, every reel marked, a new count
// drawn; the drawn multiplier stays.
void ApplyFreeTest(cabinet::Outcome& outcome, plat::RandomSource& source);
// Reel 0's line symbol `first` and reel 1's `second` hold the last reel for the teaser.
bool TeaserPair(int first, int second);
// The maths entry's spin: the base draw and, on a trigger, every free game drawn and paid.
SpinOutcome PlaySpin(const cabinet::OutcomeTable& table, uint64_t bet, plat::RandomSource& results,
                     const cabinet::Forced& forced);
cabinet::CabinetLayout Layout();
}  // namespace s010

class S010 : public CabinetSlot {
 public:
  S010();
  void Init() override;
  // The release after a big-win count-up also enables the spin buttons.
  void OnFinishFreeGames(bool isWin) override;

 protected:
  // A free game's press: the win display at 0 and the reels spun; nothing staked.
  void StartFeatureSpin() override;
  void FeatureSpinResponse() override;
};

class S010ReelMachine : public CabinetReelMachine {
 public:
  static constexpr std::array<int, 45> arr_symbol_probability{
      20,   100, 400, 500, 1000, 1250, 2500, 5000, 100,  150, 200, 300, 400,  500,  1000,
      150,  200, 300, 400, 500,  1000, 2000, 3000, 5000, 300, 400, 400, 500,  1000, 2000,
      3000, 300, 350, 400, 500,  1000, 2000, 3000, 350,  400, 500, 800, 1500, 3000, 5000};
  static constexpr std::array<int, 15> arr_symbol_free_probability{20,   100, 100, 150, 200, 300,  400, 500,
                                                                   1000, 300, 400, 400, 500, 1000, 2000};
  static constexpr float kFreeStartDelay = 0.5f;
  static constexpr float kFirstFreeDelay = 2.5f;
  static constexpr float kNextFreeDelay = 0.5f;

  cabinet::OutcomeTable freeTable;

  S010ReelMachine();
  // Reel 1 shows 0 to 5 and 43 while turning, reels 0 and 2 show 0 to 5, 41 and 42.
  void NextRandomReelSymbols() override;
  // Reels 0 and 2 only while free games run.
  void StartSpin() override;
  // The start of the free games, 0.5 s after the trigger's result.
  void StartFreeGames();

 protected:
  const cabinet::OutcomeTable& DrawTable() const override;
  // The free test (s010::ApplyFreeTest), where no win test is armed.
  void ApplyFeatureTest(CabinetSlot& owner) override;
  bool BigWinShown(WinType type) const override;
  void RecordStatistics(WinType type) override;
  void ShowSpinLights() override;
  bool ShowFeatureResult() override;
  void ShowSmallWin(WinType type) override;
  void StepFreeWin() override;
  std::vector<teaser::Rule> TeaserRules() const override;
};

// Hands reel 0's stop to reel 2 in free games (reel 1 stands); no reel-stop sound.
class S010Reel : public CabinetReel {
 public:
  S010Reel() { stopSound = false; }
  void HandOver() override;
};
class S010ReelLineEffect : public CabinetReelLineEffect {};
class S010Symbol : public CabinetSymbol {};
class S010UIInformation : public CabinetUIInformation {};

// Registers "Prefab/010" with its reel and symbol templates, its clips and its maths entry.
void RegisterS010(plat::Registries& registries);
