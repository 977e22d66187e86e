#pragma once
// The checks every machine passes, whatever its family: entered from the lobby through the pager,
// 200 spins on a fixed seed (40 in the sanitizer build, support/TestBudget.h) with its overlays
// collected and its offers declined, then one spin for each outcome its developer test panel
// offers (the win tiers the machine lands; free games, the bonus game and the jackpot where the
// machine has them), each back to idle in bounded time with the chips conserved; left, restarted
// and entered again with the balance saved; left in the middle of a spin, of a count-up and of a
// feature (the panel's first game where it offers one) without losing a chip; no error logged.
// A machine is under these checks as soon as its catalogue entry is unlocked.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "plat/template.h"
#include "support/TestBudget.h"

class CheatManager;
class DoubleUp;
struct SpinOutcome;
namespace plat {
class Button;
class GameObject;
}  // namespace plat
namespace machine_play {
class MachinePlayer;
}

namespace every_machine {

struct Plan {
  int machine = 900;
  uint32_t seed = 20261218;
  int spins = test_budget::kSanitized ? 40 : 200;
};

// What the developer test panel arms for the machine's next spin, in the panel's order.
struct PanelOutcome {
  std::string name;
  void (*arm)(CheatManager&);
  // A game (free games, bonus game, jackpot) starts a feature; a win tier pays.
  bool feature = false;
};
// What the panel offers in the open machine: its switches are looked up by the player's
// SlotIndex, as the panel does.
std::vector<PanelOutcome> PanelOutcomes();
// The panel's game outcomes alone (free games, bonus game, jackpot): what a feature starts from.
std::vector<PanelOutcome> PanelFeatures(std::vector<PanelOutcome> outcomes);
// Arms `outcome` on the open machine's panel.
void Arm(const PanelOutcome& outcome);

// The machines the checks cover: the test machine and every unlocked entry of the shipped catalogue.
std::vector<int> Machines();
// The shipped catalogue's unlocked machines alone.
std::vector<int> CatalogueMachines();

// One way to a win on a machine: a spin left to the seed (`outcome` empty) or one test-panel
// outcome (PanelOutcome::name) armed before the press.
struct Way {
  int machine = 0;
  std::string outcome;
};
// Every catalogue machine's ways: its natural spins, the panel's three win tiers, and the games
// (free games, bonus game, jackpot) that "Json/Cheat_Info" gives its panel.
std::vector<Way> Ways();
// For test names and failure lines.
void PrintTo(const Way& way, std::ostream* out);
// "S012 free games", "S000 natural": a row's name as a test name takes it (letters and digits).
std::string WayName(const Way& way);

// The digits of a meter's text as a number ("1,234" -> 1234); -1 when it holds none.
int64_t Digits(const std::string& text);

// Presses spin and plays the spin as a player does until the machine is ready again (idle three
// frames), calling `watch` on each frame before that; the player answers the frame (collects,
// declines, presses what the machine waits for) unless `watch` returns false. The spin's ledger
// entry, or nullopt with why.
std::optional<SpinOutcome> SpinWatched(machine_play::MachinePlayer& player, const std::function<bool()>& watch,
                                       std::string& why);
// The numbers the frame draws: the digits of every drawn text that is not transparent.
void ShownNumbers(std::set<int64_t>& into);

// Whether the object is `root` or lies under it.
bool Within(const plat::GameObject& go, const plat::GameObject& root);

// The button is drawn live: shown and interactable, its face drawn opaque (not dimmed), its centre
// on the screen with nothing above it that would take the press.
bool DrawnLive(const plat::Button& button);

// Why a machine is left out of the checks after a big win's double-up.
inline constexpr std::string_view kNoBigWin = "the test panel lands no big win on the machine";
inline constexpr std::string_view kNoDoubleUpOffer = "the machine offers no double-up after a big win";
// `why` says the machine is left out of them.
inline bool NoDoubleUp(std::string_view why) { return why == kNoBigWin || why == kNoDoubleUpOffer; }
// A big win's double-up as played, up to its last press.
struct DoubleUpPlayed {
  const DoubleUp* game = nullptr;
  // What the game pays when it ends: twice the stake when won once, else nothing.
  uint64_t paid = 0;
};
// On the open machine, ready for a spin: the lowest big-win tier the test panel offers armed and
// spun, the offer taken as a player who takes every double-up offer (the overlay's DOUBLE UP once
// it shows, or the machine's own offer popup's yes), and the card game played to a loss (the
// wrong colour) or won once and collected (the right colour, then COLLECT). Returns on that
// last press, a lost game's screen still up until its card has been shown; nullopt with why
// (kNoBigWin or kNoDoubleUpOffer when the machine is left out).
std::optional<DoubleUpPlayed> PlayDoubleUp(machine_play::MachinePlayer& player, bool won, std::string& why);
// The machine is back from the double-up and ready: the game over, no popup and no loading
// screen up, the machine idle.
bool BackFromDoubleUp(const machine_play::MachinePlayer& player, const DoubleUp& game);

// Runs every check on one machine; each failure is one line naming the step.
std::vector<std::string> Check(void (*registerGame)(plat::Registries&), const Plan& plan);

}  // namespace every_machine
