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
#include <vector>

#include "plat/template.h"
#include "support/TestBudget.h"

class CheatManager;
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

// Runs every check on one machine; each failure is one line naming the step.
std::vector<std::string> Check(void (*registerGame)(plat::Registries&), const Plan& plan);

}  // namespace every_machine
