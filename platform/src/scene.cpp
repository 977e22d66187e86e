// Scenes, the scene registry, scene changes and asynchronous operations.
#include <algorithm>

#include "kernel_internal.h"
#include "plat/log.h"

namespace plat {

// Loads a registered scene over EngineConfig::asyncLoadFrames frames; held at 0.9 until
// allowSceneActivation, then activated in the destroy phase.
class SceneLoadOp final : public AsyncOperation {
 public:
  // At least one frame, which also keeps the division in Advance() away from zero.
  SceneLoadOp(std::string name, int frames) : name_(std::move(name)), frames_(std::max(1, frames)) {}
  const std::string& name() const { return name_; }
  void Finish() { Complete(); }

 protected:
  void Advance() override {
    if (done_ < frames_) ++done_;
    // With 3 frames the progress goes 0.3, 0.6, 0.9 and then stays there.
    SetProgress(done_ == frames_ ? 0.9f : 0.9f * static_cast<float>(done_) / static_cast<float>(frames_));
    // queued_ keeps the change from being queued again when Advance() runs once more before the
    // scene is activated.
    if (done_ == frames_ && allowSceneActivation && !queued_) {
      queued_ = true;
      // The operation passes itself along so that ChangeScene() can complete it; it has to stay
      // alive until then.
      CurrentWorld().pendingScenes.push_back({name_, this});
    }
  }

 private:
  std::string name_;
  int frames_;
  int done_ = 0;
  bool queued_ = false;
};

// An operation that is over before it starts (a scene name that is not registered).
class DoneOp final : public AsyncOperation {
 public:
  // Complete already at construction, so a callback given to OnCompleted() later runs at once.
  DoneOp() { Complete(); }

 protected:
  void Advance() override {}
};

// A null operation means the change came from a plain LoadScene().
void KernelAccess::FinishSceneOp(SceneLoadOp* op) {
  if (op) op->Finish();
}

// ---- Scene ----

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  out.reserve(rootOrder_.size());
  for (Transform* t : rootOrder_) out.push_back(&t->gameObject());
  return out;
}

// ---- SceneRegistry ----

void SceneRegistry::add(std::string name, SceneBuildFn build) {
  if (!build) {
    Log::Error(fmt::format("SceneRegistry.add():: scene '{}' has no builder; not registered", name));
    return;
  }
  if (find(name)) {
    Log::Error(fmt::format("SceneRegistry.add():: scene '{}' is already registered; the first builder is kept", name));
    return;
  }
  entries_.emplace_back(std::move(name), std::move(build));
}

const SceneBuildFn* SceneRegistry::find(std::string_view name) const {
  for (const auto& [n, fn] : entries_)
    if (n == name) return &fn;
  return nullptr;
}

std::vector<std::string> SceneRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.first);
  return out;
}

// ---- scene change ----

void KernelAccess::ChangeScene(Engine::World& w, const std::string& name, SceneLoadOp* op) {
  const SceneBuildFn* build = w.engine->scenes().find(name);
  if (!build) {  // checked when requested; kept for safety
    Log::Error(fmt::format("SceneManager.LoadScene():: scene '{}' is not registered", name));
    // Completed even though nothing was loaded, so that code waiting on the operation is not left
    // hanging.
    FinishSceneOp(op);
    return;
  }
  SceneBuildFn fn = *build;  // the builder may register more scenes
  // The old scene is still active and marked loaded through both flushes and the destruction
  // between them; only then is it marked unloaded and replaced.
  Flush(w);
  Scene* old = w.active;
  DestroyAllIn(w, *old);
  Flush(w);
  old->loaded_ = false;
  Scene* next = NewScene(w, name);
  // Set before the builder runs, so that code asking for the active scene while building gets the
  // new one.
  w.active = next;
  {
    // The suspension covers only the builder. It ends with this block, before the operation is
    // completed, so completion listeners run outside it.
    LifecycleSuspension building;
    fn(*next);
  }
  FinishSceneOp(op);
}

// ---- AsyncOperation ----

void AsyncOperation::OnCompleted(Action fn) {
  // An empty callback is ignored, and one added after completion is called right away, so callers
  // need not test the state first.
  if (!fn) return;
  if (done_) {
    fn();
  } else {
    completed.AddListener(std::move(fn));
  }
}

void AsyncOperation::Complete() {
  if (done_) return;
  // Set before the listeners run: an OnCompleted() call from inside one fires at once, and a
  // nested Complete() returns early.
  done_ = true;
  progress_ = 1.0f;
  completed.Invoke();
}

// ---- Engine scene entry points ----

Scene& Engine::activeScene() { return *world_->active; }

void Engine::LoadScene(std::string_view name) {
  if (!scenes_.find(name)) {
    Log::Error(fmt::format("SceneManager.LoadScene():: scene '{}' is not registered", name));
    return;
  }
  World& w = *world_;
  // A change destroys the active scene's objects, so in the middle of a frame, a dispatch, a
  // suspension or a flush it is queued. Otherwise it happens before this call returns.
  if (inFrame_ || w.dispatchDepth > 0 || w.suspensionDepth > 0 || w.flushing) {
    w.pendingScenes.push_back({std::string(name), nullptr});
    return;
  }
  KernelAccess::ChangeScene(w, std::string(name), nullptr);
}

AsyncOperation* Engine::LoadSceneAsync(std::string_view name) {
  if (!scenes_.find(name)) {
    Log::Error(fmt::format("SceneManager.LoadSceneAsync():: scene '{}' is not registered", name));
    // An unknown name gives an operation that is already complete, so it can be used like any
    // other, though no scene changes.
    return StartAsync(std::make_unique<DoneOp>());
  }
  return StartAsync(std::make_unique<SceneLoadOp>(std::string(name), config_.asyncLoadFrames));
}

// ---- SceneManager facade ----

void SceneManager::RegisterScene(std::string name, SceneBuildFn build) {
  Engine::current().scenes().add(std::move(name), std::move(build));
}
void SceneManager::LoadScene(std::string_view name) { Engine::current().LoadScene(name); }
AsyncOperation* SceneManager::LoadSceneAsync(std::string_view name) { return Engine::current().LoadSceneAsync(name); }
Scene& SceneManager::GetActiveScene() { return Engine::current().activeScene(); }

}  // namespace plat
