// Routine scheduling: starting, waiting, nesting and stopping coroutine frames.
//
// A started routine is a chain of frames: the root (owned by its record) and, while it awaits a
// nested routine, that child (owned by the parent's promise), and so on. Only the innermost frame
// (the leaf) is ever suspended on a wait; the scheduler checks the leaf's wait and resumes it. When
// a frame finishes, the scheduler destroys it and resumes its parent in the same step.
#include <algorithm>
#include <exception>
#include <vector>

#include "kernel_internal.h"
#include "plat/log.h"
#include "plat/time.h"

namespace plat {

// ---- Routine and its promise ----

Routine& Routine::operator=(Routine&& o) noexcept {
  // Without this test a self-assignment would destroy the very frame it goes on to keep.
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    // Emptied so that the source's destructor does not destroy the same frame again.
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

// The promise owns the nested frame, so destroying a parent destroys everything below it. Code
// that destroys a child itself must clear this link first.
Routine::promise_type::~promise_type() {
  if (child) child.destroy();
}

// An exception does not travel to the awaiting routine; it ends the process.
void Routine::promise_type::unhandled_exception() noexcept {
  Log::Error("Routine():: unhandled exception in a routine");
  std::terminate();
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) noexcept {
  wait = Wait::NextFrame;
  // ResumeRoutines() skips waits recorded in the current frame, so a wait begun at any point of a
  // frame lasts at least into the next one.
  waitFrame = Time::frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Seconds s) noexcept {
  wait = Wait::Seconds;
  waitFrame = Time::frameCount();
  waitSeconds = s.s;
  // The promise is reused for each wait of its routine, so the time of the last one has to be
  // cleared.
  elapsed = 0;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Until u) {
  wait = Wait::Until;
  waitFrame = Time::frameCount();
  until = std::move(u.pred);
  return {};
}

// Runs the child's first step inside the parent's own step. A child that finishes at once is
// destroyed here and the parent goes on without suspending.
bool Routine::SubAwaiter::await_ready() {
  if (!child) return true;
  child.resume();  // the nested routine's first step runs now
  if (child.done()) {
    child.destroy();
    child = {};
    return true;
  }
  return false;
}

// Reached only when the child has suspended. The child link takes ownership and leads the
// scheduler down to the leaf; the parent link leads it back up when the child ends.
void Routine::SubAwaiter::await_suspend(Handle parent) noexcept {
  parent.promise().child = child;
  child.promise().parent = parent;
}

// ---- scheduling ----

void KernelAccess::FinishRecord(Engine::World& w, RoutineRecord& rec) {
  // Clearing the owner makes sure its count drops once; StopRecord() may already have done so.
  if (rec.owner) {
    --rec.owner->routineCount_;
    rec.owner = nullptr;
  }
  rec.finished = true;
  // The record is only marked here. CompactRoutines() removes it later, so loops that index
  // w.routines are not upset.
  w.routinesDirty = true;
  if (rec.root) {
    // Innermost frame first, as an unwinding stack would.
    std::vector<Routine::Handle> chain{rec.root};
    while (chain.back().promise().child) chain.push_back(chain.back().promise().child);
    rec.root = {};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      // Without this the parent's promise would destroy the same frame again in its destructor.
      if (Routine::Handle parent = it->promise().parent) parent.promise().child = {};
      it->destroy();
    }
  }
}

void KernelAccess::RunStep(Engine::World& w, RoutineRecord& rec, Routine::Handle h) {
  // While this is set, a stop from inside the routine only marks the record, because a frame must
  // not be destroyed while it is running. The last line of this method then does the destroying.
  rec.executing = true;
  h.resume();
  // Climbs one level for each frame that ended, and leaves when a frame suspends, the root is
  // done, or the routine was stopped. A finished root is left for FinishRecord() to destroy.
  while (h.done() && !rec.stopped) {
    Routine::Handle parent = h.promise().parent;
    if (!parent) break;
    parent.promise().child = {};
    h.destroy();
    h = parent;
    h.resume();  // the parent goes on in the frame its nested routine ended
  }
  rec.executing = false;
  if (rec.stopped || (rec.root && rec.root.done())) FinishRecord(w, rec);
}

// The owner's count falls at once, even if the frame is still running and is destroyed later. A
// second stop does nothing.
void KernelAccess::StopRecord(Engine::World& w, RoutineRecord& rec) {
  if (rec.finished || rec.stopped) return;
  rec.stopped = true;
  if (rec.owner) {
    --rec.owner->routineCount_;
    rec.owner = nullptr;
  }
  if (!rec.executing) FinishRecord(w, rec);
}

void KernelAccess::StopAllOf(Engine::World& w, Component& c) {
  if (c.routineCount_ == 0) return;
  // Indexed, with the size read anew each time: destroying a frame runs the destructors of its
  // locals, and these may start routines and grow the vector.
  for (size_t i = 0; i < w.routines.size(); ++i) {
    RoutineRecord& rec = *w.routines[i];
    if (rec.owner == &c) StopRecord(w, rec);
  }
}

RoutineHandle KernelAccess::StartRoutine(Component& c, Routine r, std::string name) {
  // On each refusal the parameter r still owns the frame, which is destroyed on return without
  // having run.
  if (!r) return {};
  GameObject& go = *c.gameObject_;
  if (c.destroying_ || !c.alive()) {
    Log::Warning(fmt::format("Routine '{}' could not be started because '{}' is being destroyed", name, go.name));
    return {};
  }
  if (!go.activeInHierarchy()) {
    Log::Warning(fmt::format("Routine '{}' could not be started because '{}' is inactive", name, go.name));
    return {};
  }
  Engine::World& w = CurrentWorld();
  auto owned = std::make_unique<RoutineRecord>();
  RoutineRecord& rec = *owned;
  rec.id = w.nextRoutineId++;
  rec.owner = &c;
  rec.name = std::move(name);
  rec.root = r.release();
  // Registered and counted before the first step, so that code in that step can already stop the
  // routine. The handle is returned even if the routine ended within it.
  w.routines.push_back(std::move(owned));
  ++c.routineCount_;
  DispatchGuard guard(w);
  RunStep(w, rec, rec.root);
  return RoutineHandle{rec.id};
}

void KernelAccess::ResumeRoutines(Engine::World& w) {
  const int frame = Time::frameCount();
  const float dt = Time::deltaTime();
  w.resumingRoutines = true;
  DispatchGuard guard(w);
  // The count is fixed up front: routines started during this pass have already run their first
  // step and wait for a later pass.
  const size_t n = w.routines.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineRecord& rec = *w.routines[i];
    if (rec.finished || rec.stopped || !rec.root) continue;
    Routine::Handle leaf = rec.root;
    while (leaf.promise().child) leaf = leaf.promise().child;
    Routine::promise_type& p = leaf.promise();
    if (p.waitFrame >= frame) continue;  // suspended during this frame
    bool ready = true;
    switch (p.wait) {
      case Routine::Wait::None:
      case Routine::Wait::NextFrame:
        break;
      case Routine::Wait::Seconds:
        // With a step of 0.25 s, a wait of 1 s is ready on the fourth pass after the frame that
        // began it.
        p.elapsed += dt;
        ready = p.elapsed >= p.waitSeconds;
        break;
      case Routine::Wait::Until:
        // The predicate may stop its own routine. It lives in the frame's promise, so the frame
        // has to survive until the call returns.
        rec.executing = true;
        ready = !p.until || p.until();
        rec.executing = false;
        if (rec.stopped) {
          FinishRecord(w, rec);
          continue;
        }
        break;
    }
    if (!ready) continue;
    p.wait = Routine::Wait::None;
    p.until = nullptr;
    RunStep(w, rec, leaf);
  }
  w.resumingRoutines = false;
  // Done after the loop, since erasing inside it would shift the indices.
  CompactRoutines(w);
}

