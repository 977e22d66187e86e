// The templates machine 008 registers build and pass the lint.
#include <gtest/gtest.h>

#include "S009.h"
#include "anim_lint.h"

namespace {

// Each path the cabinet registers becomes a test of its own.
class S009Templates : public ::testing::TestWithParam<std::string> {};

TEST_P(S009Templates, BuildWithoutErrors) {
  const std::vector<std::string> problems = plat::testing::LintTemplateAt(&RegisterS009, GetParam());
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

// The paths come from RegisterS009 itself, so a template it registers later is tested without a
// change here.
INSTANTIATE_TEST_SUITE_P(S009, S009Templates, ::testing::ValuesIn(plat::testing::TemplatePaths(&RegisterS009)),
                         plat::testing::TemplateTestName);

}  // namespace
