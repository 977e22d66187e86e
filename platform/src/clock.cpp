/*
 * Converts between a count of 100-nanosecond ticks since 0001-01-01 and calendar dates, Unix
 * seconds and ISO text. Calendar work goes through std::chrono's day count, shifted by
 * kDaysToUnixEpoch, while the time of day is plain tick arithmetic. Parts or text that form no
 * valid date give nullopt, whereas arithmetic that leaves the supported range is logged and
 * clamped. The current time comes from a replaceable clock: Now asks the one SetCurrent installed,
 * or the system clock when there is none.
 */
#include "plat/clock.h"

#include <cmath>

#include <fmt/format.h>

#include "plat/log.h"

namespace plat {
namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kDaysToUnixEpoch = 719'162;

Clock*& currentClock() {
  static Clock* c = nullptr;
  return c;
}

DateTimeUtc Clamped(long double ticks, std::string_view method) {
  // NaN needs its own test because every ordering comparison with it is false, so it would
  // otherwise reach the integer cast below.
  if (std::isnan(ticks) || ticks < 0 || ticks > static_cast<long double>(DateTimeUtc::kMaxTicks)) {
    Log::Error(fmt::format("DateTimeUtc.{}():: result is outside 0001-01-01..9999-12-31; clamped", method));
    if (std::isnan(ticks) || ticks < 0) return DateTimeUtc::MinValue();
    return DateTimeUtc::MaxValue();
  }
  return DateTimeUtc{static_cast<int64_t>(ticks)};
}

int64_t DayNumber(const DateTimeUtc& t) { return t.ticks / DateTimeUtc::kTicksPerDay; }
int64_t TimeOfDay(const DateTimeUtc& t) { return t.ticks % DateTimeUtc::kTicksPerDay; }

// Reads exactly n digits and writes out only on success. Signs and spaces are refused, so a parsed
// value cannot be negative.
bool ReadDigits(std::string_view s, size_t pos, size_t n, int& out) {
  if (pos + n > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

}  // namespace

DateTimeUtc DateTimeUtc::FromUnixSeconds(int64_t seconds) {
  // Ticks span about ±3.2e11 seconds, far inside int64 once multiplied in long double.
  long double t = static_cast<long double>(kUnixEpochTicks) + static_cast<long double>(seconds) * kTicksPerSecond;
  if (t < 0 || t > static_cast<long double>(kMaxTicks)) return Clamped(t, "FromUnixSeconds");
  // The product is formed in int64 here, after the range test in long double has ruled out
  // overflow.
  return DateTimeUtc{kUnixEpochTicks + seconds * kTicksPerSecond};
}

std::optional<DateTimeUtc> DateTimeUtc::FromParts(int year, unsigned month, unsigned day, int hour, int minute,
                                                  int second) {
  std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  // ok() knows the month lengths, so 2023-02-29 is refused. A second of 60 is refused too.
  if (year < 1 || year > 9999 || !ymd.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59) {
    Log::Error(fmt::format("DateTimeUtc.FromParts():: invalid date-time {:04}-{:02}-{:02} {:02}:{:02}:{:02}", year,
                           month, day, hour, minute, second));
    return std::nullopt;
  }
  int64_t days = std::chrono::sys_days(ymd).time_since_epoch().count() + kDaysToUnixEpoch;
  int64_t secs = int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
  return DateTimeUtc{days * kTicksPerDay + secs * kTicksPerSecond};
}

std::optional<DateTimeUtc> DateTimeUtc::ParseIso(std::string_view s) {
  int y, mo, d, h, mi, se;
  // The shortest accepted text, such as 2024-01-31T08:05:09Z, has 20 characters. Testing that
  // first keeps the fixed indexes here and s[19] below in bounds.
  if (s.size() < 20 || !ReadDigits(s, 0, 4, y) || s[4] != '-' || !ReadDigits(s, 5, 2, mo) || s[7] != '-' ||
      !ReadDigits(s, 8, 2, d) || s[10] != 'T' || !ReadDigits(s, 11, 2, h) || s[13] != ':' ||
      !ReadDigits(s, 14, 2, mi) || s[16] != ':' || !ReadDigits(s, 17, 2, se)) {
    return std::nullopt;
  }
  size_t pos = 19;
  int64_t fraction = 0;
  if (s[pos] == '.') {
    size_t start = ++pos;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
    size_t n = pos - start;
    if (n < 1 || n > 7) return std::nullopt;
    // Pads the fraction on the right to seven digits, which makes it a tick count: .25 becomes
    // 2500000.
    for (size_t i = 0; i < 7; ++i) fraction = fraction * 10 + (i < n ? s[start + i] - '0' : 0);
  }
  // The length comparison comes first because the digits may run to the end of the text, where
  // s[pos] would be out of bounds.
  if (pos + 1 != s.size() || s[pos] != 'Z') return std::nullopt;
  std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                                  std::chrono::day{static_cast<unsigned>(d)}};
  if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || se > 59) return std::nullopt;
  int64_t days = std::chrono::sys_days(ymd).time_since_epoch().count() + kDaysToUnixEpoch;
  return DateTimeUtc{days * kTicksPerDay + (int64_t{h} * 3600 + mi * 60 + se) * kTicksPerSecond + fraction};
}

