#pragma once
// Callbacks: Action and Event<Args...>.
// Event::Invoke calls the listeners in the order they were added, over a copy of the list, so a
// listener may add listeners or clear the event without disturbing the running call (listeners
// added during an Invoke run from the next Invoke). To call a member function of a component that
// may be destroyed before the event fires, add plat::Bind(this, &C::Method) (plat/object.h): it
// skips the call, with a warning, once the target is gone.
#include <functional>
#include <utility>
#include <vector>

namespace plat {

using Action = std::function<void()>;

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener fn) {
    if (fn) listeners_.push_back(std::move(fn));
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    const std::vector<Listener> copy = listeners_;
    for (const Listener& fn : copy) fn(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace plat
