// Objects, components and their lifecycle: creation, activation, the destroy flush.
#include <cxxabi.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kernel_internal.h"
#include "plat/log.h"

namespace plat {
namespace {

// Starts at 1 and only counts up, so no object is numbered 0 and a destroyed object's serial is
// not handed out again.
uint64_t g_nextSerial = 1;
// One counter serves every world, so two worlds never stamp the same number and a cached version
// also tells one world's list from another's.
uint64_t g_componentsStamp = 0;  // the last components version handed to any world

// Pre-order list of the subtree rooted at go (sibling order).
void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* child : go.transform().children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

// ---- names ----

namespace detail {

// Falls back to the mangled text itself when demangling fails, so the result can still be printed.
std::string DemangleUnqualified(const char* mangled) {
  int status = 0;
  char* raw = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string full = (status == 0 && raw) ? raw : mangled;
  // __cxa_demangle allocates with malloc, so the buffer goes back through free, which accepts null
  // after a failure.
  std::free(raw);
  // Drop the namespaces and enclosing classes of the outermost name, keeping template arguments.
  int depth = 0;
  size_t cut = 0;
  // For "a::B<c::D>" the first "::" at index 1 sets cut to 3, and '<' raises depth so the inner
  // "::" is passed over, which leaves "B<c::D>".
  for (size_t i = 0; i < full.size(); ++i) {
    char ch = full[i];
    if (ch == '<' || ch == '(')
      ++depth;
    else if (ch == '>' || ch == ')')
      --depth;
    else if (depth == 0 && ch == ':' && i + 1 < full.size() && full[i + 1] == ':')
      cut = i + 2, ++i;
  }
  return full.substr(cut);
}

// Ends the process after logging, so a caller needs no path for a dead reference.
[[noreturn]] void DeadRefAccess(const char* mangledType) {
  Log::Error(
      fmt::format("Ref<{}>:: access through a reference to a destroyed object", DemangleUnqualified(mangledType)));
  std::abort();
}

// The list can hold null slots while Flush runs, because freed components are blanked first and
// squeezed out at the end. A hook that walks it must skip them.
const std::vector<Component*>& AllComponents() { return CurrentWorld().components; }
uint64_t ComponentsVersion() { return CurrentWorld().componentsVersion; }
FrameVisitCounts FrameVisits() {
  const Engine::World& w = CurrentWorld();
  return {w.starting.size(), w.updating.size(), w.lateUpdating.size()};
}

}  // namespace detail

std::string TypeNameOf(const Object& o) { return detail::DemangleUnqualified(typeid(o).name()); }

// ---- Object ----

Object::Object() : token_(std::make_shared<LifeToken>()), serial_(g_nextSerial++) { token_->owner = this; }
// The token is shared, so whoever holds a copy can still read alive after the object's memory is
// gone.
Object::~Object() { token_->alive = false; }

// ---- Component ----

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Only the flag is recorded here. A suspended component is enabled later by EndSuspension, which
  // reads enabled_ through Enable, and a component being destroyed gets its Disable from Flush.
  if (suspended_ || destroying_) return;
  Engine::World& w = CurrentWorld();
  KernelAccess::DispatchGuard guard(w);
  if (on) {
    KernelAccess::Enable(*this);
  } else {
    KernelAccess::Disable(*this);
  }
}

bool Component::InvokeAnimationEvent(std::string_view, const EventArg&) { return false; }

// ---- GameObject ----

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return Create(std::move(name), parent ? &parent->transform() : nullptr);
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Engine::World& w = CurrentWorld();
  // Flush has already collected the subtree of such a parent, so a child linked now would be
  // missed and keep a pointer to a freed parent. A parent that is merely pending is accepted,
  // since its subtree is collected later.
  if (parent && parent->gameObject().destroying_) {
    Log::Error(fmt::format("GameObject.Create():: parent '{}' of '{}' is being destroyed; created as a root",
                           parent->name(), name));
    parent = nullptr;
  }
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  // globalIndex_ must equal the object's position in w.objects, because Flush uses it to find the
  // slot to clear.
  go->globalIndex_ = w.objects.size();
  w.objects.push_back(std::move(owned));
  if (parent) {
    GameObject& p = parent->gameObject();
    go->scene_ = p.scene_;
    go->transform_.parent_ = parent;
    parent->children_.push_back(&go->transform_);
    go->activeInHierarchy_ = p.activeInHierarchy_;
    // A child of an object already queued for destruction is doomed as well, so its token says so
    // from the start.
    go->lifeToken()->pendingDestroy = p.isPendingDestroy();
  } else {
    go->scene_ = w.active;
    w.active->rootOrder_.push_back(&go->transform_);
  }
  return go;
}

