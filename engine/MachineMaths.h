#pragma once
// A machine's maths entry: what its controller draws and settles at the press, run without a
// scene and without presentation. Each machine registers one from its Register…(registries); the
// maths report (tidecrown_rtp) plays entries fast on many threads, and the every-machine test and
// `tidecrown_rtp --presented` play the machine through its controller and compare each spin with
// the entry's outcome for the same result stream.
//
// Rules for an entry:
// - Spin() calls the very functions the controller calls at the press (draw, evaluation, triggers,
//   free games, bonus games and jackpots played out), with every result draw taken from `results`
//   and player choices drawn from it as `answer` draws them in the presented game.
// - A MachineMaths object is the machine as a player has just entered it: state a machine carries
//   from spin to spin (jackpot pools, reshuffled strips, counters) lives in it and starts fresh.
//   The maths report makes one for each block of spins and calls Enter with the block's stream;
//   its presented mode leaves and enters the machine at the same boundaries, so both modes carry
//   state over the same spins. Tables it reads (pay tables, shapes, the symbol map) are loaded
//   once, before any thread starts, by `prepare`, and only read while the threads run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/SpinLedger.h"
#include "plat/random.h"

class Slot;

class MachineMaths {
 public:
  virtual ~MachineMaths() = default;
  // One paid spin at bet index `betIndex` and everything it starts: the stake it takes and every
  // credit it draws, as the controller would book them into the SpinLedger (level-up bonuses
  // aside).
  virtual SpinOutcome Spin(plat::RandomSource& results, int betIndex) = 0;
  // What entering the machine draws from the result stream before its first spin (a jackpot's
  // drawn base, its starting pool), called once on a fresh state. Most machines draw nothing.
  virtual void Enter(plat::RandomSource& /*results*/) {}
};

struct MachineMathsEntry {
  // The catalogue number ("SI" in "Json/SlotList"); the test machine is 900.
  int machine = -1;
  std::string name;
  // Bet indexes the machine offers, and the one a run uses unless told otherwise.
  int betCount = 1;
  int defaultBet = 0;
  // Loads the read-only tables the entry needs, once per process, before threads start; false
  // (with a logged error naming the table) when they cannot be loaded. Runs inside an engine whose
  // resources are the game's. May be empty.
  std::function<bool()> prepare;
  // A fresh maths state, to be entered (MachineMaths::Enter) before its first spin.
  std::function<std::unique_ptr<MachineMaths>()> create;
  // How a player answers the machine while it waits for them inside a spin or a feature (a choice
  // screen, picks, a wheel button, a skip): the path of the button to press now, or empty when the
  // machine is not waiting. A choice is drawn from plat::ResultRandom exactly as Spin draws it.
  // May be empty: the machine never waits.
  std::function<std::string(Slot& machine)> answer;
};

// The entries of every registered machine. Registering an entry for a machine that has one
// replaces it, so registering the game again (each engine boot) is harmless.
class MachineMathsRegistry {
 public:
  static void Register(MachineMathsEntry entry);
  static const MachineMathsEntry* Find(int machine);
  static std::vector<const MachineMathsEntry*> All();
};
