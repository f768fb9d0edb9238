/*
 * Turns parsed JSON into live object trees and asset fields in two passes. Building recurses
 * through components and children, re-entering BuildTemplate for a placed template, and queues
 * each object reference with the index of the tree it belongs to. ResolveAll then looks the
 * targets up, so it has to run after the build call has returned and recorded its roots. The
 * passes share scopes_, with one entry per tree, and current_, the index of the tree being read or
 * -1 for none.
 */
#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <string>

#include "engine/content/ContentCatalog.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace dreeve {

namespace {
constexpr int kLayerCount = 32;
}

ContentLoader::ContentLoader(ContentCatalog& catalog, std::vector<Ref<Asset>>* holds)
    : catalog_(&catalog), holds_(holds) {}

// The template gets its own ReadContext and scope, so error paths start at its own file and
// references inside it are looked up from its own root, even when it is placed in another tree.
GameObject* ContentLoader::BuildTemplate(const Json& root, const std::string& file, Transform* parent) {
  ReadContext ctx(catalog_->Registry(), file, this);
  const int outer = current_;
  // Scopes are not removed, because queued references keep their index: on a fresh loader a scene
  // gets 0 and the templates placed in it 1 and 2. An index is used because a nested template can
  // grow the vector and move its elements.
  scopes_.push_back({});
  current_ = static_cast<int>(scopes_.size()) - 1;
  const int mine = current_;
  GameObject* go = nullptr;
  try {
    go = BuildObject(root, parent, ctx);
  } catch (...) {
    current_ = outer;
    throw;
  }
  scopes_[mine].root = go;
  current_ = outer;
  return go;
}

std::vector<GameObject*> ContentLoader::BuildScene(const Json& scene, const std::string& file, Transform* parent) {
  ReadContext ctx(catalog_->Registry(), file, this);
  ctx.CheckKeys(scene, {"objects"});
  const int outer = current_;
  scopes_.push_back({});
  current_ = static_cast<int>(scopes_.size()) - 1;
  const int mine = current_;
  scopes_[mine].scene = true;
  auto it = scene.find("objects");
  if (it != scene.end()) {
    auto scope = ctx.Enter("objects");
    if (!it->is_array()) ctx.Fail("expected a list of objects, got " + ReadContext::KindOf(*it));
    try {
      for (std::size_t i = 0; i < it->size(); ++i) {
        auto item = ctx.Enter(i);
        GameObject* go = BuildObject((*it)[i], parent, ctx);
        // Recorded at once so that the handler below can destroy it if a later object fails; the
        // failing object has already been destroyed by BuildObject.
        scopes_[mine].roots.push_back(go);
      }
    } catch (...) {
      for (GameObject* go : scopes_[mine].roots) DestroyImmediate(go);
      scopes_[mine].roots.clear();
      current_ = outer;
      throw;
    }
  }
  current_ = outer;
  return scopes_[mine].roots;
}