// An object that is only queued for destruction still accepts components. Refusal starts when
// Flush marks it, as its component list has been gathered by then.
bool GameObject::CanAddComponent() const {
  if (destroying_ || !alive()) {
    Log::Error(fmt::format("GameObject.AddComponent():: '{}' is being destroyed; no component added", name));
    return false;
  }
  return true;
}

// Takes ownership, links the component to its object and world, and only then calls Enable,
// because Awake and OnEnable may run inside that call and need the links.
Component* GameObject::AttachComponent(std::unique_ptr<Component> owned) {
  Engine::World& w = CurrentWorld();
  Component* c = owned.get();
  c->gameObject_ = this;
  c->lifeToken()->pendingDestroy = isPendingDestroy();
  components_.push_back(std::move(owned));
  c->globalIndex_ = w.components.size();
  // Increases with every attachment in the world. It is the sort key of the frame lists, and
  // RunStarts uses the next value as its cut-off.
  c->frameOrder_ = w.nextFrameOrder++;
  w.components.push_back(c);
  w.componentsVersion = ++g_componentsStamp;
  // Under a suspension no hook runs yet. The component waits in w.suspended, and EndSuspension
  // enables it in order of attachment.
  if (w.suspensionDepth > 0) {
    c->suspended_ = true;
    w.suspended.push_back(c);
  } else {
    KernelAccess::DispatchGuard guard(w);
    KernelAccess::Enable(*c);
  }
  return c;
}

std::vector<Component*> GameObject::components() const {
  std::vector<Component*> out;
  out.reserve(components_.size());
  for (const auto& c : components_) out.push_back(c.get());
  return out;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  KernelAccess::UpdateActivity(*this);
}

// Scans in creation order and returns the first active match, so inactive objects are not found
// and duplicates resolve to the oldest. The null test covers slots emptied during Flush.
GameObject* GameObject::Find(std::string_view name) {
  for (const auto& go : CurrentWorld().objects)
    if (go && go->activeInHierarchy_ && go->name == name) return go.get();
  return nullptr;
}

void Destroy(Object* o) { KernelAccess::Destroy(o); }

void DontDestroyOnLoad(GameObject* go) {
  if (!go || !go->alive()) return;
  Engine::World& w = CurrentWorld();
  if (go->transform().parent()) {
    Log::Warning(fmt::format("DontDestroyOnLoad():: '{}' is not a root object; it is not kept", go->name));
    return;
  }
  // Without this return a second call would move the object to the end of the persistent root
  // list.
  if (&go->scene() == w.persistent) return;
  // Detach has to run before the scene changes, because Siblings finds a root's list through
  // scene_. After SetSubtreeScene the same call yields the persistent scene's list, where the
  // object is then appended.
  KernelAccess::Detach(go->transform());
  KernelAccess::SetSubtreeScene(*go, w.persistent);
  KernelAccess::Siblings(go->transform()).push_back(&go->transform());
}

// ---- LifecycleSuspension ----

