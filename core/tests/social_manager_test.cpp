// Social login: what a login stores and runs, the name and picture requests, the hidden-game time
// scale and the table players' name pool.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/social/SocialManager.h"
#include "plat/asset.h"
#include "plat/core.h"
#include "scene_fixture.h"
#include "sdk_fakes.h"
#include "temp_dir.h"

namespace {

using plat::testing::FakeSocialSdk;

// Each test builds a fresh app, through Start or through restart with its own config, around a
// fake SDK whose answers it chooses. The pointers below belong to the app Start built last, so a
// test that restarts without Start must not go on using them.
class SocialManagerTest : public plat::testing::SceneFixture {
 protected:
  // Puts the fake into the config before restart, because the app gets its SDK from there, and
  // fetches info and manager only afterwards. delayFrames holds the fake's answers back, which
  // lets a test look at the state between a request and its answer.
  void Start(int delayFrames = 0) {
    social = std::make_shared<FakeSocialSdk>();
    social->delayFrames = delayFrames;
    plat::EngineConfig cfg = DefaultConfig();
    cfg.social = social;
    restart(std::move(cfg));
    info = DataManager::Instance()->myInfo.get();
    manager = SocialManager::Instance();
    manager->refresh_top_bar = [this] { ++topBarRefreshes; };
    step();  // the SDK's initialisation answers
  }

