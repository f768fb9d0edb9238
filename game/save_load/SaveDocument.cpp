#include "game/save_load/SaveDocument.h"

#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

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
    ++document_.At(open_.back()).count;
    Text(document_.Append(), k).kind = Kind::Key;
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Kind::Array); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    error_ = ex.what();
    return false;
  }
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
    return true;
  }
  bool Close() {
    document_.At(open_.back()).n.end = document_.size_;
    open_.pop_back();
    return true;
  }

  SaveDocument& document_;
  std::vector<std::uint32_t> open_;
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
  if (!Json::sax_parse(text, &builder)) throw SaveFormatError("", "not well-formed JSON: " + builder.Error());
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
