#pragma once
// A pool of copies of one template object, made when the pool starts and handed out in the order
// they were made. Activation is the caller's business: copies are stored inactive, handed out as
// they are, and a returned object is kept as it is.
#include <vector>

#include <fmt/format.h>

#include "plat/log.h"
#include "plat/object.h"

class ObjectPool : public plat::Component {
 public:
  // The free copies, oldest first.
  std::vector<plat::Ref<plat::GameObject>> obj_list;
  // The object copied (built by a template, so that it can be copied).
  plat::Ref<plat::GameObject> clone;
  // Copies made at start.
  int Count = 0;

  // Puts obj at the end of the free list.
  void Push(plat::GameObject* obj);

  // The first free copy's T, taken out of the list; with none left, a new copy under the pool at
  // scale 1. nullptr (logged) when there is nothing to copy or the object has no T.
  template <class T>
  T* Pop() {
    plat::GameObject* go = TakeFree();
    if (!go) go = MakeCopy();
    if (!go) return nullptr;
    T* t = go->GetComponent<T>();
    if (!t) plat::Log::Error(fmt::format("ObjectPool.Pop():: '{}' has no {}", go->name, plat::TypeName<T>()));
    return t;
  }

  // The first free copy itself; with none left, a new copy of clone, left where Instantiate puts
  // it (at the scene's root, at the clone's scale). nullptr (logged) when there is nothing to copy.
  plat::GameObject* Pop();

 protected:
  void Start() override;

 private:
  // The first free copy still alive (copies destroyed while pooled are dropped), or nullptr.
  plat::GameObject* TakeFree();
  // A new copy of clone under the pool at scale 1, or nullptr (logged).
  plat::GameObject* MakeCopy();
};