LifecycleSuspension::LifecycleSuspension() { ++CurrentWorld().suspensionDepth; }
// Suspensions nest by count, so with two alive the end of the inner one releases nothing and the
// last one to go runs the waiting Awake and OnEnable calls.
LifecycleSuspension::~LifecycleSuspension() {
  Engine::World& w = CurrentWorld();
  if (--w.suspensionDepth == 0) KernelAccess::EndSuspension(w);
}
bool LifecycleSuspension::active() {
  Engine* e = Engine::currentOrNull();
  return e && e->world().suspensionDepth > 0;
}

// ---- lifecycle machinery ----

void KernelAccess::Enable(Component& c) {
  if (c.suspended_ || c.destroying_) return;
  GameObject& go = *c.gameObject_;
  // A component on an inactive object is not awakened. Awake waits until UpdateActivity calls here
  // on the first activation.
  if (!go.activeInHierarchy_) return;
  if (!c.awakened_) {
    // Set before the call, so that an Enable reached from inside Awake does not run Awake again.
    // Awake does not depend on enabled_, so a disabled component on an active object gets it too.
    c.awakened_ = true;
    c.Awake();
  }
  // Everything is tested afresh because Awake may have disabled the component, deactivated its
  // object, or already led to OnEnable through a nested call.
  if (c.enabled_ && !c.enableCalled_ && !c.destroying_ && go.activeInHierarchy_) {
    c.enableCalled_ = true;
    Engine::World& w = CurrentWorld();
    if (c.animated_) w.animating.Insert(&c, c.frameOrder_);
    // Joining comes before OnEnable, so if that hook disables the component, Disable finds it in
    // the lists and takes it out.
    JoinFrameLists(w, c);
    c.OnEnable();
  }
}

void KernelAccess::Disable(Component& c) {
  // enableCalled_ pairs the hooks: OnDisable runs only after an OnEnable, and once for each.
  // Calling this on a component that is already off does nothing, which Flush relies on.
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  LeaveFrameLists(CurrentWorld(), c);
  c.OnDisable();
}

void KernelAccess::JoinFrameLists(Engine::World& w, Component& c) {
  if (!c.started_) {
    // Any frame hook is enough to enter this list, even without a Start hook, because passing
    // through RunStarts is what moves a component on to the update lists.
    if (c.frameHooks_ != 0) w.starting.Insert(&c, c.frameOrder_);
    return;
  }
  if (c.frameHooks_ & detail::kUpdateHook) w.updating.Insert(&c, c.frameOrder_);
  if (c.frameHooks_ & detail::kLateUpdateHook) w.lateUpdating.Insert(&c, c.frameOrder_);
}

// Remove ignores an order it does not find, so this can be called repeatedly and without knowing
// which lists hold the component.
void KernelAccess::LeaveFrameLists(Engine::World& w, Component& c) {
  w.starting.Remove(c.frameOrder_);
  w.updating.Remove(c.frameOrder_);
  w.lateUpdating.Remove(c.frameOrder_);
  if (c.animated_) w.animating.Remove(c.frameOrder_);
}

// ---- FrameList ----

size_t FrameList::LowerBound(uint64_t order) const {
  auto it =
      std::lower_bound(entries_.begin(), entries_.end(), order, [](const Entry& e, uint64_t o) { return e.order < o; });
  return static_cast<size_t>(it - entries_.begin());
}

// Gives the first position past order. With orders 2, 5, 9 and order 5 it returns 2, where
// LowerBound returns 1.
size_t FrameList::UpperBound(uint64_t order) const {
  auto it =
      std::upper_bound(entries_.begin(), entries_.end(), order, [](uint64_t o, const Entry& e) { return o < e.order; });
  return static_cast<size_t>(it - entries_.begin());
}

// Keeps entries sorted by order with at most one entry per order.
void FrameList::Insert(Component* c, uint64_t order) {
  if (entries_.empty() || entries_.back().order < order) {
    entries_.push_back({order, c});  // the usual case: a component newer than every member
    return;
  }
  const size_t i = LowerBound(order);
  // A component that left and came back has its old order, so it refills its own hole and nothing
  // shifts. For example, 2, hole 5, 9 takes 5 back at index 1.
  if (i < entries_.size() && entries_[i].order == order) {
    if (!entries_[i].c) --holes_;
    entries_[i].c = c;
    return;
  }
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i), Entry{order, c});
  ++shifts_;
}

