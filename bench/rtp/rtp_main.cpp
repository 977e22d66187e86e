// The program around the report: arguments, the engine the maths entries are registered and
// prepared in, fast and presented runs, and merging finished shards.
#include <chrono>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <thread>

#include <fmt/format.h>

#include "engine/MachineMaths.h"
#include "game_registry.h"
#include "plat/engine.h"
#include "plat/log.h"
#include "presented.h"
#include "rtp.h"
#include "support/TestMachine.h"

namespace rtp {
namespace {

constexpr const char* kUsage =
    "usage: tidecrown_rtp --machine N [--spins K] [--seed S] [--bet B] [--threads T] [--presented] [--shard I/N]\n"
    "       tidecrown_rtp --merge FILE...\n"
    "       tidecrown_rtp --list\n"
    "Plays machine N's maths for K spins (default 1000000) from seed S (default 1) at bet index B (default: the\n"
    "machine's) on T threads (default: every core). --presented plays the machine through its controller and\n"
    "checks each spin against the fast run. --shard I/N plays the I-th of N parts of a run of N x K spins;\n"
    "--merge sums the last lines of finished shards' outputs. The last line printed is one JSON object.\n"
    "--list prints the numbers of the machines that have a maths entry, one a line.\n";

// An engine over the game's resources with every maths entry registered; no scene runs.
std::unique_ptr<plat::Engine> MathsEngine() {
  plat::EngineConfig cfg;
  cfg.headless = true;
  cfg.registerGame = &RegisterGameWithTestMachine;
  return std::make_unique<plat::Engine>(std::move(cfg));
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The entry of the machine and the bet to play, or the one-line reason there is none.
const MachineMathsEntry* FindEntry(const Options& o, int& bet, std::string& error) {
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(o.machine);
  if (!entry) {
    std::string known;
    for (const MachineMathsEntry* e : MachineMathsRegistry::All()) known += fmt::format(" {}", e->machine);
    error = fmt::format("machine {} has no maths entry (registered:{})", o.machine, known.empty() ? " none" : known);
    return nullptr;
  }
  bet = o.bet < 0 ? entry->defaultBet : o.bet;
  if (bet >= entry->betCount) {
    error = fmt::format("--bet {} is outside machine {}'s bets 0 .. {}", bet, o.machine, entry->betCount - 1);
    return nullptr;
  }
  return entry;
}

int Merge(const Options& o, std::ostream& out, std::ostream& err) {
  std::optional<Report> merged;
  std::set<std::string> shards;
  for (const std::string& file : o.mergeFiles) {
    std::ifstream in(file);
    if (!in) {
      err << fmt::format("tidecrown_rtp: cannot read {}\n", file);
      return 2;
    }
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty()) last = line;
    std::string error;
    std::optional<Report> r = ParseJsonLine(last, error);
    if (!r) {
      err << fmt::format("tidecrown_rtp: the last line of {} {}\n", file, error);
      return 2;
    }
    if (!r->shard.empty() && !shards.insert(r->shard).second) {
      err << fmt::format("tidecrown_rtp: {} holds shard {} again\n", file, r->shard);
      return 2;
    }
    if (!merged) {
      merged = std::move(r);
      merged->shard.clear();
      continue;
    }
    if (r->machine != merged->machine || r->mode != merged->mode || r->seed != merged->seed || r->bet != merged->bet) {
      err << fmt::format(
          "tidecrown_rtp: {} is machine {} {} seed {} bet {}, not machine {} {} seed {} bet {} as the "
          "first file\n",
          file, r->machine, r->mode, r->seed, r->bet, merged->machine, merged->mode, merged->seed, merged->bet);
      return 2;
    }
    merged->totals.Add(r->totals);
    merged->seconds += r->seconds;
  }
  PrintTable(out, *merged, fmt::format("{} files merged", o.mergeFiles.size()), 0);
  out << JsonLine(*merged) << "\n";
  return merged->totals.overflow ? 1 : 0;
}

int Fast(const Options& o, std::ostream& out, std::ostream& err) {
  const std::unique_ptr<plat::Engine> engine = MathsEngine();
  int bet = 0;
  std::string error;
  const MachineMathsEntry* entry = FindEntry(o, bet, error);
  if (!entry) {
    err << "tidecrown_rtp: " << error << "\n";
    return 2;
  }
  if (entry->prepare && !entry->prepare()) {
    err << fmt::format("tidecrown_rtp: machine {}'s tables could not be loaded (see the log)\n", o.machine);
    return 1;
  }
  const int threads = o.threads > 0 ? o.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  Report r;
  r.machine = o.machine;
  r.seed = o.seed;
  r.bet = bet;
  if (o.shardCount > 1) r.shard = fmt::format("{}/{}", o.shardIndex, o.shardCount);
  const uint64_t first = static_cast<uint64_t>(o.shardIndex - 1) * o.spins;
  const auto start = std::chrono::steady_clock::now();
  r.totals = PlayFast(*entry, o.seed, bet, first, o.spins, threads);
  r.seconds = SecondsSince(start);
  PrintTable(out, r, entry->name, threads);
  out << JsonLine(r) << "\n";
  return r.totals.overflow ? 1 : 0;
}

int Presented(const Options& o, std::ostream& out, std::ostream& err) {
  PresentedResult result = PlayPresented(o, err);
  if (result.exitCode != 0 && !result.report) return result.exitCode;
  const Report& r = *result.report;
  PrintTable(out, r, result.machineName, 1);
  if (r.firstDifference) out << "  first spin that differs from the fast run: " << *r.firstDifference << "\n";
  if (!result.failure.empty()) out << "  " << result.failure << "\n";
  out << JsonLine(r) << "\n";
  return result.exitCode;
}

}  // namespace

void RegisterGameWithTestMachine(plat::Registries& registries) {
  RegisterGame(registries);
  test_machine::RegisterTestMachine(registries);
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Parsed parsed = ParseArgs(args);
  if (!parsed.options) {
    err << "tidecrown_rtp: " << parsed.error << "\n";
    return 2;
  }
  const Options& o = *parsed.options;
  if (o.help) {
    out << kUsage;
    return 0;
  }
  if (!o.mergeFiles.empty()) return Merge(o, out, err);
  if (o.list) {
    const std::unique_ptr<plat::Engine> engine = MathsEngine();
    for (const MachineMathsEntry* e : MachineMathsRegistry::All()) out << e->machine << "\n";
    return 0;
  }
  return o.presented ? Presented(o, out, err) : Fast(o, out, err);
}

}  // namespace rtp
