/*
 * Keeps the table of content types and uses it to fill C++ objects from JSON. Registration stores
 * one TypeInfo per name, reachable by name or by C++ type, with fields, methods and readers as
 * type-erased callbacks. A load enters at ReadFields, which checks the keys and then lets
 * ReadBindings walk the base links and run the callbacks. Those callbacks reach the value readers
 * at the end, which may come back to ReadFields for nested structs. Errors go through
 * ReadContext::Fail, which does not return, so code after a failed check relies on the check
 * having held.
 */
#include "engine/content/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace dreeve {

namespace {
std::string FormatNumber(double v) {
  std::string s = std::to_string(v);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}
}  // namespace

TypeRegistry::TypeRegistry() {
  auto go = TypeBuilder<GameObject>(*this, DeclareErased("GameObject", typeid(GameObject), TypeKind::Builtin));
  go.Info().fromObject = [](Object* o) -> void* { return dynamic_cast<GameObject*>(o); };
  go.Method("SetActive", &GameObject::SetActive);

  auto component = TypeBuilder<Component>(*this, DeclareErased("Component", typeid(Component), TypeKind::Builtin));
  component.Info().fromObject = [](Object* o) -> void* { return dynamic_cast<Component*>(o); };
  component.Method("SetEnabled", &Component::SetEnabled);

  auto transform = TypeBuilder<Transform>(*this, DeclareErased("Transform", typeid(Transform), TypeKind::Builtin));
  transform.Info().fromObject = [](Object* o) -> void* { return dynamic_cast<Transform*>(o); };
  // FindMethod adds Component's methods by itself only for the kinds Component and Base. Transform
  // is Builtin, so it needs this link to offer SetEnabled.
  transform.Base<Component>();
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry instance;
  return instance;
}

bool TypeRegistry::BeginLibrary(std::string_view name) {
  return libraries_.emplace(name).second;
}

