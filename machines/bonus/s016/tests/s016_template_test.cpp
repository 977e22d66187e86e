// The templates machine 016 registers build and pass the lint.
#include <gtest/gtest.h>

#include "S016.h"
#include "engine/TablePlayerTemplates.h"
#include "anim_lint.h"

namespace {

// With the table players' templates, whose badge the information bar carries.
void Register(plat::Registries& r) {
  RegisterTablePlayers(r);
  RegisterS016(r);
}

class S016Templates : public ::testing::TestWithParam<std::string> {};

TEST_P(S016Templates, BuildWithoutErrors) {
  const std::vector<std::string> problems = plat::testing::LintTemplateAt(&Register, GetParam());
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(S016, S016Templates, ::testing::ValuesIn(plat::testing::TemplatePaths(&Register)),
                         plat::testing::TemplateTestName);

}  // namespace
