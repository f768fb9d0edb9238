#pragma once

#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "game/foundation/ui/BaseUIUnit.h"

namespace Foundation {

/// What the UI service and factory need to know of a view class: its exact type, its class name
/// (the template key) and how to find it on an instance.
struct UIViewType {
  std::type_index type;
  std::string_view name;
  BaseUIUnit* (*find)(dreeve::GameObject& instance);

  template <UIView T>
  static UIViewType Of() {
    return {std::type_index(typeid(T)), T::CLASS_NAME,
            [](dreeve::GameObject& instance) -> BaseUIUnit* { return instance.GetComponent<T>(); }};
  }
};

}  // namespace Foundation
