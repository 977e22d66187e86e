#pragma once
// The live components of one kind in the running engine, in creation order, advanced once per frame
// by a phase hook (audio sources and video players on the media clock). A component joins in its
// constructor and leaves in its destructor; the registry lives as long as its engine.
#include <algorithm>
#include <memory>
#include <vector>

#include "plat/engine.h"
#include "plat/time.h"

namespace plat::detail {

// T needs `void Advance(float unscaledDt)`, reachable by LiveRegistry<T> (a friend).
template <class T, Phase kPhase>
class LiveRegistry {
 public:
  // Adds `item` to the running engine's registry, made with its hook on first use. Empty when no
  // engine runs.
  static std::weak_ptr<LiveRegistry> Join(T* item) {
    Engine* e = Engine::currentOrNull();
    if (!e) return {};
    std::shared_ptr<LiveRegistry> registry = Of(*e, true);
    registry->items_.push_back(item);
    return registry;
  }
  static void Leave(const std::weak_ptr<LiveRegistry>& weak, T* item) {
    if (auto r = weak.lock()) std::erase(r->items_, item);
  }
  // The running engine's live items, in creation order.
  static std::vector<T*> Live() {
    Engine* e = Engine::currentOrNull();
    if (!e) return {};
    std::shared_ptr<LiveRegistry> registry = Of(*e, false);
    return registry ? registry->items_ : std::vector<T*>{};
  }

 private:
  struct Service {
    std::shared_ptr<LiveRegistry> registry;
  };

  static std::shared_ptr<LiveRegistry> Of(Engine& engine, bool create) {
    if (!create) {
      Service* svc = engine.findService<Service>();
      return svc ? svc->registry : nullptr;
    }
    Service& svc = engine.service<Service>();
    if (!svc.registry) {
      svc.registry = std::make_shared<LiveRegistry>();
      std::weak_ptr<LiveRegistry> weak = svc.registry;
      engine.addPhaseHook(kPhase, [weak] {
        if (auto r = weak.lock()) r->Advance();
      });
    }
    return svc.registry;
  }

  void Advance() {
    const float dt = Time::unscaledDeltaTime();
    // An advance may run game code that creates or destroys items: walk a copy and skip the ones
    // that left meanwhile.
    const std::vector<T*> copy = items_;
    for (T* item : copy)
      if (std::find(items_.begin(), items_.end(), item) != items_.end()) item->Advance(dt);
  }

  std::vector<T*> items_;
};

}  // namespace plat::detail
