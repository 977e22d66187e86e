#pragma once
// The spin in flight, kept in the player record so that a spin cut off by a kill or a quit is
// settled on the next start. Opened at the press in the save that takes the stake; each answer
// and each credit of the spin updates it in the save that books it; closed when the machine is
// ready for the next spin. Settling replays the spin through the machine's maths entry from the
// stream state at the press, with the answers given so far, and credits what the spin still owed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SpinJournal {
  // A player's answer (a choice, a pick) and the result stream's state right after it.
  struct Answer {
    int value = 0;
    std::string stream;
    bool operator==(const Answer&) const = default;
  };

  int machine = -1;  // catalogue number
  int betIndex = 0;
  uint64_t stake = 0;
  // The result stream's state at the press (see plat::Mt19937::State).
  std::string stream;
  // What the machine carries into the spin, in its maths entry's words; empty for none.
  std::string state;
  // The outcome the developer's test panel forced on the spin ("free", "bonus", "jackpot",
  // "win:<win type>"), empty for none.
  std::string forced;
  std::vector<Answer> answers;
  // Chips credited by the spin so far.
  uint64_t credited = 0;
  // Stakes taken so far by the games the spin led to (a medal machine's bonus and lamp games),
  // beside the stake at the press.
  uint64_t laterStakes = 0;
  // The number the player record gave the press (MyInfo::OpenJournal); 0 in a journal saved before
  // spins were numbered.
  uint64_t serial = 0;

  bool operator==(const SpinJournal&) const = default;

  // The record's text (JSON), and back: nothing, with `why`, for text that is not a journal.
  std::string Encode() const;
  static std::optional<SpinJournal> Decode(std::string_view text, std::string* why);
};

// What the player record itself proves of the spin in flight: its number, the machine it was
// staked on and the stake its press took. Kept beside the journal in every save.
struct StakedSpin {
  uint64_t serial = 0;
  int machine = -1;
  uint64_t stake = 0;
  bool operator==(const StakedSpin&) const = default;
};
