#pragma once

#include <string_view>

namespace dreeve {

class InjectionRegistry;
class TypeRegistry;

/// The two registries a program fills before it loads any content: content types (TypeRegistry)
/// and injection methods (InjectionRegistry, of engine/di). Each library offers one function,
///
///     void RegisterPhysics(Registries& registries);
///
/// that first calls the functions of the libraries it builds on, then registers its own types and
/// injection methods. Each program calls the function of its topmost library once, from one place
/// (the game and the benchmarks from their `main`, each test program from its
/// "TestRegistration.cpp"), on the program-wide pair `TypeRegistry::Global()` and
/// `InjectionRegistry::Global()`; nothing registers by itself. A library reached twice (through
/// two dependents) registers once: see `Begin`.
///
/// Engine libraries below engine/di register content types only: a program made of them alone
/// may leave the injection registry out.
class Registries {
 public:
  explicit Registries(TypeRegistry& types, InjectionRegistry* injection = nullptr)
      : types(types), injection_(injection) {}

  TypeRegistry& types;

  /// The injection registry; `std::logic_error` when these registries carry none.
  InjectionRegistry& Injection() const;

  /// True the first time `library` asks on this type registry (whichever `Registries` object
  /// carries it), false after: a library's function returns at once when this is false.
  bool Begin(std::string_view library);

 private:
  InjectionRegistry* injection_;
};

}  // namespace dreeve
