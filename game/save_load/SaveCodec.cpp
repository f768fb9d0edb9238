/*
 * Converts a StateContainer to JSON text and back, leaving each record to the registry of record
 * types. Both directions build their result in full before returning it and report failure by
 * exception, so a caller never receives a half-read container.
 */
#include "game/save_load/SaveCodec.h"

#include "game/save_load/RecordCodec.h"
#include "game/save_load/SaveDocument.h"

namespace SaveLoad {

namespace {

using Codec::Json;

bool Blank(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

}  // namespace

std::string SaveCodec::TagOf(const IStateObjectData& record) {
  const auto* type = Codec::Types().FindRecord(record);
  return type == nullptr ? std::string() : type->tag;
}

std::string SaveCodec::Write(const StateContainer& container) const {
  const auto& types = Codec::Types();
  Json root = Codec::NewObject(1);
  // An absent list is written as null and an empty one as [], and Read restores that difference.
  if (container.StateObjects) {
    Json list = Json::array();
    auto& arr = list.get_ref<Json::array_t&>();
    arr.reserve(container.StateObjects->size());
    for (const auto& record : *container.StateObjects) {
      if (!record) {
        arr.push_back(nullptr);
        continue;
      }
      arr.push_back(types.WriteRecord(*record));
    }
    Codec::Put(root, "StateObjects", std::move(list));
  } else {
    Codec::Put(root, "StateObjects", nullptr);
  }
  // Invalid UTF-8 in a text is replaced rather than written, so that the file always parses again.
  return root.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::shared_ptr<StateContainer> SaveCodec::Read(std::string_view text) const {
  // Tested before parsing, as an empty text is not valid JSON.
  if (Blank(text)) return nullptr;
  const SaveDocument document(text);
  const SaveValue root = document.Root();
  if (root.IsNull()) return nullptr;
  // The paths made below point at this one, so it has to outlive the walk.
  const Codec::SavePath p;
  auto container = std::make_shared<StateContainer>();
  const Codec::RecordReader reader(knownMaterial_);
  const auto& types = Codec::Types();
  Codec::EachPlainMember(root, p, [&](std::string_view k, const SaveValue& v) {
    // Other root members are skipped, though EachPlainMember still refuses doubled names and a
    // leading type tag.
    if (!Codec::Is(k, "StateObjects")) return;
    const Codec::SavePath lp = p.Member(k);
    if (v.IsNull()) {
      container->StateObjects.reset();
      return;
    }
    std::vector<std::shared_ptr<IStateObjectData>> records;
    records.reserve(Codec::ReadArray(v, lp).Count());
    v.ForEachElement(
        [&](std::size_t i, const SaveValue& e) { records.push_back(types.ReadRecord(e, lp.At(i), reader)); });
    container->StateObjects = std::move(records);
  });
  return container;
}

}  // namespace SaveLoad