TypeInfo& TypeRegistry::DeclareErased(std::string name, std::type_index type, TypeKind kind) {
  if (auto it = byName_.find(name); it != byName_.end()) {
    TypeInfo& existing = *it->second;
    if (existing.type != type)
      throw std::logic_error("content type name '" + name + "' is already registered for another C++ type");
    // Registering again replaces the description (a registration block run twice stays the same).
    existing.kind = kind;
    // The builder appends bindings, so the old ones must go first or a second registration would
    // double them. The TypeInfo is reused in place because both lookup maps and callers hold its
    // address.
    existing.fields.clear();
    existing.methods.clear();
    existing.readers.clear();
    existing.bases.clear();
    existing.makeComponent = nullptr;
    existing.makeAsset = nullptr;
    return existing;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  info->kind = kind;
  // The description lives on the heap, so this pointer stays valid when types_ grows; it is taken
  // before the unique_ptr is moved away.
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_.emplace(std::move(name), raw);
  // emplace keeps an existing entry: a C++ type registered under two names is found by type as the
  // first one.
  byType_.emplace(type, raw);
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// Matches the exact dynamic class; an unregistered subclass of a registered type gives null.
const TypeInfo* TypeRegistry::TypeOf(const Object& object) const {
  return Find(std::type_index(typeid(object)));
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

// Searches the type itself, then its bases depth first in the order they were linked, so a derived
// method hides a base method of the same name.
const MethodBinding* TypeRegistry::FindMethod(const TypeInfo& type, std::string_view name) const {
  for (const auto& m : type.methods)
    if (m.name == name) return &m;
  for (const auto& link : type.bases)
    if (const TypeInfo* base = Find(link.base))
      if (const MethodBinding* m = FindMethod(*base, name)) return m;
  // Components get SetEnabled without having to declare Base<Component>(). A Base counts only when
  // it has fromObject, which RegisterBase sets for polymorphic classes.
  if (type.kind == TypeKind::Component || (type.kind == TypeKind::Base && type.fromObject)) {
    const TypeInfo* component = Find<Component>();
    if (component != &type && component != nullptr)
      for (const auto& m : component->methods)
        if (m.name == name) return &m;
  }
  return nullptr;
}

// Follows declared links only. Unlike FindMethod it assumes no Component base, so a component
// without that link does not derive from Component here.
bool TypeRegistry::DerivesFrom(const TypeInfo& type, const TypeInfo& base) const {
  if (&type == &base) return true;
  for (const auto& link : type.bases)
    if (const TypeInfo* b = Find(link.base))
      if (DerivesFrom(*b, base)) return true;
  return false;
}

// The views point into the strings of the TypeInfo, so they must not outlive a new registration of
// the type. One reader without keys, even in a base, sets takesRest for the whole type.
void TypeRegistry::CollectKeys(const TypeInfo& type, std::vector<std::string_view>& keys, bool& takesRest) const {
  for (const auto& link : type.bases)
    if (const TypeInfo* base = Find(link.base)) CollectKeys(*base, keys, takesRest);
  for (const auto& f : type.fields) keys.push_back(f.name);
  for (const auto& r : type.readers) {
    if (r.keys.empty()) takesRest = true;
    for (const auto& k : r.keys) keys.push_back(k);
  }
}

void TypeRegistry::ReadFields(const TypeInfo& type, void* object, const Json& json, ReadContext& ctx,
                              const std::vector<std::string_view>& reserved) const {
  ctx.RequireObject(json);
  std::vector<std::string_view> keys(reserved.begin(), reserved.end());
  bool takesRest = false;
  CollectKeys(type, keys, takesRest);
  // Checked before anything is read, so an unknown key fails while the object is still untouched.
  if (!takesRest) {
    for (auto it = json.begin(); it != json.end(); ++it) {
      if (std::find(keys.begin(), keys.end(), it.key()) != keys.end()) continue;
      auto scope = ctx.Enter(it.key());
      ctx.Fail("unknown field '" + it.key() + "' of " + type.name);
    }
  }
  // Kept apart from the key check because the recursion sees one level at a time: a base checking
  // alone would reject the keys of its derived type.
  ReadBindings(type, object, json, ctx);
}

void TypeRegistry::ReadBindings(const TypeInfo& type, void* object, const Json& json, ReadContext& ctx) const {
  for (const auto& link : type.bases) {
    const TypeInfo* base = Find(link.base);
    if (base == nullptr) ctx.Fail("a base type of " + type.name + " is not registered");
    // The base part may lie at another address within the object, and the base's callbacks cast
    // the void pointer straight to their own class, so it must be adjusted here.
    ReadBindings(*base, link.upcast(object), json, ctx);
  }
  for (const auto& field : type.fields) {
    auto it = json.find(field.name);
    if (it == json.end()) continue;  // keeps the declared default
    auto scope = ctx.Enter(field.name);
    field.read(object, *it, ctx);
    // Limits are tested on the stored member, after conversion, and are inclusive: with Range(0,
    // 1) a value of 1 passes and 1.5 fails as "1.5 is above the maximum 1".
    if (field.number && (field.min || field.max)) {
      const double v = field.number(object);
      if (field.min && v < *field.min)
        ctx.Fail("number out of range: " + FormatNumber(v) + " is below the minimum " + FormatNumber(*field.min));
      if (field.max && v > *field.max)
        ctx.Fail("number out of range: " + FormatNumber(v) + " is above the maximum " + FormatNumber(*field.max));
    }
  }
  // Runs at each level, so a reader sees the fields of its own type and bases filled in, but a
  // base's reader runs before the derived fields are read.
  for (const auto& reader : type.readers) reader.read(object, json, ctx);
}

std::int64_t TypeRegistry::ReadEnum(std::type_index type, const Json& value, ReadContext& ctx) const {
  const EnumInfo* info = FindEnum(type);
  if (info == nullptr) ctx.Fail(std::string("enum type not registered: ") + type.name());
  if (!value.is_string()) ctx.Fail("expected a value name of " + info->name + ", got " + ReadContext::KindOf(value));
  const auto text = value.get<std::string>();
  std::string names;
  for (const auto& [name, v] : info->values) {
    if (name == text) return v;
    // Gathers the names passed over, so the list is complete by the time the search has failed.
    names += (names.empty() ? "" : ", ") + name;
  }
  ctx.Fail("unknown value '" + text + "' of " + info->name + " (one of " + names + ")");
}

// ---- Value readers ----

namespace detail {

// Writes only as many floats as the list holds. With optionalLast and a short list, out[n - 1]
// keeps what the caller put there, so the caller must set it beforehand.
void ReadNumberList(const Json& value, float* out, int n, ReadContext& ctx, bool optionalLast) {
  const bool sizeOk = value.is_array() && (static_cast<int>(value.size()) == n ||
                                           (optionalLast && static_cast<int>(value.size()) == n - 1));
  if (!sizeOk) {
    ctx.Fail("expected a list of " + (optionalLast ? std::to_string(n - 1) + " or " : std::string()) +
             std::to_string(n) + " numbers, got " +
             (value.is_array() ? std::to_string(value.size()) + " items" : ReadContext::KindOf(value)));
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto scope = ctx.Enter(i);
    ValueReader<float>::Read(value[i], out[i], ctx);
  }
}

void ReadIntList(const Json& value, int* out, int n, ReadContext& ctx) {
  if (!value.is_array() || static_cast<int>(value.size()) != n)
    ctx.Fail("expected a list of " + std::to_string(n) + " whole numbers, got " +
             (value.is_array() ? std::to_string(value.size()) + " items" : ReadContext::KindOf(value)));
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto scope = ctx.Enter(i);
    ValueReader<int>::Read(value[i], out[i], ctx);
  }
}

std::pair<std::string_view, std::string> ReadReference(const Json& value, ReadContext& ctx) {
  // Exactly one key is allowed, so an object with both "ref" and "asset" is refused rather than
  // one of them winning.
  if (value.is_object() && value.size() == 1) {
    for (std::string_view kind : {"ref", "asset"}) {
      auto it = value.find(kind);
      if (it == value.end()) continue;
      auto scope = ctx.Enter(kind);
      // The returned kind views a string literal, so it stays valid after the JSON is gone.
      return {kind, ValueChecks::ReadText(*it, ctx)};
    }
  }
  ctx.Fail("expected {\"ref\": \"path#Type\"}, {\"asset\": \"key\"} or null, got " + ReadContext::KindOf(value));
}

}  // namespace detail

void ValueReader<Quaternion>::Read(const Json& value, Quaternion& out, ReadContext& ctx) {
  float v[3];
  detail::ReadNumberList(value, v, 3, ctx);
  out = Math::Euler(v[0], v[1], v[2]);
}

void ValueReader<Color>::Read(const Json& value, Color& out, ReadContext& ctx) {
  // Alpha starts at 1 for the three-number form: [1, 0.5, 0] gives an opaque colour.
  float v[4] = {0, 0, 0, 1};
  detail::ReadNumberList(value, v, 4, ctx, true);
  out = Color{v[0], v[1], v[2], v[3]};
}

void ValueReader<AssetReference>::Read(const Json& value, AssetReference& out, ReadContext& ctx) {
  // Cleared first, so an authored null replaces a default key set by the member's initialiser. The
  // new key is stored only once it has passed the checks below.
  out = AssetReference{};
  if (value.is_null()) return;
  auto [kind, key] = detail::ReadReference(value, ctx);
  if (kind != "asset") ctx.Fail("expected an asset reference {\"asset\": \"key\"}, got an object reference");
  if (key.empty()) ctx.Fail("empty asset key");
  ctx.RequireEntry(key);
  out.key = std::move(key);
}

}  // namespace dreeve
