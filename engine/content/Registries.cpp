/*
 * Throws when the optional injection registry is absent and leaves once-only registration to the
 * type registry, so separate Registries objects agree.
 */
#include "engine/content/Registries.h"

#include <stdexcept>

#include "engine/content/TypeRegistry.h"

namespace dreeve {

InjectionRegistry& Registries::Injection() const {
  if (injection_ == nullptr) throw std::logic_error("these registries carry no injection registry");
  return *injection_;
}

bool Registries::Begin(std::string_view library) {
  return types.BeginLibrary(library);
}

}  // namespace dreeve
