// The maths report's JSON line read back (for --merge): every field checked for its kind and
// range and the sums against one another. Kept apart from the runs so that the fuzz target builds
// it alone.
#include <cmath>
#include <charconv>
#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "rtp.h"

namespace rtp {
namespace {

bool AddChecked(uint64_t& sum, uint64_t value) { return !__builtin_add_overflow(sum, value, &sum); }

// The first key that an object of the text holds twice (a reader would keep only one of them),
// else empty.
std::string RepeatedKey(const std::string& line) {
  std::vector<std::set<std::string>> open;
  std::string repeated;
  const nlohmann::json::parser_callback_t note = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    if (event == nlohmann::json::parse_event_t::object_start) open.emplace_back();
    if (event == nlohmann::json::parse_event_t::object_end && !open.empty()) open.pop_back();
    if (event == nlohmann::json::parse_event_t::key && !open.empty() && repeated.empty() && parsed.is_string() &&
        !open.back().insert(parsed.get<std::string>()).second)
      repeated = parsed.get<std::string>();
    return true;
  };
  const nlohmann::json parsed = nlohmann::json::parse(line, note, false);
  (void)parsed;
  return repeated;
}

bool ParseInt(std::string_view text, int& out) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

bool ParseShard(const std::string& text, int& index, int& count) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  const std::string_view v(text);
  return ParseInt(v.substr(0, slash), index) && ParseInt(v.substr(slash + 1), count) && count >= 1 && index >= 1 &&
         index <= count;
}

