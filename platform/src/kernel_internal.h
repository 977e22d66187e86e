#pragma once
// State and helpers shared by the kernel sources (object, transform, scene, routine, engine).
// Not part of the public API.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plat/engine.h"
#include "plat/object.h"
#include "plat/routine.h"
#include "plat/scene.h"
#include "plat/transform.h"

namespace plat {

struct RoutineRecord {
  uint64_t id = 0;
  Component* owner = nullptr;  // cleared when the routine is stopped
  std::string name;
  Routine::Handle root{};
  bool executing = false;
  bool stopped = false;
  bool finished = false;
};

class SceneLoadOp;

// Components sorted by attach order, visited once per frame phase. Hooks run during a visit may
// add and remove members: a member removed before the cursor reaches it is not visited, one added
// ahead of the cursor is, one added behind it waits for the next visit, as a walk over the full
// creation-ordered list checking each component's state on arrival would do. Removal leaves a
// hole (so a member that leaves and joins again takes its old slot back); holes are closed after
// each visit.
class FrameList {
 public:
  void Insert(Component* c, uint64_t order);
  void Remove(uint64_t order);
  size_t size() const { return entries_.size() - holes_; }

  // Calls f on every member whose order is below `limit`, in order.
  template <class F>
  void Visit(uint64_t limit, F&& f) {
    visiting_ = true;
    uint64_t shifts = shifts_;
    uint64_t last = 0;  // orders start at 1
    size_t i = 0;
    for (;;) {
      if (shifts != shifts_) {  // an insertion moved the entries: find our place again
        i = UpperBound(last);
        shifts = shifts_;
      }
      if (i >= entries_.size() || entries_[i].order >= limit) break;
      const Entry e = entries_[i++];
      last = e.order;
      if (e.c) f(e.c);
    }
    visiting_ = false;
    if (holes_ > 0) Compact();
  }

 private:
  struct Entry {
    uint64_t order;
    Component* c;  // null: a hole
  };
  size_t LowerBound(uint64_t order) const;
  size_t UpperBound(uint64_t order) const;
  void Compact();

  std::vector<Entry> entries_;
  size_t holes_ = 0;
  uint64_t shifts_ = 0;  // counts insertions that moved later entries
  bool visiting_ = false;
};

struct PendingSceneChange {
  std::string name;
  SceneLoadOp* op = nullptr;  // null for LoadScene
};

struct Engine::World {
  Engine* engine = nullptr;
  std::vector<std::unique_ptr<Scene>> scenes;  // every scene of the run (unloaded ones stay valid)
  Scene* persistent = nullptr;                 // DontDestroyOnLoad
  Scene* active = nullptr;

  std::vector<std::unique_ptr<GameObject>> objects;  // creation order; owns the objects
  std::vector<Component*> components;                // creation order
  uint64_t componentsVersion = 0;                    // see detail::ComponentsVersion
  bool objectHoles = false;
  bool componentHoles = false;
  uint64_t nextFrameOrder = 1;  // attach order of the next component (Component::frameOrder_)
  // Enabled on an active object, not started, with a Start, Update or LateUpdate.
  FrameList starting;
  // Started and enabled on an active object, with an Update / a LateUpdate.
  FrameList updating;
  FrameList lateUpdating;
  // The animation players enabled on an active object (the animate phase's list).
  FrameList animating;
  std::vector<Object*> destroyQueue;
  bool flushing = false;

  int suspensionDepth = 0;
  std::vector<Component*> suspended;

  // Nesting depth of hook dispatch: structural work (scene change, quit) waits while it is > 0.
  int dispatchDepth = 0;

  std::vector<std::unique_ptr<RoutineRecord>> routines;  // start order
  uint64_t nextRoutineId = 1;
  bool routinesDirty = false;
  bool resumingRoutines = false;

  std::vector<PendingSceneChange> pendingScenes;
};

struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  float timeScale = 1;
  int frameCount = 0;
};
TimeState& GlobalTime();

Engine::World& CurrentWorld();

// Privileged access to the kernel classes, and the lifecycle machinery.
struct KernelAccess {
  struct DispatchGuard {
    Engine::World& w;
    explicit DispatchGuard(Engine::World& world) : w(world) { ++w.dispatchDepth; }
    ~DispatchGuard() { --w.dispatchDepth; }
  };

  // Lifecycle.
  static void Enable(Component& c);            // Awake if needed, then OnEnable if enabled and active
  static void Disable(Component& c);           // OnDisable if OnEnable ran
  static void UpdateActivity(GameObject& go);  // after activeSelf or parent changed
  static void RefreshPending(GameObject& go);  // pendingDestroy of the subtree from its ancestors
  // The per-frame lists: joined when a component becomes enabled or starts, left when disabled.
  static void JoinFrameLists(Engine::World& w, Component& c);
  static void LeaveFrameLists(Engine::World& w, Component& c);
  // Calls f on every member of the animate list attached before the call, in creation order
  // (members joining or leaving meanwhile are handled as FrameList::Visit says).
  template <class F>
  static void VisitAnimating(Engine::World& w, F&& f) {
    w.animating.Visit(w.nextFrameOrder, std::forward<F>(f));
  }
  static void Destroy(Object* o);
  static void Flush(Engine::World& w);
  static void EndSuspension(Engine::World& w);
  static void RunStarts(Engine::World& w);
  static void RunUpdates(Engine::World& w, bool late);
  static void SendPause(Engine::World& w, bool paused);
  static void SendQuit(Engine::World& w);
  static bool HasObjects(Engine::World& w);
  static void DestroyAllIn(Engine::World& w, Scene& s);
  static void SetSubtreeScene(GameObject& go, Scene* s);
  static void ChangeScene(Engine::World& w, const std::string& name, SceneLoadOp* op);

  // Scenes.
  static Scene* NewScene(Engine::World& w, std::string name);
  static std::vector<Transform*>& Siblings(Transform& t);
  static void Detach(Transform& t);

  // Routines.
  static RoutineHandle StartRoutine(Component& c, Routine r, std::string name);
  static void StopRecord(Engine::World& w, RoutineRecord& rec);
  static void FinishRecord(Engine::World& w, RoutineRecord& rec);
  static void RunStep(Engine::World& w, RoutineRecord& rec, Routine::Handle from);
  static void StopAllOf(Engine::World& w, Component& c);
  static void ResumeRoutines(Engine::World& w);
  static void CompactRoutines(Engine::World& w);

  // Scene load operation (scene.cpp).
  static void FinishSceneOp(SceneLoadOp* op);
};

}  // namespace plat
