#pragma once
// A component holding one value of any enumeration as its state, stored with its type.
// Base of the machine controller, reel machine and reel.
#include <cstdint>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include <fmt/format.h>

#include "plat/log.h"
#include "plat/object.h"

class MonoState : public plat::Component {
 public:
  // Stores the state as given: no check, no notification.
  template <class E>
  requires std::is_enum_v<E>
  void ChangeState(E state) {
    type_ = std::type_index(typeid(E));
    value_ = static_cast<int64_t>(state);
  }

  // The stored state. Before the first ChangeState, or when it holds another enumeration, an
  // error is logged and the enumeration's zero value is returned.
  template <class E>
  requires std::is_enum_v<E> E GetState()
  const {
    if (!type_ || *type_ != std::type_index(typeid(E))) {
      plat::Log::Error(
          fmt::format("MonoState.GetState():: '{}' holds no state of the type asked for", gameObject().name));
      return E{};
    }
    return static_cast<E>(value_);
  }

  bool HasState() const { return type_.has_value(); }

  // Same enumeration type and same value; false while nothing is stored.
  template <class E>
  requires std::is_enum_v<E>
  bool EqualsState(E state) const {
    return type_ && *type_ == std::type_index(typeid(E)) && value_ == static_cast<int64_t>(state);
  }

 private:
  std::optional<std::type_index> type_;
  int64_t value_ = 0;
};
