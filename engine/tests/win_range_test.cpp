// The win classes at each threshold, and thresholds out of order.
#include <gtest/gtest.h>

#include "engine/paytable/WinRange.h"
#include "plat/log.h"

namespace {

TEST(WinRange, ClassesAtEachThreshold) {
  // The thresholds are static and shared between tests, so each test sets its own first. Each is
  // an inclusive lower bound: 9 is still Win, 10 is BigWin, and anything from 30 up is
  // SuperBigWin.
  ASSERT_TRUE(WinRange::Set(0, 1, 10, 30));
  struct Case {
    int dividend;
    WinType type;
    int time;
  };
  const Case cases[] = {
      {-5, WinType::None, 0},        {0, WinType::None, 0},           {1, WinType::Win, 1},
      {9, WinType::Win, 1},          {10, WinType::BigWin, 2},        {29, WinType::BigWin, 2},
      {30, WinType::SuperBigWin, 3}, {1000, WinType::SuperBigWin, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dividend);
    EXPECT_EQ(WinRange::CheckWin(c.dividend), c.type);
    EXPECT_EQ(WinRange::CheckWinTimeType(c.dividend), c.time);
  }
  EXPECT_EQ(WinRange::GetWinDividend(WinType::None), 0);
  EXPECT_EQ(WinRange::GetWinDividend(WinType::Win), 1);
  EXPECT_EQ(WinRange::GetWinDividend(WinType::BigWin), 10);
  EXPECT_EQ(WinRange::GetWinDividend(WinType::SuperBigWin), 30);
  // Jackpot has no threshold among the four, so it yields -1 rather than a dividend.
  EXPECT_EQ(WinRange::GetWinDividend(WinType::Jackpot), -1);
}

TEST(WinRange, ThresholdsOutOfOrderAreRefusedAndTheOldOnesKept) {
  ASSERT_TRUE(WinRange::Set(0, 2, 8, 20));
  plat::LogCapture cap;
  EXPECT_FALSE(WinRange::Set(0, 10, 5, 20));
  EXPECT_EQ(cap.count(plat::LogLevel::Error, "WinRange.Set()"), 1);
  // A dividend of 8 meets the kept BigWin threshold exactly; with the first test's 10 it would be
  // Win.
  EXPECT_EQ(WinRange::CheckWin(8), WinType::BigWin);
}

}  // namespace
