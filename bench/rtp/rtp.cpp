/*
 * Turns command-line text into checked options, plays a machine's maths entry block by block, and
 * renders the sums as a JSON line or a table. PlayFast cuts a range of global spins at block
 * boundaries, PlayBlock plays each piece on its own random stream, and each spin goes through
 * Totals::Add into that block's own Totals. Those partial sums are then added into one Totals,
 * from which the RTP, its interval and the hit rate are computed on demand. PrepareFault must have
 * succeeded before PlayFast is called, since PlayFast does not load an entry's tables itself.
 */
#include "rtp.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>
#include <ostream>
#include <thread>
#include <tuple>
#include <type_traits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/machine/MachineMaths.h"
#include "plat/log.h"
#include "plat/random.h"

namespace rtp {
namespace {

// The whole text must be the number: "12x" fails because ptr stops before end, and a value too
// large for T fails through ec. Signs are refused, so a user cannot type the -1 that stands for
// "use the default" in Options.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool AddChecked(uint64_t& sum, uint64_t value) {
  if (__builtin_add_overflow(sum, value, &sum)) {
    // The builtin has already stored the wrapped sum here, so it is replaced by the maximum. A
    // later non-zero value overflows again and leaves it there.
    sum = std::numeric_limits<uint64_t>::max();
    return false;
  }
  return true;
}

// The sums of one block's counted spins.
struct Block {
  // Block b covers the global spins b * kBlockSpins up to (b + 1) * kBlockSpins; [from, to) lies
  // within that range and is shorter only at the ends of a run.
  uint64_t index = 0;
  uint64_t from = 0;  // global spins [from, to) are counted
  uint64_t to = 0;
};

// Plays block `block` from its first spin up to `to`, counting the spins from `from` on.
template <class OnSpin>
void PlayBlock(const MachineMathsEntry& entry, uint64_t seed, int bet, int lines, const Block& block, Totals& totals,
               OnSpin&& onSpin) {
  plat::Mt19937Source results(plat::StreamSeed(seed, block.index));
  std::unique_ptr<MachineMaths> maths = entry.create();
  // Entering draws from the same stream as the spins, so it has to come before the first one;
  // otherwise every later result would shift.
  maths->Enter(results);
  // Starts at the block's first spin even when from is later, because the stream and the machine's
  // state depend on the spins before. With from = 1500 in block 1, spins 1024 to 1499 are played
  // and dropped.
  for (uint64_t g = block.index * kBlockSpins; g < block.to; ++g) {
    const SpinOutcome spin = lines > 0 ? maths->Spin(results, bet, lines) : maths->Spin(results, bet);
    if (g < block.from) continue;
    totals.Add(spin);
    onSpin(g, spin);
  }
}

std::string Percent(double ratio, int digits) { return fmt::format("{:.{}f} %", ratio * 100.0, digits); }

}  // namespace

