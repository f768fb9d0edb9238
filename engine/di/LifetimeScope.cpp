/*
 * Keeps one dependency container per scope component and finds a scope's parent among the live
 * ones. Each constructed scope joins a shared list, and lookups by type name walk that list in
 * construction order. A build runs from the outermost ancestor inwards, because a child container
 * is created from its parent's finished container. Injection of the listed objects comes last,
 * when the scope already counts as built.
 */
#include "engine/di/LifetimeScope.h"

#include <algorithm>
#include <exception>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoggedCall.h"
#include "engine/di/ResolveError.h"

namespace dreeve {

namespace {
// Function-local static, so the list exists by the time the first scope is constructed, whichever
// source file creates it.
std::vector<Ref<LifetimeScope>>& LiveScopes() {
  static std::vector<Ref<LifetimeScope>> scopes;
  return scopes;
}
}  // namespace

LifetimeScope::LifetimeScope() {
  auto& scopes = LiveScopes();
  std::erase_if(scopes, [](const Ref<LifetimeScope>& s) { return !s; });
  scopes.emplace_back(this);
}

LifetimeScope::~LifetimeScope() {
  DisposeContainer();
  auto& scopes = LiveScopes();
  std::erase_if(scopes, [this](const Ref<LifetimeScope>& s) { return !s || s.Get() == this; });
}

LifetimeScope* LifetimeScope::FindByTypeName(const std::string& typeName) {
  // A scope of a class derived from the named one is of that type too.
  const TypeInfo* wanted = TypeRegistry::Global().Find(typeName);
  if (wanted == nullptr) return nullptr;
  for (const auto& s : LiveScopes()) {
    LifetimeScope* scope = s.Get();
    if (scope == nullptr || scope->IsDestroying()) continue;
    if (wanted->IsInstance(scope)) return scope;
  }
  return nullptr;
}

// A parent set in code wins. If that handle yields null, the lookup falls back to parentReference,
// and with no reference either the scope is a root.
LifetimeScope* LifetimeScope::ResolveParent() {
  if (LifetimeScope* p = parent_.Get()) return p;
  if (parentReference.empty()) return nullptr;
  LifetimeScope* p = FindByTypeName(parentReference);
  if (p == nullptr) throw ResolveError("No live parent scope of type '" + parentReference + "' for " + name());
  return p;
}

void LifetimeScope::Build() {
  if (container_ != nullptr) return;
  // Catches parent cycles: if A's parent is B and B's parent is A, building A builds B, which
  // calls A again while its flag is set. The throw unwinds through both catch blocks, so both
  // flags are cleared.
  if (building_) throw ResolveError("Scope " + name() + " is already being built");
  building_ = true;
  try {
    LifetimeScope* parent = ResolveParent();
    if (parent == this) throw ResolveError("Scope " + name() + " cannot be its own parent");
    if (parent != nullptr) parent->Build();
    ContainerBuilder builder;
    Configure(builder);
    container_ = builder.Build(parent != nullptr ? &parent->GetContainer() : nullptr);
  } catch (...) {
    building_ = false;
    throw;
  }
  building_ = false;
  // Copied: injection may change the list.
  const auto list = autoInjectGameObjects;
  for (const auto& go : list)
    if (GameObject* object = go.Get()) container_->InjectGameObject(*object);
}

Container& LifetimeScope::GetContainer() const {
  if (container_ == nullptr) throw ResolveError("Scope " + name() + " is not built");
  return *container_;
}

void LifetimeScope::DisposeContainer() {
  if (container_ == nullptr) return;
  // Moved out first, so the scope already reads as unbuilt while Dispose runs and a nested call
  // returns early.
  auto container = std::move(container_);
  container->Dispose();
}

void LifetimeScope::Awake() {
  if (!autoRun) return;
  LoggedCall([this] { Build(); }, [this] { return "[DI] Building scope " + name() + " failed"; }, this);
}

void LifetimeScope::OnDestroy() {
  DisposeContainer();
}

}  // namespace dreeve
