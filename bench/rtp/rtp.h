#pragma once
// The maths report: plays a machine's maths entry for many spins on many threads (fast mode), or
// the machine itself through its controller (presented mode), and sums what the spins took and
// paid.
//
// Determinism: the global spin sequence of a run is cut into blocks of kBlockSpins; block b draws
// its results from Mt19937Source(StreamSeed(seed, b)) and starts a fresh MachineMaths, entered with
// that stream (presented mode leaves the machine and enters it again there). Threads take whole
// blocks and the blocks' sums are added in block order, so totals do not depend on the thread
// count. Shard I of N plays the global spins [(I-1)K, IK), replaying a block it starts inside from
// the block's first spin, so that N shards equal one run of N x K spins.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/SpinLedger.h"

struct MachineMathsEntry;
namespace plat {
struct Registries;
}

namespace rtp {

inline constexpr uint64_t kBlockSpins = 1024;

struct Options {
  int machine = -1;
  uint64_t spins = 1'000'000;
  uint64_t seed = 1;
  int bet = -1;     // -1: the machine's default bet
  int lines = -1;   // -1: the machine's default lines (a machine with a line choice only)
  int threads = 0;  // 0: every core
  bool presented = false;
  int shardIndex = 1;  // from 1
  int shardCount = 1;
  std::vector<std::string> mergeFiles;
  bool help = false;
  bool list = false;  // print the machines with a maths entry
};

// The options, or a one-line reason they are wrong.
struct Parsed {
  std::optional<Options> options;
  std::string error;
};
Parsed ParseArgs(const std::vector<std::string>& args);

// Sums over spins. Stake and won are exact (a sum that would pass 2^64 is refused). The RTP is
// won / stake over the whole run, a ratio of two sums, so its interval comes from the sums of
// squares and products of each spin's won and stake: spins that stake different amounts (the
// medals of a game, the bonus games a spin starts) weigh by their stake. sumX and sumX2 are kept
// for the reports that read them.
struct Totals {
  uint64_t spins = 0;
  uint64_t stake = 0;
  uint64_t won = 0;
  uint64_t hits = 0;       // spins that won anything
  double sumX = 0;         // sum over spins of won/stake (0 for a spin without a stake)
  double sumX2 = 0;        // ... of (won/stake)^2
  double sumStake2 = 0;    // ... of stake^2
  double sumWonStake = 0;  // ... of won x stake
  double sumWon2 = 0;      // ... of won^2
  NamedCounts<uint64_t> wonBy;
  NamedCounts<uint64_t> features;
  bool overflow = false;

  void Add(const SpinOutcome& spin);
  void Add(const Totals& other);
  double Rtp() const;
  // Half width of the 95 % interval of the RTP, that of a ratio of sums: 1.96 sigma with
  // sigma^2 = n/(n-1) x sum((won - RTP x stake)^2) / (total stake)^2 over the n spins. With
  // every stake equal it is the interval of the mean of won/stake.
  double Ci95() const;
  double HitRate() const;
};

// A worker thread of PlayFast could not be started (the message says which and why).
struct ThreadStartError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The global spins [first, first + count) of a run of `entry` at bet `bet` (and `lines` lines for a
// machine with a line choice; 0 for one without), on `threads` threads,
// played a window of blocks at a time, so that memory does not grow with the count.
// `onSpin`, when given, sees every counted spin in order (global number, outcome); it makes the
// run single-threaded.
Totals PlayFast(const MachineMathsEntry& entry, uint64_t seed, int bet, int lines, uint64_t first, uint64_t count,
                int threads, const std::function<void(uint64_t, const SpinOutcome&)>& onSpin = {});

// A finished report: what the JSON line holds.
struct Report {
  int machine = -1;
  std::string mode = "fast";
  uint64_t seed = 0;
  int bet = 0;
  int lines = 0;      // 0: the machine has no line choice
  std::string shard;  // "I/N", empty for a whole run or a merge
  Totals totals;
  double seconds = 0;  // spent playing
  std::optional<bool> matchesFast;
  std::optional<uint64_t> firstDifference;
  std::optional<bool> conserved;
};

// The lines a run of `entry` plays for --lines `requested` (-1: the machine's default): 1 ..
// lineCount for a machine with a line choice, 0 for one without; false with a one-line error for a
// count out of range or a machine without a line choice.
bool ResolveLines(const MachineMathsEntry& entry, int requested, int& lines, std::string& error);
// Runs the entry's prepare: "" when its tables loaded, otherwise the one line the report exits
// with, naming the machine and the errors prepare logged (each names the table and the field).
std::string PrepareFault(const MachineMathsEntry& entry);

std::string JsonLine(const Report& report);
// Shard text "I/N" with 1 <= I <= N.
bool ParseShard(const std::string& text, int& index, int& count);
// The report of a JSON line, or nullopt with `error` naming the field that is wrong: a count or
// chip sum that is not a whole number from 0 to 2^64 - 1, a machine or bet outside 0 .. 2^31 - 1,
// a sum of ratios or squares that is negative or not finite, a shard that is not I/N, hits above
// spins, won_by not summing to won, sums of squares and products that no spins could make, or a
// report without the stake sums (written before the interval used them).
std::optional<Report> ParseJsonLine(const std::string& line, std::string& error);
void PrintTable(std::ostream& out, const Report& report, const std::string& machineName, int threads);

// The program: arguments without the program name; the exit code (0 done, 1 a failed check,
// 2 bad arguments or an unknown machine, each a one-line error on `err`).
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// What the program registers: the game and the test machine.
void RegisterGameWithTestMachine(plat::Registries& registries);

// What presented mode saw: each spin as the spin ledger booked it, and whether chips were conserved.
struct PresentedRun {
  std::vector<SpinOutcome> spins;
  bool conserved = true;
  std::string failure;  // why the run stopped early or was not conserved
};

}  // namespace rtp
