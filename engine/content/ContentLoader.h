#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/content/ReadContext.h"
#include "engine/core/Object.h"

namespace dreeve {

class Asset;
class ContentCatalog;
class GameObject;
class Transform;
struct TypeInfo;

/// Builds object trees and data assets from content JSON for the catalog (not for game code).
/// Object references are collected while the tree is built and resolved by `ResolveAll`, which
/// the caller runs inside the construction batch so that they are set before any `Awake`.
class ContentLoader final : public ContentResolver {
 public:
  /// How deep objects may nest, counting children and nested templates: a deeper tree is a
  /// content error at the object that goes past it (building recurses once per level).
  static constexpr int kMaxObjectDepth = 128;

  /// `holds`: where the assets this load needs are recorded (each held once); null in instance
  /// mode, where dependencies are already held by their template or scene and only looked up.
  ContentLoader(ContentCatalog& catalog, std::vector<Ref<Asset>>* holds);

  /// Builds a template's tree under `parent` (or as a root of the active scene); returns the root.
  GameObject* BuildTemplate(const Json& root, const std::string& file, Transform* parent);
  /// Builds a scene file's objects ({"objects": [...]}) under `parent` (or as roots of the active
  /// scene); returns the roots made.
  std::vector<GameObject*> BuildScene(const Json& scene, const std::string& file, Transform* parent);
  /// Resolves every reference collected so far; throws `ContentError` at the first dangling one.
  void ResolveAll();
  /// Reads a data asset's fields ("type" and the registered fields) into `asset`.
  void ReadAsset(const TypeInfo& type, Asset& asset, const Json& json, const std::string& file);

  void DeferObjectRef(const ReadContext& ctx, std::string objectPath, const TypeInfo* componentType, int ordinal,
                      std::function<bool(GameObject&, Component*)> bind) override;
  Asset* LoadAsset(const ReadContext& ctx, std::string_view key) override;
  bool HasEntry(std::string_view key) const override;
  bool HasObjectTree() const override { return current_ >= 0; }

 private:
  struct TreeScope {
    bool scene = false;
    GameObject* root = nullptr;      // templates
    std::vector<GameObject*> roots;  // scenes
  };
  struct Deferred {
    std::string file, path, objectPath;
    int scope;
    const TypeInfo* type;
    int ordinal;  ///< which component of `type` on the object: 0 the first
    std::function<bool(GameObject&, Component*)> bind;
  };

  GameObject* BuildObject(const Json& json, Transform* parent, ReadContext& ctx);
  void BuildContents(const Json& json, GameObject& go, ReadContext& ctx);
  GameObject* BuildNested(const Json& json, Transform* parent, ReadContext& ctx);
  void ApplyObjectFields(const Json& json, GameObject& go, ReadContext& ctx, bool nested);
  GameObject* FindTarget(const Deferred& d) const;

  ContentCatalog* catalog_;
  std::vector<Ref<Asset>>* holds_;
  std::vector<TreeScope> scopes_;
  std::vector<Deferred> deferred_;
  std::vector<std::string> templateStack_;
  int current_ = -1;
  int depth_ = 0;
};

}  // namespace dreeve
