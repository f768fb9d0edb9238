#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace SaveLoad {

/// One node of a parsed save text (see `SaveDocument`).
struct SaveNode {
  enum class Kind : std::uint8_t { Null, Bool, Int, UInt, Float, String, Object, Array, Key };

  Kind kind = Kind::Null;
  union {
    bool b;
    std::int64_t i;
    std::uint64_t u;
    double d;
  } n{};
  std::string s;            ///< text of a string or a key
  std::uint32_t count = 0;  ///< members or elements of a container
  std::uint32_t end = 0;    ///< index after the node's subtree
};

/// A value inside a `SaveDocument`; valid while the document lives. Besides its own walk
/// (members in document order, the first member of an object), it answers the queries of
/// `dreeve::ValueChecks` under nlohmann's names, so that the save reader checks kinds and ranges
/// with the content reader's code and messages.
class SaveValue {
 public:
  using Kind = SaveNode::Kind;

  SaveValue(const std::vector<SaveNode>& nodes, std::uint32_t index) : nodes_(&nodes), index_(index) {}

  Kind GetKind() const { return N().kind; }
  bool IsNull() const { return GetKind() == Kind::Null; }
  bool IsObject() const { return GetKind() == Kind::Object; }
  bool IsArray() const { return GetKind() == Kind::Array; }
  bool IsString() const { return GetKind() == Kind::String; }
  const std::string& Str() const { return N().s; }
  /// Members of an object, elements of an array.
  std::uint32_t Count() const { return N().count; }
  /// The first member's key of an object, or null.
  const std::string* FirstKey() const { return IsObject() && Count() > 0 ? &(*nodes_)[index_ + 1].s : nullptr; }
  /// The value of the first member of an object that has one.
  SaveValue FirstValue() const { return SaveValue(*nodes_, index_ + 2); }
  /// Calls `f(key, value)` for each member of an object, in document order.
  template <class F>
  void ForEachMember(F&& f) const {
    std::uint32_t at = index_ + 1;
    for (std::uint32_t m = 0; m < Count(); ++m) {
      const SaveValue v(*nodes_, at + 1);
      f((*nodes_)[at].s, v);
      at = v.N().end;
    }
  }
  /// Calls `f(index, value)` for each element of an array.
  template <class F>
  void ForEachElement(F&& f) const {
    std::uint32_t at = index_ + 1;
    for (std::uint32_t e = 0; e < Count(); ++e) {
      const SaveValue v(*nodes_, at);
      f(static_cast<std::size_t>(e), v);
      at = v.N().end;
    }
  }

  // The queries `dreeve::ValueChecks` reads.
  bool is_null() const { return IsNull(); }
  bool is_boolean() const { return GetKind() == Kind::Bool; }
  bool is_number() const { return is_number_integer() || GetKind() == Kind::Float; }
  bool is_number_integer() const { return GetKind() == Kind::Int || GetKind() == Kind::UInt; }
  bool is_number_unsigned() const { return GetKind() == Kind::UInt; }
  bool is_number_float() const { return GetKind() == Kind::Float; }
  bool is_string() const { return IsString(); }
  bool is_array() const { return IsArray(); }
  bool is_object() const { return IsObject(); }
  /// bool, std::int64_t, std::uint64_t or double (any number converts to double).
  template <class T>
  T get() const {
    const SaveNode& x = N();
    if constexpr (std::is_same_v<T, bool>) {
      return x.n.b;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
      return x.n.i;
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
      return x.n.u;
    } else {
      static_assert(std::is_same_v<T, double>, "a save value reads as bool, int64, uint64 or double");
      return x.kind == Kind::Int    ? static_cast<double>(x.n.i)
             : x.kind == Kind::UInt ? static_cast<double>(x.n.u)
                                    : x.n.d;
    }
  }
  template <class R>
  R get_ref() const {
    static_assert(std::is_same_v<R, const std::string&>, "only text is read by reference");
    return N().s;
  }
  /// The JSON text of a number, as nlohmann-json writes it (for messages).
  std::string dump() const;

 private:
  const SaveNode& N() const { return (*nodes_)[index_]; }

  const std::vector<SaveNode>* nodes_;
  std::uint32_t index_;
};

/// A save text parsed into one flat list of nodes in document order: a container is followed by
/// its children (an object's as key, value pairs) and knows where its subtree ends. Reading from
/// it costs far less than from a tree of library values, and it keeps member order (the type tag
/// must be the first member).
class SaveDocument {
 public:
  /// Parses `text`. Throws SaveFormatError ("not well-formed JSON: ...") when it is not JSON.
  explicit SaveDocument(std::string_view text);
  SaveDocument(const SaveDocument&) = delete;
  SaveDocument& operator=(const SaveDocument&) = delete;

  /// The root value; valid while the document lives.
  SaveValue Root() const { return SaveValue(nodes_, 0); }

 private:
  std::vector<SaveNode> nodes_;
};

}  // namespace SaveLoad
