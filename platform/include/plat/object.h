#pragma once
// Objects, components and references that know when their target is gone.
//
// Lifecycle (the engine calls the hooks; all on the main thread):
// - Creation: GameObject::Create / AddComponent outside a LifecycleSuspension run, for a component
//   whose object is active in the hierarchy, Awake and then OnEnable (if enabled) at once. On an
//   inactive object Awake waits for the first activation.
// - LifecycleSuspension (RAII, nests): while one is open, components added run no hooks. When the
//   outermost one closes, every component added inside it, in creation order, whose object is then
//   active in the hierarchy gets Awake, then OnEnable if enabled. The others wait for activation.
//   Templates, scene builders and the game's builder code create objects inside one, so every
//   field is wired before any hook runs.
// - Activation (SetActive(true), or SetParent under an active parent) walks the newly active
//   subtree in hierarchy order (pre-order, sibling order, components in add order): Awake if it has
//   not run, then OnEnable if enabled.
// - Deactivation walks the newly inactive subtree the same way: OnDisable on components that had
//   OnEnable, and every routine of every component there is stopped.
// - setEnabled(false) runs OnDisable and stops Update/LateUpdate; routines keep running.
// - Start runs once, in the start phase of the first frame in which the component is active and
//   enabled and existed when that phase began; Update and LateUpdate follow from that frame on, in
//   creation order. A component created during a frame gets its first Update in the next frame.
// - What a frame visits: only components that are enabled on an active object (OnEnable ran and
//   OnDisable has not since). Start is called on those that have not started; Update and
//   LateUpdate only on those whose class declares them. AddComponent<T> finds that out at compile
//   time: it looks up Start, Update and LateUpdate as seen from a class derived from T, and a hook
//   that resolves to Component's own empty one is never called. Where the answer is not certain
//   (T is final, or the lookup fails, e.g. the hook is inherited ambiguously) the component is
//   visited as if it had the hook, which is always right and only slower. A component with none
//   of the three is never visited by a frame. The animate phase likewise visits only the animation
//   players (plat/anim.h) that are enabled on an active object, in creation order.
// - Destroy marks an object (its whole subtree) or a component; it keeps working until the destroy
//   flush at the end of the frame (isPendingDestroy() is true meanwhile). The flush runs, over the
//   subtree in pre-order: OnDisable on every enabled one, then OnDestroy on every awakened one; then
//   routines end, liveness tokens are cleared (Refs read null) and memory is freed. Objects destroyed
//   by those hooks are flushed in further rounds of the same flush. Destroy(nullptr) and Destroy of
//   a dead Ref do nothing.
// - Quit: OnApplicationQuit on every awakened component in creation order, then every object of
//   every scene is flushed as above.
//
// A component's constructor runs before it is attached: gameObject() is usable from Awake on.
//
// Order everywhere is creation order (objects and components carry a creation serial), never
// pointer order.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "plat/event.h"
#include "plat/log.h"
#include "plat/routine.h"
#include "plat/transform.h"

namespace plat {

class Component;
class GameObject;
class Scene;
class Template;  // plat/template.h

// Argument of an animation event (plat/anim.h dispatches clip events through
// Component::InvokeAnimationEvent).
using EventArg = std::variant<std::monostate, int, float, std::string>;

// Shared between an object and every Ref to it.
class Object;
struct LifeToken {
  bool alive = true;            // false once destruction has taken effect
  bool pendingDestroy = false;  // Destroy was called; the flush has not run yet
  Object* owner = nullptr;      // the object whose life this is (a transform shares its game object's)
};

// Base of GameObject and Component: identity and liveness.
class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool alive() const { return token_->alive; }
  bool isPendingDestroy() const { return token_->pendingDestroy; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
  // Creation serial: unique, increasing in creation order.
  uint64_t instanceId() const { return serial_; }

 protected:
  Object();

 private:
  friend struct KernelAccess;
  std::shared_ptr<LifeToken> token_;
  uint64_t serial_;
  bool destroyRequested_ = false;  // Destroy was called on this very object
};

// A reference that reads as null once its target has been destroyed (after the destroy flush,
// not before: isPendingDestroy() covers the window in between). The field type for every
// reference to an object, component or transform kept across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) token_ = p->lifeToken();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : ptr_(o.ptr_), token_(o.token_) {}

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  // The live object behind the reference as its Object base, without needing T's definition: a
  // layer that only forward-declares T can still reach the object's interfaces with dynamic_cast.
  // For a transform this is its game object.
  Object* object() const { return token_ && token_->alive ? token_->owner : nullptr; }
  operator T*() const { return get(); }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  bool isPendingDestroy() const { return token_ && token_->alive && token_->pendingDestroy; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }

 private:
  template <class U>
  friend class Ref;
  T* checked() const;

  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

namespace detail {
[[noreturn]] void DeadRefAccess(const char* mangledType);
std::string DemangleUnqualified(const char* mangled);
}  // namespace detail

template <class T>
T* Ref<T>::checked() const {
  T* p = get();
  if (!p) detail::DeadRefAccess(typeid(T).name());
  return p;
}

// Demangled class name without namespaces: TypeName<plat::Image>() == "Image".
template <class T>
const std::string& TypeName() {
  static const std::string name = detail::DemangleUnqualified(typeid(T).name());
  return name;
}
// Dynamic class name of an object.
std::string TypeNameOf(const Object& o);

// Suspends lifecycle hooks for objects and components created while it lives (see above).
class LifecycleSuspension {
 public:
  LifecycleSuspension();
  ~LifecycleSuspension();
  LifecycleSuspension(const LifecycleSuspension&) = delete;
  LifecycleSuspension& operator=(const LifecycleSuspension&) = delete;
  static bool active();
};

namespace detail {
// Bits of Component::frameHooks_.
inline constexpr uint8_t kStartHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;
inline constexpr uint8_t kAllFrameHooks = kStartHook | kUpdateHook | kLateUpdateHook;
}  // namespace detail

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // See plat/routine.h. The name is used by StopRoutine(name) and in log lines.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(RoutineHandle handle);
  // Stops every routine of this component started under that name.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();

  // Calls the named receiver of an animation event; false when this component has none.
  // Generated per class by PLAT_EVENTS (plat/anim.h).
  virtual bool InvokeAnimationEvent(std::string_view function, const EventArg& arg);

 protected:
  Component() = default;
  // Called by the animation players' constructor: while enabled on an active object, the component
  // is on its world's animate list, which the animate phase walks.
  void MarkAnimated() { animated_ = true; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }

 private:
  friend struct KernelAccess;
  friend class GameObject;

  GameObject* gameObject_ = nullptr;
  size_t globalIndex_ = 0;  // slot in the engine's creation-ordered list
  int routineCount_ = 0;    // live routines owned by this component
  // Attach order in its world: the per-frame lists are sorted by it.
  uint64_t frameOrder_ = 0;
  // Which of Start, Update and LateUpdate the class declares (set by AddComponent).
  uint8_t frameHooks_ = detail::kAllFrameHooks;
  bool enabled_ = true;
  bool awakened_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not since
  bool started_ = false;
  bool suspended_ = false;   // created inside a LifecycleSuspension not yet closed
  bool destroying_ = false;  // inside the destroy flush
  bool animated_ = false;    // an animation player (MarkAnimated)
};

class GameObject final : public Object {
  friend class Transform;

 public:
  ~GameObject() override;

  // A new active object with only a Transform, in the active scene, or under `parent` (and then in
  // the parent's scene). Its activity follows the parent.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  static GameObject* Create(std::string name, GameObject* parent);

