#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/ContainerBuilder.h"

namespace dreeve {

class GameObject;

/// A scope object: a component whose subclass configures its container in code (`Configure`).
/// The container is built when the component awakes (`autoRun`, the default) or on demand
/// (`Build`), as a child of the parent scope's container, and disposed when the component is
/// destroyed.
///
/// Authored fields (content type "LifetimeScope", taken by subclasses with `Base<LifetimeScope>()`):
/// - "autoRun" (bool, default true): build in `Awake`;
/// - "parentReference" (text, default empty): the registered content type name of the parent
///   scope ("GlobalDIContainer"); the first live scope of that type is the parent;
/// - "autoInjectGameObjects" (list of object references): after the build, the whole hierarchy
///   of each listed object that is still alive is injected, in list order (a listed object twice
///   is injected twice).
class LifetimeScope : public Component {
 public:
  LifetimeScope();
  ~LifetimeScope() override;

  bool autoRun = true;
  std::string parentReference;
  std::vector<Ref<GameObject>> autoInjectGameObjects;

  /// Builds the container (the parent scope first when it is not built yet). Building a built
  /// scope does nothing. Throws what the build throws (`ResolveError`, a constructor's failure,
  /// no live parent of the referenced type); the scope then stays unbuilt.
  void Build();
  bool IsBuilt() const { return container_ != nullptr; }
  /// The built container. Throws `ResolveError` when not built.
  Container& GetContainer() const;
  /// Sets the parent scope in code; takes precedence over `parentReference`.
  void SetParent(LifetimeScope* parent) { parent_ = parent; }
  /// Disposes the container (as destruction does); the scope can be built again.
  void DisposeContainer();

  /// The first live, built-or-not scope of the registered content type `typeName` (or of a class
  /// derived from it), or null.
  static LifetimeScope* FindByTypeName(const std::string& typeName);

 protected:
  /// Registers the scope's services. Runs once per build, before the container is built.
  virtual void Configure(ContainerBuilder& builder) { (void)builder; }

  /// Builds when `autoRun`; a failure is logged (and the scope stays unbuilt).
  void Awake() override;
  void OnDestroy() override;

 private:
  LifetimeScope* ResolveParent();

  Ref<LifetimeScope> parent_;
  std::unique_ptr<Container> container_;
  bool building_ = false;
};

}  // namespace dreeve
