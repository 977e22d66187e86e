// The templates machine 012 registers build and pass the lint.
#include <gtest/gtest.h>

#include "anim_lint.h"
#include "S012.h"

namespace {

class S012Templates : public ::testing::TestWithParam<std::string> {};

TEST_P(S012Templates, BuildWithoutErrors) {
  const std::vector<std::string> problems = plat::testing::LintTemplateAt(&RegisterS012, GetParam());
  // ADD_FAILURE records a problem and lets the loop go on, so one run lists them all for a
  // template.
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

// Each path becomes a test case of its own.
INSTANTIATE_TEST_SUITE_P(S012, S012Templates, ::testing::ValuesIn(plat::testing::TemplatePaths(&RegisterS012)),
                         plat::testing::TemplateTestName);

}  // namespace
