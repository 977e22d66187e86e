// The advert stand-in, and the running engine's advert service and ad network.
#include <algorithm>

#include <fmt/format.h>

#include "plat/engine.h"
#include "plat/log.h"
#include "plat/sdk.h"
#include "plat/time.h"

namespace plat {

struct LocalAds::State {
  LocalAdsSettings settings;
  bool initialized = false;
  std::string gameId;
  bool testMode = false;

  bool showing = false;
  std::string placement;
  double startedAt = 0;      // unscaled seconds
  std::uint64_t serial = 0;  // tells this showing from later ones
  std::function<void(ShowResult)> callback;

  double Elapsed() const { return Time::unscaledTimeAsDouble() - startedAt; }

  // Ends the showing video and hands its result to the game on the main thread.
  void Finish(std::weak_ptr<State> self, ShowResult result) {
    showing = false;
    std::function<void(ShowResult)> cb = std::move(callback);
    callback = nullptr;
    sdk::PostToMain([self, cb = std::move(cb), result] {
      if (self.lock() && cb) cb(result);
    });
  }
};

namespace {

// Checked once per frame in the main-queue phase until the video has run its time.
void Watch(std::weak_ptr<LocalAds::State> weak, std::uint64_t serial) {
  auto s = weak.lock();
  if (!s || !s->showing || s->serial != serial) return;
  if (s->Elapsed() >= s->settings.watchSeconds) {
    s->showing = false;
    std::function<void(ShowResult)> cb = std::move(s->callback);
    s->callback = nullptr;
    if (cb) cb(ShowResult::Finished);  // already in the main-queue phase
    return;
  }
  sdk::PostToMain([weak, serial] { Watch(weak, serial); });
}

}  // namespace

LocalAds::LocalAds(LocalAdsSettings settings) : state_(std::make_shared<State>()) { state_->settings = settings; }

LocalAds::~LocalAds() = default;

bool LocalAds::IsSupported() { return state_->settings.supported; }

void LocalAds::Initialize(std::string gameId, bool testMode) {
  state_->gameId = std::move(gameId);
  state_->testMode = testMode;
  state_->initialized = state_->settings.supported;
}

std::string LocalAds::GameId() { return state_->gameId; }

bool LocalAds::TestMode() { return state_->testMode; }

bool LocalAds::IsReady(std::string_view placement) {
  const State& s = *state_;
  return s.initialized && s.settings.ready && !s.showing && !placement.empty();
}

void LocalAds::Show(std::string_view placement, std::function<void(ShowResult)> callback) {
  std::weak_ptr<State> weak = state_;
  if (!IsReady(placement)) {
    Log::Warning(fmt::format("LocalAds.Show():: placement '{}' is not ready; reporting Failed", placement));
    sdk::PostToMain([weak, callback = std::move(callback)] {
      if (weak.lock() && callback) callback(ShowResult::Failed);
    });
    return;
  }
  State& s = *state_;
  s.showing = true;
  s.placement = std::string(placement);
  s.startedAt = Time::unscaledTimeAsDouble();
  s.callback = std::move(callback);
  const std::uint64_t serial = ++s.serial;
  sdk::PostToMain([weak, serial] { Watch(weak, serial); });
}

void LocalAds::Dismiss() {
  if (!state_->showing) return;
  state_->Finish(state_, ShowResult::Skipped);
}

bool LocalAds::showing() const { return state_->showing; }

std::string LocalAds::showingPlacement() const { return state_->showing ? state_->placement : std::string(); }

double LocalAds::secondsLeft() const {
  if (!state_->showing) return 0;
  return std::max(0.0, state_->settings.watchSeconds - state_->Elapsed());
}

const LocalAdsSettings& LocalAds::settings() const { return state_->settings; }

// ---- the running engine's advert service and ad network ----

namespace {
struct DefaultAds {
  std::shared_ptr<AdsService> ads;
  std::shared_ptr<AdNetwork> network;
};
}  // namespace

AdsService& Sdks::ads() {
  Engine& engine = Engine::current();
  if (const auto& configured = engine.config().ads) return *configured;
  DefaultAds& d = engine.service<DefaultAds>();
  if (!d.ads) d.ads = std::make_shared<LocalAds>();
  return *d.ads;
}

AdNetwork& Sdks::adNetwork() {
  Engine& engine = Engine::current();
  if (const auto& configured = engine.config().adNetwork) return *configured;
  DefaultAds& d = engine.service<DefaultAds>();
  if (!d.network) d.network = std::make_shared<LocalAdNetwork>();
  return *d.network;
}

}  // namespace plat