int64_t DateTimeUtc::ToUnixSeconds() const {
  int64_t d = ticks - kUnixEpochTicks;
  int64_t q = d / kTicksPerSecond;
  // Division truncates toward zero, so times before 1970 need a step down to reach the floor. One
  // tick before the epoch gives d = -1 and q = 0, which becomes -1.
  if (d % kTicksPerSecond < 0) --q;
  return q;
}

std::chrono::year_month_day DateTimeUtc::Date() const {
  return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{DayNumber(*this) - kDaysToUnixEpoch}}};
}

int DateTimeUtc::Year() const { return static_cast<int>(Date().year()); }
unsigned DateTimeUtc::Month() const { return static_cast<unsigned>(Date().month()); }
unsigned DateTimeUtc::Day() const { return static_cast<unsigned>(Date().day()); }
int DateTimeUtc::Hour() const { return static_cast<int>(TimeOfDay(*this) / (3600 * kTicksPerSecond)); }
int DateTimeUtc::Minute() const { return static_cast<int>(TimeOfDay(*this) / (60 * kTicksPerSecond) % 60); }
int DateTimeUtc::Second() const { return static_cast<int>(TimeOfDay(*this) / kTicksPerSecond % 60); }

DateTimeUtc DateTimeUtc::AddDays(int days) const {
  return Clamped(static_cast<long double>(ticks) + static_cast<long double>(days) * kTicksPerDay, "AddDays");
}

DateTimeUtc DateTimeUtc::AddSeconds(double seconds) const {
  if (!std::isfinite(seconds)) return Clamped(std::nanl(""), "AddSeconds");
  // Rounds to the nearest tick, since a decimal such as 0.3 is stored slightly low and truncation
  // could lose a tick.
  long double delta = std::round(static_cast<long double>(seconds) * kTicksPerSecond);
  return Clamped(static_cast<long double>(ticks) + delta, "AddSeconds");
}

DateTimeUtc DateTimeUtc::AddTicks(int64_t delta) const {
  return Clamped(static_cast<long double>(ticks) + static_cast<long double>(delta), "AddTicks");
}

std::string DateTimeUtc::ToIso() const {
  auto ymd = Date();
  std::string out =
      fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), Hour(), Minute(), Second());
  int64_t fraction = ticks % kTicksPerSecond;
  // Zero padding keeps the place value: 2500000 ticks print as .2500000, which ParseIso reads back
  // to the same count.
  if (fraction != 0) out += fmt::format(".{:07}", fraction);
  out += 'Z';
  return out;
}

std::string DateTimeUtc::ToCompactIso() const {
  auto ymd = Date();
  return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), Hour(), Minute(), Second());
}

// The pointer is kept without taking ownership, so the clock must outlive its use here. Passing
// null brings back the system clock.
void Clock::SetCurrent(Clock* clock) { currentClock() = clock; }

Clock* Clock::Current() {
  static SystemClock system;
  Clock* c = currentClock();
  return c ? c : &system;
}

DateTimeUtc Clock::Now() { return Current()->UtcNow(); }

DateTimeUtc SystemClock::UtcNow() {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
  return DateTimeUtc{DateTimeUtc::kUnixEpochTicks + ns.count() / 100};
}

}  // namespace plat
