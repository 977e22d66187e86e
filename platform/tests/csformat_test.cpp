/*
 * Checks cs::Format, which fills numbered placeholders such as {0:N0} in the manner of C# format
 * strings. One table pairs expected texts with calls covering zero padding, grouping, currency,
 * optional fraction digits, special floating values, text and escaped braces, and none of them may
 * log an error. A second list holds formats that cannot be used; for these the format text itself
 * comes back and one error is logged.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <limits>

#include "plat/csformat.h"
#include "plat/log.h"

namespace plat {
namespace {

// Holds the call as a function instead of its result, so the formatting happens in the loop, after
// the log capture has been set up, and errors it logs are counted.
struct Case {
  std::string expected;
  std::function<std::string()> run;
};

TEST(CsFormat, NumberFormats) {
  using cs::Format;
  // Padding widens but never cuts: "000" turns -1 into -001, with the sign outside the width, and
  // leaves 1234 whole. A '#' digit vanishes when it is a trailing zero, so 2.96 under ".#" rounds
  // to 3.0 and prints "3", while '0' digits stay. Rounding works on the decimal text: the double
  // 0.35 lies slightly below 0.35, yet it gives .4. A value that rounds to nothing, such as
  // -0.001, loses its sign too.
  const std::vector<Case> cases = {
      // zero padding
      {"Lv.05", [] { return Format("Lv.{0:00}", 5); }},
      {"-001", [] { return Format("{0:000}", -1); }},
      {"1234", [] { return Format("{0:000}", 1234); }},
      {"Prefab/021", [] { return Format("Prefab/{0:000}", 21); }},
      {"000", [] { return Format("{0:000}", 0u); }},
      {"03", [] { return Format("{0:00}", 2.5); }},  // halves round away from zero
      {"1H:02M:03S", [] { return Format("{0}H:{1:00}M:{2:00}S", 1, 2, 3); }},
      // group separators
      {"0", [] { return Format("{0:N0}", 0); }},
      {"999", [] { return Format("{0:N0}", 999); }},
      {"1,000", [] { return Format("{0:N0}", 1000); }},
      {"1,234,567", [] { return Format("{0:N0}", 1234567); }},
      {"-1,234", [] { return Format("{0:N0}", -1234); }},
      {"18,446,744,073,709,551,615", [] { return Format("{0:N0}", UINT64_MAX); }},
      {"-9,223,372,036,854,775,808", [] { return Format("{0:N0}", INT64_MIN); }},
      {"1,000,000,000,000", [] { return Format("{0:N0}", 1e12); }},
      {"3", [] { return Format("{0:N0}", 2.5); }},
      {"1,235", [] { return Format("{0:N0}", 1234.5f); }},
      {"1,234.50", [] { return Format("{0:N2}", 1234.5); }},
      // currency
      {"$1,234", [] { return Format("{0:C0}", 1234); }},
      {"$0", [] { return Format("{0:C0}", uint64_t{0}); }},
      {"-$5", [] { return Format("{0:C0}", -5); }},
      {"$12,345,678,901", [] { return Format("{0:C0}", 12345678901ull); }},
      // fractions without a leading zero
      {"1.5", [] { return Format("{0:.##}", 1.5); }},
      {"2", [] { return Format("{0:.##}", 2.0); }},
      {"1.26", [] { return Format("{0:.##}", 1.256); }},
      {".34", [] { return Format("{0:.##}", 0.34f); }},
      {".5", [] { return Format("{0:.##}", 0.5f); }},
      {"", [] { return Format("{0:.##}", 0.0f); }},
      {"1", [] { return Format("{0:.##}", 0.999); }},
      {".3", [] { return Format("{0:.#}", 0.34f); }},
      {".4", [] { return Format("{0:.#}", 0.35); }},  // decimal halves round up, whatever the binary value
      {"3", [] { return Format("{0:.#}", 2.96); }},
      {".00", [] { return Format("{0:.00}", 0.0f); }},
      {".50", [] { return Format("{0:.00}", 0.5f); }},
      {".99", [] { return Format("{0:.00}", 0.99f); }},
      {"12.35", [] { return Format("{0:.00}", 12.345); }},
      {"1.00", [] { return Format("{0:.00}", 0.995); }},
      {"-1.5", [] { return Format("{0:.##}", -1.5); }},
      {"", [] { return Format("{0:.##}", -0.001); }},  // rounds to zero: no sign
      {"7.00", [] { return Format("{0:0.00}", 7); }},
      {"0.1", [] { return Format("{0:0.0#}", 0.1); }},
      // plain text
      {"1.5", [] { return Format("{0}", 1.5f); }},
      {"0.1", [] { return Format("{0}", 0.1f); }},  // the float's own shortest text
      {"0.3", [] { return Format("{0}", 0.3); }},
      {"1E+20", [] { return Format("{0}", 1e20); }},
      {"-7", [] { return Format("{0}", static_cast<short>(-7)); }},
      {"NaN", [] { return Format("{0:N0}", std::numeric_limits<double>::quiet_NaN()); }},
      {"-Infinity", [] { return Format("{0}", -std::numeric_limits<float>::infinity()); }},
      {"isPlaying=True soundName=se_bet1",
       [] { return Format("isPlaying={0} soundName={1}", true, std::string("se_bet1")); }},
      {"ab", [] { return Format("{0:00}", "ab"); }},  // text ignores number formats
      {"0.34", [] { return Format("{0}{1}", std::string_view("0."), 34); }},
      {"{0} {1:00}", [] { return Format("{{0}} {{1:00}}", 5); }},
      {"}{", [] { return Format("}}{{"); }},
      {"b-a-b", [] { return Format("{1}-{0}-{1}", "a", "b"); }},
  };
  LogCapture cap;
  for (const auto& c : cases) EXPECT_EQ(c.run(), c.expected);
  EXPECT_EQ(cap.errors(), 0) << cap.dump();
}

TEST(CsFormat, BadFormatsReturnTheFormatTextAndLog) {
  // Only argument 0 is passed, so "x {1}" fails for an index out of range, unlike the others,
  // which fail on their syntax or number format.
  for (const char* bad :
       {"{0", "x {1}", "{0:X4}", "{a}", "}", "{0,5}", "{0:0.0.0}", "{}", "{0:N123}", "{0:00x}", "{ 0}", "{0{1}}"}) {
    // A new capture for each format keeps the count of one per bad format, so an error logged
    // twice or not at all is tied to the text that caused it.
    LogCapture cap;
    EXPECT_EQ(cs::Format(bad, 7), bad);
    EXPECT_EQ(cap.count(LogLevel::Error, "cs.Format():: "), 1) << bad;
  }
}

}  // namespace
}  // namespace plat
