#pragma once

// The registry of content types: which C++ class a "type" name in content makes, and how its
// fields are read from JSON.
//
// Registering types: each library has one registration function (see Registries.h), which
// registers its types on `registries.types`:
//
//     void RegisterPhysics(Registries& registries) {
//       if (!registries.Begin("Physics")) return;
//       TypeRegistry& registry = registries.types;
//       registry.RegisterEnum<ColliderShape>("ColliderShape",
//                                            {{"Sphere", ColliderShape::Sphere}, {"Box", ColliderShape::Box}});
//       registry.RegisterStruct<PhysicMaterial>("PhysicMaterial")
//           .Field("friction", &PhysicMaterial::friction)
//           .Range(0, 1);
//       registry.RegisterBase<Collider>("Collider")  // abstract: fields and methods only
//           .Field("isTrigger", &Collider::isTrigger)
//           .Field("material", &Collider::material);  // a registered struct
//       registry.RegisterComponent<BoxCollider>("BoxCollider")
//           .Base<Collider>()  // inherits the fields and methods of Collider
//           .Field("size", &BoxCollider::size)  // Vector3: [x, y, z]
//           .Method("SetSize", &BoxCollider::SetSize);  // callable from authored events
//       registry.RegisterAsset<WeaponData>("WeaponData")  // a data asset (derives from Asset)
//           .Field("damage", &WeaponData::damage)
//           .Min(0)
//           .Field("projectile", &WeaponData::projectile)  // AssetReference: {"asset": "Prefab_Bullet"}
//           .Field("sounds", &WeaponData::sounds);  // std::vector<Ref<SoundContainer>>
//     }
//
// Private members: declare `static void RegisterContentTypes(TypeRegistry& registry);` in the
// class (it may name private members) and call it from the library's function.
//
// Value kinds a field may have (and how content writes them):
//   bool (true/false); integers of any width (a whole number that fits, else "out of range");
//   float, double (any number); std::string (text); Vector2/3/4, Vector2Int/3Int ([x, y, z]);
//   Quaternion (Euler degrees [x, y, z]); Color ([r, g, b] or [r, g, b, a]);
//   enums registered with RegisterEnum (the value's name as text); structs registered with
//   RegisterStruct (a JSON object of their fields); std::vector<V> of any of these (a list);
//   Ref<T> to an object or component in the same template or scene ({"ref": "Body/Hand#Socket"},
//   path from the template root or, in a scene, from a root object; "#Type" picks the first
//   component of that registered type, else the first component that fits T; T = GameObject
//   takes the object); Ref<T> to an asset ({"asset": "Key"}, loaded with the file; T an Asset
//   type or an interface that the asset implements); AssetReference (a key checked to exist,
//   loaded later by the game); AuthoredEvent<Args...> (a list of calls, see AuthoredEvent.h);
//   null for an empty Ref. A field omitted in content keeps its declared default (the member's
//   initialiser). Another value type can be supported by specialising `ValueReader<V>`.
//
// Errors: an unknown type name or field, a value of the wrong kind, a number out of range or
// declared limits, or a dangling reference throws `ContentError` naming the file and the field
// path; the load stops. Registering a name twice for different C++ types is a programmer error
// (std::logic_error); registering it again for the same type replaces the earlier description.
//
// Data assets: a catalog entry of kind "asset" is a JSON file {"type": "WeaponData", ...fields}.
// The loader makes the registered C++ object from "type", reads the fields listed here, then
// runs the type's readers (`Reader`). The catalog owns the asset; see ContentCatalog.
//
// Own parsers: a system whose asset format is not a flat list of fields (animator controllers,
// timelines) registers its asset type with a `Reader`, which receives the asset's whole JSON
// object and a ReadContext to report errors with paths, read values and load dependencies:
//
//     registry.RegisterAsset<AnimatorController>("AnimatorController")
//         .Reader([](AnimatorController& c, const Json& json, ReadContext& ctx) { c.Parse(json, ctx); });
//
// `Reader(fn)` makes the reader responsible for every key that no `Field` binds (it should call
// `ctx.CheckKeys`); `Reader(keys, fn)` takes just those keys and leaves the unknown-key check on.
// Tools that only need the text use `ContentCatalog::LoadJson(key)`.
//
// Which registry: `TypeRegistry::Global()` is the program's, filled by its registration call, and
// is what the catalog uses unless given another. Tests may build their own registry (its
// constructor adds only the built-in GameObject, Component and Transform).

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/AssetReference.h"
#include "engine/content/AuthoredEvent.h"
#include "engine/content/ContentError.h"
#include "engine/content/Json.h"
#include "engine/content/ReadContext.h"
#include "engine/content/ValueChecks.h"
#include "engine/content/WriteContext.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace dreeve {

