// The lobby's top bar: level, experience bar and chips from the player record.
#include <gtest/gtest.h>

#include "core/tests/gui_fixture.h"
#include "lobby/UIMyInfo.h"

namespace gui_test {
namespace {

using MyInfoBarTest = GuiFixture;

TEST_F(MyInfoBarTest, ExperienceBarFillsByExperienceAndIsFullAtTheTopLevel) {
  UIMyInfo* bar = UIMyInfo::Instance();
  plat::GameObject* slider = plat::GameObject::Create("imageExpGauge_test");
  bar->imageExpGauge = slider->AddComponent<plat::Image>();
  struct Case {
    uint64_t exp, maxExp;
    float fill;
  };
  const Case cases[] = {{0, 200, 0.0f}, {50, 200, 0.25f}, {200, 200, 1.0f}, {0, 0, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxExp);
    me().Exp = c.exp;
    me().MaxExp = c.maxExp;
    bar->SetMyInfo();
    EXPECT_FLOAT_EQ(bar->imageExpGauge->fillAmount(), c.fill);
  }
}

}  // namespace
}  // namespace gui_test
