#pragma once

// The shared part of the save codec: writing helpers, the strict reading helpers (kinds and ranges
// checked by `dreeve::ValueChecks`, the content reader's checks, with the member path of the save),
// and the closed registry of record types that each record family's codec fills
// (game/save_load/records/*Codec.cpp). Only the codec's own sources include this header.

#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/content/ValueChecks.h"
#include "game/game_data/MaterialStack.h"
#include "game/game_data/MaterialStackCollection.h"
#include "game/save_load/IStateObjectData.h"
#include "game/save_load/SaveCodec.h"
#include "game/save_load/SaveDocument.h"
#include "game/save_load/records/TileMapState.h"
#include "game/save_load/records/Vector3Data.h"

namespace SaveLoad::Codec {

using Json = nlohmann::ordered_json;
using GameData::MaterialStack;
using GameData::MaterialStackCollection;
using TolvarGames::TileMapSystem::ITileStateObject;

/// The member that tags a record of a polymorphic slot; always the first.
inline constexpr const char* kTypeKey = "$type";

// ---- Writing ----------------------------------------------------------------------------------

/// Appends a member. Keys are unique by construction, and the look-up that operator[] does would
/// make big objects (a map's tiles) quadratic.
inline void Put(Json& obj, const char* key, Json value) {
  obj.get_ref<Json::object_t&>().emplace_back(key, std::move(value));
}

/// An empty object with room for `members` (growing the member list copies its keys).
inline Json NewObject(std::size_t members) {
  Json o = Json::object();
  o.get_ref<Json::object_t&>().reserve(members);
  return o;
}

/// The shortest number that reads back to `f`; "NaN", "Infinity", "-Infinity" as text.
Json FloatValue(float f);
inline Json TextOrNull(const std::optional<std::string>& s) {
  return s ? Json(*s) : Json(nullptr);
}
/// A bare array of {"MaterialId", "Amount"} objects.
Json StacksValue(const std::vector<MaterialStack>& stacks);
/// The stacks of `c`, or null.
Json CollectionValue(const MaterialStackCollection* c);
/// {"x", "y", "z"}.
Json VectorValue(const Vector3Data& v);

// ---- Reading ----------------------------------------------------------------------------------

/// The member path of a value being read, built into text only when an error is reported. A path
/// points at its parent: make child paths on the stack, below the parent they came from.
class SavePath {
 public:
  SavePath() = default;
  SavePath Member(std::string_view key) const { return SavePath(this, key, -1); }
  SavePath At(std::size_t index) const { return SavePath(this, {}, static_cast<long>(index)); }
  /// "StateObjects[0].Content[1].Amount", composed as every reader of the project writes paths.
  std::string Text() const;
  /// Throws SaveFormatError "<path>: <message>". The failure site of `dreeve::ValueChecks`.
  [[noreturn]] void Fail(std::string_view message) const;

 private:
  SavePath(const SavePath* parent, std::string_view key, long index) : parent_(parent), key_(key), index_(index) {}

