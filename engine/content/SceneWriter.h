#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/WriteContext.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace dreeve {

class ContentCatalog;
class Component;
class GameObject;
class Scene;
class TypeRegistry;

/// Writes a loaded scene back in the content format, for tools that change a scene and save it
/// (the map bake). It starts from the scene's own file: what the tool left alone reads back as
/// authored (key order, numbers as written, values only a custom reader understands, placed
/// templates kept as placements), what it changed is written from the live objects through the
/// field writers of the type registry, and objects it made or moved are written where they stand.
///
/// Use: load the scene, `Remember` its document at once (before anything moves), change the
/// scene, then `Write`. Main thread only; the writer keeps handles to the objects it remembers.
class SceneWriter final : public WriteContext {
 public:
  SceneWriter(const TypeRegistry& registry, ContentCatalog& catalog);

  /// Pairs each object and component of `document` (the scene file, read with its key order) with
  /// the live one it became. The scene's roots must be the document's objects, in order.
  void Remember(const Scene& scene, const OrderedJson& document);
  /// The scene as it stands now. Throws `ContentError` (naming `file`) for a component whose type
  /// is not registered.
  OrderedJson Write(const Scene& scene, const std::string& file);

  /// Text of a document: two-space indents, a value on one line when it fits in 120 columns.
  static std::string Format(const OrderedJson& document);
  /// Whether two documents say the same: objects by key (any order), numbers equal to float
  /// precision.
  static bool SameContent(const OrderedJson& a, const OrderedJson& b);

  const TypeRegistry& Registry() const override { return *registry_; }
  std::optional<std::string> ObjectRef(const Object& target) override;
  std::optional<std::string> AssetKey(const Asset& asset) override;
  OrderedJson WriteFields(const TypeInfo& type, const void* object, const OrderedJson* original) override;

 private:
  /// One remembered object or component: its authored JSON and how it stood when remembered, so
  /// that only what changed since then is written over the authored values (waking a scene may
  /// change objects too, and that is not the tool's change).
  struct Authored {
    Ref<Object> live;
    const OrderedJson* json = nullptr;
    bool placedTemplate = false;
    OrderedJson fields;  // a component's fields as written then
    bool enabled = true;
    std::string name, tag;
    bool active = true;
    int layer = 0;
    Vector3 position{0.f}, scale{1.f};
    Quaternion rotation{1, 0, 0, 0};
  };
  /// Every field of `component` that has a writer (`original`: its authored JSON, or null).
  OrderedJson AllFields(const Component& component, const OrderedJson* original);
  void RememberObject(GameObject& go, const OrderedJson& json);
  const Authored* Find(const Object* live) const;
  OrderedJson WriteObject(const GameObject& go);
  OrderedJson WriteComponent(const Component& component);
  void WritePose(const GameObject& go, const Authored* authored, OrderedJson& out);
  /// The fields of a default-made component of `type`, for leaving out what a tool left at its
  /// default; null for a type that cannot be made.
  const OrderedJson* Defaults(const TypeInfo& type);

  const TypeRegistry* registry_;
  ContentCatalog* catalog_;
  std::string file_;
  std::map<const Object*, Authored> authored_;
  std::map<const TypeInfo*, std::optional<OrderedJson>> defaults_;
  std::vector<GameObject*> roots_;
};

}  // namespace dreeve
