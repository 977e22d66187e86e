#pragma once
// The single bridge to the rewarded video-advert service. Its promise to callers: a reward action
// runs only after a video was watched to its end, exactly once, and never when no video could be
// shown or the player skipped it.
#include <memory>
#include <string>
#include <string_view>

#include "core/MonoSingleton.h"
#include "plat/event.h"
#include "plat/sdk.h"

// The service's game id is the publisher's; a build may set it with -DTIDECROWN_ADS_GAME_ID="...".
#ifndef TIDECROWN_ADS_GAME_ID
#define TIDECROWN_ADS_GAME_ID "tidecrown-android"
#endif

class AdsManager : public MonoSingleton<AdsManager> {
 public:
  // The time bonus and the out-of-chips offer.
  static constexpr std::string_view rewarded_video_id = "rewardedVideo";
  // The shop's bonus.
  static constexpr std::string_view shop_rewarded_video = "ShopReward";
  static constexpr std::string_view interstital_video_id = "InterstitalVideo";
  static constexpr std::string_view game_id = TIDECROWN_ADS_GAME_ID;

  bool test_mode = false;

  void Init() override;

  // Shows the shop or the rewarded-video placement when it is ready; `callback` is the reward of
  // that view. When the placement is not ready nothing happens and the callback never runs.
  void ShowRewardedAd(plat::Action callback, bool isShop);

  // Shows the interstitial placement when it is ready. It carries no reward: a finished
  // interstitial pays nothing, whatever rewarded view came before it.
  void ShowInterstitalVideo();

  // Logs the outcome of a view; a finished view runs its reward. The reward is cleared in every
  // case, so a repeated result for the same view pays nothing more.
  void HandleShowResult(plat::ShowResult result, plat::Action& reward);
};
