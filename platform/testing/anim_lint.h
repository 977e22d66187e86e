#pragma once
// The template and clip lint over everything one registration function registers, for a
// parameterised test in each module:
//
//   class Templates : public ::testing::TestWithParam<std::string> {};
//   TEST_P(Templates, BuildWithoutErrors) {
//     EXPECT_THAT(plat::testing::LintTemplateAt(&registerS021, GetParam()), ::testing::IsEmpty());
//   }
//   INSTANTIATE_TEST_SUITE_P(S021, Templates, ::testing::ValuesIn(plat::testing::TemplatePaths(&registerS021)),
//                            plat::testing::TemplateTestName);
//
// Each function runs its own headless engine with the animation library installed and `registerGame`
// run over it, so it must be called while no other engine exists (a problem is returned otherwise).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "plat/template.h"

namespace plat::testing {

using RegisterGameFn = void (*)(Registries&);

// The registered template paths, in registration order.
std::vector<std::string> TemplatePaths(RegisterGameFn registerGame);
// Every error logged from registration through building and linting the template at `path`, and
// the engine's shutdown (empty when all is well). Lint problems are among them.
std::vector<std::string> LintTemplateAt(RegisterGameFn registerGame, std::string_view path);
// The same over every registered template in one engine.
std::vector<std::string> LintAllTemplates(RegisterGameFn registerGame);
// A test name from a template path: "Prefab/021" -> "Prefab_021".
std::string TemplateTestName(const ::testing::TestParamInfo<std::string>& info);

}  // namespace plat::testing
