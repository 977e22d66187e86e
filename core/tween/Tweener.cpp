#include "core/tween/Tweener.h"

#include <cstddef>

#include "plat/log.h"

void Tweener::AddTween(std::unique_ptr<Tween> t) {
  if (!t) return;
  Tween* raw = t.get();
  raw->tweener = this;
  raw->Start();
  tween.push_back(std::move(t));
}

void Tweener::AddTween(std::vector<std::unique_ptr<Tween>> tweens) {
  for (auto& t : tweens) AddTween(std::move(t));
}

void Tweener::Flush() {
  for (auto& t : tween) t->_duration = 0;
}

void Tweener::Reset() {
  for (auto& t : tween) {
    t->Swap();
    t->_duration = 0;
  }
}

void Tweener::Kill() {
  // Dying at once: tweens added to the object from now on go to a new driver.
  dying_ = true;
  tween.clear();
  plat::Destroy(this);
}

void Tweener::Update() {
  if (bPause || dying_) return;
  // The count is re-read at every step: tweens appended during the pass (chains, end events on
  // this object) are stepped in this pass. Only appends happen while a tween steps, so a finished
  // tween is still at index i when it is removed.
  for (std::size_t i = 0; i < tween.size(); ++i) {
    Tween* t = tween[i].get();
    if (!t->update()) continue;
    tween.erase(tween.begin() + static_cast<std::ptrdiff_t>(i));
    if (tween.empty()) {
      dying_ = true;
      plat::Destroy(this);
      return;
    }
    --i;  // wraps for i == 0 and comes back to 0 with the loop's ++i
  }
}

Tweener* FindTweener(const plat::GameObject* obj) {
  if (!obj) return nullptr;
  for (Tweener* t : obj->GetComponents<Tweener>())
    if (!t->dying()) return t;
  return nullptr;
}

Tweener* AddTween(plat::GameObject* obj, std::vector<std::unique_ptr<Tween>> tweens) {
  if (!obj || !obj->alive()) {
    plat::Log::Error("Tweener.AddTween():: no object to animate; the tweens are dropped");
    return nullptr;
  }
  Tweener* driver = FindTweener(obj);
  if (!driver) driver = obj->AddComponent<Tweener>();
  if (!driver) return nullptr;  // the object is inside its destroy flush (logged by AddComponent)
  driver->AddTween(std::move(tweens));
  return driver;
}

void KillTween(plat::GameObject* obj) {
  if (Tweener* driver = FindTweener(obj)) driver->Kill();
}

namespace {

template <class Op>
void EachDriverDown(plat::GameObject* obj, Op op) {
  Tweener* driver = FindTweener(obj);
  if (!driver) return;
  op(*driver);
  plat::Transform& t = obj->transform();
  for (int i = 0; i < t.childCount(); ++i)
    if (plat::Transform* child = t.GetChild(i)) EachDriverDown(&child->gameObject(), op);
}

}  // namespace

void FlushTween(plat::GameObject* obj) {
  EachDriverDown(obj, [](Tweener& d) { d.Flush(); });
}
void PauseTween(plat::GameObject* obj) {
  EachDriverDown(obj, [](Tweener& d) { d.Pause(); });
}
void ResumeTween(plat::GameObject* obj) {
  EachDriverDown(obj, [](Tweener& d) { d.Resume(); });
}