// Blanks the entry instead of erasing it, so the indices of other entries hold still if a hook
// removes a component during a visit. The order stays in place, which keeps the binary searches
// valid.
void FrameList::Remove(uint64_t order) {
  const size_t i = LowerBound(order);
  if (i >= entries_.size() || entries_[i].order != order || !entries_[i].c) return;
  entries_[i].c = nullptr;
  ++holes_;
}

void FrameList::Compact() {
  // Erasing would move entries under a visit in progress, so the holes stay until a later call.
  if (visiting_) return;
  std::erase_if(entries_, [](const Entry& e) { return e.c == nullptr; });
  holes_ = 0;
}

void KernelAccess::UpdateActivity(GameObject& root) {
  Transform* parent = root.transform_.parent_;
  bool now = root.activeSelf_ && (!parent || parent->gameObject_->activeInHierarchy_);
  if (now == root.activeInHierarchy_) return;

  // The objects whose state flips, in pre-order; flags are set before any hook runs.
  std::vector<GameObject*> changed;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    Transform* p = go->transform_.parent_;
    // The parent is handled before its children, so its flag already holds the new value here.
    bool state = go->activeSelf_ && (!p || p->gameObject_->activeInHierarchy_);
    // An unchanged object cuts off its whole subtree, as descendants depend on it alone. For
    // example, a child with activeSelf_ false stays inactive when its parent turns on, and nothing
    // below it is visited.
    if (state == go->activeInHierarchy_) continue;
    go->activeInHierarchy_ = state;
    changed.push_back(go);
    const auto& kids = go->transform_.children_;
    // Pushed in reverse so that the first child is popped first, which gives pre-order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject_);
  }

  Engine::World& w = CurrentWorld();
  DispatchGuard guard(w);
  for (GameObject* go : changed) {
    // Walked by index with the size read each time, since a hook may attach a component and make
    // the vector reallocate.
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      // An earlier hook may have flipped an object back. Enable checks the current state itself,
      // while Disable does not, hence the test on the other branch. Routines stop on deactivation,
      // but not in setEnabled(false).
      if (now) {
        Enable(c);
      } else if (!go->activeInHierarchy_) {
        Disable(c);
        StopAllOf(w, c);
      }
    }
  }
}

// Recomputes the flag from its causes, top down, so each child reads a parent token that is
// already up to date.
void KernelAccess::RefreshPending(GameObject& go) {
  Transform* p = go.transform_.parent_;
  bool pending = go.destroyRequested_ || go.destroying_ || (p && p->gameObject_->token_->pendingDestroy);
  go.token_->pendingDestroy = pending;
  for (auto& c : go.components_) c->token_->pendingDestroy = pending || c->destroyRequested_ || c->destroying_;
  for (Transform* child : go.transform_.children_) RefreshPending(*child->gameObject_);
}

void KernelAccess::Destroy(Object* o) {
  // Null, dead and already requested objects are ignored, so an object enters the queue once
  // however often it is destroyed.
  if (!o || !o->alive() || o->destroyRequested_) return;
  Engine::World& w = CurrentWorld();
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    if (go->destroying_) return;
    // Nothing is freed here. The subtree is only flagged as pending and goes on living until
    // Flush.
    go->destroyRequested_ = true;
    RefreshPending(*go);
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (c->destroying_) return;
    c->destroyRequested_ = true;
    c->token_->pendingDestroy = true;
  } else {
    // Other kinds of Object are not destroyed this way and are left untouched.
    return;
  }
  w.destroyQueue.push_back(o);
}

