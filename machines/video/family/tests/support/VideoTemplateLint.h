#pragma once
// The lint of every template a member registers, one test per template:
//
//   VIDEO_TEMPLATE_LINT_TEST(S021, RegisterS021);
//
// declares the suite S021/S021Templates.BuildWithoutErrors/<template> in the member's test binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_lint.h"
#include "engine/players/TablePlayerTemplates.h"

namespace video_test {

// A member with the table players' templates, whose badge the information bar carries.
template <void (*Member)(plat::Registries&)>
void WithTablePlayers(plat::Registries& r) {
  RegisterTablePlayers(r);
  Member(r);
}

}  // namespace video_test

#define VIDEO_TEMPLATE_LINT_TEST(Member, registerMember)                                                 \
  class Member##Templates : public ::testing::TestWithParam<std::string> {};                             \
  TEST_P(Member##Templates, BuildWithoutErrors) {                                                        \
    const std::vector<std::string> problems =                                                            \
        plat::testing::LintTemplateAt(&video_test::WithTablePlayers<&registerMember>, GetParam());       \
    for (const std::string& p : problems) ADD_FAILURE() << p;                                            \
  }                                                                                                      \
  INSTANTIATE_TEST_SUITE_P(                                                                              \
      Member, Member##Templates,                                                                         \
      ::testing::ValuesIn(plat::testing::TemplatePaths(&video_test::WithTablePlayers<&registerMember>)), \
      plat::testing::TemplateTestName)
