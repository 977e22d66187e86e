// Tween driver cost: 1,000 objects, each running a chained move-and-bounce (a 0.5 s move, then a
// 0.07 s dip and a 0.12 s rise, restarted when it ends) plus a delayed callback that re-arms
// itself, stepped at 60 frames per second. Reports the time per running tween per frame (the
// whole frame's cost divided by the tweens in it).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/tween/PropertyTweens.h"
#include "core/tween/Tweener.h"
#include "plat/core.h"

namespace {

constexpr int kObjects = 1000;

void StartBounce(plat::GameObject* obj) {
  auto rise = std::make_unique<TweenMoveTo>(0.0f, 110.0f, 0.0f, 0.12f, nullptr);
  rise->EndEvent([obj] { StartBounce(obj); });
  auto dip = std::make_unique<TweenMoveTo>(0.0f, -10.0f, 0.0f, 0.07f, nullptr);
  dip->Next(std::move(rise));
  auto move = std::make_unique<TweenMoveTo>(0.0f, -100.0f, 0.0f, 0.5f, &Tween::easeOutCubic);
  move->Next(std::move(dip));
  AddTween(obj, std::move(move));
}

void StartTimer(plat::GameObject* obj, float seconds, long* fired) {
  auto delay = std::make_unique<TweenDelay>(seconds);
  delay->EndEvent([obj, seconds, fired] {
    ++*fired;
    StartTimer(obj, seconds, fired);
  });
  AddTween(obj, std::move(delay));
}

void BM_MoveBounceAndDelay(benchmark::State& state) {
  plat::EngineConfig cfg;
  cfg.fixedDelta = 1.0f / 60.0f;
  plat::Engine engine(std::move(cfg));
  long fired = 0;
  std::vector<plat::GameObject*> objects;
  for (int i = 0; i < kObjects; ++i) {
    plat::GameObject* obj = plat::GameObject::Create("reel");
    StartBounce(obj);
    StartTimer(obj, 0.75f + 0.1f * static_cast<float>(i % 7), &fired);
    objects.push_back(obj);
  }
  engine.RunFrames(2);  // every driver has made its first pass
  size_t tweens = 0;
  for (plat::GameObject* obj : objects) tweens += FindTweener(obj)->tween.size();

  for (auto _ : state) engine.Step();

  state.counters["tweens"] = static_cast<double>(tweens);
  state.counters["per_tween_frame"] =
      benchmark::Counter(static_cast<double>(tweens) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_MoveBounceAndDelay)->Unit(benchmark::kMicrosecond);

}  // namespace
