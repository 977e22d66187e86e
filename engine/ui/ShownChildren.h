#pragma once
// The children of one transform shown and hidden by their sibling index: a template that keeps
// one picture per line, marker or cover under a parent, child k for item k.
#include "plat/object.h"
#include "plat/transform.h"

namespace shown_children {

// Child k's object; nullptr without a parent or such a child.
plat::GameObject* Child(const plat::Transform* parent, int k);
// Child k shown or hidden; nothing when there is no such child.
void Show(const plat::Transform* parent, int k, bool shown);
// Every child k shown as `shown(k)` says.
template <class Shown>
void ShowEach(const plat::Transform* parent, Shown shown) {
  for (int k = 0; parent && k < parent->childCount(); ++k) Show(parent, k, shown(k));
}
// Every child shown, or every child hidden.
inline void ShowAll(const plat::Transform* parent, bool shown) {
  ShowEach(parent, [shown](int) { return shown; });
}
// Every child is shown (true for a parent without children or no parent).
bool AllShown(const plat::Transform* parent);

}  // namespace shown_children