  const SavePath* parent_ = nullptr;
  std::string_view key_;
  long index_ = -1;
};

/// Member names match exactly or, failing that, ignoring ASCII case (as the serializer the format
/// comes from does; constructor parameters take either case of the first letter).
inline bool Is(std::string_view name, std::string_view want) {
  if (name.size() != want.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char a = name[i], b = want[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

inline int ReadInt(const SaveValue& v, const SavePath& p) {
  return dreeve::ValueChecks::ReadWhole<int>(v, p);
}
inline bool ReadBool(const SaveValue& v, const SavePath& p) {
  return dreeve::ValueChecks::ReadBool(v, p);
}
/// A number, or one of the texts "NaN", "Infinity", "-Infinity".
inline float ReadFloat(const SaveValue& v, const SavePath& p) {
  if (v.IsString()) {
    const std::string_view s = v.Str();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  return dreeve::ValueChecks::ReadNumber<float>(v, p);
}
/// Text, or null for an absent text.
inline std::optional<std::string> ReadOptText(const SaveValue& v, const SavePath& p) {
  if (v.IsNull()) return std::nullopt;
  dreeve::ValueChecks::RequireText(v, p);
  return std::string(v.Str());
}
/// Text; null reads as empty.
inline std::string ReadText(const SaveValue& v, const SavePath& p) {
  if (v.IsNull()) return {};
  dreeve::ValueChecks::RequireText(v, p);
  return std::string(v.Str());
}
inline const SaveValue& ReadArray(const SaveValue& v, const SavePath& p) {
  dreeve::ValueChecks::RequireList(v, p);
  return v;
}
/// An object of a concrete slot: it carries no type tag (none is registered for these types).
inline const SaveValue& ReadPlainObject(const SaveValue& v, const SavePath& p) {
  dreeve::ValueChecks::RequireObject(v, p);
  if (v.FirstKeyIs(kTypeKey)) p.Member(kTypeKey).Fail("no type tag is allowed here");
  return v;
}

/// The member names an object has had so far. Readers match names ignoring ASCII case (`Is`), so
/// two members whose names differ only in case would fill one field, the last silently winning:
/// the second is refused instead. (Names that match exactly never reach here: the document
/// refuses those in any object.)
class SeenMembers {
 public:
  /// Fails at the member `key` of `p` when the object had a member of that name already.
  void Add(std::string_view key, const SavePath& p);

 private:
  static constexpr std::size_t kCompared = 16;  // past these, a set keeps the check linear
  std::vector<std::string_view> few_;
  std::unordered_set<std::string> many_;  // lower-cased
};

/// Calls `f(key, value, path)` for the members of a tagged object after its tag.
template <class F>
void EachMember(const SaveValue& o, const SavePath& p, F&& f) {
  bool first = true;
  SeenMembers seen;
  o.ForEachMember([&](std::string_view k, const SaveValue& v) {
    const bool tag = first && k == kTypeKey;
    first = false;
    if (tag) return;
    seen.Add(k, p);
    f(k, v, p.Member(k));
  });
}

/// Calls `f(key, value)` for the members of an object of a concrete slot (see `ReadPlainObject`).
template <class F>
void EachPlainMember(const SaveValue& o, const SavePath& p, F&& f) {
  SeenMembers seen;
  ReadPlainObject(o, p).ForEachMember([&](std::string_view k, const SaveValue& v) {
    seen.Add(k, p);
    f(k, v);
  });
}

/// The readers of the values that several records share (material stacks, vectors). Holds the
/// codec's material check for the duration of one read.
class RecordReader {
 public:
  explicit RecordReader(const SaveCodec::MaterialCheck& known) : known_(known) {}

  /// {"MaterialId", "Amount"}; the id must not be null and must be known to the balance.
  MaterialStack Stack(const SaveValue& v, const SavePath& p) const;
  std::vector<MaterialStack> Stacks(const SaveValue& v, const SavePath& p) const;
  /// Rebuilt through the copying constructor: no merging.
  void FillCollection(MaterialStackCollection& c, const SaveValue& v, const SavePath& p) const;
  std::shared_ptr<MaterialStackCollection> Collection(const SaveValue& v, const SavePath& p) const;
  Vector3Data Vector(const SaveValue& v, const SavePath& p) const;

 private:
  const SaveCodec::MaterialCheck& known_;
};

// ---- The closed registry of record types --------------------------------------------------------

/// The codec of one registered type whose objects fill slots of type `Base`.
template <class Base>
struct RecordType {
  std::string tag;
  std::type_index type;
  /// Appends the members of `record` (of the registered type) after the tag.
  void (*write)(const Base& record, Json& object);
  /// Builds the record from the members of its object (the tag is skipped).
  std::shared_ptr<Base> (*read)(const SaveValue& object, const SavePath& path, const RecordReader& reader);
};

/// The tag of a game record: "<full name>, Dreeve".
inline std::string GameTag(const char* fullName) {
  return std::string(fullName) + ", " + SaveCodec::GAME_MODULE;
}

/// Every record type the save format knows, each registered by its family's function below.
class RecordTypes {
 public:
  /// Fills the registry; the one instance is `Types()`.
  RecordTypes();

  template <class T>
  using Writer = void (*)(const T&, Json&);
  template <class T>
  using Reader = std::shared_ptr<T> (*)(const SaveValue&, const SavePath&, const RecordReader&);

  /// Registers an element type of "StateObjects".
  template <class T, Writer<T> W, Reader<T> R>
  void Record(std::string tag) {
    Add(
        Slot::StateObject, records_, recordByType_, std::move(tag), typeid(T),
        [](const IStateObjectData& r, Json& o) { W(static_cast<const T&>(r), o); },
        [](const SaveValue& v, const SavePath& p, const RecordReader& rd) -> std::shared_ptr<IStateObjectData> {
          return R(v, p, rd);
        });
  }
  /// Registers an element type of a tile's "SubStates".
  template <class T, Writer<T> W, Reader<T> R>
  void SubState(std::string tag) {
    Add(
        Slot::TileSubState, subStates_, subStateByType_, std::move(tag), typeid(T),
        [](const ITileStateObject& s, Json& o) { W(static_cast<const T&>(s), o); },
        [](const SaveValue& v, const SavePath& p, const RecordReader& rd) -> std::shared_ptr<ITileStateObject> {
          return R(v, p, rd);
        });
  }

  /// The element of "StateObjects" at `p`: a tagged object of a registered record type.
  std::shared_ptr<IStateObjectData> ReadRecord(const SaveValue& v, const SavePath& p, const RecordReader& r) const;
  /// The element of a tile's "SubStates" at `p`: a tagged object of a registered sub-state type.
  std::shared_ptr<ITileStateObject> ReadSubState(const SaveValue& v, const SavePath& p, const RecordReader& r) const;
  /// The tagged object of `record`; throws SaveFormatError for an unregistered type.
  Json WriteRecord(const IStateObjectData& record) const;
  Json WriteSubState(const ITileStateObject& state) const;
  /// The record type of `record`'s dynamic type, or null.
  const RecordType<IStateObjectData>* FindRecord(const IStateObjectData& record) const;

 private:
  enum class Slot { StateObject, TileSubState };

  template <class Base>
  void Add(Slot slot, std::vector<RecordType<Base>>& list, std::unordered_map<std::type_index, std::size_t>& byType,
           std::string tag, std::type_index type, decltype(RecordType<Base>::write) w,
           decltype(RecordType<Base>::read) r) {
    byTag_[tag] = {slot, list.size()};
    byType.emplace(type, list.size());
    list.push_back({std::move(tag), type, w, r});
  }
  // The index of the type the tag of the object at `p` names, which must fill `slot`.
  std::size_t ResolveTag(const SaveValue& v, const SavePath& p, Slot slot) const;

  std::vector<RecordType<IStateObjectData>> records_;
  std::vector<RecordType<ITileStateObject>> subStates_;
  struct TagHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view tag) const { return std::hash<std::string_view>{}(tag); }
  };
  std::unordered_map<std::string, std::pair<Slot, std::size_t>, TagHash, std::equal_to<>> byTag_;
  std::unordered_map<std::type_index, std::size_t> recordByType_;
  std::unordered_map<std::type_index, std::size_t> subStateByType_;
};

/// The registry, filled on first use.
const RecordTypes& Types();

// Each record family registers its types (defined in game/save_load/records/<Family>Codec.cpp).
void AddPlayerRecords(RecordTypes& types);            // BackpackStateData, PlayerEquipmentStateData
void AddChestSpawnerRecords(RecordTypes& types);      // ChestSpawnerData
void AddBuildingRecords(RecordTypes& types);          // BuildingFoundationStateData, ProductionBuildingStateData
void AddTreasureSequenceRecords(RecordTypes& types);  // TreasureSequenceServiceData
void AddTileMapRecords(RecordTypes& types);           // TileMapState, HalvernTileState

}  // namespace SaveLoad::Codec