void KernelAccess::Flush(Engine::World& w) {
  // A nested call returns at once, because the loop below goes on until the queue is empty and so
  // picks up what hooks add.
  if (w.flushing) return;
  w.flushing = true;
  DispatchGuard guard(w);
  while (!w.destroyQueue.empty()) {
    std::vector<Object*> batch;
    // The swap leaves an empty queue for Destroy calls made by this batch's hooks. They form the
    // next batch.
    batch.swap(w.destroyQueue);

    std::vector<GameObject*> objs;  // doomed objects, pre-order per destroyed root
    std::vector<Component*> comps;  // doomed components, in the same order
    for (Object* o : batch) {
      if (!o->alive()) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (go->destroying_) continue;
        std::vector<GameObject*> sub;
        CollectSubtree(*go, sub);
        for (GameObject* g : sub) {
          // Covers a child queued ahead of its parent: the child's subtree is marked first, then
          // met again in the parent's list, and must not be added twice.
          if (g->destroying_) continue;
          g->destroying_ = true;
          g->token_->pendingDestroy = true;
          objs.push_back(g);
          for (auto& c : g->components_) {
            if (c->destroying_) continue;
            c->destroying_ = true;
            c->token_->pendingDestroy = true;
            comps.push_back(c.get());
          }
        }
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->destroying_) continue;
        c->destroying_ = true;
        comps.push_back(c);
      }
    }

    // The phases run over the whole batch in turn: every OnDisable, then every OnDestroy, then the
    // routines, and only then do tokens go dead. Hooks can therefore still reach any other doomed
    // object.
    for (Component* c : comps) Disable(*c);
    for (Component* c : comps)
      if (c->awakened_) c->OnDestroy();
    for (Component* c : comps) StopAllOf(w, *c);
    for (Component* c : comps) c->token_->alive = false;
    for (GameObject* g : objs) g->token_->alive = false;

    // Unlink from the survivors, then free: lone components first, then whole objects.
    for (GameObject* g : objs) {
      Transform* p = g->transform_.parent_;
      // Only the top of a doomed subtree is unlinked, since objects below it are freed along with
      // their parents.
      if (!p || !p->gameObject_->destroying_) Detach(g->transform_);
    }
    for (Component* c : comps) LeaveFrameLists(w, *c);  // Disable took them out; a freed one must be in none
    // w.suspended holds plain pointers, so doomed components must leave it before they are freed
    // or EndSuspension would touch dead memory.
    std::erase_if(w.suspended, [](Component* c) { return c->destroying_; });
    for (Component* c : comps) {
      // Blanking the slot keeps every other globalIndex_ right until the list is compacted below.
      w.components[c->globalIndex_] = nullptr;
      w.componentHoles = true;
      w.componentsVersion = ++g_componentsStamp;
    }
    for (Component* c : comps) {
      GameObject& g = *c->gameObject_;
      // Components of a doomed object are freed with it in the next loop, so only those on
      // surviving objects are erased here.
      if (g.destroying_) continue;
      auto it = std::find_if(g.components_.begin(), g.components_.end(),
                             [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      if (it != g.components_.end()) g.components_.erase(it);
    }
    for (GameObject* g : objs) {
      w.objects[g->globalIndex_].reset();
      w.objectHoles = true;
    }
  }

  // Compaction waits until all batches are done, then renumbers each globalIndex_ to match its new
  // position.
  if (w.componentHoles) {
    std::erase(w.components, nullptr);
    for (size_t i = 0; i < w.components.size(); ++i) w.components[i]->globalIndex_ = i;
    w.componentHoles = false;
  }
  if (w.objectHoles) {
    std::erase_if(w.objects, [](const std::unique_ptr<GameObject>& p) { return !p; });
    for (size_t i = 0; i < w.objects.size(); ++i) w.objects[i]->globalIndex_ = i;
    w.objectHoles = false;
  }
  if (!w.resumingRoutines) CompactRoutines(w);
  w.flushing = false;
}

void KernelAccess::EndSuspension(Engine::World& w) {
  std::vector<Component*> list;
  // Taken out first, so components attached under a new suspension begun by a hook go into a fresh
  // list rather than the one being walked.
  list.swap(w.suspended);
  DispatchGuard guard(w);
  for (Component* c : list) {
    if (!c->suspended_) continue;
    // Must be cleared before the call, because Enable returns early for a suspended component.
    c->suspended_ = false;
    Enable(*c);
  }
}