enum class TypeKind {
  Component,  ///< a component content can add to an object
  Asset,      ///< a data asset content can load
  Struct,     ///< a value type embedded in fields
  Base,       ///< an abstract base: fields and methods that derived types take with `Base<B>()`
  Builtin,    ///< GameObject, Component and Transform: reference targets and methods only
};

/// One field bound by name to a member.
struct FieldBinding {
  std::string name;
  /// Reads the JSON value into the member of `object` (a pointer to the owning type).
  std::function<void(void* object, const Json& value, ReadContext& ctx)> read;
  /// For numeric fields: the member's value as a double, for the declared limits.
  std::function<double(const void* object)> number;
  std::optional<double> min, max;
  /// Writes the member of `object` as content (`original` is the authored value, or null); none
  /// when the member's kind has no writer, so that a tool keeps the authored value.
  std::function<std::optional<OrderedJson>(const void* object, const OrderedJson* original, WriteContext& ctx)> write;
};

/// A method callable from authored events, with no or one constant argument.
struct MethodBinding {
  std::string name;
  /// Reads the argument (`arg` is null when content gave none) and returns the call to make on a
  /// target object. Fails when an argument is missing, superfluous or of the wrong kind.
  std::function<std::function<void(Object&)>(const Json* arg, ReadContext& ctx)> bind;
};

/// The registered description of one type. Owned by the registry; stable for its life.
struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  TypeKind kind = TypeKind::Struct;
  /// Set for components and assets.
  std::function<std::unique_ptr<Component>()> makeComponent;
  std::function<std::unique_ptr<Asset>()> makeAsset;
  /// For object types: the object as a pointer to this type's class (null if it is not one).
  std::function<void*(Object*)> fromObject;
  struct BaseLink {
    std::type_index base;
    std::function<void*(void*)> upcast;
  };
  std::vector<BaseLink> bases;
  std::vector<FieldBinding> fields;
  std::vector<MethodBinding> methods;
  struct ReaderEntry {
    std::vector<std::string> keys;  ///< empty: the reader takes every unbound key
    std::function<void(void* object, const Json& json, ReadContext& ctx)> read;
  };
  std::vector<ReaderEntry> readers;

  bool IsInstance(Object* object) const { return fromObject && object != nullptr && fromObject(object) != nullptr; }
};

/// Names of an enum's values.
struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, std::int64_t>> values;
};

template <class V>
struct ValueWriter;

/// Builds the description of type T; returned by the registry's Register calls. Each call
/// returns the builder so that bindings chain.
template <class T>
class TypeBuilder {
 public:
  TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(&registry), info_(&info) {}

