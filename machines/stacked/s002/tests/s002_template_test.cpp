// The templates machine 002 registers build and pass the lint.
#include <gtest/gtest.h>

#include "S002.h"
#include "anim_lint.h"

namespace {

class S002Templates : public ::testing::TestWithParam<std::string> {};

TEST_P(S002Templates, BuildWithoutErrors) {
  // The lint goes through the registration function, so what is checked is the template as
  // RegisterS002 sets it up.
  const std::vector<std::string> problems = plat::testing::LintTemplateAt(&RegisterS002, GetParam());
  // ADD_FAILURE does not end the test, so one run reports each problem the lint found.
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(S002, S002Templates, ::testing::ValuesIn(plat::testing::TemplatePaths(&RegisterS002)),
                         plat::testing::TemplateTestName);

}  // namespace
