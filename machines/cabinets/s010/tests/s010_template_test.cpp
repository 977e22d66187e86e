// The templates machine 010 registers build and pass the lint.
#include <gtest/gtest.h>

#include "S010.h"
#include "anim_lint.h"

namespace {

class S010Templates : public ::testing::TestWithParam<std::string> {};

// Runs once for each path that TemplatePaths finds. ADD_FAILURE does not stop the test, so a
// single run reports every problem the lint returned for that template.
TEST_P(S010Templates, BuildWithoutErrors) {
  const std::vector<std::string> problems = plat::testing::LintTemplateAt(&RegisterS010, GetParam());
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(S010, S010Templates, ::testing::ValuesIn(plat::testing::TemplatePaths(&RegisterS010)),
                         plat::testing::TemplateTestName);

}  // namespace
