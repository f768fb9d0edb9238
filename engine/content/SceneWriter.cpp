/*
 * Writes a live scene back to JSON while keeping the authored document wherever nothing changed.
 * Remember pairs live objects with document entries by their order and takes a snapshot of their
 * values; Write then copies each remembered entry and replaces what differs from the snapshot,
 * while new objects and components are compared with defaults. Remember should run before the
 * scene is edited, and its document must stay alive and in place until writing is done, because
 * the snapshots point into it. Format turns the result into text.
 */
#include "engine/content/SceneWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace dreeve {

// A float such as 0.1f widens to 0.10000000149011612. The loop tries 1 to 9 significant digits,
// and here one digit, "0.1", already reads back to the same float. Nine digits are enough for any
// finite float.
OrderedJson WriteContext::Number(double value, bool isFloat) {
  double shortest = value;
  if (isFloat && std::isfinite(value)) {
    // The shortest decimal that reads back to the same float, so 0.1f is written 0.1.
    const float f = static_cast<float>(value);
    char text[64];
    for (int precision = 1; precision <= 9; ++precision) {
      std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(f));
      if (std::strtof(text, nullptr) == f) break;
    }
    shortest = std::strtod(text, nullptr);
  }
  // Whole values are written as integers, 2.0 as 2. The limit of 1e15 keeps the cast well inside
  // the 64-bit range and within what a double holds exactly.
  if (std::isfinite(shortest) && std::floor(shortest) == shortest && std::fabs(shortest) < 1e15)
    return OrderedJson(static_cast<std::int64_t>(shortest));
  return OrderedJson(shortest);
}

