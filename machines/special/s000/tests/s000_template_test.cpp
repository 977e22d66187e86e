// The templates machine 000 registers build and pass the lint.
#include <gtest/gtest.h>

#include "anim_lint.h"
#include "S000Template.h"

namespace {

// The parameter is a template path.
class S000Templates : public ::testing::TestWithParam<std::string> {};

// ADD_FAILURE does not end the test, so one run reports every problem of a template.
TEST_P(S000Templates, BuildWithoutErrors) {
  const std::vector<std::string> problems = plat::testing::LintTemplateAt(&RegisterS000, GetParam());
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

// The paths come from RegisterS000 itself, so a template added there is tested without a change
// here.
INSTANTIATE_TEST_SUITE_P(S000, S000Templates, ::testing::ValuesIn(plat::testing::TemplatePaths(&RegisterS000)),
                         plat::testing::TemplateTestName);

}  // namespace
