#include "VideoStrips.h"

#include <algorithm>
#include <span>
#include <utility>

#include <fmt/format.h>

#include "plat/json.h"
#include "plat/resources.h"

namespace video {
namespace {

bool Fail(std::string& fault, std::string text) {
  fault = std::move(text);
  return false;
}

// One reel's runs into row `reel` of `strips`.
bool ReadReel(const plat::Json& element, std::string_view resource, int reel, const StripSettings& settings,
              const std::vector<int>& symbols, IntGrid& strips, std::string& fault) {
  const std::string where = fmt::format("{} reel {}", resource, reel + 1);
  if (!element.is_object())
    return Fail(fault, fmt::format("{}: expected an object, found {}", where, element.type_name()));
  std::vector<int> si;
  std::vector<int> count;
  for (auto [key, out] : {std::pair<const char*, std::vector<int>*>{"SI", &si}, {"COUNT", &count}}) {
    const auto it = element.find(key);
    if (it == element.end()) return Fail(fault, fmt::format("{}: \"{}\" is missing", where, key));
    if (!it->is_array()) return Fail(fault, fmt::format("{}: \"{}\" is {}, not an array", where, key, it->type_name()));
    for (size_t k = 0; k < it->size(); ++k) {
      const plat::Json& v = (*it)[k];
      if (!v.is_number_integer())
        return Fail(fault, fmt::format("{}: \"{}\"[{}] is {}, not an integer", where, key, k, v.type_name()));
      out->push_back(v.get<int>());
    }
  }
  if (si.size() != count.size())
    return Fail(fault, fmt::format("{}: \"SI\" has {} entries and \"COUNT\" {}", where, si.size(), count.size()));
  int at = 0;
  for (size_t k = 0; k < si.size(); ++k) {
    if (count[k] <= 0) continue;
    if (std::find(symbols.begin(), symbols.end(), si[k]) == symbols.end())
      return Fail(fault, fmt::format("{}: \"SI\"[{}] is symbol {}, which the machine does not have", where, k, si[k]));
    if (count[k] > settings.length - at)
      return Fail(fault, fmt::format("{}: \"COUNT\"[{}] runs past the strip's {} cells", where, k, settings.length));
    for (int n = 0; n < count[k]; ++n) strips(reel, at++) = si[k];
  }
  const bool skipReel =
      reel < static_cast<int>(settings.skipReels.size()) && settings.skipReels[static_cast<size_t>(reel)];
  if (skipReel) {
    bool other = false;
    for (int p = 0; p < settings.Usable(reel) && !other; ++p) other = strips(reel, p) != settings.skipSymbol;
    if (!other)
      return Fail(fault, fmt::format("{}: \"SI\" holds only symbol {} in the strip's first {} cells, so a window "
                                     "could never be drawn",
                                     where, settings.skipSymbol, settings.Usable(reel)));
  }
  return true;
}

}  // namespace

std::optional<IntGrid> ReadRunStrips(std::string_view text, std::string_view resource, int reels,
                                     const StripSettings& settings, const std::vector<int>& symbols,
                                     std::string& fault) {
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
  if (static_cast<int>(json->size()) != reels) {
    fault = fmt::format("{}: {} reels, the machine has {}", resource, json->size(), reels);
    return std::nullopt;
  }
  for (int r = 0; r < reels; ++r) {
    if (settings.Usable(r) < 1 || settings.Usable(r) > settings.length) {
      fault = fmt::format("{} reel {}: the usable length {} is outside 1 .. {}", resource, r + 1, settings.Usable(r),
                          settings.length);
      return std::nullopt;
    }
  }
  IntGrid strips(reels, settings.length, 0);
  for (int r = 0; r < reels; ++r)
    if (!ReadReel((*json)[static_cast<size_t>(r)], resource, r, settings, symbols, strips, fault)) return std::nullopt;
  return strips;
}

std::optional<IntGrid> LoadRunStrips(const std::string& resource, int reels, const StripSettings& settings,
                                     const std::vector<int>& symbols, std::string& fault) {
  const auto* asset = plat::Resources::Load<plat::TextAsset>(resource);
  if (!asset) {
    fault = fmt::format("{}: the strip table is missing", resource);
    return std::nullopt;
  }
  return ReadRunStrips(asset->text, resource, reels, settings, symbols, fault);
}

void ShuffleStrips(plat::RandomSource& random, const StripSettings& settings, IntGrid& strips) {
  for (int r = 0; r < strips.rows(); ++r) {
    const int usable = std::min(settings.Usable(r), strips.cols());
    if (usable > 0) plat::SwapEachWithDrawn(random, std::span<int>(&strips(r, 0), static_cast<size_t>(usable)));
  }
}

void DrawStripWindow(plat::RandomSource& random, const StripSettings& settings, const IntGrid& strips,
                     IntGrid& window) {
  const int rows = window.rows();
  for (int r = 0; r < strips.rows() && r < window.cols(); ++r) {
    const int usable = std::min(settings.Usable(r), strips.cols());
    const bool skipReel = r < static_cast<int>(settings.skipReels.size()) && settings.skipReels[static_cast<size_t>(r)];
    int p = random.RangeInt(0, usable);
    bool holds = false;
    for (int row = 0; row < rows; ++row) {
      int s = strips(r, p);
      p = (p + 1) % usable;
      // The reader refused a skip reel without another symbol, so this ends.
      while (skipReel && holds && s == settings.skipSymbol) {
        s = strips(r, p);
        p = (p + 1) % usable;
      }
      if (s == settings.skipSymbol) holds = true;
      window(row, r) = s;
    }
  }
}

namespace {
char StripCode(int symbol) {
  if (symbol >= 0 && symbol <= 9) return static_cast<char>('0' + symbol);
  return symbol == 20 ? 'W' : symbol == 21 ? 'F' : symbol == 22 ? 'B' : '?';
}
int StripSymbol(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return c == 'W' ? 20 : c == 'F' ? 21 : c == 'B' ? 22 : -1;
}
}  // namespace

std::string StripsText(const IntGrid& strips) {
  std::string text;
  text.reserve(static_cast<size_t>(strips.rows() * strips.cols()));
  for (int r = 0; r < strips.rows(); ++r)
    for (int p = 0; p < strips.cols(); ++p) text.push_back(StripCode(strips(r, p)));
  return text;
}

bool ReadStripsText(std::string_view text, IntGrid& strips) {
  if (text.size() != static_cast<size_t>(strips.rows() * strips.cols())) return false;
  IntGrid read(strips.rows(), strips.cols());
  size_t k = 0;
  for (int r = 0; r < read.rows(); ++r)
    for (int p = 0; p < read.cols(); ++p) {
      const int s = StripSymbol(text[k++]);
      if (s < 0) return false;
      read(r, p) = s;
    }
  strips = std::move(read);
  return true;
}

}  // namespace video
