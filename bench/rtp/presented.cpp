#include "presented.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <ostream>
#include <vector>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "engine/machine/MachineMaths.h"
#include "game_driver.h"
#include "machine_player.h"
#include "plat/engine.h"
#include "plat/random.h"

namespace rtp {
namespace {

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

PresentedResult PlayPresented(const Options& o, std::ostream& err) {
  PresentedResult result;
  // The engine takes a 32-bit seed; the result streams are derived from the whole seed.
  machine_play::MachinePlayer player(
      &RegisterGameWithTestMachine,
      {.machine = o.machine, .seed = static_cast<uint32_t>(o.seed), .betIndex = o.bet, .lines = o.lines});
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(o.machine);
  if (!entry || entry->settlesOnly) {
    err << fmt::format("tidecrown_rtp: machine {} has no maths entry\n", o.machine);
    result.exitCode = 2;
    return result;
  }
  const int bet = o.bet < 0 ? entry->defaultBet : o.bet;
  if (bet >= entry->betCount) {
    err << fmt::format("tidecrown_rtp: --bet {} is outside machine {}'s bets 0 .. {}\n", bet, o.machine,
                       entry->betCount - 1);
    result.exitCode = 2;
    return result;
  }
  int lines = 0;
  std::string linesError;
  if (!ResolveLines(*entry, o.lines, lines, linesError)) {
    err << "tidecrown_rtp: " << linesError << "\n";
    result.exitCode = 2;
    return result;
  }
  result.machineName = entry->name;
  plat::RandomSource& engineStream = player.driver().engine().resultRandom();
  std::unique_ptr<plat::Mt19937Source> stream;
  // Each block draws from its own stream, as in the fast run, from the machine's entry on: what
  // entering draws (a jackpot's base and pool) comes first.
  auto enterBlock = [&](uint64_t block, std::string& why) {
    auto next = std::make_unique<plat::Mt19937Source>(plat::StreamSeed(o.seed, block));
    plat::ResultRandom::SetSource(next.get());
    stream = std::move(next);
    // A block is a fresh run: a jackpot kept for the run (which the lobby's tile may have drawn
    // from the previous stream) is drawn again by the machine as it is entered.
    if (DataManager::HasInstance()) DataManager::Instance()->keptJackpots.clear();
    return player.Enter(why);
  };
  std::string why;
  // The maths entries play after the welcome period: so does the presented player.
  const bool started = player.Start(why);
  if (started && DataManager::HasInstance() && DataManager::Instance()->myInfo) {
    DataManager::Instance()->myInfo->SetWelcome(false);
    DataManager::Instance()->myInfo->LocalDataSave();
  }
  if (!started || !enterBlock(0, why)) {
    plat::ResultRandom::SetSource(&engineStream);
    err << fmt::format("tidecrown_rtp: machine {} could not be entered: {}\n", o.machine, why);
    result.exitCode = 1;
    return result;
  }

  Report& r = result.report.emplace();
  r.machine = o.machine;
  r.mode = "presented";
  r.seed = o.seed;
  r.bet = bet;
  r.lines = lines;
  r.conserved = true;
  std::vector<SpinOutcome> presented;
  presented.reserve(o.spins);
  const double cpuStart = CpuSeconds();
  for (uint64_t g = 0; g < o.spins; ++g) {
    // A block starts from a fresh machine, as the fast run starts it from a fresh maths state: the
    // player leaves and enters again, and whatever the machine carries from spin to spin restarts.
    if (g > 0 && g % kBlockSpins == 0 && (!player.Leave(why) || !enterBlock(g / kBlockSpins, why))) {
      result.failure = fmt::format("before presented spin {}: {}", g, why);
      break;
    }
    std::optional<machine_play::SpinReport> spin = player.Spin(why);
    if (!spin) {
      result.failure = fmt::format("presented spin {}: {}", g, why);
      r.conserved = false;
      break;
    }
    SpinOutcome outcome = spin->outcome;
    r.totals.Add(outcome);
    presented.push_back(std::move(outcome));
  }
  r.seconds = CpuSeconds() - cpuStart;
  plat::ResultRandom::SetSource(&engineStream);

  // The fast run of the same spins, in the same engine, compared spin by spin.
  if (const std::string fault = PrepareFault(*entry); !fault.empty()) {
    err << "tidecrown_rtp: " << fault << "\n";
    result.exitCode = 1;
    return result;
  }
  r.matchesFast = presented.size() == o.spins;
  PlayFast(*entry, o.seed, bet, lines, 0, presented.size(), 1, [&](uint64_t g, const SpinOutcome& fast) {
    const SpinOutcome& seen = presented[static_cast<size_t>(g)];
    if (r.firstDifference || (seen.stake == fast.stake && seen.won == fast.won)) return;
    r.firstDifference = g;
    r.matchesFast = false;
    if (result.failure.empty())
      result.failure = fmt::format("spin {} differs: presented stake {} won {}, fast stake {} won {}", g, seen.stake,
                                   seen.won, fast.stake, fast.won);
  });
  if (!r.firstDifference && presented.size() < o.spins) r.firstDifference = presented.size();
  if (!*r.matchesFast || !*r.conserved) result.exitCode = 1;
  return result;
}

}  // namespace rtp
