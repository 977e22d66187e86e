/*
 * Checks which log lines reach a LogCapture and a sink. Captures work by scope: each live one
 * records what passes through Log, nested ones side by side, so the inner blocks decide which
 * lines the inner capture sees.
 */
#include <gtest/gtest.h>

#include "plat/log.h"
#include "plat/log_capture.h"

namespace plat {
namespace {

TEST(LogCapture, RecordsLevelsAndNests) {
  LogCapture outer;
  Log::Info("A.B():: hello");
  {
    LogCapture inner;
    Log::Warning("A.B():: careful");
    Log::Error("A.B():: broken");
    EXPECT_EQ(inner.entries().size(), 2u);
    EXPECT_EQ(inner.warnings(), 1);
    EXPECT_EQ(inner.errors(), 1);
  }
  Log::Info("after");
  // The inner capture takes nothing away from the outer one: hello, careful, broken and after make
  // four.
  ASSERT_EQ(outer.entries().size(), 4u);
  EXPECT_EQ(outer.count(LogLevel::Info), 2);
  EXPECT_EQ(outer.count("A.B():: "), 3);
  EXPECT_TRUE(outer.contains("careful"));
  EXPECT_EQ(outer.entries()[1].level, LogLevel::Warning);
}

TEST(LogCapture, SinkSeesEveryLine) {
  std::vector<std::string> seen;
  Log::SetSink([&](LogLevel, std::string_view t) { seen.emplace_back(t); });
  Log::Error("x");
  // The sink holds a reference to the local vector, so it has to be removed before the test ends.
  Log::SetSink({});
  Log::Error("y");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "x");
}

// A capture kept from a level up records only those lines, beside a capture that records all.
TEST(LogCapture, KeptFromALevelRecordsOnlyThoseLines) {
  LogCapture all;
  {
    LogCapture errors;
    KeepOnlyFrom(errors, LogLevel::Error);
    for (int k = 0; k < 1000; ++k) Log::Info("Slot.OnClickSpinButton()::...");
    Log::Warning("A.B():: careful");
    Log::Error("A.B():: broken");
    ASSERT_EQ(errors.entries().size(), 1u);
    EXPECT_EQ(errors.entries()[0].text, "A.B():: broken");
  }
  // 1000 infos, one warning and one error: the filter on the inner capture leaves this one alone.
  EXPECT_EQ(all.entries().size(), 1002u);
}

}  // namespace
}  // namespace plat
