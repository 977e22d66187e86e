// Every popup template of the lobby side builds, and its clips and controllers are sound, with a
// receiver for every event.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "anim_lint.h"
#include "lobby/PopupTemplates.h"

namespace {

// Checks the lobby's popup templates through RegisterLobbyPopups. The parameterized test runs once
// for each path that function registers, so a new template is covered without a change here. The
// separate list test guards the other direction: a popup that is no longer registered would simply
// drop out of the parameters.
class PopupTemplates : public ::testing::TestWithParam<std::string> {};

TEST_P(PopupTemplates, BuildWithoutErrors) {
  // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
  // faults found.
  EXPECT_EQ(plat::testing::LintTemplateAt(&RegisterLobbyPopups, GetParam()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Lobby, PopupTemplates, ::testing::ValuesIn(plat::testing::TemplatePaths(&RegisterLobbyPopups)),
                         plat::testing::TemplateTestName);

TEST(PopupTemplateList, HoldsEveryPopupTheGameOpensByName) {
  const std::vector<std::string> paths = plat::testing::TemplatePaths(&RegisterLobbyPopups);
  // These names are registered under "Prefab/", while kReturnLobbyTemplate is already a full path.
  for (const char* name :
       {"AD_Bonus_Popup", "Facebook_Bonus_Popup", "Newbie_Popup", "All_In_Popup", "WaitBonusTime_Popup", "Shop_popup",
        "BonusWheel", "GameOption", "Profile_popup", "Facebook_LogIn_Popup", "GameClose", "Dummy_Popup",
        "CustomerSupport_Popup", "Friends_popup", "Inbox_popup", "Mission_popup"})
    EXPECT_NE(std::find(paths.begin(), paths.end(), std::string("Prefab/") + name), paths.end()) << name;
  EXPECT_NE(std::find(paths.begin(), paths.end(), std::string(kReturnLobbyTemplate)), paths.end());
}

}  // namespace