  /// Binds content field `name` to `member` (of T or of a base class of T).
  template <class M, class C>
  requires std::is_base_of_v<C, T> || std::is_same_v<C, T> TypeBuilder& Field(std::string name, M C::*member) {
    FieldBinding binding;
    binding.name = std::move(name);
    binding.read = [member](void* object, const Json& value, ReadContext& ctx) {
      C& owner = *static_cast<T*>(object);
      ctx.Read(value, owner.*member);
    };
    binding.write = [member](const void* object, const OrderedJson* original,
                             WriteContext& ctx) -> std::optional<OrderedJson> {
      const C& owner = *static_cast<const T*>(object);
      return ValueWriter<M>::Write(owner.*member, original, ctx);
    };
    if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) {
      binding.number = [member](const void* object) {
        const C& owner = *static_cast<const T*>(object);
        return static_cast<double>(owner.*member);
      };
    }
    info_->fields.push_back(std::move(binding));
    return *this;
  }
  /// Declared limits of the last bound field (numeric fields only); a value outside them stops
  /// the load ("out of range").
  TypeBuilder& Min(double min) {
    LastNumeric().min = min;
    return *this;
  }
  TypeBuilder& Max(double max) {
    LastNumeric().max = max;
    return *this;
  }
  TypeBuilder& Range(double min, double max) {
    LastNumeric().min = min;
    LastNumeric().max = max;
    return *this;
  }

  /// Takes the fields and methods of base class B, registered under any kind. B's fields are
  /// read before T's. B may be registered later (it is looked up at read time).
  template <class B>
  requires std::is_base_of_v<B, T> &&(!std::is_same_v<B, T>)TypeBuilder& Base() {
    info_->bases.push_back(
        {std::type_index(typeid(B)), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
    return *this;
  }

  /// Registers a method callable from authored events: no parameter or one parameter of any
  /// readable value kind (the constant argument). A return value is ignored.
  template <class C, class R, class... A>
  requires(std::is_base_of_v<C, T> || std::is_same_v<C, T>) &&
      (sizeof...(A) <= 1) TypeBuilder& Method(std::string name, R (C::*fn)(A...)) {
    return AddMethod<C, A...>(std::move(name), [fn](C& self, auto&&... args) { (self.*fn)(args...); });
  }
  template <class C, class R, class... A>
  requires(std::is_base_of_v<C, T> || std::is_same_v<C, T>) &&
      (sizeof...(A) <= 1) TypeBuilder& Method(std::string name, R (C::*fn)(A...) const) {
    return AddMethod<C, A...>(std::move(name), [fn](C& self, auto&&... args) { (self.*fn)(args...); });
  }

  /// A reader run after the bound fields, with the whole JSON object. It takes every key that no
  /// field binds and must report unknown ones itself (`ctx.CheckKeys`).
  TypeBuilder& Reader(std::function<void(T&, const Json&, ReadContext&)> reader) {
    return Reader({}, std::move(reader));
  }
  /// A reader that takes only `keys`; other unbound keys still fail as unknown fields.
  TypeBuilder& Reader(std::vector<std::string> keys, std::function<void(T&, const Json&, ReadContext&)> reader) {
    info_->readers.push_back({std::move(keys), [reader = std::move(reader)](void* p, const Json& j, ReadContext& ctx) {
                                reader(*static_cast<T*>(p), j, ctx);
                              }});
    return *this;
  }

  TypeInfo& Info() { return *info_; }

 private:
  FieldBinding& LastNumeric() {
    if (info_->fields.empty() || !info_->fields.back().number)
      throw std::logic_error("Min/Max/Range on type '" + info_->name + "' must follow a numeric field");
    return info_->fields.back();
  }

  template <class C, class... A, class Call>
  TypeBuilder& AddMethod(std::string name, Call call) {
    MethodBinding binding;
    binding.name = name;
    binding.bind = [call, name](const Json* arg, ReadContext& ctx) -> std::function<void(Object&)> {
      if constexpr (sizeof...(A) == 0) {
        if (arg != nullptr) ctx.Fail("method '" + name + "' takes no argument");
        return [call](Object& target) {
          if (auto* self = dynamic_cast<C*>(&target)) call(*self);
        };
      } else {
        using V = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
        if (arg == nullptr) ctx.Fail("method '" + name + "' needs an argument");
        auto value = std::make_shared<V>();
        {
          auto scope = ctx.Enter("arg");
          ctx.Read(*arg, *value);
        }
        return [call, value](Object& target) {
          if (auto* self = dynamic_cast<C*>(&target)) call(*self, *value);
        };
      }
    };
    for (auto& m : info_->methods)
      if (m.name == binding.name) {
        m = std::move(binding);
        return *this;
      }
    info_->methods.push_back(std::move(binding));
    return *this;
  }

  TypeRegistry* registry_;
  TypeInfo* info_;
};

/// Maps content type names to C++ types, factories, field bindings and methods. Main thread
/// only; registration normally happens before the first load. See the top of this file.
class TypeRegistry {
 public:
  /// A registry with the built-in types only.
  TypeRegistry();
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  /// The program's registry: the built-ins plus what the program's registration call added.
  static TypeRegistry& Global();

  /// Notes that the library `name` registers its types here; true the first time only (see
  /// `Registries::Begin`).
  bool BeginLibrary(std::string_view name);

  /// A component type content can add by `name`. T derives from Component and is
  /// default-constructible; its constructor must do no more than initialise members.
  template <class T>
  TypeBuilder<T> RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "RegisterComponent needs a Component type");
    static_assert(std::is_default_constructible_v<T>, "a content component needs a default constructor");
    TypeInfo& info = Declare<T>(std::move(name), TypeKind::Component);
    // Made from its concrete type, so that the frame visits it only in the phases T takes part in.
    info.makeComponent = []() -> std::unique_ptr<Component> { return MakeComponent<T>(); };
    info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    return TypeBuilder<T>(*this, info);
  }
  /// A data asset type content can load by `name` (the asset file's "type"). T derives from Asset.
  template <class T>
  TypeBuilder<T> RegisterAsset(std::string name) {
    static_assert(std::is_base_of_v<Asset, T>, "RegisterAsset needs an Asset type");
    static_assert(std::is_default_constructible_v<T>, "a content asset needs a default constructor");
    TypeInfo& info = Declare<T>(std::move(name), TypeKind::Asset);
    info.makeAsset = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
    info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    return TypeBuilder<T>(*this, info);
  }
  /// A value type read from a JSON object of its fields.
  template <class T>
  TypeBuilder<T> RegisterStruct(std::string name) {
    static_assert(std::is_default_constructible_v<T>, "a content struct needs a default constructor");
    return TypeBuilder<T>(*this, Declare<T>(std::move(name), TypeKind::Struct));
  }
  /// An abstract base (or any class) whose fields and methods derived types take with `Base<B>()`.
  /// When B is an object type, "#Name" references may name it to find any derived component.
  template <class T>
  TypeBuilder<T> RegisterBase(std::string name) {
    TypeInfo& info = Declare<T>(std::move(name), TypeKind::Base);
    if constexpr (std::is_polymorphic_v<T>) info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    return TypeBuilder<T>(*this, info);
  }
  /// An enum written by value name.
  template <class E>
  requires std::is_enum_v<E>
  void RegisterEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    EnumInfo info{std::move(name), {}};
    for (const auto& [text, value] : values) info.values.emplace_back(text, static_cast<std::int64_t>(value));
    enums_[std::type_index(typeid(E))] = std::move(info);
  }

  /// Registered type by content name, or null.
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  /// The registered type of the object's dynamic class, or null.
  const TypeInfo* TypeOf(const Object& object) const;
  const EnumInfo* FindEnum(std::type_index type) const;
  /// The method `name` of `type` or of its bases (the built-in Component and GameObject methods
  /// included), or null.
  const MethodBinding* FindMethod(const TypeInfo& type, std::string_view name) const;
  /// True when `type` is `base` or derives from it through `Base<B>()` links.
  bool DerivesFrom(const TypeInfo& type, const TypeInfo& base) const;

  /// Reads the fields of `type` from the JSON object `json` into `object` (a pointer to the
  /// type's class), bases first, then runs the readers. Keys in `reserved` are skipped (the
  /// loader's own keys such as "type"). Fails on unknown keys, bad values and broken limits.
  void ReadFields(const TypeInfo& type, void* object, const Json& json, ReadContext& ctx,
                  const std::vector<std::string_view>& reserved = {}) const;
  /// Same for a registered T.
  template <class T>
  void ReadInto(T& object, const Json& json, ReadContext& ctx) const {
    const TypeInfo* info = Find<T>();
    if (info == nullptr) ctx.Fail(std::string("type not registered: ") + typeid(T).name());
    ReadFields(*info, &object, json, ctx);
  }
  /// Reads a registered enum from its value name.
  std::int64_t ReadEnum(std::type_index type, const Json& value, ReadContext& ctx) const;

 private:
  template <class T>
  TypeInfo& Declare(std::string name, TypeKind kind) {
    const std::type_index type(typeid(T));
    TypeInfo& info = DeclareErased(std::move(name), type, kind);
    return info;
  }
  TypeInfo& DeclareErased(std::string name, std::type_index type, TypeKind kind);
  void CollectKeys(const TypeInfo& type, std::vector<std::string_view>& keys, bool& takesRest) const;
  void ReadBindings(const TypeInfo& type, void* object, const Json& json, ReadContext& ctx) const;

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
  std::map<std::type_index, EnumInfo> enums_;
  std::set<std::string, std::less<>> libraries_;
};

