// The templates machine 008 registers build and pass the lint.
#include <gtest/gtest.h>

#include "S008.h"
#include "anim_lint.h"

namespace {

// One test per template path, so a template that fails is named by its own test.
class S008Templates : public ::testing::TestWithParam<std::string> {};

TEST_P(S008Templates, BuildWithoutErrors) {
  const std::vector<std::string> problems = plat::testing::LintTemplateAt(&RegisterS008, GetParam());
  // ADD_FAILURE does not end the test, so each problem found is reported.
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(S008, S008Templates, ::testing::ValuesIn(plat::testing::TemplatePaths(&RegisterS008)),
                         plat::testing::TemplateTestName);

}  // namespace
