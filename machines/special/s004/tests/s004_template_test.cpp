// The templates machine 004 registers build and pass the lint.
#include <gtest/gtest.h>

#include "S004.h"
#include "anim_lint.h"

namespace {

class S004Templates : public ::testing::TestWithParam<std::string> {};

TEST_P(S004Templates, BuildWithoutErrors) {
  // The paths come from RegisterS004 itself, so each listed template runs as its own test.
  const std::vector<std::string> problems = plat::testing::LintTemplateAt(&RegisterS004, GetParam());
  // ADD_FAILURE does not stop the test, so one run reports every problem found.
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(S004, S004Templates, ::testing::ValuesIn(plat::testing::TemplatePaths(&RegisterS004)),
                         plat::testing::TemplateTestName);

}  // namespace