GameObject* ContentLoader::BuildObject(const Json& json, Transform* parent, ReadContext& ctx) {
  // Counts this call while it runs, also when it throws. The counter belongs to the loader and so
  // carries on into placed templates, where the entry and the template's root take one level each.
  // Depth 128 is accepted, 129 fails.
  struct Level {
    int& depth;
    explicit Level(int& d) : depth(++d) {}
    ~Level() { --depth; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
  } level(depth_);
  if (depth_ > kMaxObjectDepth)
    ctx.Fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels (children and templates)");
  ctx.RequireObject(json);
  if (json.contains("template")) return BuildNested(json, parent, ctx);
  ctx.CheckKeys(json, {"name", "active", "layer", "tag", "position", "rotation", "scale", "components", "children"});
  std::string name = "GameObject";
  ctx.ReadOptional(json, "name", name);
  GameObject* go = GameObject::Create(name, parent);
  try {
    BuildContents(json, *go, ctx);
  } catch (...) {
    DestroyImmediate(go);
    throw;
  }
  return go;
}

void ContentLoader::BuildContents(const Json& json, GameObject& object, ReadContext& ctx) {
  GameObject* go = &object;

  if (auto it = json.find("components"); it != json.end()) {
    // This scope ends with the block: EnterTyped below writes "components" itself, and the path
    // would otherwise hold the key twice.
    auto list = ctx.Enter("components");
    if (!it->is_array()) ctx.Fail("expected a list of components, got " + ReadContext::KindOf(*it));
  }
  const Json* components = json.contains("components") ? &json["components"] : nullptr;
  for (std::size_t i = 0; components != nullptr && i < components->size(); ++i) {
    const Json& cj = (*components)[i];
    std::string typeName;
    // A first look at the type that does not fail, so that later errors can show it in the path:
    // "components[1](Health)", or "components[1]" when the type is missing or not text.
    if (cj.is_object()) {
      if (auto t = cj.find("type"); t != cj.end() && t->is_string()) typeName = t->get<std::string>();
    }
    auto scope = ctx.EnterTyped("components", i, typeName);
    ctx.RequireObject(cj);
    {
      auto typeScope = ctx.Enter("type");
      ctx.Read(ctx.Require(cj, "type"), typeName);
    }
    const TypeInfo* type = ctx.Registry().Find(typeName);
    if (type == nullptr) {
      auto typeScope = ctx.Enter("type");
      ctx.Fail("unknown type '" + typeName + "'");
    }
    if (type->kind != TypeKind::Component || !type->makeComponent) {
      auto typeScope = ctx.Enter("type");
      if (type->type == std::type_index(typeid(Transform)))
        ctx.Fail("the Transform is set by the object's position, rotation and scale");
      ctx.Fail("'" + typeName + "' is not a component type");
    }
    Component* component = go->AddComponent(type->makeComponent());
    ctx.Registry().ReadFields(*type, type->fromObject(component), cj, ctx, {"type", "enabled"});
    bool enabled = true;
    if (ctx.ReadOptional(cj, "enabled", enabled)) component->SetEnabled(enabled);
  }

  if (auto it = json.find("children"); it != json.end()) {
    auto list = ctx.Enter("children");
    if (!it->is_array()) ctx.Fail("expected a list of objects, got " + ReadContext::KindOf(*it));
    for (std::size_t i = 0; i < it->size(); ++i) {
      auto item = ctx.Enter(i);
      BuildObject((*it)[i], go->transform(), ctx);
    }
  }
  ApplyObjectFields(json, *go, ctx, false);
}

GameObject* ContentLoader::BuildNested(const Json& json, Transform* parent, ReadContext& ctx) {
  ctx.CheckKeys(json, {"template", "name", "active", "layer", "tag", "position", "rotation", "scale"});
  std::string key;
  {
    auto scope = ctx.Enter("template");
    ctx.Read(json["template"], key);
    // If A places B and B places A, the stack holds A and B when A comes up again, and the error
    // stops the recursion. Keys are popped after building, so siblings may place the same
    // template.
    if (std::find(templateStack_.begin(), templateStack_.end(), key) != templateStack_.end())
      ctx.Fail("template '" + key + "' contains itself");
  }
  Template* tpl = nullptr;
  {
    auto scope = ctx.Enter("template");
    tpl = dynamic_cast<Template*>(LoadAsset(ctx, key));
    if (tpl == nullptr) ctx.Fail("'" + key + "' is not a template");
  }
  templateStack_.push_back(key);
  GameObject* go = nullptr;
  try {
    go = BuildTemplate(tpl->Root(), tpl->File(), parent);
  } catch (...) {
    templateStack_.pop_back();
    throw;
  }
  templateStack_.pop_back();
  try {
    ApplyObjectFields(json, *go, ctx, true);
  } catch (...) {
    // BuildTemplate has returned, so its cleanup no longer covers the tree and it is destroyed
    // here.
    DestroyImmediate(go);
    throw;
  }
  return go;
}

// Sets just what the JSON has keys for, so a placed template keeps its own values for the rest. A
// plain object already got its name when it was created.
void ContentLoader::ApplyObjectFields(const Json& json, GameObject& go, ReadContext& ctx, bool nested) {
  if (nested) {
    std::string name;
    if (ctx.ReadOptional(json, "name", name)) go.SetName(name);
  }
  int layer = go.Layer();
  if (ctx.ReadOptional(json, "layer", layer)) {
    if (layer < 0 || layer >= kLayerCount) {
      auto scope = ctx.Enter("layer");
      ctx.Fail("number out of range: a layer is 0 to 31");
    }
    go.SetLayer(layer);
  }
  std::string tag;
  if (ctx.ReadOptional(json, "tag", tag)) go.SetTag(tag);
  Vector3 v{0.f};
  if (ctx.ReadOptional(json, "position", v)) go.transform()->SetLocalPosition(v);
  Quaternion q = Math::Identity();
  if (ctx.ReadOptional(json, "rotation", q)) go.transform()->SetLocalRotation(q);
  if (ctx.ReadOptional(json, "scale", v)) go.transform()->SetLocalScale(v);
  bool active = true;
  if (ctx.ReadOptional(json, "active", active)) go.SetActive(active);
}

// Setting current_ to -1 makes HasObjectTree false during the read, so ReadContext refuses object
// references in a data asset.
void ContentLoader::ReadAsset(const TypeInfo& type, Asset& asset, const Json& json, const std::string& file) {
  ReadContext ctx(catalog_->Registry(), file, this);
  const int outer = current_;
  current_ = -1;  // data assets have no object tree
  ctx.Registry().ReadFields(type, type.fromObject(&asset), json, ctx, {"type"});
  current_ = outer;
}

// File and path are stored as text because the context is local to the build call and its path
// shrinks as scopes close. The caller must have checked HasObjectTree, since ResolveAll indexes
// scopes_ with the stored current_.
void ContentLoader::DeferObjectRef(const ReadContext& ctx, std::string objectPath, const TypeInfo* componentType,
                                   int ordinal, std::function<bool(GameObject&, Component*)> bind) {
  deferred_.push_back(
      {ctx.File(), ctx.Path(), std::move(objectPath), current_, componentType, ordinal, std::move(bind)});
}

// In a template the path starts below the root, so an empty path or "." is the root itself; in a
// scene its first part names a root. Leading slashes are ignored.
GameObject* ContentLoader::FindTarget(const Deferred& d) const {
  const TreeScope& scope = scopes_[static_cast<std::size_t>(d.scope)];
  std::string_view path = d.objectPath;
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (!scope.scene) {
    if (scope.root == nullptr) return nullptr;
    if (path.empty() || path == ".") return scope.root;
    Transform* t = scope.root->transform()->Find(path);
    return t != nullptr ? t->gameObject() : nullptr;
  }
  // "Player/Hand" splits into "Player" and "Hand"; without a slash the whole path is a root's
  // name. If the first "Player" has no "Hand", the next root of that name is tried.
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (GameObject* root : scope.roots) {
    if (root->Name() != first) continue;
    if (slash == std::string_view::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    if (t != nullptr) return t->gameObject();
  }
  return nullptr;
}

void ContentLoader::ResolveAll() {
  // Index loop: nothing adds references while resolving, but keep it robust.
  for (std::size_t i = 0; i < deferred_.size(); ++i) {
    const Deferred& d = deferred_[i];
    const std::string text =
        d.objectPath + (d.type != nullptr ? "#" + d.type->name : std::string()) +
        (d.type != nullptr && d.ordinal > 0 ? "[" + std::to_string(d.ordinal) + "]" : std::string());
    const bool scene = scopes_[static_cast<std::size_t>(d.scope)].scene;
    // In a template "#Health" means the root, but a scene has no single root that an empty path
    // could stand for.
    if (scene && d.objectPath.empty())
      throw ContentError(d.file, d.path, "reference '" + text + "' needs an object path in a scene");
    GameObject* go = FindTarget(d);
    if (go == nullptr)
      throw ContentError(d.file, d.path,
                         "dangling reference '" + text + "': no object '" + d.objectPath + "' in this " +
                             (scene ? "scene" : "template"));
    Component* named = nullptr;
    if (d.type != nullptr) {
      // The type test comes first, so other components do not count: with ordinal 1 the first
      // match lowers skip to 0 and the second is taken.
      int skip = d.ordinal;
      for (Component* c : go->Components())
        if (d.type->IsInstance(c) && skip-- == 0) {
          named = c;
          break;
        }
      if (named == nullptr)
        throw ContentError(d.file, d.path,
                           "dangling reference '" + text + "': '" + go->Name() + "' has no " + d.type->name +
                               (d.ordinal > 0 ? " [" + std::to_string(d.ordinal) + "]" : std::string()));
    }
    if (!d.bind(*go, named))
      throw ContentError(d.file, d.path, "reference '" + text + "' does not fit this field's type");
  }
  deferred_.clear();
}

Asset* ContentLoader::LoadAsset(const ReadContext& ctx, std::string_view key) {
  if (holds_ == nullptr) {
    // Instance mode: the template or scene holds its assets already.
    auto it = catalog_->loaded_.find(key);
    if (it != catalog_->loaded_.end()) return it->second.asset.get();
  }
  // In instance mode an asset missing here was released by its owner meanwhile; the new hold is
  // then the catalog's own until it closes.
  ContentCatalog::Loaded& loaded = catalog_->LoadInternal(key, &ctx);
  if (holds_ != nullptr) holds_->emplace_back(loaded.asset.get());
  return loaded.asset.get();
}

bool ContentLoader::HasEntry(std::string_view key) const {
  return catalog_->FindEntry(key) != nullptr;
}

}  // namespace dreeve