void KernelAccess::CompactRoutines(Engine::World& w) {
  if (!w.routinesDirty) return;
  std::erase_if(w.routines, [](const std::unique_ptr<RoutineRecord>& r) { return r->finished; });
  w.routinesDirty = false;
}

// ---- Component routine API ----

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  return KernelAccess::StartRoutine(*this, std::move(routine), std::move(name));
}

// A handle that belongs to another component's routine is ignored.
void Component::StopRoutine(RoutineHandle handle) {
  if (!handle || routineCount_ == 0) return;
  Engine::World& w = CurrentWorld();
  for (size_t i = 0; i < w.routines.size(); ++i) {
    RoutineRecord& rec = *w.routines[i];
    if (rec.id == handle.id) {
      if (rec.owner == this) KernelAccess::StopRecord(w, rec);
      return;
    }
  }
}

// Names need not be unique: each routine of this component with that name is stopped.
void Component::StopRoutine(std::string_view name) {
  if (routineCount_ == 0) return;
  Engine::World& w = CurrentWorld();
  for (size_t i = 0; i < w.routines.size(); ++i) {
    RoutineRecord& rec = *w.routines[i];
    if (rec.owner == this && rec.name == name) KernelAccess::StopRecord(w, rec);
  }
}

void Component::StopAllRoutines() { KernelAccess::StopAllOf(CurrentWorld(), *this); }

}  // namespace plat