namespace {

// The tolerance is 1e-5 for values up to 1 and grows with larger ones: 1000 and 1000.005 count as
// equal, with about 0.01 allowed. NaN differs even from itself, so such a value counts as changed.
bool Near(double a, double b) {
  return std::fabs(a - b) <= 1e-5 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

OrderedJson VectorJson(const Vector3& v) {
  return OrderedJson::array(
      {WriteContext::Number(v.x, true), WriteContext::Number(v.y, true), WriteContext::Number(v.z, true)});
}

// Brings an angle into the range above -180 up to 180: 270 becomes -90, -190 becomes 170, and -180
// becomes 180.
float Folded(float degrees) {
  float d = std::fmod(degrees, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d <= -180.f) d += 360.f;
  return d;
}

const OrderedJson* Member(const OrderedJson* object, const char* key) {
  if (object == nullptr || !object->is_object()) return nullptr;
  auto it = object->find(key);
  return it != object->end() ? &*it : nullptr;
}

/// Sets `key` in `out` to `value` unless it is already there with the same content.
void Put(OrderedJson& out, const char* key, OrderedJson value) {
  // A value that is close enough stays as it was authored, so rounding noise does not rewrite the
  // document.
  auto it = out.find(key);
  if (it != out.end() && SceneWriter::SameContent(*it, value)) return;
  out[key] = std::move(value);
}

std::string OneLine(const OrderedJson& v) {
  if (v.is_object()) {
    std::string s = "{";
    bool first = true;
    for (const auto& [key, value] : v.items()) {
      s += (first ? "" : ", ") + OrderedJson(key).dump() + ": " + OneLine(value);
      first = false;
    }
    return s + "}";
  }
  if (v.is_array()) {
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i) s += (i == 0 ? "" : ", ") + OneLine(v[i]);
    return s + "]";
  }
  return v.dump();
}

void Print(const OrderedJson& v, int indent, std::size_t prefix, std::string& out) {
  const std::string one = OneLine(v);
  // Scalars and empty containers stay on one line, as does whatever fits in 120 columns. prefix is
  // the width of the key already on the line, and the 1 leaves room for a comma: indent 4, key 10
  // and value 105 just fit, value 106 is broken up.
  if ((!v.is_object() && !v.is_array()) || v.empty() ||
      static_cast<std::size_t>(indent) + prefix + one.size() + 1 <= 120) {
    out += one;
    return;
  }
  const std::string pad(static_cast<std::size_t>(indent) + 2, ' ');
  if (v.is_array()) {
    out += "[\n";
    for (std::size_t i = 0; i < v.size(); ++i) {
      out += pad;
      Print(v[i], indent + 2, 0, out);
      out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
    return;
  }
  out += "{\n";
  std::size_t i = 0;
  for (const auto& [key, value] : v.items()) {
    const std::string head = OrderedJson(key).dump() + ": ";
    out += pad + head;
    Print(value, indent + 2, head.size(), out);
    out += ++i < v.size() ? ",\n" : "\n";
  }
  out += std::string(static_cast<std::size_t>(indent), ' ') + "}";
}

}  // namespace

SceneWriter::SceneWriter(const TypeRegistry& registry, ContentCatalog& catalog)
    : registry_(&registry), catalog_(&catalog) {}

std::string SceneWriter::Format(const OrderedJson& document) {
  std::string out;
  Print(document, 0, 0, out);
  return out + "\n";
}

// Numbers are compared by value with a tolerance, so 1 equals 1.0. The order of keys does not
// matter, since equal sizes and a match for each key of a are enough; the order of array elements
// does.
bool SceneWriter::SameContent(const OrderedJson& a, const OrderedJson& b) {
  if (a.is_number() && b.is_number()) return Near(a.get<double>(), b.get<double>());
  if (a.is_object() && b.is_object()) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : a.items()) {
      auto it = b.find(key);
      if (it == b.end() || !SameContent(value, *it)) return false;
    }
    return true;
  }
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!SameContent(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

void SceneWriter::Remember(const Scene& scene, const OrderedJson& document) {
  authored_.clear();
  // Set before the objects are visited, because ObjectRef searches roots_ and fields are written
  // out during the snapshot.
  roots_ = scene.RootObjects();
  const OrderedJson* objects = Member(&document, "objects");
  const std::vector<GameObject*> roots = scene.RootObjects();
  if (objects == nullptr || !objects->is_array()) return;
  std::size_t next = 0;
  // Live roots and entries are matched by position, and null roots use up no entry. Roots beyond
  // the end of the list stay unremembered and are later written as new objects.
  for (GameObject* root : roots) {
    if (root == nullptr) continue;
    if (next >= objects->size()) break;
    RememberObject(*root, (*objects)[next++]);
  }
}

void SceneWriter::RememberObject(GameObject& go, const OrderedJson& json) {
  const bool placed = json.contains("template");
  Authored object;
  object.live = Ref<Object>(&go);
  object.json = &json;
  object.placedTemplate = placed;
  object.name = go.Name();
  object.tag = go.Tag();
  object.active = go.activeSelf();
  object.layer = go.Layer();
  object.position = go.transform()->LocalPosition();
  object.rotation = go.transform()->LocalRotation();
  object.scale = go.transform()->LocalScale();
  authored_[&go] = std::move(object);
  // The contents of a placed template come from its own file, so the scene has no entries to pair
  // them with.
  if (placed) return;
  if (const OrderedJson* components = Member(&json, "components"); components != nullptr && components->is_array()) {
    std::size_t next = 0;
    for (Component* c : go.Components()) {
      // The Transform has no entry in "components", so counting it would shift each later
      // component onto the wrong entry.
      if (dynamic_cast<Transform*>(c) != nullptr) continue;
      if (next >= components->size()) break;
      const OrderedJson* authored = &(*components)[next++];
      Authored component;
      component.live = Ref<Object>(c);
      component.json = authored;
      // The snapshot is made by the same writers that run again in WriteComponent, not copied from
      // the document. A field the document leaves out therefore has its loaded value here and does
      // not look changed later.
      component.fields = AllFields(*c, authored);
      component.enabled = c->enabled();
      authored_[c] = std::move(component);
    }
  }
  if (const OrderedJson* children = Member(&json, "children"); children != nullptr && children->is_array()) {
    std::size_t next = 0;
    for (const auto& child : go.Children()) {
      if (next >= children->size()) break;
      RememberObject(*child, (*children)[next++]);
    }
  }
}

const SceneWriter::Authored* SceneWriter::Find(const Object* live) const {
  auto it = authored_.find(live);
  // The address may belong to a newer object than the one remembered.
  return it != authored_.end() && it->second.live.Get() == live ? &it->second : nullptr;
}

// Returns nothing when the target cannot be named unambiguously, instead of a reference that would
// lead to another object. The path runs from the scene root down, with "#Type" added for
// components other than the Transform.
std::optional<std::string> SceneWriter::ObjectRef(const Object& target) {
  const auto* component = dynamic_cast<const Component*>(&target);
  const GameObject* go = component != nullptr ? component->gameObject() : dynamic_cast<const GameObject*>(&target);
  if (go == nullptr) return std::nullopt;
  std::vector<const GameObject*> chain;
  for (const GameObject* at = go; at != nullptr; at = at->Parent()) chain.insert(chain.begin(), at);
  // Reading finds the first root, then the first child, of each name: the path must lead back here.
  const GameObject* found = nullptr;
  for (GameObject* root : roots_)
    if (root != nullptr && root->Name() == chain.front()->Name()) {
      found = root;
      break;
    }
  if (found != chain.front()) return std::nullopt;
  std::string path = found->Name();
  // At each level the first child of that name must be the one in the chain; the second of two
  // siblings called "Hand" has no usable path.
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const GameObject* next = nullptr;
    for (const auto& child : found->Children())
      if (child->Name() == chain[i]->Name()) {
        next = child.get();
        break;
      }
    if (next != chain[i]) return std::nullopt;
    found = next;
    path += "/" + found->Name();
  }
  if (component == nullptr || dynamic_cast<const Transform*>(component) != nullptr) return path;
  const TypeInfo* type = registry_->TypeOf(*component);
  if (type == nullptr) return std::nullopt;
  // The text written below carries no index and so means the first component that fits the type; a
  // later one cannot be expressed.
  for (Component* c : go->Components())
    if (type->IsInstance(c)) {
      if (c != component) return std::nullopt;
      break;
    }
  return path + "#" + type->name;
}

