#pragma once
// Scenes and asynchronous operations.
//
// A scene is built by a registered builder function, the way templates are: the builder creates
// the scene's root objects (GameObject::Create puts roots into the scene being built) inside a
// LifecycleSuspension, so all wiring is done before the first Awake.
//
// Loading replaces the active scene. The old scene's objects, except those kept with
// DontDestroyOnLoad, are destroyed (OnDisable/OnDestroy, as Destroy does) before the new scene is
// built and its Awake/OnEnable pass runs.
//
// LoadSceneAsync: progress rises over EngineConfig::asyncLoadFrames frames to 0.9 and stops there
// while allowSceneActivation is false. Once it is true, the scene is activated in the destroy phase
// of that frame (after the destroy flush); then progress is 1, isDone is true and completed fires.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plat/event.h"

namespace plat {

class GameObject;
class Scene;
class Engine;
class Transform;

using SceneBuildFn = std::function<void(Scene&)>;

class Scene {
 public:
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // False once the scene has been replaced by another (the object itself stays valid).
  bool isLoaded() const { return loaded_; }
  // Root objects in sibling order, including inactive ones.
  std::vector<GameObject*> roots() const;
  int rootCount() const { return static_cast<int>(rootOrder_.size()); }

 private:
  friend struct KernelAccess;
  friend class GameObject;
  friend class Transform;
  explicit Scene(std::string name) : name_(std::move(name)) {}
  std::string name_;
  bool loaded_ = true;
  std::vector<Transform*> rootOrder_;
};

// Scene builders by name. Owned by the Engine (Engine::scenes()).
class SceneRegistry {
 public:
  // A name registered twice keeps the first builder (logged error).
  void add(std::string name, SceneBuildFn build);
  const SceneBuildFn* find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  // Names in registration order.
  std::vector<std::string> names() const;

 private:
  std::vector<std::pair<std::string, SceneBuildFn>> entries_;
};

// A piece of work advanced once per frame by the engine's async phase, beginning in the frame after
// it was started, until it completes. Started with Engine::StartAsync, which keeps the operation
// alive (and pointers to it valid) for the engine's lifetime.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;

  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // Scene loads wait at 0.9 while this is false. Other operations ignore it.
  bool allowSceneActivation = true;
  // Fires once, when the operation completes.
  Event<> completed;
  // Runs fn when the operation completes, or at once if it already has.
  void OnCompleted(Action fn);

 protected:
  AsyncOperation() = default;
  // One frame of work.
  virtual void Advance() = 0;
  void SetProgress(float p) { progress_ = p; }
  // progress 1, isDone, then `completed` fires. Further calls do nothing.
  void Complete();

 private:
  friend class Engine;
  float progress_ = 0;
  bool done_ = false;
  int startFrame_ = 0;
};

struct SceneManager {
  static void RegisterScene(std::string name, SceneBuildFn build);
  // Immediate when called between frames; during a frame it takes effect in that frame's destroy
  // phase. An unregistered name logs an error and changes nothing.
  static void LoadScene(std::string_view name);
  // An unregistered name logs an error and returns an operation that is already done and loads
  // nothing.
  static AsyncOperation* LoadSceneAsync(std::string_view name);
  static Scene& GetActiveScene();
};

}  // namespace plat
