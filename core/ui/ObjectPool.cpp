/*
 * Keeps a free list that is filled at start, taken from the front and refilled at the back by
 * Push. When the list is empty, both forms of Pop make a new copy instead of failing. The pool
 * keeps no record of what it has handed out, so an object comes back only when somebody pushes it.
 */
#include "core/ui/ObjectPool.h"

#include "plat/template.h"

void ObjectPool::Start() {
  for (int i = 0; i < Count; ++i) {
    plat::GameObject* copy = MakeCopy();
    // The first failed copy ends the fill, so a missing clone is logged once and not Count times.
    if (!copy) return;
    copy->SetActive(false);
    obj_list.emplace_back(copy);
  }
}

void ObjectPool::Push(plat::GameObject* obj) {
  if (!obj) {
    plat::Log::Warning(fmt::format("ObjectPool.Push():: '{}' was given no object", gameObject().name));
    return;
  }
  obj_list.emplace_back(obj);
}

plat::GameObject* ObjectPool::TakeFree() {
  // Each entry leaves the list before it is tested, so a destroyed copy is dropped and the search
  // goes on.
  while (!obj_list.empty()) {
    plat::GameObject* go = obj_list.front().get();
    obj_list.erase(obj_list.begin());
    if (go && !go->isPendingDestroy()) return go;
  }
  return nullptr;
}

plat::GameObject* ObjectPool::MakeCopy() {
  plat::GameObject* original = clone.get();
  if (!original) {
    plat::Log::Error(fmt::format("ObjectPool.MakeCopy():: '{}' has no object to copy (clone)", gameObject().name));
    return nullptr;
  }
  plat::GameObject* copy = plat::Instantiate(original, &transform());
  if (!copy) return nullptr;  // logged by Instantiate
  copy->transform().localScale = plat::Vec3::one();
  return copy;
}

plat::GameObject* ObjectPool::Pop() {
  if (plat::GameObject* go = TakeFree()) return go;
  plat::GameObject* original = clone.get();
  if (!original) {
    plat::Log::Error(fmt::format("ObjectPool.Pop():: '{}' has no object to copy (clone)", gameObject().name));
    return nullptr;
  }
  return plat::Instantiate(original);
}
