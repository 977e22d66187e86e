/*
 * Expands run-length coded reel strips from JSON into a grid with one row per reel. Load fetches
 * the text and passes it to Read, which checks the outer array and has each reel's \"SI\" and
 * \"COUNT\" arrays checked and laid out. The result is all or nothing: the first fault ends the
 * work, and its text, naming the resource, is left in the caller's string.
 */
#include "engine/reels/RunStrips.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "plat/json.h"
#include "plat/resources.h"

namespace run_strips {
namespace {

// Returns false so that a check can store its message and leave in one statement.
bool Fail(std::string& fault, std::string text) {
  fault = std::move(text);
  return false;
}

// The integers of one reel's array `key`; false (fault set) when it is missing, not an array,
// empty, or holds a value that is not an int.
bool ReadInts(const plat::Json& reel, const char* key, const std::string& where, std::vector<int>& out,
              std::string& fault) {
  const auto it = reel.find(key);
  if (it == reel.end()) return Fail(fault, fmt::format("{}: \"{}\" is missing", where, key));
  if (!it->is_array()) return Fail(fault, fmt::format("{}: \"{}\" is {}, not an array", where, key, it->type_name()));
  if (it->empty()) return Fail(fault, fmt::format("{}: \"{}\" is empty", where, key));
  for (size_t k = 0; k < it->size(); ++k) {
    const plat::Json& v = (*it)[k];
    if (!v.is_number_integer())
      return Fail(fault, fmt::format("{}: \"{}\"[{}] is {}, not an integer", where, key, k, v.type_name()));
    // Integers past int64_t arrive unsigned; either way a value outside int is no symbol or run.
    const bool fits = v.is_number_unsigned()
                          ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                          : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                v.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits)
      return Fail(fault, fmt::format("{}: \"{}\"[{}] is {}, which does not fit an int", where, key, k, v.dump()));
    // Values are appended, so the caller passes an empty vector. Those read before a fault stay in
    // it, and ReadReel then drops them.
    out.push_back(static_cast<int>(v.get<int64_t>()));
  }
  return true;
}

// One reel's runs into row `reel` of `strips`.
bool ReadReel(const plat::Json& element, std::string_view resource, int reel, const std::vector<int>& symbols,
              IntGrid& strips, std::string& fault) {
  const std::string where = fmt::format("{} reel {}", resource, reel + 1);
  if (!element.is_object())
    return Fail(fault, fmt::format("{}: expected an object, found {}", where, element.type_name()));
  std::vector<int> si;
  std::vector<int> count;
  if (!ReadInts(element, "SI", where, si, fault) || !ReadInts(element, "COUNT", where, count, fault)) return false;
  if (si.size() != count.size())
    return Fail(fault, fmt::format("{}: \"SI\" has {} entries and \"COUNT\" {}", where, si.size(), count.size()));
  const int length = strips.cols();
  int at = 0;
  for (size_t k = 0; k < si.size(); ++k) {
    // Checked before the count, so an unknown symbol is a fault even when its run lays no cell.
    if (std::find(symbols.begin(), symbols.end(), si[k]) == symbols.end())
      return Fail(fault, fmt::format("{}: \"SI\"[{}] is symbol {}, which the machine does not have", where, k, si[k]));
    if (count[k] <= 0) continue;
    // Compared with the room left instead of adding to the position, which could overflow an int
    // for a huge count. With 30 cells and 28 laid, a run of 3 fails because only 2 are left.
    if (count[k] > length - at)
      return Fail(fault, fmt::format("{}: \"COUNT\"[{}] runs past the strip's {} cells", where, k, length));
    // Symbols 4 and 7 with counts 2 and 1 lay 4, 4, 7.
    for (int n = 0; n < count[k]; ++n) strips(reel, at++) = si[k];
  }
  if (at == 0) return Fail(fault, fmt::format("{}: \"COUNT\" lays no cell (every run is 0 or less)", where));
  return true;
}

}  // namespace

std::optional<IntGrid> Read(std::string_view text, std::string_view resource, int reels, int length,
                            const std::vector<int>& symbols, std::string& fault) {
  // Cleared so that a message from an earlier call does not outlive a successful read.
  fault.clear();
  const auto json = plat::TryParseJson(text, resource);
  if (!json) {
    fault = fmt::format("{}: not JSON", resource);
    return std::nullopt;
  }
  if (!json->is_array()) {
    fault = fmt::format("{}: expected an array of reels, found {}", resource, json->type_name());
    return std::nullopt;
  }
  // Has to hold before the loop below, which indexes the array by reel number.
  if (static_cast<int>(json->size()) != reels) {
    fault = fmt::format("{}: {} reels, the machine has {}", resource, json->size(), reels);
    return std::nullopt;
  }
  // Cells beyond a reel's last run keep this 0. A length of 0 or less gives no columns, so the
  // first positive run is reported as too long.
  IntGrid strips(reels, length, 0);
  for (int r = 0; r < reels; ++r)
    if (!ReadReel((*json)[static_cast<size_t>(r)], resource, r, symbols, strips, fault)) return std::nullopt;
  return strips;
}

std::optional<IntGrid> Load(const std::string& resource, int reels, int length, const std::vector<int>& symbols,
                            std::string& fault) {
  const auto* asset = plat::Resources::Load<plat::TextAsset>(resource);
  if (!asset) {
    fault = fmt::format("{}: the strip table is missing", resource);
    return std::nullopt;
  }
  return Read(asset->text, resource, reels, length, symbols, fault);
}

}  // namespace run_strips
