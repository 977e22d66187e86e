/*
 * Formats text with numbered items such as {0} or {1:N2}, covering a small set of number formats.
 * FormatArgs scans the text and hands each item to FormatOne, which turns numbers into a Decimal,
 * rounds that in base ten and lays out the digits. Working on decimal digits keeps binary
 * floating-point error out of the rounding. Strings, bools and items without a format skip this
 * and go through Plain. An error anywhere is logged, and the caller gets the unchanged format
 * string back.
 */
#include "plat/csformat.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "plat/log.h"

namespace plat::cs {
namespace {

// |value| = 0.d1d2d3... x 10^point; `digits` has no leading or trailing zeros (empty for zero).
struct Decimal {
  bool negative = false;
  // Digits and point together give the value: 123.4 is "1234" with point 3, and 0.05 is "5" with
  // point -1.
  std::string digits;
  int point = 0;

  bool isZero() const { return digits.empty(); }

  void trim() {
    size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos) {
      digits.clear();
      point = 0;
      return;
    }
    // Each leading zero removed moves the point one place left, so the value stays the same.
    // Trailing zeros carry no value and leave the point alone.
    digits.erase(0, lead);
    point -= static_cast<int>(lead);
    digits.erase(digits.find_last_not_of('0') + 1);
  }

  // Keeps `decimals` digits after the point, rounding half away from zero.
  void round(int decimals) {
    // Counts how many stored digits survive. For 2.675 at two decimals it is 1 + 2 = 3, so the
    // digit at index 3 decides the rounding and the result is 2.68.
    const long keep = long{point} + decimals;
    if (keep >= static_cast<long>(digits.size())) return;
    // The first dropped place is then a zero ahead of the stored digits, so the value rounds to
    // zero, as 0.0005 does at two decimals.
    if (keep < 0) {
      digits.clear();
      point = 0;
      return;
    }
    const bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (up) {
      size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      // The carry ran through every kept digit, or none were kept. 9.995 at two decimals turns
      // "999" into "1000" with point 2, which is 10; 0.005 turns "" into "1", which is 0.01.
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        ++point;
      } else {
        ++digits[i - 1];
      }
    }
    trim();
  }

  // The digits before the point, without leading zeros ("" for a value below 1).
  std::string integerDigits() const {
    if (point <= 0) return {};
    std::string s = digits.substr(0, std::min(digits.size(), static_cast<size_t>(point)));
    // Restores the zeros that trim removed: "12" with point 4 gives "1200".
    s.append(static_cast<size_t>(point) - s.size(), '0');
    return s;
  }

  // Exactly n digits after the point.
  std::string fractionDigits(int n) const {
    std::string s;
    for (int i = 0; i < n; ++i) {
      // A negative index stands for a zero between the point and the first stored digit, so 0.05
      // gives '0' and then '5'.
      const long idx = long{point} + i;
      s += idx >= 0 && idx < static_cast<long>(digits.size()) ? digits[static_cast<size_t>(idx)] : '0';
    }
    return s;
  }
};

Decimal FromUnsigned(uint64_t u, bool negative) {
  Decimal d;
  d.negative = negative;
  d.digits = std::to_string(u);
  d.point = static_cast<int>(d.digits.size());
  d.trim();
  return d;
}

// `significant` digits of a finite floating value, correctly rounded.
Decimal FromFloating(double v, int significant) {
  Decimal d;
  d.negative = std::signbit(v);
  const std::string s = fmt::format("{:.{}e}", std::fabs(v), significant - 1);  // "d.ddde+XX"
  const size_t e = s.find('e');
  // Joins the digits on both sides of the point. With no fraction, 'e' sits at index 1 and there
  // is nothing to append.
  d.digits = s.substr(0, 1) + (e > 2 ? s.substr(2, e - 2) : std::string());
  // Scientific notation has one digit before the point and Decimal has none, hence the added 1:
  // 1.234e+02 becomes 0.1234 x 10^3.
  d.point = std::stoi(s.substr(e + 1)) + 1;
  d.trim();
  return d;
}

struct Number {
  std::optional<Decimal> dec;  // nullopt for NaN and infinities
  std::string special;
};

// Bools and strings leave both fields empty, so FormatOne has to deal with them before calling
// this.
Number ToNumber(const Arg& a) {
  Number n;
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int64_t>) {
          // Negating in unsigned arithmetic also works for the smallest int64, whose magnitude
          // does not fit in int64.
          const uint64_t mag = v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
          n.dec = FromUnsigned(mag, v < 0);
        } else if constexpr (std::is_same_v<T, uint64_t>) {
          n.dec = FromUnsigned(v, false);
        } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
          if (std::isnan(v))
            n.special = "NaN";
          else if (std::isinf(v))
            n.special = v < 0 ? "-Infinity" : "Infinity";
          else
            n.dec = FromFloating(double{v}, std::is_same_v<T, double> ? 15 : 7);
        }
      },
      a.v);
  return n;
}

std::string Grouped(const std::string& intDigits) {
  std::string s = intDigits.empty() ? std::string("0") : intDigits;
  std::string out;
  const size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes in wherever the number of digits still to come is a multiple of three, so
    // 1234567 becomes 1,234,567.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += s[i];
  }
  return out;
}

