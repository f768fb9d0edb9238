/*
 * Keeps track of where a reader is in a document, so that a failure can name the exact field, and
 * checks references before handing them to the resolver. The Enter functions lengthen path_ and
 * return a Scope that cuts it back, and Fail reports the path as it stands at that moment. Type
 * names, indices and methods are checked while reading; whether the target object exists is left
 * to the resolver.
 */
#include "engine/content/ReadContext.h"

#include <algorithm>

#include "engine/content/FieldPath.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/ValueChecks.h"

namespace dreeve {

ReadContext::ReadContext(const TypeRegistry& registry, std::string file, ContentResolver* resolver)
    : registry_(&registry), file_(std::move(file)), resolver_(resolver) {}

ReadContext::Scope ReadContext::Enter(std::string_view key) {
  // The Scope has to be made before the path grows, because it notes the length to return to: from
  // "children[0]", length 11, the path becomes "children[0].name" and is later cut back to 11.
  // Scopes must therefore end in reverse order, and one that is not kept in a variable undoes its
  // step at once.
  Scope scope(*this);
  FieldPath::AppendKey(path_, key);
  return scope;
}

ReadContext::Scope ReadContext::Enter(std::size_t index) {
  Scope scope(*this);
  FieldPath::AppendIndex(path_, index);
  return scope;
}

ReadContext::Scope ReadContext::EnterTyped(std::string_view key, std::size_t index, std::string_view typeName) {
  Scope scope(*this);
  FieldPath::AppendKey(path_, key);
  FieldPath::AppendIndex(path_, index);
  if (!typeName.empty()) {
    path_ += '(';
    path_ += typeName;
    path_ += ')';
  }
  return scope;
}

void ReadContext::Fail(std::string_view message) const {
  throw ContentError(file_, path_, std::string(message));
}

std::string ReadContext::KindOf(const Json& value) {
  return ValueChecks::KindOf(value);
}

const Json& ReadContext::Require(const Json& object, std::string_view key) {
  RequireObject(object);
  auto it = object.find(key);
  if (it == object.end()) Fail("missing field '" + std::string(key) + "'");
  return *it;
}

void ReadContext::RequireObject(const Json& value) const {
  ValueChecks::RequireObject(value, *this);
}

void ReadContext::CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed) {
  RequireObject(object);
  // This JSON type keeps its keys sorted, so with several unknown fields the first in alphabetical
  // order is reported, not the first in the file.
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
    auto scope = Enter(it.key());
    Fail("unknown field '" + it.key() + "'");
  }
}

void ReadContext::CheckKeys(const Json& object, const std::vector<std::string>& allowed) {
  RequireObject(object);
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
    auto scope = Enter(it.key());
    Fail("unknown field '" + it.key() + "'");
  }
}

std::string_view ReadContext::SplitOrdinal(std::string_view typeText, std::string_view refText, int& ordinal) const {
  ordinal = 0;
  const auto open = typeText.find('[');
  if (open == std::string_view::npos) return typeText;
  // For "FixedJoint[12]" the size is 14 and the bracket is at 10, which leaves 2 characters, "12".
  // For text ending in "[" the count wraps to a huge value, but substr stops at the end and gives
  // an empty view, which is refused below.
  const std::string_view digits = typeText.substr(open + 1, typeText.size() - open - 2);
  const bool closed = typeText.back() == ']';
  // Six digits keep the sum below at 999999 or less, so it cannot overflow an int. Signs, spaces
  // and text after the bracket fail too.
  const bool whole = closed && !digits.empty() && digits.size() <= 6 &&
                     std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!whole) Fail("bad component index in reference '" + std::string(refText) + "' (expected \"#Type[n]\")");
  for (const char c : digits) ordinal = ordinal * 10 + (c - '0');
  return typeText.substr(0, open);
}

void ReadContext::DeferObjectRef(std::string_view refText, std::function<bool(GameObject&, Component*)> bind) {
  if (resolver_ == nullptr || !resolver_->HasObjectTree())
    Fail("object references are only possible inside templates and scenes");
  const auto hash = refText.find('#');
  std::string path(refText.substr(0, hash));
  const TypeInfo* type = nullptr;
  int ordinal = 0;
  if (hash != std::string_view::npos) {
    const std::string_view typeName = SplitOrdinal(refText.substr(hash + 1), refText, ordinal);
    if (typeName.empty()) Fail("empty type name in reference '" + std::string(refText) + "'");
    type = registry_->Find(typeName);
    if (type == nullptr)
      Fail("unknown type '" + std::string(typeName) + "' in reference '" + std::string(refText) + "'");
    // GameObject is refused as a type because a reference to the object itself is written as its
    // path alone.
    if (!type->fromObject || type->type == std::type_index(typeid(GameObject)))
      Fail("'" + std::string(typeName) + "' in reference '" + std::string(refText) + "' is not a component type");
  }
  resolver_->DeferObjectRef(*this, std::move(path), type, ordinal, std::move(bind));
}

Asset* ReadContext::LoadAsset(std::string_view key) {
  if (resolver_ == nullptr) Fail("asset references are not available here");
  if (key.empty()) Fail("empty asset key");
  return resolver_->LoadAsset(*this, key);
}

void ReadContext::RequireEntry(std::string_view key) {
  if (resolver_ == nullptr) Fail("asset references are not available here");
  if (!resolver_->HasEntry(key)) Fail("no catalog entry '" + std::string(key) + "'");
}

std::function<void(Object&)> ReadContext::ReadAuthoredCall(const Json& call, std::string& method,
                                                           std::function<void(Object&)> setTarget) {
  CheckKeys(call, {"target", "method", "arg"});
  const Json& target = Require(call, "target");
  std::string text;
  {
    auto scope = Enter("target");
    auto [kind, refText] = detail::ReadReference(target, *this);
    if (kind != "ref") Fail("an event target is an object or component {\"ref\": \"path#Type\"}");
    text = std::move(refText);
  }
  const auto hash = text.find('#');
  // Without a "#" the method is looked up on GameObject, with one on the named type. This has to
  // match the callback below, which passes on the object when no component was named, because the
  // bound call runs on that target.
  const TypeInfo* type = registry_->Find<GameObject>();
  if (hash != std::string::npos) {
    auto scope = Enter("target");
    int ordinal = 0;
    const std::string_view typeName = SplitOrdinal(std::string_view(text).substr(hash + 1), text, ordinal);
    type = registry_->Find(typeName);
    if (type == nullptr) Fail("unknown type '" + std::string(typeName) + "' in reference '" + text + "'");
  }
  {
    auto scope = Enter("method");
    Read(Require(call, "method"), method);
  }
  const MethodBinding* binding = registry_->FindMethod(*type, method);
  if (binding == nullptr) {
    auto scope = Enter("method");
    Fail("no method '" + method + "' on " + type->name);
  }
  auto it = call.find("arg");
  std::function<void(Object&)> invoke = binding->bind(it == call.end() ? nullptr : &*it, *this);
  // Deferred last, so a bad method or argument fails before anything is queued. The scope is open
  // because the resolver takes the path as it is now, and a dangling target should be reported at
  // "target".
  auto scope = Enter("target");
  DeferObjectRef(text, [setTarget = std::move(setTarget)](GameObject& go, Component* named) {
    if (named != nullptr) {
      setTarget(*named);
    } else {
      setTarget(go);
    }
    return true;
  });
  return invoke;
}

}  // namespace dreeve
