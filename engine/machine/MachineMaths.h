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
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/SpinJournal.h"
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
  // The same with `lines` lines played, for a machine with a line choice (MachineMathsEntry::
  // lineCount); a machine without one plays its fixed lines.
  virtual SpinOutcome Spin(plat::RandomSource& results, int betIndex, int lines) {
    (void)lines;
    return Spin(results, betIndex);
  }
  // What entering the machine draws from the result stream before its first spin (a jackpot's
  // drawn base, its starting pool), called once on a fresh state. Most machines draw nothing.
  virtual void Enter(plat::RandomSource& /*results*/) {}
  // The stake the press of a spin at `betIndex` takes, in the state restored (the lines played, a
  // double-up's stake): what a journal of that spin holds as its stake.
  virtual uint64_t Stake(int betIndex) const = 0;
  // The bet at `betIndex` of a machine's bet list; the first bet for an index outside the list
  // (logged: a settlement checks the index before it replays), 0 for an empty list.
  static uint64_t BetAt(std::span<const uint64_t> bets, int betIndex);

  // What the machine carries into the next spin, as text for the spin journal, and back. The
  // entry's `carried` reads the same text from the presented machine. None by default.
  virtual std::string SavedState() const { return {}; }
  virtual bool RestoreState(std::string_view text) { return text.empty(); }
  // The test panel's outcome forced on the next spin (the journal's text: "free", "bonus",
  // "jackpot", "win:<win type>"), drawn as the controller forces it. False for one the entry
  // cannot force; then the spin is replayed as drawn.
  virtual bool Force(std::string_view forced) { return forced.empty(); }

  // A player's answer among `count` choices inside a spin: drawn from `results` as the presented
  // game's player draws it, unless answers are being replayed: then the next one given, with the
  // stream moved on to where the answer left it.
  int Answer(plat::RandomSource& results, int count);
  // The next replayed answer among `count` choices, with the stream moved on to where it left
  // it; nothing when none is left (a machine whose model player drew its answers earlier).
  std::optional<int> ReplayedAnswer(int count);
  // The value of the next replayed answer, left for ReplayedAnswer to take; nothing when none is
  // left (a machine whose journal holds answers of two kinds reads which comes next).
  std::optional<int> NextReplayedValue() const;
  void ReplayAnswers(plat::Mt19937Source* stream, std::vector<SpinJournal::Answer> answers);
  // Why the replayed answers are not the ones the spin could have been given (an answer outside
  // its choices, more answers than the game takes); empty while they are. A spin replayed so is
  // refused, not paid.
  const std::string& ReplayFault() const { return replayFault_; }
  // The replayed answers the spin never asked for.
  size_t UnusedAnswers() const { return replayAnswers_.size() - nextAnswer_; }

 protected:
  void FailReplay(std::string why) {
    if (replayFault_.empty()) replayFault_ = std::move(why);
  }

 private:
  std::string replayFault_;
  plat::Mt19937Source* replayStream_ = nullptr;
  std::vector<SpinJournal::Answer> replayAnswers_;
  size_t nextAnswer_ = 0;
};

struct MachineMathsEntry {
  // The catalogue number ("SI" in "Json/SlotList"); the test machine is 900.
  int machine = -1;
  std::string name;
  // Bet indexes the machine offers, and the one a run uses unless told otherwise.
  int betCount = 1;
  int defaultBet = 0;
  // Lines a player may choose, 1 .. lineCount (0: the machine has no line choice), and the count a
  // run plays unless told otherwise.
  int lineCount = 0;
  int defaultLines = 0;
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
  // True while the machine is still inside the spin, or not ready for the player's next press,
  // though its spin button is enabled (a cabinet whose lever stays enabled while the player stops
  // its reels). The spin journal stays open and the player is not idle meanwhile, and `answer`
  // presses. May be empty: the enabled spin button alone says the machine is idle.
  std::function<bool(const Slot& machine)> busy;
  // True for an entry that only settles an interrupted game and is no catalogue machine (the card
  // double-up): the maths report neither lists nor plays it.
  bool settlesOnly = false;
  // What the presented machine carries into a spin (see MachineMaths::SavedState), read at the
  // press for the spin journal. May be empty: the machine carries nothing.
  std::function<std::string(Slot& machine)> carried;
};

// The spin a run left unfinished (a kill, a quit, a machine left mid-feature): replayed through
// its machine's maths entry from the journal and what it still owed credited, once, in one save.
struct SettledSpin {
  int machine = -1;
  std::string name;
  // Chips credited now: what the replay still owed, or the refund of a refused journal.
  uint64_t paid = 0;
  // The journal could not be replayed as it stands (why): it is kept aside in the preferences
  // and `paid` refunded (see JournalRefund).
  std::string refused;
  // What the lobby tells the player; empty when there is nothing to tell (nothing was owed).
  std::string notice;
};
// Settles MyInfo's interrupted spin; also its open spin when `machineGone` (the machine that
// played it is no longer open). Nothing when there is none to settle.
std::optional<SettledSpin> SettleInterruptedSpin(bool machineGone);

// The entries of every registered machine. Registering an entry for a machine that has one
// replaces it, so registering the game again (each engine boot) is harmless.
class MachineMathsRegistry {
 public:
  static void Register(MachineMathsEntry entry);
  static const MachineMathsEntry* Find(int machine);
  static std::vector<const MachineMathsEntry*> All();
};
