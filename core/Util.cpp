#include "core/Util.h"

#include <cstdlib>

#include <fmt/format.h>

#include "plat/clock.h"
#include "plat/csformat.h"
#include "plat/log.h"

namespace {

std::string FullText(uint64_t n, bool currency) { return plat::cs::Format(currency ? "{0:C0}" : "{0:N0}", n); }

int TextLength(const std::string& s) { return static_cast<int>(s.size()); }

}  // namespace

uint64_t Util::NegativeToZero(double value) {
  plat::Log::Warning(fmt::format("Util.ToUInt64():: negative amount {} shown as 0", value));
  return 0;
}

uint64_t Util::RoundToUInt64(double value) {
  if (std::isnan(value)) {
    plat::Log::Warning("Util.ToUInt64():: amount is not a number, shown as 0");
    return 0;
  }
  const double rounded = std::nearbyint(value);  // default rounding: to nearest, ties to even
  if (rounded < 0) return NegativeToZero(value);
  // 2^64 is the first double above the unsigned 64-bit range.
  if (rounded >= 18446744073709551616.0) {
    plat::Log::Warning(fmt::format("Util.ToUInt64():: amount {} above the 64-bit range, clamped", value));
    return std::numeric_limits<uint64_t>::max();
  }
  return static_cast<uint64_t>(rounded);
}

std::string Util::AddComma(double number) {
  if (!(number >= 0)) return AddComma(RoundToUInt64(number));
  return plat::cs::Format("{0:N0}", number);
}

std::string Util::AddComma(uint64_t number) { return plat::cs::Format("{0:N0}", number); }

std::string Util::LongShort(uint64_t n, int length, bool currency) {
  const std::string s = FullText(n, currency);
  if (TextLength(s) <= length) return s;
  // The fit test uses the full text's length less three characters per division.
  size_t k = 0;
  for (size_t i = 1; i <= 3; ++i) {
    n /= 1000;
    if (TextLength(s) - 3 * static_cast<int>(i) <= length) {
      k = i;
      break;
    }
  }
  if (k == 0) {
    n /= 1000;
    k = 4;
  }
  return FullText(n, currency) + std::string(arrSuffixes[k]);
}

std::string Util::Short(uint64_t n, int length, bool currency, bool minLengthCheck, bool alwaysTwoDigits) {
  const std::string s = FullText(n, currency);
  if (TextLength(s) <= length) return s;

  static constexpr std::array<uint64_t, 4> kUnits{1'000'000'000'000ULL, 1'000'000'000ULL, 1'000'000ULL, 1'000ULL};
  uint64_t unit = 1000;
  size_t k = 0;
  for (size_t i = 0; i < kUnits.size(); ++i) {
    if (n >= kUnits[i]) {
      unit = kUnits[i];
      k = 4 - i;
      break;
    }
  }
  const std::string whole = FullText(n / unit, currency);
  // Below a thousand there is no unit to shorten by: the whole part is 0 and no fraction shows.
  if (k == 0) return whole;

  // The next two digits, truncated, as a fraction 0.00 .. 0.99 in single precision.
  float fraction = static_cast<float>((n % unit) / (unit / 100)) / 100.0f;
  const int threshold = !minLengthCheck ? 0 : (currency ? 8 : 7);
  std::string fractionText;
  if (length < threshold) {
    // One decimal: the plain text of the fraction ("0.34") cut to three characters and read back.
    std::string plain = plat::cs::Format("{0}", fraction);
    if (plain.size() > 3) plain.resize(3);
    fraction = std::strtof(plain.c_str(), nullptr);
    fractionText = plat::cs::Format("{0:.#}", fraction);
  } else {
    fractionText = plat::cs::Format(alwaysTwoDigits ? "{0:.00}" : "{0:.##}", fraction);
  }
  return whole + plat::cs::Format("{0}{1}", fractionText, arrSuffixes[k]);
}

uint64_t Util::EaseLinear(float t, uint64_t b, uint64_t c, float d) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  float step = static_cast<float>(c) * t;
  step = step / d;
  if (std::isinf(step) && step > 0) {
    // A zero duration: the count is over.
    plat::Log::Warning(fmt::format("Util.EaseLinear():: duration {} leaves no time to count, the count ends", d));
    return c > kMax - b ? kMax : b + c;
  }
  if (!(step >= 0.0f)) {
    plat::Log::Warning(
        fmt::format("Util.EaseLinear():: step {} (t={}, d={}) is not an amount, taken as 0", step, t, d));
    return b;
  }
  const uint64_t add = step >= 18446744073709551616.0f ? kMax : static_cast<uint64_t>(step);
  return add > kMax - b ? kMax : b + add;
}

int Util::EaseLinear(float t, int b, int c, float d) {
  float step = static_cast<float>(c) * t;
  step = step / d;
  if (!(std::fabs(step) < 2147483648.0f)) {
    plat::Log::Warning(fmt::format("Util.EaseLinear():: step {} (t={}, d={}) out of range, taken as 0", step, t, d));
    return b;
  }
  const int64_t sum = static_cast<int64_t>(b) + static_cast<int64_t>(step);
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

int64_t Util::GetUnixEpochTime() { return plat::Clock::Now().ToUnixSeconds(); }
