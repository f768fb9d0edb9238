#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace dreeve {

class Scene;
class Engine;

/// A node of the scene tree: a name, a layer, an active flag, a Transform and components in
/// attachment order. A scene owns its root objects; an object owns its children and components.
/// Keep a `Ref<GameObject>` across frames, never a raw pointer.
class GameObject final : public Object {
 public:
  ~GameObject() override;

  /// Makes an empty, active object. With no parent it becomes a root of the active scene.
  /// Its components' `Awake`/`OnEnable` run as they are added (unless inside a `ConstructionBatch`).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  /// Activating runs `Awake` (first time) and `OnEnable` of the subtree's components inside the
  /// call; deactivating runs their `OnDisable`.
  void SetActive(bool active);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  /// True once `Destroy` was called on it or an ancestor.
  bool IsDestroying() const;

  /// Adds a component built from `args`. Runs its `Awake`/`OnEnable` at once when the object is
  /// active (and not under construction). Returns a pointer valid for the current call. The
  /// frame visits it only in the phases T takes part in (`Component::PhasesOf<T>`).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = MakeComponent<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  /// Adds an already made component (used by the content loader). It keeps the phases it was
  /// made with: those of its type from `MakeComponent<T>`, else all of them.
  Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  /// First component of type (or interface) T on this object, or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// Depth-first from this object, parents before children, in sibling order. Objects that are
  /// not active in the hierarchy are skipped unless `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const GameObject& go) {
      found = go.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](const GameObject& go) {
      for (const auto& c : go.components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      return true;
    });
    return out;
  }
  /// This object, then its ancestors; inactive ones skipped unless `includeInactive`.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* go = this; go != nullptr; go = go->parent_) {
      if (!includeInactive && !go->activeInHierarchy()) continue;
      if (auto* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const GameObject* go = this; go != nullptr; go = go->parent_) {
      if (!includeInactive && !go->activeInHierarchy()) continue;
      for (const auto& c : go->components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }

  /// All components in attachment order (the Transform first).
  std::vector<Component*> Components() const;
  /// Children in sibling order.
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
  GameObject* Parent() const { return parent_; }

  /// First active object with this name, or with this "/"-separated path from a root
  /// ("Root/Child/Leaf"), in any loaded scene; null when none.
  static GameObject* Find(std::string_view nameOrPath);

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  friend class Component;
  friend class ConstructionBatch;

  explicit GameObject(std::string name);
  Component* Attach(std::unique_ptr<Component> component);
  void SetSceneRecursive(Scene* scene);
  // Pre-order walk; `visit` returns false to stop.
  template <class F>
  bool VisitTree(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy()) return true;
    if (!visit(*this)) return false;
    for (const auto& ch : children_)
      if (!ch->VisitTree(includeInactive, visit)) return false;
    return true;
  }
  void RunActivation();    // Awake/OnEnable of the subtree that is active in the hierarchy
  void RunDeactivation();  // OnDisable of the subtree's live components
  // Sets the components' cached destroying state in the subtree from the marks of its objects
  // (`ancestorDestroying`: whether one above this object is marked).
  void RefreshDestroying(bool ancestorDestroying);
  bool LifecycleLive() const { return !constructing_; }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool constructing_ = false;
  bool destroying_ = false;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

/// Destroys an object (with its children) or a component at the end of the frame:
/// `OnDisable` then `OnDestroy` run, children first; handles read empty afterwards.
void Destroy(Object* object);
/// Destroys at once. For tools and tests.
void DestroyImmediate(Object* object);
/// Moves a root object (or the root of the given object) to the scene kept across scene loads.
void DontDestroyOnLoad(GameObject* object);

/// While alive, objects and components made on the main thread do not run `Awake`/`OnEnable`;
/// when it ends, the trees made under it are activated in creation order. Template
/// instantiation uses it so that a whole tree exists before the first `Awake`.
class ConstructionBatch {
 public:
  ConstructionBatch();
  ~ConstructionBatch();
  ConstructionBatch(const ConstructionBatch&) = delete;
  ConstructionBatch& operator=(const ConstructionBatch&) = delete;
  /// Ends the batch early (running the activation now); the destructor then does nothing.
  void Finish();

 private:
  bool finished_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ != nullptr ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace dreeve
