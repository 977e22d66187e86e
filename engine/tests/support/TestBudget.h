#pragma once
// Memory checks and statistics are kept apart. The sanitizer build (SLOT_SANITIZE, the asan
// preset) compiles every test with SLOT_SANITIZED: there the whole-game cases play short runs that
// still pass through every feature, and statistical tests (a return or a frequency in its band over
// hundreds of thousands of draws) skip themselves, since they check numbers, not memory, and the
// Release run checks them in full.
//
//   TEST(S012Maths, TheReturnLiesInItsBand) {
//     SLOT_STATISTICS_TEST();
//     ...
//   }
#include <gtest/gtest.h>

namespace test_budget {

#ifdef SLOT_SANITIZED
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace test_budget

// Skips the rest of a statistical test in the sanitizer build, saying so in the test's output.
#define SLOT_STATISTICS_TEST()                                                     \
  do {                                                                             \
    if (::test_budget::kSanitized) GTEST_SKIP() << "statistics: Release run only"; \
  } while (false)
