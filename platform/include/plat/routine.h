#pragma once
// Resumable routines as C++20 coroutines.
//
//   Routine Spin(int reel) {                 // a member function of a Component
//     Ref<Image> img = image;                // anything used after a suspension is a Ref
//     co_await Seconds{0.5f};
//     if (!img) co_return;                   // recheck after every suspension
//     img->color = Color::white();
//     co_await Sub();                        // nested: Sub runs to its first suspension at once,
//   }                                        // Spin resumes in the frame Sub ends
//   RoutineHandle h = StartRoutine(Spin(2), "Spin");
//
// Scheduling (run by the engine):
// - StartRoutine runs the routine's first step at once, inside the call, and returns its handle.
//   Creating a Routine without starting or awaiting it runs none of its body, and neither does a
//   start that is refused (inactive object).
// - Later steps run once per frame in the routine phase, after every Update, in start order.
//   A routine started during the routine phase runs its first step at once and its next step in
//   the next frame.
// - NextFrame resumes in the next frame. Seconds{s} sums Time::deltaTime (scaled) from the next
//   frame on and resumes in the frame the sum reaches s (s <= 0: the next frame); at time scale 0
//   it never resumes. Until{pred} checks pred in the routine phase of each following frame and
//   resumes in the first frame it holds.
// - StopRoutine / StopAllRoutines end routines; a routine stopped while it is running (it stops
//   itself, or something it calls does) ends when it next suspends. A routine ends when its owner
//   is destroyed or its object is deactivated; disabling the component does not end it.
// - StartRoutine on a component whose object is inactive logs
//   "Routine 'X' could not be started because 'obj' is inactive" and returns an empty handle.
//
// Rules for writing routines (they keep coroutine frames valid under g++ 12):
// (a) A routine is a member function of a Component that returns Routine; parameters by value
//     (a reference parameter would dangle once the caller's statement ends).
// (b) No coroutine lambdas: a lambda's captures live in the closure, not in the frame.
// (c) co_await only as a full statement (`co_await Seconds{1};`), never inside a larger
//     expression or next to temporaries with destructors.
// (d) Objects held across a suspension are Ref<T> (plat/object.h) and are rechecked after each
//     co_await; raw pointers are for use within one step only.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace plat {

struct NextFrame {};
struct Seconds {
  float s = 0;
};
struct Until {
  std::function<bool()> pred;
};

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class Wait : uint8_t { None, NextFrame, Seconds, Until };

  // Awaiting a nested routine: runs its first step in await_ready; if it has not finished, the
  // parent suspends until it does.
  struct SubAwaiter {
    Handle child;
    bool await_ready();
    void await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    Wait wait = Wait::None;
    int waitFrame = 0;  // frame in which the wait began; resumes only in a later frame
    float waitSeconds = 0;
    float elapsed = 0;
    std::function<bool()> until;
    Handle parent{};  // the routine awaiting this one
    Handle child{};   // the nested routine this one awaits (owned: destroyed with this frame)

    promise_type() = default;
    promise_type(const promise_type&) = delete;
    promise_type& operator=(const promise_type&) = delete;
    ~promise_type();

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    std::suspend_always await_transform(NextFrame) noexcept;
    std::suspend_always await_transform(Seconds s) noexcept;
    std::suspend_always await_transform(Until u);
    SubAwaiter await_transform(Routine&& sub) noexcept { return SubAwaiter{sub.release()}; }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  explicit operator bool() const { return static_cast<bool>(h_); }
  // Hands the coroutine frame to the caller (the scheduler).
  Handle release() noexcept {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_{};
};

}  // namespace plat
