#include "game/save_load/SaveDocument.h"

#include <nlohmann/json.hpp>

#include "game/save_load/SaveFormatError.h"

namespace SaveLoad {

namespace {

using Json = nlohmann::ordered_json;
using Kind = SaveNode::Kind;

// Builds the flat node list from the library's parser events.
class FlatDocumentBuilder {
 public:
  explicit FlatDocumentBuilder(std::vector<SaveNode>& nodes) : nodes_(nodes) {}

  bool null() {
    Scalar(Kind::Null);
    return true;
  }
  bool boolean(bool v) {
    Scalar(Kind::Bool).n.b = v;
    return true;
  }
  bool number_integer(Json::number_integer_t v) {
    Scalar(Kind::Int).n.i = v;
    return true;
  }
  bool number_unsigned(Json::number_unsigned_t v) {
    Scalar(Kind::UInt).n.u = v;
    return true;
  }
  bool number_float(Json::number_float_t v, const Json::string_t&) {
    Scalar(Kind::Float).n.d = v;
    return true;
  }
  bool string(Json::string_t& v) {
    Scalar(Kind::String).s = std::move(v);
    return true;
  }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(std::size_t) { return Open(Kind::Object); }
  bool key(Json::string_t& k) {
    ++nodes_[open_.back()].count;
    SaveNode& n = nodes_.emplace_back();
    n.kind = Kind::Key;
    n.s = std::move(k);
    n.end = static_cast<std::uint32_t>(nodes_.size());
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
    if (!open_.empty() && nodes_[open_.back()].kind == Kind::Array) ++nodes_[open_.back()].count;
    SaveNode& n = nodes_.emplace_back();
    n.kind = kind;
    return n;
  }
  SaveNode& Scalar(Kind kind) {
    SaveNode& n = Add(kind);
    n.end = static_cast<std::uint32_t>(nodes_.size());
    return n;
  }
  bool Open(Kind kind) {
    Add(kind);
    open_.push_back(static_cast<std::uint32_t>(nodes_.size() - 1));
    return true;
  }
  bool Close() {
    nodes_[open_.back()].end = static_cast<std::uint32_t>(nodes_.size());
    open_.pop_back();
    return true;
  }

  std::vector<SaveNode>& nodes_;
  std::vector<std::uint32_t> open_;
  std::string error_;
};

}  // namespace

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
  nodes_.reserve(text.size() / 16);
  FlatDocumentBuilder builder(nodes_);
  if (!Json::sax_parse(text, &builder)) throw SaveFormatError("", "not well-formed JSON: " + builder.Error());
}

}  // namespace SaveLoad