void KernelAccess::RunStarts(Engine::World& w) {
  DispatchGuard guard(w);
  // Components attached during this phase start next frame.
  w.starting.Visit(w.nextFrameOrder, [&w](Component* c) {
    if (c->started_ || !c->enableCalled_ || c->destroying_) return;
    // Must be set before JoinFrameLists, which would otherwise put the component back into
    // w.starting instead of the update lists.
    c->started_ = true;
    w.starting.Remove(c->frameOrder_);
    JoinFrameLists(w, *c);
    // Components with only update hooks pass through here too, without a Start call.
    if (c->frameHooks_ & detail::kStartHook) c->Start();
  });
}

void KernelAccess::RunUpdates(Engine::World& w, bool late) {
  DispatchGuard guard(w);
  // Every member is started: nothing attached during this phase can be a member.
  (late ? w.lateUpdating : w.updating).Visit(UINT64_MAX, [late](Component* c) {
    // Checked again because a hook that ran earlier in the same visit may have disabled this
    // component.
    if (!c->started_ || !c->enableCalled_) return;
    if (late) {
      c->LateUpdate();
    } else {
      c->Update();
    }
  });
}

void KernelAccess::SendPause(Engine::World& w, bool paused) {
  DispatchGuard guard(w);
  // The count is fixed up front, so components attached by these hooks are not told. Indexing
  // copes with the vector growing meanwhile.
  const size_t n = w.components.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = w.components[i];
    if (c && c->awakened_ && c->enableCalled_ && !c->destroying_) c->OnApplicationPause(paused);
  }
}

void KernelAccess::SendQuit(Engine::World& w) {
  DispatchGuard guard(w);
  const size_t n = w.components.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = w.components[i];
    // Unlike SendPause this does not ask for enableCalled_, so disabled components hear about
    // quitting as well.
    if (c && c->awakened_ && !c->destroying_) c->OnApplicationQuit();
  }
}

// The size alone would mislead during Flush, when freed objects leave null slots behind.
bool KernelAccess::HasObjects(Engine::World& w) {
  return std::any_of(w.objects.begin(), w.objects.end(), [](const auto& p) { return p != nullptr; });
}

// Queues the roots alone, as Flush collects everything below them. The scene is not empty until
// that has run.
void KernelAccess::DestroyAllIn(Engine::World&, Scene& s) {
  const std::vector<Transform*> roots = s.rootOrder_;
  for (Transform* t : roots) Destroy(t->gameObject_);
}

// Every object stores its own scene pointer, so the whole subtree has to be rewritten.
void KernelAccess::SetSubtreeScene(GameObject& go, Scene* s) {
  go.scene_ = s;
  for (Transform* child : go.transform_.children_) SetSubtreeScene(*child->gameObject_, s);
}

Scene* KernelAccess::NewScene(Engine::World& w, std::string name) {
  // Scenes are held through unique_ptr, so the returned pointer stays good when the vector grows.
  w.scenes.push_back(std::unique_ptr<Scene>(new Scene(std::move(name))));
  return w.scenes.back().get();
}

// Returns the live list, chosen by parent_ and scene_ as they are now. Changing either makes the
// next call name a different list.
std::vector<Transform*>& KernelAccess::Siblings(Transform& t) {
  return t.parent_ ? t.parent_->children_ : t.gameObject_->scene_->rootOrder_;
}

// Afterwards the object is in no list although Siblings names its scene's roots, so the caller
// must insert it somewhere or free it.
void KernelAccess::Detach(Transform& t) {
  std::vector<Transform*>& sib = Siblings(t);
  auto it = std::find(sib.begin(), sib.end(), &t);
  if (it != sib.end()) sib.erase(it);
  t.parent_ = nullptr;
}

}  // namespace plat
