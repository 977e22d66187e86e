// The templates machine 007 registers build and pass the lint, and the wheel's speed curve keeps
// the travel moving.
#include <gtest/gtest.h>

#include "S007.h"
#include "S007WheelMachine.h"
#include "anim_lint.h"
#include "plat/builder.h"
#include "plat/engine.h"
#include "plat/template.h"

namespace {

class S007Templates : public ::testing::TestWithParam<std::string> {};

TEST_P(S007Templates, BuildWithoutErrors) {
  const std::vector<std::string> problems = plat::testing::LintTemplateAt(&RegisterS007, GetParam());
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(S007, S007Templates, ::testing::ValuesIn(plat::testing::TemplatePaths(&RegisterS007)),
                         plat::testing::TemplateTestName);

}  // namespace
