#include "game/save_load/SaveDocument.h"

#include <cstring>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/content/FieldPath.h"
#include "game/save_load/SaveFormatError.h"

namespace SaveLoad {

using Json = nlohmann::ordered_json;
using Kind = SaveNode::Kind;

// Builds the flat node sequence from the library's parser events.
class SaveDocumentBuilder {
 public:
  explicit SaveDocumentBuilder(SaveDocument& document) : document_(document) {}

  bool null() {
    Add(Kind::Null);
    return true;
  }
  bool boolean(bool v) {
    Add(Kind::Bool).n.b = v;
    return true;
  }
  bool number_integer(Json::number_integer_t v) {
    Add(Kind::Int).n.i = v;
    return true;
  }
  bool number_unsigned(Json::number_unsigned_t v) {
    Add(Kind::UInt).n.u = v;
    return true;
  }
  bool number_float(Json::number_float_t v, const Json::string_t&) {
    Add(Kind::Float).n.d = v;
    return true;
  }
  bool string(Json::string_t& v) {
    Text(Add(Kind::String), v);
    return true;
  }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(std::size_t) { return Open(Kind::Object); }
  bool key(Json::string_t& k) {
    if (GivenAlready(k)) {
      path_ = PathTo(k);
      error_ = "the member '" + k + "' is given twice";
      return false;
    }
    ++document_.At(open_.back()).count;
    SaveNode& added = Text(document_.Append(), k);
    added.kind = Kind::Key;
    if (pendingKey_) {
      keySets_.back()->insert(std::string_view(added.n.text, added.count));
      pendingKey_ = false;
    }
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Kind::Array); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    error_ = std::string("not well-formed JSON: ") + ex.what();
    return false;
  }
  /// Where and why the text was refused.
  const std::string& ErrorPath() const { return path_; }
  const std::string& Error() const { return error_; }

 private:
  // A value; inside an array it counts as one more element (an object's members count at their key).
  SaveNode& Add(Kind kind) {
    if (!open_.empty()) {
      SaveNode& container = document_.At(open_.back());
      if (container.kind == Kind::Array) ++container.count;
    }
    SaveNode& n = document_.Append();
    n.kind = kind;
    return n;
  }
  SaveNode& Text(SaveNode& n, const std::string& text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw SaveFormatError("", "a text is too long");
    n.count = static_cast<std::uint32_t>(text.size());
    n.n.text = document_.Keep(text);
    return n;
  }
  bool Open(Kind kind) {
    Add(kind);
    open_.push_back(document_.size_ - 1);
    keySets_.emplace_back();
    return true;
  }
  bool Close() {
    document_.At(open_.back()).n.end = document_.size_;
    open_.pop_back();
    keySets_.pop_back();
    return true;
  }

  // Whether the open object has a member of exactly this name already: the library's reader would
  // keep both and the record readers the last, so a second one is refused rather than taken
  // silently. (Names that differ in case only are the record readers' to judge: the keys of a map
  // are ids, which may.) The members before are complete, so their keys are found by walking the
  // object; past a few members a set of the names keeps that linear.
  bool GivenAlready(const std::string& key) {
    static constexpr std::uint32_t kWalkedMembers = 16;
    const std::uint32_t object = open_.back();
    const std::uint32_t members = document_.At(object).count;
    auto& names = keySets_.back();
    if (names == nullptr && members < kWalkedMembers) {
      std::uint32_t at = object + 1;
      for (std::uint32_t m = 0; m < members; ++m) {
        const SaveNode& k = document_.Node(at);
        if (std::string_view(k.n.text, k.count) == key) return true;
        at = document_.End(at + 1);
      }
      return false;
    }
    if (names == nullptr) {
      names = std::make_unique<std::unordered_set<std::string_view>>();
      std::uint32_t at = object + 1;
      for (std::uint32_t m = 0; m < members; ++m) {
        const SaveNode& k = document_.Node(at);
        names->insert(std::string_view(k.n.text, k.count));
        at = document_.End(at + 1);
      }
    }
    // The set holds views of the document's texts, which never move; the key is added to the
    // document right after this check.
    if (names->count(key) != 0) return true;
    pendingKey_ = true;
    return false;
  }
  // The member path of a key about to be added to the innermost open object.
  std::string PathTo(std::string_view key) const {
    std::string path;
    for (std::size_t i = 0; i + 1 < open_.size(); ++i) {
      const SaveNode& container = document_.Node(open_[i]);
      if (container.kind == Kind::Object) {
        const SaveNode& k = document_.Node(open_[i + 1] - 1);  // the key of the member being read
        dreeve::FieldPath::AppendKey(path, std::string_view(k.n.text, k.count));
      } else {
        dreeve::FieldPath::AppendIndex(path, container.count - 1);
      }
    }
    dreeve::FieldPath::AppendKey(path, key);
    return path;
  }

  SaveDocument& document_;
  std::vector<std::uint32_t> open_;
  // Per open container: the names of an object's members, once it has many.
  std::vector<std::unique_ptr<std::unordered_set<std::string_view>>> keySets_;
  bool pendingKey_ = false;  // the key just checked goes into the set once the document holds it
  std::string path_;
  std::string error_;
};

std::string SaveValue::dump() const {
  const SaveNode& x = N();
  switch (x.kind) {
    case Kind::Int:
      return Json(x.n.i).dump();
    case Kind::UInt:
      return Json(x.n.u).dump();
    case Kind::Float:
      return Json(x.n.d).dump();
    default:
      return {};
  }
}

SaveDocument::SaveDocument(std::string_view text) {
  SaveDocumentBuilder builder(*this);
  if (!Json::sax_parse(text, &builder)) throw SaveFormatError(builder.ErrorPath(), builder.Error());
}

SaveDocument::~SaveDocument() = default;

SaveNode& SaveDocument::Append() {
  if (size_ == std::numeric_limits<std::uint32_t>::max()) throw SaveFormatError("", "too many values");
  if ((size_ & kBlockMask) == 0) blocks_.push_back(std::make_unique_for_overwrite<SaveNode[]>(kBlockSize));
  SaveNode& n = At(size_++);
  n = SaveNode{};
  return n;
}

const char* SaveDocument::Keep(std::string_view text) {
  if (text.empty()) return nullptr;
  if (text.size() > textLeft_) {
    // A text larger than a quarter block gets a block of its own, so that no block is left
    // mostly empty behind it.
    if (text.size() > kTextBlockSize / 4) {
      textBlocks_.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
      textBytes_ += text.size();
      std::memcpy(textBlocks_.back().get(), text.data(), text.size());
      return textBlocks_.back().get();
    }
    textBlocks_.push_back(std::make_unique_for_overwrite<char[]>(kTextBlockSize));
    textBytes_ += kTextBlockSize;
    textAt_ = textBlocks_.back().get();
    textLeft_ = kTextBlockSize;
  }
  char* at = textAt_;
  std::memcpy(at, text.data(), text.size());
  textAt_ += text.size();
  textLeft_ -= text.size();
  return at;
}

std::size_t SaveDocument::BytesHeld() const {
  return blocks_.size() * kBlockSize * sizeof(SaveNode) + textBytes_;
}

}  // namespace SaveLoad
