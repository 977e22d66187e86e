// The templates machine 006 registers build and pass the lint.
#include <gtest/gtest.h>

#include "S006.h"
#include "anim_lint.h"

namespace {

class S006Templates : public ::testing::TestWithParam<std::string> {};

// ADD_FAILURE does not stop the test, so one run reports all the problems found in a template.
TEST_P(S006Templates, BuildWithoutErrors) {
  const std::vector<std::string> problems = plat::testing::LintTemplateAt(&RegisterS006, GetParam());
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

// The paths come from RegisterS006 itself, so a newly registered template is tested without an
// edit here.
INSTANTIATE_TEST_SUITE_P(S006, S006Templates, ::testing::ValuesIn(plat::testing::TemplatePaths(&RegisterS006)),
                         plat::testing::TemplateTestName);

}  // namespace
