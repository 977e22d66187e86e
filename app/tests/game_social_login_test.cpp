// A social login on the offline stand-in, then a later start of the same profile: the player is
// still logged in, and the name and picture come back without an error.
#include <gtest/gtest.h>

#include <memory>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "game_driver.h"
#include "game_registry.h"
#include "plat/sdk.h"
#include "plat/securestore.h"

namespace {

MyInfo& Me() { return *DataManager::Instance()->myInfo; }

TEST(SocialLoginGameTest, ALoginIsRememberedAtTheNextStartWithItsNameAndPicture) {
  auto secure = std::make_shared<plat::MemorySecureStore>();
  std::shared_ptr<plat::LocalSocialSdk> sdk;
  plat::testing::GameDriver d(
      &RegisterGame,
      [&] {
        plat::EngineConfig cfg = plat::testing::HeadlessDefaults();
        cfg.resourcesDir = SLOT_RESOURCES_DIR;
        cfg.secure = secure;
        // Each start brings up a new SDK, as a new process would.
        sdk = std::make_shared<plat::LocalSocialSdk>(plat::LocalProfile{"local-7", "Alice"});
        cfg.social = sdk;
        return cfg;
      },
      "Lobby_tidecrown");
  d.frames(1);
  ASSERT_TRUE(d.waitUntil(
      [&] {
        return d.find("Canvas/Panel_Logo/facebook_button") &&
               d.find("Canvas/Panel_Logo/facebook_button")->activeInHierarchy();
      },
      10.0f));
  ASSERT_TRUE(d.click("Canvas/Panel_Logo/facebook_button").invoked);
  ASSERT_TRUE(d.waitUntil([&] { return sdk->pendingLogin() != nullptr; }, 5.0f));
  sdk->pendingLogin()->Accept();
  ASSERT_TRUE(d.waitUntil([&] { return Me().NickName() == "Alice" && Me().MyFace; }, 10.0f));
  ASSERT_TRUE(d.waitUntil([&] { return !Me().Welcome(); }, 10.0f));
  d.seconds(3.0f);

  d.restart();
  EXPECT_TRUE(sdk->IsLoggedIn()) << "the kept session";
  EXPECT_TRUE(d.waitUntil([&] { return Me().MyFace != nullptr; }, 20.0f)) << "the picture fetched again";
  EXPECT_EQ(Me().NickName(), "Alice");
  EXPECT_EQ(Me().FaceBookID(), "local-7");
  EXPECT_EQ(d.log().count(plat::LogLevel::Error, "nobody is logged in"), 0) << d.log().dump();
  EXPECT_EQ(d.log().count(plat::LogLevel::Warning, "nobody is logged in"), 0);
}

}  // namespace