Parsed ParseArgs(const std::vector<std::string>& args) {
  Options o;
  bool haveMachine = false;
  auto fail = [](std::string why) { return Parsed{std::nullopt, std::move(why)}; };
  std::set<std::string, std::less<>> given;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // -h is recorded as --help, so giving both counts as a repeat.
    const std::string_view flag = a == "-h" ? std::string_view("--help") : std::string_view(a);
    if (flag.starts_with("--") && !given.insert(std::string(flag)).second)
      return fail(fmt::format("{} is given twice", flag));
    if (a == "--help" || a == "-h") {
      o.help = true;
      continue;
    }
    if (a == "--list") {
      o.list = true;
      continue;
    }
    if (a == "--presented") {
      o.presented = true;
      continue;
    }
    if (a == "--merge") {
      // Everything after --merge is a file name, even text that starts with "--", so parsing stops
      // here.
      o.mergeFiles.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      if (o.mergeFiles.empty()) return fail("--merge needs at least one file");
      break;
    }
    if (a != "--machine" && a != "--spins" && a != "--seed" && a != "--bet" && a != "--lines" && a != "--threads" &&
        a != "--shard")
      return fail(fmt::format("unknown argument '{}' (see --help)", a));
    if (i + 1 >= args.size()) return fail(fmt::format("{} needs a value", a));
    // Steps over the value, so that the loop does not read it as the next flag.
    const std::string& v = args[++i];
    auto bad = [&](const char* what) { return fail(fmt::format("{} '{}' is not {}", a, v, what)); };
    if (a == "--machine") {
      if (!ParseNumber(v, o.machine)) return bad("a machine number");
      haveMachine = true;
    } else if (a == "--spins") {
      if (!ParseNumber(v, o.spins) || o.spins == 0) return bad("a spin count of 1 or more");
    } else if (a == "--seed") {
      if (!ParseNumber(v, o.seed)) return bad("a seed (0 .. 2^64-1)");
    } else if (a == "--bet") {
      if (!ParseNumber(v, o.bet)) return bad("a bet index");
    } else if (a == "--lines") {
      if (!ParseNumber(v, o.lines) || o.lines < 0) return bad("a line count");
    } else if (a == "--threads") {
      if (!ParseNumber(v, o.threads) || o.threads == 0 || o.threads > 4096) return bad("a thread count of 1 .. 4096");
    } else {
      if (!ParseShard(v, o.shardIndex, o.shardCount)) return bad("a shard I/N with 1 <= I <= N");
    }
  }
  // Help and the list need no machine, so they return before the checks on required options; a
  // malformed argument has already failed by then.
  if (o.help || o.list) return Parsed{o, {}};
  if (!o.mergeFiles.empty()) {
    if (haveMachine || o.presented) return fail("--merge takes only the files to merge");
    return Parsed{o, {}};
  }
  if (!haveMachine) return fail("--machine N is required (see --help)");
  if (o.presented && o.shardCount > 1) return fail("--presented plays a whole run from its first spin; drop --shard");
  const uint64_t shards = static_cast<uint64_t>(o.shardCount);
  if (o.spins > std::numeric_limits<uint64_t>::max() / shards) return fail("--spins times the shard count passes 2^64");
  return Parsed{o, {}};
}

// A negative request means none was made. A request of 0 is refused for both kinds of machine, and
// after a range error lines still holds the rejected count, so callers must check the result
// first.
bool ResolveLines(const MachineMathsEntry& entry, int requested, int& lines, std::string& error) {
  if (entry.lineCount <= 0) {
    lines = 0;
    if (requested < 0) return true;
    error = fmt::format("--lines {}: machine {} has no line choice", requested, entry.machine);
    return false;
  }
  lines = requested < 0 ? entry.defaultLines : requested;
  if (lines < 1 || lines > entry.lineCount) {
    error = fmt::format("--lines {} is outside machine {}'s lines 1 .. {}", lines, entry.machine, entry.lineCount);
    return false;
  }
  return true;
}

// A spin with stake 20 and won 50 adds 2.5 to sumX, 6.25 to sumX2, 400 to sumStake2, 1000 to
// sumWonStake and 2500 to sumWon2.
void Totals::Add(const SpinOutcome& spin) {
  ++spins;
  overflow |= !AddChecked(stake, spin.stake);
  overflow |= !AddChecked(won, spin.won);
  if (spin.won > 0) ++hits;
  const double x = spin.stake == 0 ? 0.0 : static_cast<double>(spin.won) / static_cast<double>(spin.stake);
  sumX += x;
  sumX2 += x * x;
  const double s = static_cast<double>(spin.stake), w = static_cast<double>(spin.won);
  sumStake2 += s * s;
  sumWonStake += w * s;
  sumWon2 += w * w;
  for (const auto& [source, amount] : spin.wonBy) overflow |= !AddChecked(wonBy.AtInterned(source), amount);
  for (const auto& [name, count] : spin.features) features.AtInterned(name) += static_cast<uint64_t>(count);
}

void Totals::Add(const Totals& o) {
  overflow |= !AddChecked(spins, o.spins);
  // Overflow is sticky: one saturated part marks the whole total.
  overflow |= o.overflow;
  overflow |= !AddChecked(stake, o.stake);
  overflow |= !AddChecked(won, o.won);
  overflow |= !AddChecked(hits, o.hits);
  sumX += o.sumX;
  sumX2 += o.sumX2;
  sumStake2 += o.sumStake2;
  sumWonStake += o.sumWonStake;
  sumWon2 += o.sumWon2;
  for (const auto& [source, amount] : o.wonBy) overflow |= !AddChecked(wonBy[source], amount);
  for (const auto& [name, count] : o.features) overflow |= !AddChecked(features[name], count);
}

double Totals::Rtp() const { return stake == 0 ? 0.0 : static_cast<double>(won) / static_cast<double>(stake); }

