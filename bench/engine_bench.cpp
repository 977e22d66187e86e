// Frame cost of the engine: many updating objects, and many waiting routines.
#include <benchmark/benchmark.h>

#include "plat/core.h"

namespace {

class Spinner : public plat::Component {
 public:
  float angle = 0;

 protected:
  void Update() override { angle += plat::Time::deltaTime() * 90.0f; }
};

class Waiter : public plat::Component {
 public:
  plat::Routine Wait() {
    for (;;) {
      co_await plat::Seconds{3600.0f};  // never resumes within the run: measures the waiting cost
    }
  }
  plat::Routine Tick() {
    for (;;) co_await plat::NextFrame{};
  }
};

plat::EngineConfig Quiet() {
  plat::EngineConfig cfg;
  cfg.fixedDelta = 1.0f / 64.0f;
  return cfg;
}

// Does nothing per frame, like most of a scene's components (images, texts, buttons).
class Idle : public plat::Component {};

// Engine::Step over N active objects with one updating component each, beside M active objects
// whose component has no per-frame hook: the frame should cost what the N cost.
void BM_StepUpdatingObjects(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int idle = static_cast<int>(state.range(1));
  plat::Engine engine(Quiet());
  for (int i = 0; i < idle / 2; ++i) plat::GameObject::Create("idle")->AddComponent<Idle>();
  for (int i = 0; i < n; ++i) plat::GameObject::Create("o")->AddComponent<Spinner>();
  for (int i = idle / 2; i < idle; ++i) plat::GameObject::Create("idle")->AddComponent<Idle>();
  engine.Step();  // Start runs in the first frame
  for (auto _ : state) engine.Step();
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["objects"] = n;
  state.counters["idle"] = idle;
}
BENCHMARK(BM_StepUpdatingObjects)
    ->ArgNames({"updating", "idle"})
    ->Args({10000, 0})
    ->Args({100, 0})
    ->Args({100, 10000})
    ->Unit(benchmark::kMicrosecond);

// A frame with N routines waiting on Seconds and N/10 resuming every frame.
void BM_StepWaitingRoutines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  plat::Engine engine(Quiet());
  auto* w = plat::GameObject::Create("waiter")->AddComponent<Waiter>();
  for (int i = 0; i < n; ++i) w->StartRoutine(w->Wait(), "wait");
  for (int i = 0; i < n / 10; ++i) w->StartRoutine(w->Tick(), "tick");
  engine.Step();
  for (auto _ : state) engine.Step();
  state.counters["ns_per_routine"] = benchmark::Counter(static_cast<double>(state.iterations()) * (n + n / 10),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepWaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