std::optional<Report> ParseJsonLine(const std::string& line, std::string& error) {
  const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "is not one JSON object";
    return std::nullopt;
  }
  const auto bad = [&](std::string_view field, std::string_view why) {
    error = fmt::format("field '{}' {}", field, why);
    return std::nullopt;
  };
  if (const std::string repeated = RepeatedKey(line); !repeated.empty()) return bad(repeated, "appears twice");
  // A count or a chip sum: a whole number from 0 to 2^64 - 1, written as one.
  const auto count = [](const nlohmann::json& v, uint64_t& out) {
    if (!v.is_number_unsigned()) return false;
    out = v.get<uint64_t>();
    return true;
  };
  const auto member = [&](const char* name) -> const nlohmann::json* {
    const auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
  };
  Report r;
  for (auto [name, out] : {std::pair<const char*, uint64_t*>{"seed", &r.seed},
                           {"spins", &r.totals.spins},
                           {"stake", &r.totals.stake},
                           {"won", &r.totals.won},
                           {"hits", &r.totals.hits}}) {
    const nlohmann::json* v = member(name);
    if (!v) return bad(name, "is missing");
    if (!count(*v, *out)) return bad(name, "is not a whole number from 0 to 2^64 - 1");
  }
  for (auto [name, out, low] : {std::tuple<const char*, int*, int>{"machine", &r.machine, 0}, {"bet", &r.bet, 0}}) {
    const nlohmann::json* v = member(name);
    if (!v) return bad(name, "is missing");
    if (!v->is_number_integer() || v->get<int64_t>() < low || v->get<int64_t>() > std::numeric_limits<int>::max() ||
        (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())))
      return bad(name, "is not a whole number from 0 to 2^31 - 1");
    *out = static_cast<int>(v->get<int64_t>());
  }
  // The stake sums came later than the others: a report without them is from an older version,
  // whose interval cannot be recomputed.
  for (auto [name, out, stakeSum] : {std::tuple<const char*, double*, bool>{"sum_x", &r.totals.sumX, false},
                                     {"sum_x2", &r.totals.sumX2, false},
                                     {"sum_stake2", &r.totals.sumStake2, true},
                                     {"sum_won_stake", &r.totals.sumWonStake, true},
                                     {"sum_won2", &r.totals.sumWon2, true},
                                     {"seconds", &r.seconds, false}}) {
    const nlohmann::json* v = member(name);
    if (!v && stakeSum)
      return bad(name, "is missing: the report is from a version without the stake sums; play it again");
    if (!v) return bad(name, "is missing");
    if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < 0)
      return bad(name, "is not a finite number of 0 or more");
    *out = v->get<double>();
  }
  // "lines" only for a machine with a line choice.
  if (const nlohmann::json* lines = member("lines")) {
    if (!lines->is_number_integer() || lines->get<int64_t>() < 1 ||
        lines->get<int64_t>() > std::numeric_limits<int>::max() ||
        (lines->is_number_unsigned() &&
         lines->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())))
      return bad("lines", "is not a whole number from 1 to 2^31 - 1");
    r.lines = static_cast<int>(lines->get<int64_t>());
  }
  const nlohmann::json* mode = member("mode");
  if (!mode) return bad("mode", "is missing");
  if (!mode->is_string() || (*mode != "fast" && *mode != "presented"))
    return bad("mode", "is not \"fast\" or \"presented\"");
  r.mode = mode->get<std::string>();
  const nlohmann::json* wonBy = member("won_by");
  if (!wonBy) return bad("won_by", "is missing");
  if (!wonBy->is_object()) return bad("won_by", "is not an object");
  uint64_t wonBySum = 0;
  bool wonByOverflow = false;
  for (const auto& [source, amount] : wonBy->items()) {
    uint64_t v = 0;
    if (!count(amount, v)) return bad(fmt::format("won_by.{}", source), "is not a whole number from 0 to 2^64 - 1");
    r.totals.wonBy[source] = v;
    wonByOverflow |= !AddChecked(wonBySum, v);
  }
  const nlohmann::json* features = member("features");
  if (!features) return bad("features", "is missing");
  if (!features->is_object()) return bad("features", "is not an object");
  for (const auto& [name, f] : features->items()) {
    const auto it = f.is_object() ? f.find("count") : f.end();
    uint64_t v = 0;
    if (!f.is_object() || it == f.end() || !count(*it, v))
      return bad(fmt::format("features.{}.count", name), "is missing or not a whole number from 0 to 2^64 - 1");
    r.totals.features[name] = v;
  }
  if (const nlohmann::json* shard = member("shard")) {
    if (!shard->is_string()) return bad("shard", "is not text \"I/N\"");
    r.shard = shard->get<std::string>();
    int index = 0, of = 0;
    if (!ParseShard(r.shard, index, of))
      return bad("shard", fmt::format("(\"{}\") is not I/N with 1 <= I <= N", r.shard));
  }
  // The sums must agree with one another.
  if (r.totals.hits > r.totals.spins) return bad("hits", "is more than 'spins'");
  if (r.totals.won > 0 && r.totals.hits == 0) return bad("hits", "is 0 while 'won' is not");
  if (r.totals.spins == 0 && (r.totals.stake > 0 || r.totals.won > 0))
    return bad("spins", "is 0 while chips were staked or won");
  // x = won/stake of each spin, 0 exactly for the spins that won nothing, so with h hits
  // sum_x^2 / h <= sum_x2 <= sum_x^2 (x >= 0); a little slack for the rounding of the sums.
  const double sumX = r.totals.sumX, sumX2 = r.totals.sumX2, hits = static_cast<double>(r.totals.hits);
  constexpr double kSlack = 1e-9;
  if ((r.totals.hits == 0) != (sumX == 0)) return bad("sum_x", fmt::format("is {} with {} hits", sumX, r.totals.hits));
  if (sumX2 > sumX * sumX * (1 + kSlack) || sumX2 * (1 + kSlack) < sumX * sumX / std::max(hits, 1.0))
    return bad("sum_x2", fmt::format("({}) cannot be the sum of squares of {} hits summing to 'sum_x' ({})", sumX2,
                                     r.totals.hits, sumX));
  // The stake and won sums, s >= 0 and w >= 0 for each spin: with n spins, sum(s)^2 / n <=
  // sum(s^2) <= sum(s)^2, the same for w over the hits, and sum(w s) <= sum(w) sum(s) and
  // sum(w s)^2 <= sum(w^2) sum(s^2).
  const double stake = static_cast<double>(r.totals.stake), won = static_cast<double>(r.totals.won);
  const double spins = static_cast<double>(r.totals.spins);
  const double stake2 = r.totals.sumStake2, won2 = r.totals.sumWon2, wonStake = r.totals.sumWonStake;
  if ((stake == 0) != (stake2 == 0) || stake2 > stake * stake * (1 + kSlack) ||
      stake2 * (1 + kSlack) < stake * stake / std::max(spins, 1.0))
    return bad("sum_stake2", fmt::format("({}) cannot be the sum of squares of {} stakes summing to 'stake' ({})",
                                         stake2, r.totals.spins, r.totals.stake));
  if ((won == 0) != (won2 == 0) || won2 > won * won * (1 + kSlack) ||
      won2 * (1 + kSlack) < won * won / std::max(hits, 1.0))
    return bad("sum_won2", fmt::format("({}) cannot be the sum of squares of {} wins summing to 'won' ({})", won2,
                                       r.totals.hits, r.totals.won));
  if (wonStake > won * stake * (1 + kSlack) || wonStake * wonStake > won2 * stake2 * (1 + kSlack))
    return bad("sum_won_stake", fmt::format("({}) cannot be the sum of won x stake of spins with 'sum_won2' {} and "
                                            "'sum_stake2' {}",
                                            wonStake, won2, stake2));
  if (wonByOverflow || wonBySum != r.totals.won)
    return bad("won_by", fmt::format("sums to {}, not 'won' ({})",
                                     wonByOverflow ? "more than 2^64 - 1" : fmt::format("{}", wonBySum), r.totals.won));
  return r;
}

}  // namespace rtp
