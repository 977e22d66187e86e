// The templates machine 020 registers build and pass the lint.
#include <gtest/gtest.h>

#include "S020.h"
#include "anim_lint.h"

namespace {

class S020Templates : public ::testing::TestWithParam<std::string> {};

// ADD_FAILURE records a failure without ending the test, so one run reports every problem
// LintTemplateAt returns for the path; an empty list passes.
TEST_P(S020Templates, BuildWithoutErrors) {
  const std::vector<std::string> problems = plat::testing::LintTemplateAt(&RegisterS020, GetParam());
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(S020, S020Templates, ::testing::ValuesIn(plat::testing::TemplatePaths(&RegisterS020)),
                         plat::testing::TemplateTestName);

}  // namespace