// ---- Value readers ----------------------------------------------------------------------------

/// Reads one content value of C++ type V. Specialise for further value types. The primary
/// template serves registered enums and structs.
template <class V>
struct ValueReader {
  static void Read(const Json& value, V& out, ReadContext& ctx) {
    if constexpr (std::is_enum_v<V>) {
      out = static_cast<V>(ctx.Registry().ReadEnum(std::type_index(typeid(V)), value, ctx));
    } else if constexpr (std::is_class_v<V>) {
      const TypeInfo* info = ctx.Registry().Find(std::type_index(typeid(V)));
      if (info == nullptr) ctx.Fail(std::string("value type not registered: ") + typeid(V).name());
      ctx.RequireObject(value);
      ctx.Registry().ReadFields(*info, &out, value, ctx);
    } else {
      static_assert(std::is_class_v<V>, "no ValueReader for this field type");
    }
  }
};

template <>
struct ValueReader<bool> {
  static void Read(const Json& value, bool& out, ReadContext& ctx) { out = ValueChecks::ReadBool(value, ctx); }
};

template <class V>
requires std::is_integral_v<V> &&(!std::is_same_v<V, bool>)struct ValueReader<V> {
  static void Read(const Json& value, V& out, ReadContext& ctx) { out = ValueChecks::ReadWhole<V>(value, ctx); }
};