std::optional<std::string> SceneWriter::AssetKey(const Asset& asset) {
  if (asset.Key().empty()) return std::nullopt;
  return asset.Key();
}

namespace {

// Bases go first, so a field of the derived type replaces a base field of the same name. upcast
// moves the pointer to the base part of the object, which the base's own bindings expect.
void WriteBindings(const TypeRegistry& registry, const TypeInfo& type, const void* object, const OrderedJson* original,
                   OrderedJson& out, WriteContext& ctx) {
  for (const auto& base : type.bases)
    if (const TypeInfo* b = registry.Find(base.base))
      WriteBindings(registry, *b, base.upcast(const_cast<void*>(object)), original, out, ctx);
  for (const FieldBinding& field : type.fields) {
    if (!field.write) continue;
    std::optional<OrderedJson> value = field.write(object, Member(original, field.name.c_str()), ctx);
    if (value) out[field.name] = std::move(*value);  // no writer for this kind: nothing to say
  }
}

}  // namespace

OrderedJson SceneWriter::WriteFields(const TypeInfo& type, const void* object, const OrderedJson* original) {
  // Starting from a copy of the original keeps the keys that no field writer produces, whereas
  // AllFields starts empty.
  OrderedJson out = original != nullptr && original->is_object() ? *original : OrderedJson::object();
  WriteBindings(*registry_, type, object, original, out, *this);
  return out;
}

OrderedJson SceneWriter::AllFields(const Component& component, const OrderedJson* original) {
  OrderedJson out = OrderedJson::object();
  if (const TypeInfo* type = registry_->TypeOf(component))
    WriteBindings(*registry_, *type, type->fromObject(const_cast<Component*>(&component)), original, out, *this);
  return out;
}

// Default values come from writing out a freshly made component, once per type. A type without a
// factory is cached too, as an empty entry, and gives null.
const OrderedJson* SceneWriter::Defaults(const TypeInfo& type) {
  auto it = defaults_.find(&type);
  if (it == defaults_.end()) {
    std::optional<OrderedJson> made;
    if (type.makeComponent) {
      std::unique_ptr<Component> fresh = type.makeComponent();
      made = AllFields(*fresh, nullptr);
    }
    it = defaults_.emplace(&type, std::move(made)).first;
  }
  return it->second ? &*it->second : nullptr;
}

