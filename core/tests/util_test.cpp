#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Util.h"
#include "plat/clock.h"
#include "plat/log.h"

namespace {

struct ShortCase {
  uint64_t number;
  std::string shortCheckOn;   // ShortFormatNumber, minimum-length check on
  std::string shortCheckOff;  // ShortFormatNumber, check off
  std::string zeroCheckOff;   // ShortFormatNumberZero, check off
  std::string longShort;      // Long_ShortFormatNumber
};

// Budget 5, no currency: with the check on the threshold is 7, so one truncated decimal shows.
TEST(UtilFormat, ShortFormsAtBudgetFive) {
  const std::vector<ShortCase> cases = {
      {999, "999", "999", "999", "999"},
      {1'000, "1,000", "1,000", "1,000", "1,000"},
      {12'345, "12.3K", "12.34K", "12.34K", "12K"},
      {1'234'567, "1.2M", "1.23M", "1.23M", "1M"},
      {1'000'000'000'000ULL, "1T", "1T", "1.00T", "1T"},
      {1'234'567'890'123ULL, "1.2T", "1.23T", "1.23T", "1T"},
      {12'000, "12K", "12K", "12.00K", "12K"},
      {12'050, "12K", "12.05K", "12.05K", "12K"},
      {999'999'999, "999.9M", "999.99M", "999.99M", "999M"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(Util::ShortFormatNumber(c.number, 5, false, false, true), c.shortCheckOn);
    EXPECT_EQ(Util::ShortFormatNumber(c.number, 5, false, false, false), c.shortCheckOff);
    EXPECT_EQ(Util::ShortFormatNumberZero(c.number, 5, false, false, false), c.zeroCheckOff);
    EXPECT_EQ(Util::Long_ShortFormatNumber(c.number, 5, false, false, false), c.longShort);
  }
}

struct BudgetCase {
  uint64_t number;
  int length;
  bool currency;
  bool check;
  std::string shortText;
  std::string longText;
};

TEST(UtilFormat, BudgetsAndCurrency) {
  const std::vector<BudgetCase> cases = {
      // Win counters: 19 characters hold every number up to 999,999,999,999,999 in full.
      {999'999'999'999'999ULL, 19, false, true, "999,999,999,999,999", "999,999,999,999,999"},
      {1'000'000'000'000'000ULL, 19, false, true, "1,000T", "1,000,000,000,000K"},
      // The fit test of the long form counts three characters per division of the full text.
      {1'000, 4, false, false, "1K", "1K"},
      {1'234'567'890, 7, false, false, "1.23B", "1,234M"},
      // Currency raises the one-decimal threshold from 7 to 8 characters.
      {1'234'567, 7, false, true, "1.23M", "1,234K"},
      {1'234'567, 7, true, true, "$1.2M", "$1,234K"},
      {1'234'567, 8, true, true, "$1.23M", "$1,234K"},
      {1'234'567, 10, true, true, "$1,234,567", "$1,234,567"},
      // A budget too small for a three-digit number yields 0 (no unit below a thousand).
      {999, 2, false, false, "0", "0K"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << " len " << c.length << " cur " << c.currency);
    EXPECT_EQ(Util::ShortFormatNumber(c.number, c.length, c.currency, false, c.check), c.shortText);
    EXPECT_EQ(Util::Long_ShortFormatNumber(c.number, c.length, c.currency, false, c.check), c.longText);
  }
}

TEST(UtilFormat, ConversionToUnsigned) {
  plat::LogCapture cap;
  // Floating-point amounts round to the nearest integer, ties to even.
  EXPECT_EQ(Util::Long_ShortFormatNumber(2.5, 30, false, false, false), "2");
  EXPECT_EQ(Util::Long_ShortFormatNumber(3.5, 30, false, false, false), "4");
  EXPECT_EQ(Util::ShortFormatNumber(1234.6f, 30, false, false, false), "1,235");
  EXPECT_EQ(Util::AddComma(1'234'567.5), "1,234,568");
  EXPECT_EQ(Util::AddComma(int64_t{9'876'543'210}), "9,876,543,210");
  EXPECT_EQ(cap.warnings(), 0);

  // A negative amount is never converted blindly: it is logged and shown as 0.
  EXPECT_EQ(Util::Long_ShortFormatNumber(-5, 30, false, false, false), "0");
  EXPECT_EQ(Util::AddComma(-1), "0");
  EXPECT_EQ(Util::AddComma(-2.0), "0");
  EXPECT_EQ(Util::ShortFormatNumber(-1e9f, 5, false, false, false), "0");
  EXPECT_EQ(cap.count(plat::LogLevel::Warning, "Util.ToUInt64()"), 4);
}

TEST(UtilEase, SinglePrecisionStep) {
  // 2^24 + 1 is not a single-precision value: the ease computes in single precision, so the last
  // step lands one short.
  EXPECT_EQ(Util::EaseLinear(1.0f, uint64_t{0}, uint64_t{16'777'217}, 1.0f), 16'777'216u);
  EXPECT_EQ(Util::EaseLinear(0.5f, uint64_t{100}, uint64_t{1'000}, 1.0f), 600u);
  EXPECT_EQ(Util::EaseLinear(0.0f, uint64_t{7}, uint64_t{1'000}, 2.0f), 7u);
  EXPECT_EQ(Util::EaseLinear(0.5f, 10, -7, 1.0f), 7);  // truncated toward zero
  // A zero duration ends the count at once; a negative time stays at the start. Both are logged.
  plat::LogCapture cap;
  EXPECT_EQ(Util::EaseLinear(1.0f, uint64_t{5}, uint64_t{10}, 0.0f), 15u);
  EXPECT_EQ(Util::EaseLinear(-1.0f, uint64_t{5}, uint64_t{10}, 1.0f), 5u);
  EXPECT_EQ(cap.count(plat::LogLevel::Warning, "Util.EaseLinear()"), 2);
}

TEST(UtilClock, UnixSecondsFromThePlatformClock) {
  plat::ManualClock clock(plat::DateTimeUtc::FromUnixSeconds(1'700'000'000).AddSeconds(0.75));
  plat::Clock::SetCurrent(&clock);
  EXPECT_EQ(Util::GetUnixEpochTime(), 1'700'000'000);
  clock.Advance(1200);
  EXPECT_EQ(Util::GetUnixEpochTime(), 1'700'001'200);
  plat::Clock::SetCurrent(nullptr);
}

struct CooldownCase {
  const char* name;
  int64_t lastTime;
  int64_t expected;
};

// A stored stamp may be anything: the remaining time stays within one cooldown and never wraps.
TEST(UtilClock, CooldownRemainingStaysWithinOneCooldown) {
  constexpr int64_t kNow = 1'700'000'000;
  const CooldownCase cases[] = {
      {"just claimed", kNow, 1200},
      {"claimed 100 s ago", kNow - 100, 1100},
      {"claimed exactly one cooldown ago", kNow - 1200, 0},
      {"claimed long ago", kNow - 1'000'000, 0},
      {"stamp in the future", kNow + 1'000'000'000, 1200},
      {"smallest stamp", INT64_MIN, 0},
      {"largest stamp", INT64_MAX, 1200},
  };
  for (const CooldownCase& c : cases) EXPECT_EQ(Util::CooldownRemaining(c.lastTime, kNow, 1200), c.expected) << c.name;
}

}  // namespace
