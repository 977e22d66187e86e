// Rewarded adverts: the reward runs once for a finished view and never otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ads/AdsManager.h"
#include "plat/core.h"
#include "scene_fixture.h"
#include "sdk_fakes.h"

namespace {

using plat::ShowResult;
using plat::testing::FakeAds;

// Runs the tests on an engine whose advert service is a FakeAds. The test keeps a share of the
// fake, so it can script readiness and results and read back what the manager asked for.
class AdsManagerTest : public plat::testing::SceneFixture {
 protected:
  // The table tests call this again for each case, which gives them a new fake, a restarted engine
  // and a newly fetched manager.
  void SetUp() override {
    ads = std::make_shared<FakeAds>();
    plat::EngineConfig cfg = DefaultConfig();
    cfg.ads = ads;
    restart(std::move(cfg));
    // Fetched after the restart, so the pointer belongs to the engine that holds this fake.
    manager = AdsManager::Instance();
  }
  std::shared_ptr<FakeAds> ads;
  AdsManager* manager = nullptr;
};

TEST_F(AdsManagerTest, StartInitialisesTheServiceWithTheGameId) {
  EXPECT_EQ(ads->initializeCalls, 1);
  EXPECT_EQ(ads->gameId, AdsManager::game_id);
  EXPECT_TRUE(log.contains("Ads Manager Init"));
}

TEST_F(AdsManagerTest, RewardRunsOnlyForAFinishedView) {
  struct Case {
    const char* name;
    bool ready;
    ShowResult result;
    bool isShop;
    std::vector<std::string> shown;
    int rewards;
    const char* logLine;
  };
  // isShop picks the placement, "ShopReward" or "rewardedVideo". The last case scripts a finished
  // result that must not count: nothing is shown, nothing is paid, and the log line is the one
  // with the trailing 1.
  const Case cases[] = {
      {"finished", true, ShowResult::Finished, false, {"rewardedVideo"}, 1, "The ad was successfully shown."},
      {"finished in the shop", true, ShowResult::Finished, true, {"ShopReward"}, 1, "The ad was successfully shown."},
      {"skipped",
       true,
       ShowResult::Skipped,
       false,
       {"rewardedVideo"},
       0,
       "The ad was skipped before reaching the end."},
      {"failed", true, ShowResult::Failed, true, {"ShopReward"}, 0, "The ad failed to be shown."},
      {"not ready", false, ShowResult::Finished, false, {}, 0, "The ad was successfully shown.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ads->ready = c.ready;
    ads->result = c.result;
    int rewards = 0;
    manager->ShowRewardedAd([&] { ++rewards; }, c.isShop);
    EXPECT_EQ(rewards, 0) << "never inside the call";
    // The result comes in a later frame, so the engine has to advance before the reward can be
    // checked.
    step(3);
    EXPECT_EQ(ads->shown, c.shown);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_TRUE(log.contains(c.logLine));
  }
}

TEST_F(AdsManagerTest, ARepeatedResultDoesNotPayTwice) {
  int rewards = 0;
  plat::Action reward = [&] { ++rewards; };
  // Both calls get the same Action object, so the handler must use it up the first time to keep
  // the count at 1.
  manager->HandleShowResult(ShowResult::Finished, reward);
  manager->HandleShowResult(ShowResult::Finished, reward);
  EXPECT_EQ(rewards, 1);

  plat::Action skipped = [&] { ++rewards; };
  manager->HandleShowResult(ShowResult::Skipped, skipped);
  // The finished result comes after the skip has already dropped the reward, so the count stays at
  // 1.
  manager->HandleShowResult(ShowResult::Finished, skipped);
  EXPECT_EQ(rewards, 1) << "a skipped view's reward is gone";
}

TEST_F(AdsManagerTest, ACallWhileAVideoPlaysDoesNotReplaceItsReward) {
  // Keeps the first video open for five frames, so the second request falls into its playing time;
  // the eight steps below outlast it.
  ads->delayFrames = 5;
  std::vector<std::string> paid;
  manager->ShowRewardedAd([&] { paid.push_back("time bonus"); }, false);
  // The shop placement is not ready, so the second call must fail without touching the reward that
  // is waiting.
  ads->readyByPlacement["ShopReward"] = false;
  manager->ShowRewardedAd([&] { paid.push_back("shop"); }, true);
  step(8);
  EXPECT_EQ(paid, std::vector<std::string>{"time bonus"});
}

TEST_F(AdsManagerTest, AnInterstitialShowsWhenReadyAndPaysNoEarlierReward) {
  struct Case {
    const char* name;
    bool ready;
    std::vector<std::string> shown;
  };
  const Case cases[] = {{"ready", true, {"rewardedVideo", "InterstitalVideo"}},
                        {"not ready", false, {"rewardedVideo"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    int rewards = 0;
    manager->ShowRewardedAd([&] { ++rewards; }, false);
    step(3);
    ads->readyByPlacement["InterstitalVideo"] = c.ready;
    // Counted as a difference, so entries that were in the log beforehand do not matter.
    const int plays = log.count("PlayInterstitalVideo");
    manager->ShowInterstitalVideo();
    step(3);
    EXPECT_EQ(ads->shown, c.shown);
    // A reward left over from the first view could be paid by the interstitial's result and would
    // make this 2.
    EXPECT_EQ(rewards, 1) << "the rewarded view paid once, the interstitial nothing";
    EXPECT_TRUE(log.contains("ShowInterstitalVideo"));
    EXPECT_EQ(log.count("PlayInterstitalVideo") - plays, c.ready ? 1 : 0);
  }
}

}  // namespace