template <class V>
requires std::is_floating_point_v<V>
struct ValueReader<V> {
  static void Read(const Json& value, V& out, ReadContext& ctx) { out = ValueChecks::ReadNumber<V>(value, ctx); }
};

template <>
struct ValueReader<std::string> {
  static void Read(const Json& value, std::string& out, ReadContext& ctx) { out = ValueChecks::ReadText(value, ctx); }
};

namespace detail {
/// Reads a JSON list of exactly `n` (or, when `optionalLast`, n - 1) numbers.
void ReadNumberList(const Json& value, float* out, int n, ReadContext& ctx, bool optionalLast = false);
void ReadIntList(const Json& value, int* out, int n, ReadContext& ctx);
}  // namespace detail

template <int N, class S, glm::qualifier Q>
struct ValueReader<glm::vec<N, S, Q>> {
  static void Read(const Json& value, glm::vec<N, S, Q>& out, ReadContext& ctx) {
    if constexpr (std::is_same_v<S, float>) {
      float v[N];
      detail::ReadNumberList(value, v, N, ctx);
      for (int i = 0; i < N; ++i) out[i] = v[i];
    } else {
      int v[N];
      detail::ReadIntList(value, v, N, ctx);
      for (int i = 0; i < N; ++i) out[i] = static_cast<S>(v[i]);
    }
  }
};

/// Quaternions are written as Euler degrees [x, y, z] (applied Z, then X, then Y).
template <>
struct ValueReader<Quaternion> {
  static void Read(const Json& value, Quaternion& out, ReadContext& ctx);
};

/// Colours are written [r, g, b] or [r, g, b, a].
template <>
struct ValueReader<Color> {
  static void Read(const Json& value, Color& out, ReadContext& ctx);
};

template <>
struct ValueReader<AssetReference> {
  static void Read(const Json& value, AssetReference& out, ReadContext& ctx);
};

template <class V, class A>
struct ValueReader<std::vector<V, A>> {
  static void Read(const Json& value, std::vector<V, A>& out, ReadContext& ctx) {
    ValueChecks::RequireList(value, ctx);
    out.clear();
    // Sized first: deferred references keep the addresses of the elements.
    out.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto scope = ctx.Enter(i);
      ctx.Read(value[i], out[i]);
    }
  }
};

template <class A>
struct ValueReader<std::vector<bool, A>> {
  static void Read(const Json& value, std::vector<bool, A>& out, ReadContext& ctx) {
    ValueChecks::RequireList(value, ctx);
    out.assign(value.size(), false);
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto scope = ctx.Enter(i);
      bool b = false;
      ctx.Read(value[i], b);
      out[i] = b;
    }
  }
};

namespace detail {
/// The single key of a reference object ("ref" or "asset") and its text; fails otherwise.
std::pair<std::string_view, std::string> ReadReference(const Json& value, ReadContext& ctx);
}  // namespace detail

