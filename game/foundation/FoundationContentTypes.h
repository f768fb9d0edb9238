#pragma once

namespace dreeve {
class TypeRegistry;
}

namespace Foundation {

/// Registers the foundation's content types (components and their authored fields, each keeping
/// its declared default when omitted) with `registry`. The global registry gets them on its own;
/// registering again replaces the same descriptions, so tools and tests may call it freely.
///
/// Layer masks are written as a whole number of layer bits or as a list of layer names.
void RegisterFoundationContentTypes(dreeve::TypeRegistry& registry);

}  // namespace Foundation
