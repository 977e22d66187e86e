// The templates machine 022 registers build and pass the lint.
#include <gtest/gtest.h>

#include "S022.h"
#include "engine/TablePlayerTemplates.h"
#include "anim_lint.h"

namespace {

// With the table players' templates, whose badge the information bar carries.
void Register(plat::Registries& r) {
  RegisterTablePlayers(r);
  RegisterS022(r);
}

class S022Templates : public ::testing::TestWithParam<std::string> {};

TEST_P(S022Templates, BuildWithoutErrors) {
  const std::vector<std::string> problems = plat::testing::LintTemplateAt(&Register, GetParam());
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(S022, S022Templates, ::testing::ValuesIn(plat::testing::TemplatePaths(&Register)),
                         plat::testing::TemplateTestName);

}  // namespace