template <class T>
struct ValueReader<Ref<T>> {
  static void Read(const Json& value, Ref<T>& out, ReadContext& ctx) {
    out = nullptr;
    if (value.is_null()) return;
    auto [kind, text] = detail::ReadReference(value, ctx);
    if (kind == "asset") {
      if constexpr (std::is_base_of_v<Asset, T> || !std::is_base_of_v<Object, T>) {
        Asset* asset = ctx.LoadAsset(text);
        T* typed = dynamic_cast<T*>(asset);
        if (typed == nullptr)
          ctx.Fail("asset '" + text + "' is a " + (asset->TypeName().empty() ? "template" : asset->TypeName()) +
                   ", which does not fit this field");
        out = typed;
      } else {
        ctx.Fail("expected a reference to an object or component {\"ref\": \"path#Type\"}, got an asset");
      }
    } else {
      if constexpr (std::is_base_of_v<Asset, T>) {
        ctx.Fail("expected an asset reference {\"asset\": \"key\"}, got an object reference");
      } else {
        Ref<T>* slot = &out;
        ctx.DeferObjectRef(text, [slot](GameObject& go, Component* named) -> bool {
          if constexpr (std::is_same_v<T, GameObject>) {
            if (named != nullptr) return false;
            *slot = &go;
          } else if constexpr (std::is_same_v<T, Object>) {
            *slot = named != nullptr ? static_cast<Object*>(named) : static_cast<Object*>(&go);
          } else {
            T* found = named != nullptr ? dynamic_cast<T*>(named) : go.GetComponent<T>();
            if (found == nullptr) return false;
            *slot = found;
          }
          return true;
        });
      }
    }
  }
};

template <class... Args>
struct ValueReader<AuthoredEvent<Args...>> {
  static void Read(const Json& value, AuthoredEvent<Args...>& out, ReadContext& ctx) {
    if (!value.is_array()) ctx.Fail("expected a list of calls, got " + ReadContext::KindOf(value));
    out.ClearCalls();
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto scope = ctx.Enter(i);
      const std::size_t index = out.Calls().size();
      AuthoredCall call;
      AuthoredEvent<Args...>* event = &out;
      call.invoke = ctx.ReadAuthoredCall(value[i], call.method,
                                         [event, index](Object& target) { event->SetCallTarget(index, &target); });
      out.AddCall(std::move(call));
    }
  }
};

// ---- Value writers ----------------------------------------------------------------------------

/// Writes one value of C++ type V as content, the reverse of `ValueReader<V>`; none for a kind
/// without a writer (a tool then keeps the authored value). The primary template serves registered
/// enums and structs.
template <class V>
struct ValueWriter {
  static std::optional<OrderedJson> Write(const V& value, const OrderedJson* original, WriteContext& ctx) {
    if constexpr (std::is_enum_v<V>) {
      if (const EnumInfo* info = ctx.Registry().FindEnum(std::type_index(typeid(V))))
        for (const auto& [name, number] : info->values)
          if (number == static_cast<std::int64_t>(value)) return OrderedJson(name);
      return std::nullopt;
    } else if constexpr (std::is_class_v<V>) {
      const TypeInfo* info = ctx.Registry().Find(std::type_index(typeid(V)));
      if (info == nullptr || info->kind != TypeKind::Struct) return std::nullopt;
      return ctx.WriteFields(*info, &value, original != nullptr && original->is_object() ? original : nullptr);
    } else {
      return std::nullopt;
    }
  }
};

