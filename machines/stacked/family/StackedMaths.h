#pragma once
// The maths entry pieces of the stacked-reel machines: one paid base spin and everything it
// starts (seven free spins of three machines, the pick bonus with its picks drawn from the result
// stream as a player's answer draws them, the jackpot with its pool), through the very draw and
// evaluation functions the reel machines call at the press.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SlotInfo.h"
#include "engine/reels/IntGrid.h"
#include "engine/machine/MachineMaths.h"
#include "engine/reels/ReelSetInfo.h"
#include "StackedDraws.h"

namespace stacked {

struct MathsSettings {
  int machine = -1;   // catalogue number
  int payTable = -1;  // machine number of the pay table
  std::string name;
  DrawSettings draw;
  std::vector<uint64_t> bets;
  int lines = 50;
  int freeGames = 7;
  int freeMachines = 3;
  std::array<StageValues, kPickStages> stages{};
  // The controller's jackpot settings (StackedSlot::jackpotSettings).
  JackpotSettings jackpot;
  // The bonus game's outcome rule (StackedBonusGame::outcomeRule) and whether its stage values
  // count in total bets (false: line bets).
  OutcomeRule outcome = nullptr;
  bool bonusPerTotalBet = false;
  // Free windows from free strips (nullptr: the family's free draw): the strips as read once, each
  // free machine's copy reshuffled in place at every free spin and carried from spin to spin.
  const IntGrid* freeStrips = nullptr;
  // Tables the machine loads once beside the pay table (the strips); may be empty.
  bool (*prepareMore)() = nullptr;
};

// The test panel's win tier as the journal names it ("win:<win type>"); false for other text.
bool ParseForcedWin(std::string_view forced, WinType& tier);
// What a forced win tier pays in place of the drawn window: the reel machine's threshold of the
// tier (the big win's below it) plus one, on every line.
uint64_t ForcedWinPay(WinType tier, uint64_t bet, int lines);

class StackedMaths : public MachineMaths {
 public:
  explicit StackedMaths(const MathsSettings& settings) : settings_(settings) {
    evaluator_.Build(settings.draw);
    if (settings.freeStrips) freeStrips_.assign(static_cast<size_t>(settings.freeMachines), *settings.freeStrips);
  }
  SpinOutcome Spin(plat::RandomSource& results, int betIndex) override;
  uint64_t Stake(int betIndex) const override;
  // The jackpot's base and pool, drawn as the controller draws them at entry.
  void Enter(plat::RandomSource& results) override;
  bool Force(std::string_view forced) override;
  // The jackpot lists carried from spin to spin (JackpotState's text).
  std::string SavedState() const override;
  bool RestoreState(std::string_view text) override;

 private:
  const MathsSettings& settings_;
  // What the game's slot record carries from spin to spin: the jackpot lists, paid and restarted
  // through the slot record's own functions.
  SlotInfo jackpots_;
  IntGrid window_{3, 5};
  // The free machines' strips (with settings' freeStrips).
  std::vector<IntGrid> freeStrips_;
  ReelSetInfo info_;
  LineEvaluator evaluator_;
  Cheats forced_;
  std::optional<WinType> forcedWin_;
};

// Registers the entry; `answer` is the player's press while the machine waits (the bonus picks).
void RegisterStackedMaths(const MathsSettings& settings, std::function<std::string(Slot&)> answer);

}  // namespace stacked
