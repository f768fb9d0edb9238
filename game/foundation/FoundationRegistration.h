#pragma once

namespace dreeve {
class Registries;
}

namespace Foundation {

/// Registers the foundation's content types (components and their authored fields, each keeping
/// its declared default when omitted) and injection methods, after the engine libraries it builds
/// on. Layer masks are written as a whole number of layer bits or as a list of layer names.
///
/// The UI command templates (`ShowScreenCommand<T>` and the like) are registered by whoever
/// instantiates them: `ShowPopupCommand<MyPopup>::RegisterInjection(registries.Injection())`.
void RegisterFoundation(dreeve::Registries& registries);

}  // namespace Foundation