template <>
struct ValueWriter<bool> {
  static std::optional<OrderedJson> Write(bool value, const OrderedJson*, WriteContext&) { return OrderedJson(value); }
};
template <class V>
requires std::is_arithmetic_v<V> &&(!std::is_same_v<V, bool>)struct ValueWriter<V> {
  static std::optional<OrderedJson> Write(V value, const OrderedJson*, WriteContext&) {
    if constexpr (std::is_floating_point_v<V>)
      return WriteContext::Number(static_cast<double>(value), std::is_same_v<V, float>);
    else
      return OrderedJson(value);
  }
};
template <>
struct ValueWriter<std::string> {
  static std::optional<OrderedJson> Write(const std::string& value, const OrderedJson*, WriteContext&) {
    return OrderedJson(value);
  }
};
template <int N, class S, glm::qualifier Q>
struct ValueWriter<glm::vec<N, S, Q>> {
  static std::optional<OrderedJson> Write(const glm::vec<N, S, Q>& value, const OrderedJson*, WriteContext&) {
    OrderedJson out = OrderedJson::array();
    for (int i = 0; i < N; ++i) out.push_back(WriteContext::Number(value[i], std::is_same_v<S, float>));
    return out;
  }
};
template <>
struct ValueWriter<Color> {
  static std::optional<OrderedJson> Write(const Color& value, const OrderedJson* original, WriteContext&) {
    OrderedJson out = OrderedJson::array();
    for (float c : {value.r, value.g, value.b}) out.push_back(WriteContext::Number(c, true));
    // Three channels were authored when alpha stayed opaque.
    if (value.a != 1.f || original == nullptr || !original->is_array() || original->size() != 3)
      out.push_back(WriteContext::Number(value.a, true));
    return out;
  }
};
template <>
struct ValueWriter<AssetReference> {
  static std::optional<OrderedJson> Write(const AssetReference& value, const OrderedJson*, WriteContext&) {
    if (!value.RuntimeKeyIsValid()) return OrderedJson(nullptr);
    return OrderedJson{{"asset", value.key}};
  }
};
template <class V, class A>
struct ValueWriter<std::vector<V, A>> {
  static std::optional<OrderedJson> Write(const std::vector<V, A>& value, const OrderedJson* original,
                                          WriteContext& ctx) {
    OrderedJson out = OrderedJson::array();
    for (std::size_t i = 0; i < value.size(); ++i) {
      const OrderedJson* authored =
          original != nullptr && original->is_array() && i < original->size() ? &(*original)[i] : nullptr;
      auto element = ValueWriter<V>::Write(value[i], authored, ctx);
      if (!element) return std::nullopt;
      out.push_back(std::move(*element));
    }
    return out;
  }
};
template <class A>
struct ValueWriter<std::vector<bool, A>> {
  static std::optional<OrderedJson> Write(const std::vector<bool, A>& value, const OrderedJson*, WriteContext&) {
    OrderedJson out = OrderedJson::array();
    for (bool b : value) out.push_back(b);
    return out;
  }
};
template <class T>
struct ValueWriter<Ref<T>> {
  static std::optional<OrderedJson> Write(const Ref<T>& value, const OrderedJson*, WriteContext& ctx) {
    const T* target = value.Get();
    if (target == nullptr) return OrderedJson(nullptr);
    const Object* object = dynamic_cast<const Object*>(target);
    if (object == nullptr) return std::nullopt;
    if (const auto* asset = dynamic_cast<const Asset*>(object)) {
      auto key = ctx.AssetKey(*asset);
      if (!key) return std::nullopt;
      return OrderedJson{{"asset", *key}};
    }
    auto text = ctx.ObjectRef(*object);
    if (!text) return std::nullopt;
    return OrderedJson{{"ref", *text}};
  }
};
/// Authored calls keep their method and constant argument as authored; their targets are named
/// again (they may have moved).
template <class... Args>
struct ValueWriter<AuthoredEvent<Args...>> {
  static std::optional<OrderedJson> Write(const AuthoredEvent<Args...>& value, const OrderedJson* original,
                                          WriteContext& ctx) {
    const auto& calls = value.Calls();
    if (calls.empty()) return OrderedJson::array();
    if (original == nullptr || !original->is_array() || original->size() != calls.size()) return std::nullopt;
    OrderedJson out = *original;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const Object* target = calls[i].target.Get();
      if (target == nullptr) return std::nullopt;
      auto text = ctx.ObjectRef(*target);
      if (!text || !out[i].is_object()) return std::nullopt;
      out[i]["target"] = OrderedJson{{"ref", *text}};
    }
    return out;
  }
};

template <class V>
void ReadContext::Read(const Json& value, V& out) {
  ValueReader<V>::Read(value, out, *this);
}

template <class V>
bool ReadContext::ReadOptional(const Json& object, std::string_view key, V& out) {
  auto it = object.find(key);
  if (it == object.end()) return false;
  auto scope = Enter(key);
  Read(*it, out);
  return true;
}

}  // namespace dreeve