  std::string name;
  int layer = 0;
  std::string tag = "Untagged";
  bool CompareTag(std::string_view t) const { return tag == t; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Constructs T(args...) on this object and runs its hooks as described at the top.
  // Returns nullptr (logged error) on an object that is being destroyed.
  template <class T, class... A>
  T* AddComponent(A&&... args);
  // First component of type T in add order (T = Transform gives the transform).
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object and its descendants depth-first in sibling order; inactive objects (and so their
  // subtrees) are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // All components in add order (a copy: safe to iterate while hooks add more).
  std::vector<Component*> components() const;
  // The same without the copy, for a loop that runs no hook and so adds and removes none.
  const std::vector<std::unique_ptr<Component>>& componentList() const { return components_; }

  // First object active in the hierarchy with this name, over every loaded scene in creation order.
  static GameObject* Find(std::string_view name);

  // The template that built this object (set by the template module; opaque here).
  const Template* origin() const { return origin_; }
  void setOrigin(const Template* t) { origin_ = t; }

 private:
  friend struct KernelAccess;
  explicit GameObject(std::string n);
  Component* AttachComponent(std::unique_ptr<Component> c);  // registers and runs hooks
  bool CanAddComponent() const;

  Transform transform_;
  Scene* scene_ = nullptr;
  const Template* origin_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  size_t globalIndex_ = 0;  // slot in the engine's creation-ordered list
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
};

// Deferred destruction (see above).
void Destroy(Object* o);
template <class T>
void Destroy(const Ref<T>& r) {
  Destroy(static_cast<Object*>(r.get()));
}
inline void Destroy(Transform* t) {
  if (t) Destroy(static_cast<Object*>(&t->gameObject()));
}
// Keeps a root object (and its subtree) alive across scene changes. A non-root object logs a
// warning and is not kept.
void DontDestroyOnLoad(GameObject* go);

namespace detail {
// Creation-ordered lists of the running engine; entries may be null (destroyed, not yet compacted).
const std::vector<Component*>& AllComponents();
// Changes whenever a component is added to or removed from the current world, and never repeats
// across worlds: a list derived from AllComponents stays valid while this is unchanged.
uint64_t ComponentsVersion();
// How many components the next frame's start, Update and LateUpdate passes would visit.
struct FrameVisitCounts {
  size_t start = 0, update = 0, lateUpdate = 0;
  bool operator==(const FrameVisitCounts&) const = default;
};
FrameVisitCounts FrameVisits();
}  // namespace detail

namespace detail {
// dynamic_cast<T*>(c), remembered by the component's dynamic type: one class casts to T at one
// offset (or not at all), so each class pays the full cast once per thread, and a frame's many
// component look-ups cost a table probe each rather than a walk of the class hierarchy.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    struct Entry {
      const std::type_info* type = nullptr;
      ptrdiff_t offset = 0;
      bool casts = false;
    };
    static constexpr size_t kEntries = 64;
    thread_local Entry entries[kEntries];
    const std::type_info* type = &typeid(*c);
    Entry& e = entries[(reinterpret_cast<uintptr_t>(type) >> 4) % kEntries];
    if (e.type != type) {
      T* t = dynamic_cast<T*>(c);
      e.type = type;
      e.casts = t != nullptr;
      e.offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0;
      return t;
    }
    return e.casts ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
  }
}
}  // namespace detail

// First component of type T whose object is active in the hierarchy, over every loaded scene in
// creation order. nullptr when none.
template <class T>
T* FindObjectOfType() {
  for (Component* c : detail::AllComponents()) {
    if (!c || !c->gameObject().activeInHierarchy()) continue;
    if (T* t = detail::ComponentCast<T>(c)) return t;
  }
  return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  for (Component* c : detail::AllComponents()) {
    if (!c || !c->gameObject().activeInHierarchy()) continue;
    if (T* t = detail::ComponentCast<T>(c)) out.push_back(t);
  }
  return out;
}

