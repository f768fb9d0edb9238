#pragma once

#include "engine/di/InjectionRegistry.h"

namespace Foundation {

/// Registers the injected fields of each instantiation of a UI command template with the
/// program's injection registry, at static initialisation. A command template names one as a
/// static member and uses it in its constructor, so that every instantiation registers itself.
template <class Command>
struct UICommandInjection {
  static inline const dreeve::InjectionRegistry::AutoRegistration registration{&Command::RegisterInjection};
  static void Touch() { (void)&registration; }
};

}  // namespace Foundation