  std::shared_ptr<FakeSocialSdk> social;
  MyInfo* info = nullptr;
  SocialManager* manager = nullptr;
  int topBarRefreshes = 0;
};

TEST_F(SocialManagerTest, LoginOutcomes) {
  struct Case {
    const char* name;
    FakeSocialSdk::Outcome outcome;
    bool success;
  };
  const Case cases[] = {
      {"success", FakeSocialSdk::Outcome::Success, true},
      {"cancelled", FakeSocialSdk::Outcome::Cancelled, false},
      {"failed", FakeSocialSdk::Outcome::Failed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    social->outcome = c.outcome;
    // An earlier login's values tell the endings apart: success must overwrite them, while a
    // cancelled or failed login must leave them as they are, not clear them.
    info->SetFaceBookID("earlier-id");
    info->SetFaceBookToken("earlier-token");
    int successes = 0, errors = 0;
    manager->FBLogin([&] { ++successes; }, [&] { ++errors; });
    step(3);
    EXPECT_EQ(social->lastPermissions, (std::vector<std::string>{"public_profile", "email"}));
    EXPECT_EQ(successes, c.success ? 1 : 0);
    EXPECT_EQ(errors, c.success ? 0 : 1);
    EXPECT_EQ(info->FaceBookID(), c.success ? "fake-user-1" : "earlier-id");
    EXPECT_EQ(info->FaceBookToken(), c.success ? "fake-token" : "earlier-token");
    EXPECT_EQ(info->NickName(), c.success ? "Fake Player" : "Guest");
    // The two queries are the name and the picture; they need a logged-in user, so a login that
    // did not succeed sends neither.
    EXPECT_EQ(social->graphQueries.size(), c.success ? 2u : 0u);
    if (!c.success) {
      EXPECT_TRUE(log.contains("User cancelled login"));
    }
    EXPECT_FALSE(log.contains("fake-token")) << "the token is never logged";
  }
}

TEST_F(SocialManagerTest, SuccessRunsBeforeTheNameAndPictureArriveAndThePictureRefreshesTheTopBar) {
  Start(/*delayFrames=*/2);
  // Empty doubles as the sign that the success callback has not run yet, which RunUntil below
  // waits on; this works since a new player is already named Guest.
  std::string nameAtSuccess;
  bool faceAtSuccess = true;
  manager->FBLogin(
      [&] {
        nameAtSuccess = info->NickName().value_or("");
        faceAtSuccess = info->MyFace != nullptr;
      },
      nullptr);
  // The one-second limit turns a login that never answers into a failed assertion instead of an
  // endless wait.
  ASSERT_TRUE(plat::Engine::current().RunUntil([&] { return !nameAtSuccess.empty(); }, 1.0f));
  EXPECT_EQ(nameAtSuccess, "Guest");
  EXPECT_FALSE(faceAtSuccess);
  EXPECT_EQ(topBarRefreshes, 0);
  step(4);
  EXPECT_EQ(info->NickName(), "Fake Player");
  ASSERT_NE(info->MyFace, nullptr);
  EXPECT_EQ(info->MyFace->pivot, plat::Vec2(0.5f, 0.5f));
  EXPECT_EQ(info->MyFace->textureRect, plat::Rect(0, 0, 150, 150));
  EXPECT_EQ(topBarRefreshes, 1);
  ASSERT_EQ(social->graphQueries.size(), 2u);
  EXPECT_EQ(social->graphQueries[1], "fake-user-1/picture?type=square&height=150&width=150");
  for (const std::string& q : social->graphQueries) EXPECT_EQ(q.find("fake-token"), std::string::npos) << q;
}

TEST_F(SocialManagerTest, PictureAlreadyHeldSendsNoRequest) {
  Start();
  info->SetFaceBookID("fake-user-1");
  plat::Sprite face;
  info->MyFace = &face;
  int done = 0;
  manager->GetPlayerPhoto([&] { ++done; });
  EXPECT_EQ(done, 1) << "at once, inside the call";
  // Further frames would bring out a request sent late or a second call of the callback.
  step(2);
  EXPECT_TRUE(social->graphQueries.empty());
  EXPECT_EQ(done, 1);
}

TEST_F(SocialManagerTest, MissingPictureOrFailedNameKeepsWhatWasThere) {
  Start();
  social->hasPicture = false;
  manager->FBLogin(nullptr, nullptr);
  step(3);
  EXPECT_EQ(info->MyFace, nullptr);
  EXPECT_EQ(topBarRefreshes, 1) << "the completion runs without a picture too";
  EXPECT_TRUE(log.contains("NO player photo"));

  // A name unlike the one the login stored, so that a repeated answer of Fake Player could not
  // pass for a name left alone.
  info->SetNickName("Kept");
  social->graphError = "graph is down";
  manager->GetUserName();
  step(2);
  EXPECT_EQ(info->NickName(), "Kept");
  EXPECT_EQ(log.count(plat::LogLevel::Error, "graph is down"), 1);
}

TEST_F(SocialManagerTest, TheSdkScreenStopsGameTimeWhileItCoversTheGame) {
  Start(/*delayFrames=*/3);
  EXPECT_EQ(plat::Time::timeScale(), 1.0f);
  manager->FBLogin(nullptr, nullptr);
  // One frame into a three-frame delay the SDK's screen is still up, so the scale is 0; three more
  // frames bring the answer and the scale returns to 1.
  step();
  EXPECT_EQ(plat::Time::timeScale(), 0.0f);
  step(3);
  EXPECT_EQ(plat::Time::timeScale(), 1.0f);
  EXPECT_EQ(social->hideGameCalls, (std::vector<bool>{false, true}));
}

TEST_F(SocialManagerTest, StartActivatesAnInitialisedSdkAndReportsAFailedOne) {
  Start();
  EXPECT_EQ(social->initCalls, 1);
  EXPECT_EQ(social->activateCalls, 1) << "activated once the initialisation answered";

  // Start is not used here because its fake initialises successfully; this one must be told to
  // fail before the app starts.
  auto failing = std::make_shared<FakeSocialSdk>();
  failing->initSucceeds = false;
  plat::EngineConfig cfg = DefaultConfig();
  cfg.social = failing;
  restart(std::move(cfg));
  SocialManager::Instance();
  step();
  EXPECT_EQ(failing->activateCalls, 0);
  EXPECT_TRUE(log.contains("Failed to Initialize the Facebook SDK"));
}

TEST_F(SocialManagerTest, NamePoolFromTheNameList) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no list
    std::vector<std::string> pool;
    // One error per bad entry, but a single one when the whole list is unusable: of the five
    // entries in the second case three are bad, which leaves Ava and Cy.
    int errors;
  };
  const Case cases[] = {
      {"names in order", R"([{"name":"Ava"},{"name":"Bo"},{"name":"Cy"}])", {"Ava", "Bo", "Cy"}, 0},
      {"bad entries are skipped", R"([{"name":"Ava"},{"nom":"x"},7,{"name":3},{"name":"Cy"}])", {"Ava", "Cy"}, 3},
      {"not an array", R"({"name":"Ava"})", {}, 1},
      {"not JSON", R"([{"name":)", {}, 1},
      {"missing", nullptr, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::testing::TempDir dir;
    if (c.text) dir.write("Json/Social_Name_List.json", c.text);
    plat::EngineConfig cfg = DefaultConfig();
    cfg.resourcesDir = dir.path();
    cfg.social = std::make_shared<FakeSocialSdk>();
    restart(std::move(cfg));
    // Drops whatever the restart logged, so that it does not count among the errors from reading
    // the name list.
    log.clear();
    SocialManager* m = SocialManager::Instance();
    EXPECT_EQ(m->dummy_name_list, c.pool);
    EXPECT_EQ(log.errors(), c.errors) << log.dump();
    step();
  }
}

}  // namespace
