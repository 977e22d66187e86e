#pragma once
// UTC date-times as 100 ns ticks since 0001-01-01T00:00:00Z, and the clock the game reads them from.
// The game never reads the system time directly: Clock::Now() goes to the clock installed by the
// engine (SimClock headless, SystemClock windowed), so tests control "now".
#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct DateTimeUtc {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  // Ticks of 1970-01-01T00:00:00Z.
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  // Ticks of 9999-12-31T23:59:59.9999999Z, the last representable instant.
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

  int64_t ticks = 0;

  static constexpr DateTimeUtc MinValue() { return DateTimeUtc{0}; }
  static constexpr DateTimeUtc MaxValue() { return DateTimeUtc{kMaxTicks}; }

  // Out-of-range inputs are clamped to [MinValue, MaxValue] with a logged error.
  static DateTimeUtc FromUnixSeconds(int64_t seconds);
  // A calendar date and time of day; nullopt (and a logged error) for an invalid date or time.
  static std::optional<DateTimeUtc> FromParts(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                                              int second = 0);
  // "YYYY-MM-DDTHH:MM:SS[.fffffff]Z" (1 to 7 fraction digits). nullopt for anything else.
  static std::optional<DateTimeUtc> ParseIso(std::string_view text);

  // Whole seconds since the Unix epoch, rounded towards negative infinity.
  int64_t ToUnixSeconds() const;
  bool valid() const { return ticks >= 0 && ticks <= kMaxTicks; }

  std::chrono::year_month_day Date() const;
  int Year() const;
  unsigned Month() const;  // 1..12
  unsigned Day() const;    // 1..31
  int Hour() const;
  int Minute() const;
  int Second() const;
  // Midnight of the same day.
  DateTimeUtc StartOfDay() const { return DateTimeUtc{ticks - ticks % kTicksPerDay}; }

  // Results outside [MinValue, MaxValue] are clamped with a logged error.
  DateTimeUtc AddDays(int days) const;
  DateTimeUtc AddSeconds(double seconds) const;  // rounded to the nearest tick
  DateTimeUtc AddTicks(int64_t delta) const;

  // "2026-12-18T13:15:00Z"; the 7-digit fraction is printed only when it is not zero.
  std::string ToIso() const;
  // "20261218T131500Z": used in file names.
  std::string ToCompactIso() const;

  auto operator<=>(const DateTimeUtc&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTimeUtc UtcNow() = 0;

  // The clock Now() reads. nullptr restores the process default (the system clock).
  static void SetCurrent(Clock* clock);
  static Clock* Current();
  static DateTimeUtc Now();
};

// The wall clock.
class SystemClock : public Clock {
 public:
  DateTimeUtc UtcNow() override;
};

// Stands still until told otherwise: date edges in tests (31 January, midnight).
class ManualClock : public Clock {
 public:
  explicit ManualClock(DateTimeUtc start = DateTimeUtc::MinValue()) : now_(start) {}
  DateTimeUtc UtcNow() override { return now_; }
  void Set(DateTimeUtc t) { now_ = t; }
  void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }

 private:
  DateTimeUtc now_;
};

// base + elapsedSeconds(): the engine passes its unscaled game time, so advancing frames advances
// wall time together with game time ("100 s later the button is ready").
class SimClock : public Clock {
 public:
  SimClock(DateTimeUtc base, std::function<double()> elapsedSeconds)
      : base_(base), elapsed_(std::move(elapsedSeconds)) {}
  DateTimeUtc UtcNow() override { return elapsed_ ? base_.AddSeconds(elapsed_()) : base_; }
  DateTimeUtc base() const { return base_; }

 private:
  DateTimeUtc base_;
  std::function<double()> elapsed_;
};

}  // namespace plat
