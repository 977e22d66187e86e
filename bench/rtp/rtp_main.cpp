// The program around the report: arguments, the engine the maths entries are registered and
// prepared in, fast and presented runs, and merging finished shards.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <thread>

#include <fmt/format.h>

#include "core/SlotList.h"
#include "engine/machine/MachineMaths.h"
#include "plat/resources.h"
#include "plat/template.h"
#include "game_registry.h"
#include "plat/engine.h"
#include "plat/log.h"
#include "presented.h"
#include "rtp.h"
#include "support/TestMachine.h"

namespace rtp {
namespace {

// Each run goes from parsed options to one of four paths: help, merge, list or play. Playing and
// listing first build an engine, because that is what fills the maths registry they read; merging
// reads only the given files and needs none. The play and merge paths end alike, with a table
// followed by one JSON line, and that line is what a later merge reads back. Exit code 2 means the
// request or its input was refused, while 1 means a run failed or its totals overflowed.
constexpr const char* kUsage =
    "usage: tidecrown_rtp --machine N [--spins K] [--seed S] [--bet B] [--lines L] [--threads T] [--presented]\n"
    "                     [--shard I/N]\n"
    "       tidecrown_rtp --merge FILE...\n"
    "       tidecrown_rtp --list [--presented]\n"
    "Plays machine N's maths for K spins (default 1000000) from seed S (default 1) at bet index B (default: the\n"
    "machine's) and L lines (a machine with a line choice; default: the machine's)\n"
    "on T threads (default: every core). --presented plays the machine through its controller and\n"
    "checks each spin against the fast run. --shard I/N plays the I-th of N parts of a run of N x K spins;\n"
    "--merge sums the last lines of finished shards' outputs. The last line printed is one JSON object.\n"
    "--list prints the numbers of the machines that have a maths entry, one a line; with --presented, only\n"
    "those whose machine can be played through its controller.\n";

// Whether the catalogue flags the machine locked whatever the player's level.
bool LockedInCatalogue(const SlotList& catalogue, int machine) {
  // The first row for the machine decides; a machine with no row counts as not locked.
  for (const SlotListInfo& info : catalogue.slotInfo_list)
    if (info.slot_index == machine) return info.is_lock;
  return false;
}

// An engine over the game's resources with every maths entry registered; no scene runs.
std::unique_ptr<plat::Engine> MathsEngine() {
  plat::EngineConfig cfg;
  cfg.headless = true;
  // The test machine is registered beside the game's own, so `--machine 900` can be played from
  // the command line too.
  cfg.registerGame = &RegisterGameWithTestMachine;
  return std::make_unique<plat::Engine>(std::move(cfg));
}

// Measured on the steady clock, so a change of the system time during a run cannot distort the
// result.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The entry of the machine and the bet to play, or the one-line reason there is none.
const MachineMathsEntry* FindEntry(const Options& o, int& bet, int& lines, std::string& error) {
  // Reads the registry, so an engine from MathsEngine must exist first. `bet` and `lines` may be
  // partly written when null is returned; use them only with an entry.
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(o.machine);
  if (!entry || entry->settlesOnly) {
    std::string known;
    for (const MachineMathsEntry* e : MachineMathsRegistry::All())
      if (!e->settlesOnly) known += fmt::format(" {}", e->machine);
    error = fmt::format("machine {} has no maths entry (registered:{})", o.machine, known.empty() ? " none" : known);
    return nullptr;
  }
  // A negative bet means none was given, so only the upper bound needs a check: with 11 bets,
  // index 10 passes and 11 is refused.
  bet = o.bet < 0 ? entry->defaultBet : o.bet;
  if (bet >= entry->betCount) {
    error = fmt::format("--bet {} is outside machine {}'s bets 0 .. {}", bet, o.machine, entry->betCount - 1);
    return nullptr;
  }
  if (!ResolveLines(*entry, o.lines, lines, error)) return nullptr;
  return entry;
}

int Merge(const Options& o, std::ostream& out, std::ostream& err) {
  // Every refusal goes through here before anything is written to `out`, so a refused merge leaves
  // standard output empty. File names may hold control characters, hence the escaping.
  const auto fail = [&](const std::string& why) {
    err << "tidecrown_rtp: " << plat::EscapeControlChars(why) << "\n";
    return 2;
  };
  std::optional<Report> merged;
  std::string firstFile;
  // Each file's identity (device and inode), so that one file named twice is caught.
  std::map<std::pair<uintmax_t, uintmax_t>, std::string> seen;
  std::map<int, std::string> shards;  // shard index -> file
  int shardCount = 0;                 // N of the shards, 0 for whole runs
  for (const std::string& file : o.mergeFiles) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return fail(fmt::format("cannot read {}", file));
    // Checked before the file is opened, since reading a pipe or a device could block or never
    // end. `/dev/null` is refused here.
    if (!S_ISREG(st.st_mode)) return fail(fmt::format("{} is not a regular file", file));
    // stat follows links, so two different paths to one file share a key and are caught, which
    // comparing names would miss.
    const auto [at, fresh] = seen.emplace(std::pair<uintmax_t, uintmax_t>(st.st_dev, st.st_ino), file);
    if (!fresh) return fail(fmt::format("{} is given twice (also as {})", file, at->second));
    std::ifstream in(file);
    if (!in) return fail(fmt::format("cannot read {}", file));
    std::string line, last;
    // Keeps the last line that is not empty, so the table above the JSON and blank lines after it
    // are ignored.
    while (std::getline(in, line))
      if (!line.empty()) last = line;
    std::string error;
    std::optional<Report> r = ParseJsonLine(last, error);
    if (!r) return fail(fmt::format("the last line of {} {}", file, error));
    int index = 0, count = 0;
    // "2/3" gives index 2 and count 3; a whole run has no shard and leaves both at 0.
    if (!r->shard.empty()) {
      const size_t slash = r->shard.find('/');
      index = std::stoi(r->shard.substr(0, slash));
      count = std::stoi(r->shard.substr(slash + 1));
    }
    if (!merged) {
      // The first file fixes the count for the set. As a whole run counts as 0, this one
      // comparison refuses both a mix with shards and shards of different splits.
      shardCount = count;
    } else if (count != shardCount) {
      return fail(fmt::format("{} field 'shard' is {}, but {} is {}: the files are not one set of shards", file,
                              r->shard.empty() ? "absent" : r->shard, firstFile,
                              shardCount == 0 ? "a whole run" : fmt::format("one of {} shards", shardCount)));
    }
    if (count > 0) {
      const auto [other, added] = shards.emplace(index, file);
      if (!added) return fail(fmt::format("{} field 'shard' is {} again (also {})", file, r->shard, other->second));
    }
    if (!merged) {
      // The first report becomes the running sum. Its shard is cleared so that the merged line
      // reads as a whole run, and `continue` keeps it from being added to itself.
      merged = std::move(r);
      merged->shard.clear();
      firstFile = file;
      continue;
    }
    for (const auto& [field, same] : {std::pair<const char*, bool>{"machine", r->machine == merged->machine},
                                      {"mode", r->mode == merged->mode},
                                      {"seed", r->seed == merged->seed},
                                      {"bet", r->bet == merged->bet},
                                      {"lines", r->lines == merged->lines}})
      if (!same)
        return fail(
            fmt::format("{} field '{}' differs from {}: it is machine {} {} seed {} bet {} lines {}, not machine "
                        "{} {} seed {} bet {} lines {}",
                        file, field, firstFile, r->machine, r->mode, r->seed, r->bet, r->lines, merged->machine,
                        merged->mode, merged->seed, merged->bet, merged->lines));
    merged->totals.Add(r->totals);
    // Time adds up over the shards, so it is the work done, not the time waited when they ran side
    // by side.
    merged->seconds += r->seconds;
  }
  // Repeated indexes were refused above, so a short count means gaps. Shard 1/2 alone gives "1 of
  // 2 shards; missing 2/2".
  if (shardCount > 0 && static_cast<int>(shards.size()) != shardCount) {
    std::string missing;
    // The length limit stops the list at about 200 characters, so a large split with many gaps
    // still gives a readable line.
    for (int k = 1; k <= shardCount && missing.size() < 200; ++k)
      if (!shards.count(k)) missing += fmt::format("{}{}/{}", missing.empty() ? "" : ", ", k, shardCount);
    return fail(
        fmt::format("field 'shard': the files hold {} of {} shards; missing {}", shards.size(), shardCount, missing));
  }
  PrintTable(out, *merged, fmt::format("{} files merged", o.mergeFiles.size()), 0);
  out << JsonLine(*merged) << "\n";
  return merged->totals.overflow ? 1 : 0;
}

int Fast(const Options& o, std::ostream& out, std::ostream& err) {
  // Must come before FindEntry, which would otherwise search a registry not yet filled, and stays
  // alive until the run is over.
  const std::unique_ptr<plat::Engine> engine = MathsEngine();
  int bet = 0;
  int lines = 0;
  std::string error;
  const MachineMathsEntry* entry = FindEntry(o, bet, lines, error);
  if (!entry) {
    err << "tidecrown_rtp: " << error << "\n";
    return 2;
  }
  if (const std::string fault = PrepareFault(*entry); !fault.empty()) {
    err << "tidecrown_rtp: " << fault << "\n";
    return 1;
  }
  // hardware_concurrency may return 0 when the count is unknown, so at least one thread is used.
  const int threads = o.threads > 0 ? o.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  Report r;
  r.machine = o.machine;
  r.seed = o.seed;
  r.bet = bet;
  r.lines = lines;
  // A split into one part is written without a shard and so merges as a whole run.
  if (o.shardCount > 1) r.shard = fmt::format("{}/{}", o.shardIndex, o.shardCount);
  // Shards take consecutive ranges of one seed's spins: with 10,000 spins each, 2/2 starts at spin
  // 10,000, where 1/2 ended.
  const uint64_t first = static_cast<uint64_t>(o.shardIndex - 1) * o.spins;
  // Started after the engine and the tables are ready, so the time covers play alone.
  const auto start = std::chrono::steady_clock::now();
  try {
    r.totals = PlayFast(*entry, o.seed, bet, lines, first, o.spins, threads);
  } catch (const ThreadStartError& e) {
    err << "tidecrown_rtp: " << e.what() << "\n";
    return 1;
  }
  r.seconds = SecondsSince(start);
  PrintTable(out, r, entry->name, threads);
  out << JsonLine(r) << "\n";
  // An overflowed run still prints its report; only the exit code marks it.
  return r.totals.overflow ? 1 : 0;
}

int Presented(const Options& o, std::ostream& out, std::ostream& err) {
  PresentedResult result = PlayPresented(o, err);
  // A failed run that has a report, such as one with a differing spin, is still printed below. An
  // exit code of 0 must come with a report, as it is read unchecked.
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
    err << "tidecrown_rtp: " << plat::EscapeControlChars(parsed.error) << "\n";
    return 2;
  }
  const Options& o = *parsed.options;
  if (o.help) {
    out << kUsage;
    return 0;
  }
  if (!o.mergeFiles.empty()) return Merge(o, out, err);
  if (o.list) {
    // Never used by name, but it must outlive the loop: the entries and the template loads depend
    // on it.
    const std::unique_ptr<plat::Engine> engine = MathsEngine();
    SlotList catalogue;
    if (o.presented) catalogue.Set();
    for (const MachineMathsEntry* e : MachineMathsRegistry::All()) {
      // The same test as in FindEntry, so the list holds no machine that a fast run would refuse
      // as having no entry.
      if (e->settlesOnly) continue;
      // With --presented, only the machines a player can already enter: their template built and
      // not locked in the catalogue (a machine half built has a template but stays locked).
      if (o.presented && (!plat::Resources::Load<plat::Template>(fmt::format("Prefab/{:03}", e->machine)) ||
                          LockedInCatalogue(catalogue, e->machine)))
        continue;
      out << e->machine << "\n";
    }
    return 0;
  }
  return o.presented ? Presented(o, out, err) : Fast(o, out, err);
}

}  // namespace rtp
