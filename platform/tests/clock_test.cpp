/*
 * Checks DateTimeUtc arithmetic, its ISO text and its limits, then the Clock facade that hands out
 * the current time. Times are tick counts from the start of year 1, and the tests move between
 * ticks, Unix seconds, calendar parts and text to see that these agree. Results outside years 1 to
 * 9999 are clamped and logged. The facade test installs a manual clock, then a simulated one, and
 * finally goes back to the wall clock.
 */
#include <gtest/gtest.h>

#include <climits>

#include "plat/clock.h"
#include "plat/log.h"

namespace plat {
namespace {

// Parses a time that the test expects to be valid. On bad text it records a failure and returns
// MinValue, so the calling test carries on instead of reading an empty optional.
DateTimeUtc At(std::string_view iso) {
  auto t = DateTimeUtc::ParseIso(iso);
  EXPECT_TRUE(t.has_value()) << iso;
  return t.value_or(DateTimeUtc::MinValue());
}

TEST(DateTimeUtc, UnixSecondsRoundTripAndPrint) {
  struct Case {
    int64_t seconds;
    const char* iso;
  };
  // The last two rows are the ends of the supported range; the first of them is tick 0, as checked
  // after the loop.
  const std::vector<Case> cases = {
      {0, "1970-01-01T00:00:00Z"},
      {-1, "1969-12-31T23:59:59Z"},
      {951782400, "2000-02-29T00:00:00Z"},
      {1769903999, "2026-01-31T23:59:59Z"},
      {-62135596800, "0001-01-01T00:00:00Z"},
      {253402300799, "9999-12-31T23:59:59Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iso);
    DateTimeUtc t = DateTimeUtc::FromUnixSeconds(c.seconds);
    EXPECT_EQ(t.ToIso(), c.iso);
    EXPECT_EQ(t.ToUnixSeconds(), c.seconds);
    EXPECT_EQ(At(c.iso), t);
  }
  EXPECT_EQ(DateTimeUtc::FromUnixSeconds(-62135596800).ticks, 0);
  // Floor, not truncation: one tick before the epoch is second -1.
  EXPECT_EQ(DateTimeUtc{DateTimeUtc::kUnixEpochTicks - 1}.ToUnixSeconds(), -1);
}

TEST(DateTimeUtc, MinValueIsFirstOfJanuaryYearOne) {
  const DateTimeUtc min = DateTimeUtc::MinValue();
  EXPECT_EQ(min.ticks, 0);
  EXPECT_EQ(min.Year(), 1);
  EXPECT_EQ(min.Month(), 1u);
  EXPECT_EQ(min.Day(), 1u);
  EXPECT_EQ(min.Date(), std::chrono::year_month_day(std::chrono::year(1), std::chrono::January, std::chrono::day(1)));
  EXPECT_EQ(min.ToIso(), "0001-01-01T00:00:00Z");
  EXPECT_LT(min, DateTimeUtc::FromUnixSeconds(0));
}

TEST(DateTimeUtc, DatePartsAcrossMonthYearAndLeapEdges) {
  struct Case {
    const char* start;
    double addSeconds;
    int addDays;
    int y;
    unsigned mo, d;
    int h, mi, s;
  };
  // Each row adds either seconds or days, with the other at zero. In the last row 10:20:30 less
  // ten and a half hours passes midnight and lands at 23:50:30 on the day before.
  const std::vector<Case> cases = {
      {"2026-01-31T23:59:59Z", 1, 0, 2026, 2, 1, 0, 0, 0},  // 31 January to 1 February at midnight
      {"2026-01-31T12:00:00Z", 0, 1, 2026, 2, 1, 12, 0, 0},
      {"2024-02-28T00:00:00Z", 0, 1, 2024, 2, 29, 0, 0, 0},  // leap day
      {"2024-02-29T23:59:59Z", 1, 0, 2024, 3, 1, 0, 0, 0},
      {"2023-02-28T00:00:00Z", 0, 1, 2023, 3, 1, 0, 0, 0},         // no leap day
      {"2100-02-28T00:00:00Z", 0, 1, 2100, 3, 1, 0, 0, 0},         // century, not leap
      {"2000-02-28T00:00:00Z", 0, 1, 2000, 2, 29, 0, 0, 0},        // 400-year leap
      {"2026-12-31T23:59:59Z", 0.5, 0, 2026, 12, 31, 23, 59, 59},  // half a second stays in the year
      {"2026-12-31T23:59:59Z", 1, 0, 2027, 1, 1, 0, 0, 0},
      {"2026-03-01T00:00:00Z", 0, -1, 2026, 2, 28, 0, 0, 0},
      {"2026-06-15T10:20:30Z", -3600.0 * 10.5, 0, 2026, 6, 14, 23, 50, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    DateTimeUtc t = At(c.start).AddSeconds(c.addSeconds).AddDays(c.addDays);
    EXPECT_EQ(t.Year(), c.y);
    EXPECT_EQ(t.Month(), c.mo);
    EXPECT_EQ(t.Day(), c.d);
    EXPECT_EQ(t.Hour(), c.h);
    EXPECT_EQ(t.Minute(), c.mi);
    EXPECT_EQ(t.Second(), c.s);
    // StartOfDay must drop the time of day and keep the date, so it equals the time built from the
    // year, month and day alone.
    EXPECT_EQ(t.StartOfDay(), *DateTimeUtc::FromParts(c.y, c.mo, c.d));
  }
}

TEST(DateTimeUtc, ParseIsoAcceptsOnlyTheExactForm) {
  // Half a second is 5,000,000 ticks, so a tick is 100 nanoseconds and seven fraction digits are
  // the finest a time can hold. That is why the eight-digit fraction below is refused.
  EXPECT_EQ(At("2026-12-18T13:15:00.5Z").ticks - At("2026-12-18T13:15:00Z").ticks, 5'000'000);
  EXPECT_EQ(At("2026-12-18T13:15:00.0000001Z").ToIso(), "2026-12-18T13:15:00.0000001Z");
  EXPECT_EQ(DateTimeUtc::FromUnixSeconds(1).AddTicks(1).ToCompactIso(), "19700101T000001Z");
  // "+026" has the right width for a year, so it checks that a sign is not taken for a digit. The
  // lowercase z and the space in place of T check that near forms are refused as well.
  for (const char* bad :
       {"", "2026-12-18", "2026-12-18T13:15:00", "2026-12-18T13:15:00z", "2026-12-18 13:15:00Z", "2026-02-30T00:00:00Z",
        "2026-13-01T00:00:00Z", "2026-01-01T24:00:00Z", "2026-01-01T00:60:00Z", "2026-01-01T00:00:60Z",
        "0000-01-01T00:00:00Z", "2026-01-01T00:00:00.Z", "2026-01-01T00:00:00.12345678Z", "2026-01-01T00:00:00Zx",
        "+026-01-01T00:00:00Z"}) {
    EXPECT_FALSE(DateTimeUtc::ParseIso(bad).has_value()) << bad;
  }
}

TEST(DateTimeUtc, OutOfRangeResultsClampWithAnError) {
  LogCapture cap;
  EXPECT_EQ(DateTimeUtc::MaxValue().AddSeconds(1), DateTimeUtc::MaxValue());
  EXPECT_EQ(DateTimeUtc::MinValue().AddDays(-1), DateTimeUtc::MinValue());
  EXPECT_EQ(DateTimeUtc::FromUnixSeconds(INT64_MIN), DateTimeUtc::MinValue());
  EXPECT_EQ(DateTimeUtc::FromUnixSeconds(INT64_MAX), DateTimeUtc::MaxValue());
  EXPECT_EQ(DateTimeUtc::MinValue().AddSeconds(std::numeric_limits<double>::quiet_NaN()), DateTimeUtc::MinValue());
  EXPECT_FALSE(DateTimeUtc::FromParts(2026, 2, 29).has_value());
  // The six errors are the five clamped results above plus the refused 29 February 2026.
  EXPECT_EQ(cap.errors(), 6);
}

TEST(Clock, FacadeRoutesToTheInstalledClock) {
  ManualClock manual(At("2026-01-31T23:59:00Z"));
  double elapsed = 0;
  // The simulated clock calls the lambda for its elapsed seconds, and the lambda captures by
  // reference, so changing the variable is enough to move the time on.
  SimClock sim(At("2026-05-01T00:00:00Z"), [&] { return elapsed; });

  Clock::SetCurrent(&manual);
  EXPECT_EQ(Clock::Now(), At("2026-01-31T23:59:00Z"));
  manual.Advance(60);
  EXPECT_EQ(Clock::Now(), At("2026-02-01T00:00:00Z"));
  manual.Set(At("2030-01-01T00:00:00Z"));
  EXPECT_EQ(Clock::Now().Year(), 2030);

  Clock::SetCurrent(&sim);
  EXPECT_EQ(Clock::Now(), At("2026-05-01T00:00:00Z"));
  elapsed = 100.25;
  // 100.25 seconds after midnight is one minute and 40.25 seconds.
  EXPECT_EQ(Clock::Now(), At("2026-05-01T00:01:40.25Z"));

  // The facade refers to the installed clock and does not copy it, as the calls to manual above
  // show. Both clocks are locals, so it must let go of them before the test ends.
  Clock::SetCurrent(nullptr);
  EXPECT_GE(Clock::Now().Year(), 2024);  // the wall clock again
}

}  // namespace
}  // namespace plat