// Two spins of stake 10 that win 0 and 20 give r = 1 and a residual of 400 - 2 * 200 + 200 = 200,
// so the result is 1.96 * sqrt(200 * 2 / 1) / 20 = 1.96.
double Totals::Ci95() const {
  // One spin would divide by n - 1 = 0, and no stake would divide by 0 at the end.
  if (spins < 2 || stake == 0) return 0.0;
  const double n = static_cast<double>(spins);
  const double r = Rtp();
  // sum((won - r stake)^2) written out over the kept sums.
  const double residual = std::max(0.0, sumWon2 - 2 * r * sumWonStake + r * r * sumStake2);
  // The residual was clamped at 0 because rounding can leave a tiny negative value, whose square
  // root would be NaN.
  return 1.96 * std::sqrt(residual * n / (n - 1)) / static_cast<double>(stake);
}

double Totals::HitRate() const { return spins == 0 ? 0.0 : static_cast<double>(hits) / static_cast<double>(spins); }

Totals PlayFast(const MachineMathsEntry& entry, uint64_t seed, int bet, int lines, uint64_t first, uint64_t count,
                int threads, const std::function<void(uint64_t, const SpinOutcome&)>& onSpin) {
  Totals totals;
  if (count == 0) return totals;
  // A callback must see the spins in global order, which only one thread gives.
  const bool oneThread = onSpin || threads <= 1;
  // The blocks are played a window at a time and summed as each window ends, so that a run of any
  // length holds one window's sums at most.
  const uint64_t window = oneThread ? 1 : std::min<uint64_t>(static_cast<uint64_t>(threads) * 1024, 65536);
  const uint64_t end = first + count;
  std::vector<Block> blocks;
  std::vector<Totals> sums;
  for (uint64_t g = first; g < end;) {
    blocks.clear();
    for (; g < end && blocks.size() < window;) {
      const uint64_t index = g / kBlockSpins;
      // Cuts fall on global block boundaries, not on multiples counted from first. With first =
      // 1000 and count = 2000 the pieces are [1000, 1024), [1024, 2048) and [2048, 3000).
      const uint64_t to = std::min(end, (index + 1) * kBlockSpins);
      blocks.push_back({index, g, to});
      g = to;
    }
    // One slot per block, sized before any thread starts: each worker writes only the slot of the
    // block it took, so the sums need no lock.
    sums.assign(blocks.size(), Totals{});
    if (oneThread || blocks.size() == 1) {
      for (size_t k = 0; k < blocks.size(); ++k)
        PlayBlock(entry, seed, bet, lines, blocks[k], sums[k], [&](uint64_t n, const SpinOutcome& spin) {
          if (onSpin) onSpin(n, spin);
        });
    } else {
      // Relaxed order is enough, since the counter only hands out distinct indexes; the joins make
      // the finished sums visible to this thread.
      std::atomic<size_t> next{0};
      auto work = [&] {
        for (size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < blocks.size();)
          PlayBlock(entry, seed, bet, lines, blocks[k], sums[k], [](uint64_t, const SpinOutcome&) {});
      };
      std::vector<std::thread> pool;
      const size_t n = std::min(blocks.size(), static_cast<size_t>(threads));
      try {
        for (size_t t = 0; t < n; ++t) pool.emplace_back(work);
      } catch (const std::system_error& e) {
        // The threads that did start stop at their next block; the run is not counted.
        next.store(blocks.size());
        // The started threads must be joined before the throw: destroying a joinable std::thread
        // ends the program, and the workers use locals of this function.
        for (std::thread& t : pool) t.join();
        throw ThreadStartError(fmt::format("thread {} of {} could not start: {}", pool.size() + 1, n, e.what()));
      }
      for (std::thread& t : pool) t.join();
    }
    // The order matters for the double sums, whose rounding depends on the order of addition.
    for (const Totals& s : sums) totals.Add(s);  // in block order, whatever thread played which
  }
  return totals;
}

