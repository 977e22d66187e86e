// The templates machine 005 registers build and pass the lint.
#include <gtest/gtest.h>

#include "S005.h"
#include "anim_lint.h"

namespace {

class S005Templates : public ::testing::TestWithParam<std::string> {};

TEST_P(S005Templates, BuildWithoutErrors) {
  // The lint returns a list, and ADD_FAILURE does not stop the test, so one run reports each
  // problem of the template.
  const std::vector<std::string> problems = plat::testing::LintTemplateAt(&RegisterS005, GetParam());
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

// One test is made per path that the registration function adds.
INSTANTIATE_TEST_SUITE_P(S005, S005Templates, ::testing::ValuesIn(plat::testing::TemplatePaths(&RegisterS005)),
                         plat::testing::TemplateTestName);

}  // namespace
