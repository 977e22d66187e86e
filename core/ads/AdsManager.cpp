/*
 * Shows rewarded and interstitial adverts through the platform's ads service and pays a reward
 * once a view finishes. Init hands the service its game id and test mode. Each show method gives
 * up unless its placement is ready, then passes the service a callback holding that view's own
 * reward slot. Both callbacks end in HandleShowResult, which empties the slot and lets the outcome
 * decide whether the reward runs.
 */
#include "core/ads/AdsManager.h"

#include <fmt/format.h>

#include "plat/log.h"

void AdsManager::Init() {
  plat::Log::Info("AdsManager.Init():: Ads Manager Init");
  plat::AdsService& ads = plat::Sdks::ads();
  plat::Log::Info(fmt::format("AdsManager.Init():: supported: {}, game id: {}", ads.IsSupported(), game_id));
  ads.Initialize(std::string(game_id), test_mode);
}

void AdsManager::ShowRewardedAd(plat::Action callback, bool isShop) {
  plat::AdsService& ads = plat::Sdks::ads();
  plat::Log::Info("AdsManager.ShowRewardedAd():: The ad was successfully shown.1");
  plat::Log::Info(fmt::format("AdsManager.ShowRewardedAd():: {}/{}", ads.GameId(), ads.TestMode()));
  const std::string_view placement = isShop ? shop_rewarded_video : rewarded_video_id;
  if (!ads.IsReady(placement)) return;
  plat::Log::Info("AdsManager.ShowRewardedAd():: The ad was successfully shown.2");
  // The reward travels with its own view: a later call cannot swap in another reward while this
  // video plays, and the result clears it once handled.
  auto reward = std::make_shared<plat::Action>(std::move(callback));
  // The lambda holds the slot through a shared_ptr, so copies of the callback refer to one slot,
  // and emptying it through one copy empties it for the others.
  ads.Show(placement, plat::Bind(this, [this, reward](plat::ShowResult result) { HandleShowResult(result, *reward); }));
}

void AdsManager::HandleShowResult(plat::ShowResult result, plat::Action& reward) {
  // The slot is emptied before the reward runs, so a second result arriving while pay() is still
  // running finds nothing to pay. The explicit nullptr is needed because a move alone need not
  // leave its source empty.
  plat::Action pay = std::move(reward);
  reward = nullptr;
  switch (result) {
    case plat::ShowResult::Finished:
      plat::Log::Info("AdsManager.HandleShowResult():: The ad was successfully shown.");
      if (pay) pay();
      break;
    case plat::ShowResult::Skipped:
      plat::Log::Info("AdsManager.HandleShowResult():: The ad was skipped before reaching the end.");
      break;
    case plat::ShowResult::Failed:
      plat::Log::Error("AdsManager.HandleShowResult():: The ad failed to be shown.");
      break;
  }
}

void AdsManager::ShowInterstitalVideo() {
  plat::Log::Info("AdsManager.ShowInterstitalVideo():: ShowInterstitalVideo");
  plat::AdsService& ads = plat::Sdks::ads();
  if (!ads.IsReady(interstital_video_id)) return;
  plat::Log::Info("AdsManager.ShowInterstitalVideo():: PlayInterstitalVideo");
  // An empty action fails the `if (pay)` test in HandleShowResult, so a finished interstitial is
  // only logged.
  auto none = std::make_shared<plat::Action>();
  ads.Show(interstital_video_id,
           plat::Bind(this, [this, none](plat::ShowResult result) { HandleShowResult(result, *none); }));
}