// Keys keep their insertion order. ParseJsonLine reads back the raw sums and counts but not rtp,
// ci95, hit_rate or the frequencies, which follow from them.
std::string JsonLine(const Report& r) {
  const Totals& t = r.totals;
  nlohmann::ordered_json j;
  j["machine"] = r.machine;
  j["mode"] = r.mode;
  j["spins"] = t.spins;
  j["seed"] = r.seed;
  j["stake"] = t.stake;
  j["won"] = t.won;
  j["rtp"] = t.Rtp();
  j["ci95"] = t.Ci95();
  j["hit_rate"] = t.HitRate();
  nlohmann::ordered_json features = nlohmann::ordered_json::object();
  for (const auto& [name, count] : t.features)
    features[std::string(name)] = {
        {"count", count},
        {"frequency", t.spins == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(t.spins)}};
  j["features"] = features;
  j["spins_per_second"] = r.seconds > 0 ? static_cast<double>(t.spins) / r.seconds : 0.0;
  if (r.matchesFast) {
    j["matches_fast"] = *r.matchesFast;
    // null tells a comparison that found no difference from a report that made none, where both
    // keys are absent.
    j["first_difference"] = r.firstDifference ? nlohmann::ordered_json(*r.firstDifference) : nullptr;
  }
  if (r.conserved) j["conserved"] = *r.conserved;
  // What a merge needs to recompute the figures from sums.
  j["bet"] = r.bet;
  // Left out when 0, because ParseJsonLine accepts only 1 or more; an empty shard is left out for
  // the same reason.
  if (r.lines > 0) j["lines"] = r.lines;
  if (!r.shard.empty()) j["shard"] = r.shard;
  j["hits"] = t.hits;
  nlohmann::ordered_json wonBy = nlohmann::ordered_json::object();
  for (const auto& [source, amount] : t.wonBy) wonBy[std::string(source)] = amount;
  j["won_by"] = wonBy;
  j["sum_x"] = t.sumX;
  j["sum_x2"] = t.sumX2;
  j["sum_stake2"] = t.sumStake2;
  j["sum_won_stake"] = t.sumWonStake;
  j["sum_won2"] = t.sumWon2;
  j["seconds"] = r.seconds;
  return j.dump();
}

void PrintTable(std::ostream& out, const Report& r, const std::string& machineName, int threads) {
  const Totals& t = r.totals;
  out << fmt::format("machine {} ({}), {} mode, bet index {}{}, seed {}{}\n", r.machine, machineName, r.mode, r.bet,
                     r.lines > 0 ? fmt::format(", {} lines", r.lines) : std::string(), r.seed,
                     r.shard.empty() ? std::string() : fmt::format(", shard {}", r.shard));
  const auto row = [&](const std::string& name, const std::string& value) {
    out << fmt::format("  {:<24}{:>24}\n", name, value);
  };
  row("spins", fmt::format("{}", t.spins));
  row("stake", fmt::format("{}", t.stake));
  row("won", fmt::format("{}", t.won));
  for (const auto& [source, amount] : t.wonBy) row(fmt::format("  won by {}", source), fmt::format("{}", amount));
  row("RTP", fmt::format("{} +- {}", Percent(t.Rtp(), 3), Percent(t.Ci95(), 3)));
  row("hit rate", Percent(t.HitRate(), 3));
  // Shown as spins per occurrence: 80 in 10000 spins prints "1 in 125.0".
  for (const auto& [name, count] : t.features)
    row(fmt::format("feature {}", name),
        fmt::format("1 in {:.1f}", count == 0 ? 0.0 : static_cast<double>(t.spins) / static_cast<double>(count)));
  if (r.mode == "presented" && t.spins > 0)
    row("CPU per spin", fmt::format("{:.0f} us", r.seconds * 1e6 / static_cast<double>(t.spins)));
  if (r.seconds > 0) {
    const double rate = static_cast<double>(t.spins) / r.seconds;
    row("spins per second", fmt::format("{:.0f}", rate));
    // A thread count of 0 or less leaves this row out.
    if (threads > 0) row(fmt::format("  per thread ({})", threads), fmt::format("{:.0f}", rate / threads));
  }
  if (t.overflow) out << "  a sum passed 2^64 and stopped at its top: run fewer spins or shards\n";
}

std::string PrepareFault(const MachineMathsEntry& entry) {
  if (!entry.prepare) return {};
  // The capture has to exist before prepare runs, or its errors would not be collected.
  plat::LogCapture log;
  if (entry.prepare()) return {};
  std::string errors;
  // Only errors are kept, joined by "; " to fit the single line that the caller prints.
  for (const plat::LogEntry& line : log.entries())
    if (line.level == plat::LogLevel::Error) errors += (errors.empty() ? "" : "; ") + line.text;
  return fmt::format("machine {}'s tables could not be loaded: {}", entry.machine,
                     errors.empty() ? "no reason was logged" : plat::EscapeControlChars(errors));
}

}  // namespace rtp
