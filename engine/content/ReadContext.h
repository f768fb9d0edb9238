#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace dreeve {

/// Authored content is JSON; this is the document type every reader receives. Declared only here,
/// so that the many headers that mention it stay light; code that reads or builds JSON includes
/// "engine/content/Json.h".
using Json = nlohmann::json;

class Asset;
class Component;
class GameObject;
class Object;
class ReadContext;
class TypeRegistry;
struct TypeInfo;

/// What a read needs from the load it runs in. The content loader implements it; a reader only
/// reaches it through `ReadContext`.
class ContentResolver {
 public:
  virtual ~ContentResolver() = default;
  /// Remembers a reference inside the same template or scene. Once the whole tree exists (before
  /// any `Awake`), `bind` is called with the object at `objectPath` and, when `componentType` is
  /// set, the component on it of that registered type (or a type derived from it) that comes
  /// `ordinal` places after the first of them (0: the first); `bind` returns false when the object
  /// has no component that fits the field. A missing object, a missing component or a false
  /// `bind` stops the load with an error at the path of `ctx` now.
  virtual void DeferObjectRef(const ReadContext& ctx, std::string objectPath, const TypeInfo* componentType,
                              int ordinal, std::function<bool(GameObject&, Component*)> bind) = 0;
  /// Loads (or finds loaded) the asset with this key as a dependency of the file being read.
  /// Fails with a `ContentError` when the key is unknown, names a scene, or the asset is bad.
  virtual Asset* LoadAsset(const ReadContext& ctx, std::string_view key) = 0;
  /// True when the catalog has an entry with this key (of any kind).
  virtual bool HasEntry(std::string_view key) const = 0;
  /// True when object references can be resolved (templates and scenes; not data assets).
  virtual bool HasObjectTree() const = 0;
};

/// The state of one read: the file, the field path reached, the registry and the load's resolver.
/// Readers report bad content with `Fail`, which throws a `ContentError` naming the file and the
/// current path. Made by the content loader; tests and tools may make one over any resolver.
class ReadContext {
 public:
  /// `resolver` may be null: then asset and object references fail as "not available here".
  ReadContext(const TypeRegistry& registry, std::string file, ContentResolver* resolver = nullptr);

  const TypeRegistry& Registry() const { return *registry_; }
  const std::string& File() const { return file_; }
  /// The field path reached, e.g. "children[0].components[1](Health).maxHp".
  const std::string& Path() const { return path_; }
  ContentResolver* Resolver() const { return resolver_; }

  /// Extends the path while alive.
  class [[nodiscard]] Scope {
   public:
    explicit Scope(ReadContext& ctx) : ctx_(&ctx), length_(ctx.path_.size()) {}
    Scope(Scope&& o) noexcept : ctx_(o.ctx_), length_(o.length_) { o.ctx_ = nullptr; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    Scope& operator=(Scope&&) = delete;
    ~Scope() {
      if (ctx_ != nullptr) ctx_->path_.resize(length_);
    }

   private:
    ReadContext* ctx_;
    std::size_t length_;
  };
  /// ".key" (or "key" at the start of the path).
  Scope Enter(std::string_view key);
  /// "[index]".
  Scope Enter(std::size_t index);
  /// "key[index](TypeName)", used for component lists.
  Scope EnterTyped(std::string_view key, std::size_t index, std::string_view typeName);

  /// Throws a `ContentError` with the file, the current path and `message`.
  [[noreturn]] void Fail(std::string_view message) const;
  /// A short name of a JSON value's kind for messages ("a number", "text", "a list", ...).
  static std::string KindOf(const Json& value);

  /// Reads `value` into `out` with `ValueReader<V>` (defined in TypeRegistry.h).
  template <class V>
  void Read(const Json& value, V& out);
  /// When `object` has `key`, reads it into `out` (with the path extended) and returns true;
  /// otherwise leaves `out` as it is (its declared default) and returns false.
  template <class V>
  bool ReadOptional(const Json& object, std::string_view key, V& out);
  /// The member `key` of `object`; fails when it is missing.
  const Json& Require(const Json& object, std::string_view key);
  /// Fails unless `value` is a JSON object.
  void RequireObject(const Json& value) const;
  /// Fails on the first key of `object` that is not in `allowed` ("unknown field").
  void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed);
  void CheckKeys(const Json& object, const std::vector<std::string>& allowed);

  /// Parses a reference text ("Body/Hand#WeaponSocket", "#Health", "Body", and "#FixedJoint[1]"
  /// for the second component of a type on one object) and defers it to the resolver (see
  /// `ContentResolver::DeferObjectRef`). Fails at once on an unknown type name, a bad index or
  /// when the file has no object tree.
  void DeferObjectRef(std::string_view refText, std::function<bool(GameObject&, Component*)> bind);
  /// The asset with this key, loaded as a dependency; fails when unavailable.
  Asset* LoadAsset(std::string_view key);
  /// Fails unless the catalog has an entry with this key.
  void RequireEntry(std::string_view key);
  /// Reads one authored call `{"target": {"ref": ...}, "method": name, "arg": value}`: checks the
  /// method is registered on the target's type, reads the constant argument, defers the target
  /// and calls `setTarget` with it once resolved. Returns the bound call; `method` receives the name.
  std::function<void(Object&)> ReadAuthoredCall(const Json& call, std::string& method,
                                                std::function<void(Object&)> setTarget);

 private:
  /// The type name of "Type" or "Type[n]" (setting `ordinal` to n, else 0); fails on a bad index.
  std::string_view SplitOrdinal(std::string_view typeText, std::string_view refText, int& ordinal) const;

  const TypeRegistry* registry_;
  std::string file_;
  ContentResolver* resolver_;
  std::string path_;
};

}  // namespace dreeve
