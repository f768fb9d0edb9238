#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace SaveLoad {

/// One node of a parsed save text (see `SaveDocument`): 16 bytes, whatever it holds.
struct SaveNode {
  enum class Kind : std::uint8_t { Null, Bool, Int, UInt, Float, String, Object, Array, Key };

  Kind kind = Kind::Null;
  /// Members or elements of a container; the length of a string's or a key's text.
  std::uint32_t count = 0;
  union {
    bool b;
    std::int64_t i;
    std::uint64_t u;
    double d;
    std::uint64_t end;  ///< a container: the index after its subtree
    const char* text;   ///< a string or a key: its text, held by the document
  } n{};
};
static_assert(sizeof(SaveNode) == 16, "a node stays small: a save holds millions of them");

class SaveValue;

/// A save text parsed into one flat sequence of nodes in document order: a container is followed
/// by its children (an object's as key, value pairs) and knows where its subtree ends; texts are
/// kept together in large blocks. Reading from it costs far less than from a tree of library
/// values, it keeps member order (the type tag must be the first member), and it takes a small
/// multiple of the text's size: nodes and texts are stored in blocks that never move, so nothing
/// is copied while the document grows.
class SaveDocument {
 public:
  /// Parses `text`. Throws SaveFormatError ("not well-formed JSON: ...") when it is not JSON, and
  /// ("<member path>: the member 'x' is given twice") for an object with two members of one name.
  explicit SaveDocument(std::string_view text);
  ~SaveDocument();
  SaveDocument(const SaveDocument&) = delete;
  SaveDocument& operator=(const SaveDocument&) = delete;

  /// The root value; valid while the document lives.
  SaveValue Root() const;

  /// The node at `index`; valid while the document lives.
  const SaveNode& Node(std::uint32_t index) const { return blocks_[index >> kBlockBits][index & kBlockMask]; }
  /// The index after the node's subtree.
  std::uint32_t End(std::uint32_t index) const {
    const SaveNode& x = Node(index);
    return x.kind == SaveNode::Kind::Object || x.kind == SaveNode::Kind::Array ? static_cast<std::uint32_t>(x.n.end)
                                                                               : index + 1;
  }
  /// Bytes held by the document (nodes and texts), for measurements.
  std::size_t BytesHeld() const;

 private:
  friend class SaveDocumentBuilder;
  static constexpr unsigned kBlockBits = 14;  // 16,384 nodes, 256 KiB a block
  static constexpr std::uint32_t kBlockSize = 1u << kBlockBits;
  static constexpr std::uint32_t kBlockMask = kBlockSize - 1;
  static constexpr std::size_t kTextBlockSize = 1u << 18;

  SaveNode& Append();
  SaveNode& At(std::uint32_t index) { return blocks_[index >> kBlockBits][index & kBlockMask]; }
  const char* Keep(std::string_view text);

  std::vector<std::unique_ptr<SaveNode[]>> blocks_;
  std::uint32_t size_ = 0;
  std::vector<std::unique_ptr<char[]>> textBlocks_;
  std::size_t textBytes_ = 0;
  char* textAt_ = nullptr;
  std::size_t textLeft_ = 0;
};

/// A value inside a `SaveDocument`; valid while the document lives. Besides its own walk
/// (members in document order, the first member of an object), it answers the queries of
/// `dreeve::ValueChecks` under nlohmann's names, so that the save reader checks kinds and ranges
/// with the content reader's code and messages.
class SaveValue {
 public:
  using Kind = SaveNode::Kind;

  SaveValue(const SaveDocument& document, std::uint32_t index) : document_(&document), index_(index) {}

  Kind GetKind() const { return N().kind; }
  bool IsNull() const { return GetKind() == Kind::Null; }
  bool IsObject() const { return GetKind() == Kind::Object; }
  bool IsArray() const { return GetKind() == Kind::Array; }
  bool IsString() const { return GetKind() == Kind::String; }
  /// The text of a string (empty for any other kind); valid while the document lives.
  std::string_view Str() const { return IsString() ? TextOf(N()) : std::string_view(); }
  /// Members of an object, elements of an array.
  std::uint32_t Count() const { return IsObject() || IsArray() ? N().count : 0; }
  /// Whether the value is an object whose first member is named `key`.
  bool FirstKeyIs(std::string_view key) const {
    return IsObject() && Count() > 0 && TextOf(document_->Node(index_ + 1)) == key;
  }
  /// The value of the first member of an object that has one.
  SaveValue FirstValue() const { return SaveValue(*document_, index_ + 2); }
  /// Calls `f(key, value)` for each member of an object, in document order.
  template <class F>
  void ForEachMember(F&& f) const {
    std::uint32_t at = index_ + 1;
    for (std::uint32_t m = 0; m < Count(); ++m) {
      const SaveValue v(*document_, at + 1);
      f(TextOf(document_->Node(at)), v);
      at = document_->End(at + 1);
    }
  }
  /// Calls `f(index, value)` for each element of an array.
  template <class F>
  void ForEachElement(F&& f) const {
    std::uint32_t at = index_ + 1;
    for (std::uint32_t e = 0; e < Count(); ++e) {
      const SaveValue v(*document_, at);
      f(static_cast<std::size_t>(e), v);
      at = document_->End(at);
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
  /// The JSON text of a number, as nlohmann-json writes it (for messages).
  std::string dump() const;

 private:
  static std::string_view TextOf(const SaveNode& x) { return std::string_view(x.n.text, x.count); }
  const SaveNode& N() const { return document_->Node(index_); }

  const SaveDocument* document_;
  std::uint32_t index_;
};

inline SaveValue SaveDocument::Root() const {
  return SaveValue(*this, 0);
}

}  // namespace SaveLoad
