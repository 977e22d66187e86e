// The templates machine 014 registers build and pass the lint.
#include <gtest/gtest.h>

#include "anim_lint.h"
#include "S014.h"

namespace {

class S014Templates : public ::testing::TestWithParam<std::string> {};

TEST_P(S014Templates, BuildWithoutErrors) {
  // GetParam is the path of one template, so a failing test points to a single template and lists
  // its problems together.
  const std::vector<std::string> problems = plat::testing::LintTemplateAt(&RegisterS014, GetParam());
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

// The paths come from the registration function itself, not from a list kept here.
INSTANTIATE_TEST_SUITE_P(S014, S014Templates, ::testing::ValuesIn(plat::testing::TemplatePaths(&RegisterS014)),
                         plat::testing::TemplateTestName);

}  // namespace