OrderedJson SceneWriter::WriteComponent(const Component& component) {
  const TypeInfo* type = registry_->TypeOf(component);
  if (type == nullptr || !type->makeComponent)
    throw ContentError(file_, component.gameObject()->Name(), "a component of an unregistered type cannot be written");
  const Authored* authored = Find(&component);
  if (authored != nullptr) {
    // What changed since the scene was remembered is written over the authored component.
    OrderedJson out = *authored->json;
    const OrderedJson now = AllFields(component, authored->json);
    for (const auto& [key, value] : now.items()) {
      // Compared with the snapshot, not with the document: if maxHp was left out and loaded as
      // 100, it stays out while it is 100 and is added once it becomes 80. A field without a
      // snapshot value counts as changed.
      const OrderedJson* then = Member(&authored->fields, key.c_str());
      if (then == nullptr || !SameContent(*then, value)) Put(out, key.c_str(), value);
    }
    if (component.enabled() != authored->enabled) Put(out, "enabled", component.enabled());
    return out;
  }
  OrderedJson out{{"type", type->name}};
  if (!component.enabled()) out["enabled"] = false;
  const OrderedJson* defaults = Defaults(*type);
  const OrderedJson fields = AllFields(component, nullptr);
  for (const auto& [key, value] : fields.items()) {
    const OrderedJson* byDefault = Member(defaults, key.c_str());
    if (byDefault == nullptr || !SameContent(*byDefault, value)) out[key] = value;
  }
  return out;
}

void SceneWriter::WritePose(const GameObject& go, const Authored* authored, OrderedJson& out) {
  const Transform* t = go.transform();
  const Vector3 position = authored != nullptr ? authored->position : Vector3(0.f);
  const Quaternion rotation = authored != nullptr ? authored->rotation : Quaternion(1, 0, 0, 0);
  const Vector3 scale = authored != nullptr ? authored->scale : Vector3(1.f);
  auto same = [](const Vector3& a, const Vector3& b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); };
  if (!same(t->LocalPosition(), position)) out["position"] = VectorJson(t->LocalPosition());
  // A quaternion and its negative are the same rotation, hence the absolute value. For unit
  // quaternions the dot product is the cosine of half the angle between them, so turns below about
  // 0.16 degrees are not written.
  if (std::fabs(glm::dot(rotation, t->LocalRotation())) < 1.f - 1e-6f) {
    const Vector3 e = t->LocalEulerAngles();
    out["rotation"] = VectorJson(Vector3(Folded(e.x), Folded(e.y), Folded(e.z)));
  }
  if (!same(t->LocalScale(), scale)) out["scale"] = VectorJson(t->LocalScale());
}

OrderedJson SceneWriter::WriteObject(const GameObject& go) {
  const Authored* authored = Find(&go);
  OrderedJson out = authored != nullptr ? *authored->json : OrderedJson::object();
  if (authored != nullptr) {
    if (go.Name() != authored->name) out["name"] = go.Name();
    if (go.activeSelf() != authored->active) out["active"] = go.activeSelf();
    if (go.Layer() != authored->layer) out["layer"] = go.Layer();
    if (go.Tag() != authored->tag) out["tag"] = go.Tag();
  } else {
    out["name"] = go.Name();
    if (!go.activeSelf()) out["active"] = false;
    if (go.Layer() != 0) out["layer"] = go.Layer();
    if (go.Tag() != "Untagged") out["tag"] = go.Tag();
  }
  WritePose(go, authored, out);
  // The loader refuses "components" and "children" beside "template", so a placement is finished
  // once its own fields are written.
  if (authored != nullptr && authored->placedTemplate) return out;

  OrderedJson components = OrderedJson::array();
  for (const Component* c : go.Components())
    if (dynamic_cast<const Transform*>(c) == nullptr) components.push_back(WriteComponent(*c));
  // out began as a copy of the authored entry, so when all components are gone an empty list must
  // replace the old one, or the removed components would come back on loading.
  if (!components.empty() || out.contains("components")) out["components"] = std::move(components);
  OrderedJson children = OrderedJson::array();
  for (const auto& child : go.Children()) children.push_back(WriteObject(*child));
  if (!children.empty() || out.contains("children")) out["children"] = std::move(children);
  return out;
}

OrderedJson SceneWriter::Write(const Scene& scene, const std::string& file) {
  file_ = file;
  // Taken afresh because roots may have been added, removed or renamed since Remember, and
  // ObjectRef must search the scene being written.
  roots_ = scene.RootObjects();
  OrderedJson objects = OrderedJson::array();
  for (GameObject* root : roots_)
    if (root != nullptr) objects.push_back(WriteObject(*root));
  return OrderedJson{{"objects", std::move(objects)}};
}

}  // namespace dreeve