std::string Floating(std::string s) {
  if (s == "inf") return "Infinity";
  if (s == "-inf") return "-Infinity";
  if (s == "nan" || s == "-nan") return "NaN";
  if (size_t e = s.find('e'); e != std::string::npos) s[e] = 'E';
  return s;
}

std::string Plain(const Arg& a) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>)
          return v ? "True" : "False";
        else if constexpr (std::is_same_v<T, std::string_view>)
          return std::string(v);
        else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>)
          return Floating(fmt::format("{}", v));
        else
          return std::to_string(v);
      },
      a.v);
}

// Formats one argument; nullopt for a format this code does not know.
std::optional<std::string> FormatOne(const Arg& a, std::string_view spec) {
  if (spec.empty() || std::holds_alternative<std::string_view>(a.v) || std::holds_alternative<bool>(a.v)) {
    return Plain(a);
  }
  const char kind = spec[0];
  if (kind == 'N' || kind == 'n' || kind == 'C' || kind == 'c') {
    int decimals = 2;
    if (spec.size() > 1) {
      // At most two digits may follow the letter, which limits the decimals to 99. The letter
      // alone means two decimals.
      if (spec.size() > 3) return std::nullopt;
      decimals = 0;
      for (char ch : spec.substr(1)) {
        if (ch < '0' || ch > '9') return std::nullopt;
        decimals = decimals * 10 + (ch - '0');
      }
    }
    Number n = ToNumber(a);
    if (!n.dec) return n.special;
    n.dec->round(decimals);
    std::string out;
    // The sign is decided after rounding, so -0.001 with N2 prints 0.00 and not -0.00.
    if (n.dec->negative && !n.dec->isZero()) out += '-';
    if (kind == 'C' || kind == 'c') out += '$';
    out += Grouped(n.dec->integerDigits());
    if (decimals > 0) out += "." + n.dec->fractionDigits(decimals);
    return out;
  }

  // Custom digit pattern: '0' and '#' with at most one '.'.
  const size_t dot = spec.find('.');
  if (spec.find_first_not_of("0#.") != std::string_view::npos ||
      (dot != std::string_view::npos && spec.find('.', dot + 1) != std::string_view::npos)) {
    return std::nullopt;
  }
  const std::string_view intPat = spec.substr(0, dot);
  const std::string_view fracPat = dot == std::string_view::npos ? std::string_view() : spec.substr(dot + 1);
  const size_t firstZero = intPat.find('0');
  // Every place from the first '0' to the point is mandatory, so "#00" needs two integer digits.
  // On the other side, places up to the last '0' are mandatory. With "00.0#", 5 prints as 05.0.
  const size_t intMin = firstZero == std::string_view::npos ? 0 : intPat.size() - firstZero;
  const size_t lastZero = fracPat.rfind('0');
  const int fracMin = lastZero == std::string_view::npos ? 0 : static_cast<int>(lastZero) + 1;
  const int fracMax = static_cast<int>(fracPat.size());

  Number n = ToNumber(a);
  if (!n.dec) return n.special;
  n.dec->round(fracMax);
  std::string integer = n.dec->integerDigits();
  if (integer.size() < intMin) integer.insert(0, intMin - integer.size(), '0');
  std::string fraction = n.dec->fractionDigits(fracMax);
  while (static_cast<int>(fraction.size()) > fracMin && fraction.back() == '0') fraction.pop_back();
  std::string out;
  if (n.dec->negative && !n.dec->isZero()) out += '-';
  out += integer;
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

}  // namespace

std::string FormatArgs(std::string_view format, const std::vector<Arg>& args) {
  // Whatever has been built up in out is dropped, so an error does not yield half-formatted text.
  auto bad = [&](std::string_view why) {
    Log::Error(fmt::format("cs.Format():: {} in format \"{}\"", why, format));
    return std::string(format);
  };
  std::string out;
  out.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size();) {
    const char ch = format[i];
    if (ch == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      return bad("unmatched '}'");
    }
    if (ch != '{') {
      out += ch;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    const size_t close = format.find('}', i);
    if (close == std::string_view::npos) return bad("unclosed '{'");
    const std::string_view item = format.substr(i + 1, close - i - 1);
    if (item.find('{') != std::string_view::npos) return bad("'{' inside a format item");
    const size_t colon = item.find(':');
    const std::string_view index = item.substr(0, colon);
    const std::string_view spec = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    // Alignment such as {0,5} fails here because of the comma. The six-digit limit also keeps
    // stoul below from overflowing.
    if (index.empty() || index.size() > 6 || index.find_first_not_of("0123456789") != std::string_view::npos) {
      return bad(fmt::format("bad argument index '{}'", index));
    }
    const size_t n = std::stoul(std::string(index));
    if (n >= args.size()) return bad(fmt::format("argument {} missing ({} given)", n, args.size()));
    std::optional<std::string> text = FormatOne(args[n], spec);
    if (!text) return bad(fmt::format("unsupported format '{}' for argument {}", spec, n));
    out += *text;
    i = close + 1;
  }
  return out;
}

}  // namespace plat::cs
