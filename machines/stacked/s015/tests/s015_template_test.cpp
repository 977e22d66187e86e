// The templates machine 015 registers build and pass the lint.
#include <gtest/gtest.h>

#include "anim_lint.h"
#include "S015.h"

namespace {

// Lints the templates found through RegisterS015, one parameterised test per path; each problem is
// added as a non-fatal failure, so a single run lists them all for that template.
class S015Templates : public ::testing::TestWithParam<std::string> {};

TEST_P(S015Templates, BuildWithoutErrors) {
  const std::vector<std::string> problems = plat::testing::LintTemplateAt(&RegisterS015, GetParam());
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(S015, S015Templates, ::testing::ValuesIn(plat::testing::TemplatePaths(&RegisterS015)),
                         plat::testing::TemplateTestName);

}  // namespace