// Bind(this, &C::Method): a callable that calls target->Method(args...) while the target lives and,
// once it has been destroyed, skips the call with the warning
// "Bind():: skipped a call to destroyed <Class>" (returning a default value for non-void methods).
// Bind(this, callable) guards any callable the same way (use it for lambdas capturing `this`).
template <class T, class C, class R, class... Args>
requires std::is_base_of_v<C, T>
auto Bind(T* target, R (C::*method)(Args...)) {
  return [ref = Ref<T>(target), method](Args... args) -> R {
    if (T* t = ref.get()) return (t->*method)(std::forward<Args>(args)...);
    Log::Warning(fmt::format("Bind():: skipped a call to destroyed {}", TypeName<T>()));
    if constexpr (!std::is_void_v<R>) return R{};
  };
}
template <class T, class C, class R, class... Args>
requires std::is_base_of_v<C, T>
auto Bind(T* target, R (C::*method)(Args...) const) {
  return [ref = Ref<T>(target), method](Args... args) -> R {
    if (T* t = ref.get()) return (t->*method)(std::forward<Args>(args)...);
    Log::Warning(fmt::format("Bind():: skipped a call to destroyed {}", TypeName<T>()));
    if constexpr (!std::is_void_v<R>) return R{};
  };
}
template <class T, class F>
requires(!std::is_member_function_pointer_v<F>) auto Bind(T* target, F fn) {
  return [ref = Ref<T>(target), fn = std::move(fn)](auto&&... args) mutable {
    using Result = decltype(fn(std::forward<decltype(args)>(args)...));
    if (ref.get()) return fn(std::forward<decltype(args)>(args)...);
    Log::Warning(fmt::format("Bind():: skipped a call to destroyed {}", TypeName<T>()));
    if constexpr (!std::is_void_v<Result>) return Result{};
  };
}

// ---- templates ----

namespace detail {
// Seen from a class derived from T, a hook name resolves to the most derived declaration, whose
// member pointer names the class that declares it: Component's own means T does not override it.
// A lookup that fails (inaccessible, ambiguous) counts as declared.
template <class T>
struct FrameHookProbe : T {
  static constexpr bool DeclaresStart() {
    if constexpr (requires { &FrameHookProbe::Start; })
      return !std::is_same_v<decltype(&FrameHookProbe::Start), void (Component::*)()>;
    else
      return true;
  }
  static constexpr bool DeclaresUpdate() {
    if constexpr (requires { &FrameHookProbe::Update; })
      return !std::is_same_v<decltype(&FrameHookProbe::Update), void (Component::*)()>;
    else
      return true;
  }
  static constexpr bool DeclaresLateUpdate() {
    if constexpr (requires { &FrameHookProbe::LateUpdate; })
      return !std::is_same_v<decltype(&FrameHookProbe::LateUpdate), void (Component::*)()>;
    else
      return true;
  }
};

template <class T>
constexpr uint8_t FrameHooksOf() {
  if constexpr (std::is_final_v<T>) {
    return kAllFrameHooks;
  } else {
    using P = FrameHookProbe<T>;
    return static_cast<uint8_t>((P::DeclaresStart() ? kStartHook : 0) | (P::DeclaresUpdate() ? kUpdateHook : 0) |
                                (P::DeclaresLateUpdate() ? kLateUpdateHook : 0));
  }
}
}  // namespace detail

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
  if (!CanAddComponent()) return nullptr;
  auto owned = std::unique_ptr<T>(new T(std::forward<A>(args)...));
  T* raw = owned.get();
  static_cast<Component&>(*raw).frameHooks_ = detail::FrameHooksOf<T>();
  AttachComponent(std::move(owned));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  if constexpr (std::is_same_v<T, Transform>) {
    return const_cast<Transform*>(&transform_);
  } else {
    for (const auto& c : components_)
      if (T* t = detail::ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  if constexpr (std::is_same_v<T, Transform>) {
    out.push_back(const_cast<Transform*>(&transform_));
  } else {
    for (const auto& c : components_)
      if (T* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  std::vector<const GameObject*> stack{this};
  while (!stack.empty()) {
    const GameObject* go = stack.back();
    stack.pop_back();
    if (!includeInactive && !go->activeInHierarchy_) continue;
    for (T* t : go->GetComponents<T>()) out.push_back(t);
    const auto& kids = go->transform_.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace plat
