#include "game/save_load/SaveCodec.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/save_load/SaveFormatError.h"
#include "game/save_load/records/BackpackStateData.h"
#include "game/save_load/records/BuildingFoundationStateData.h"
#include "game/save_load/records/ChestSpawnerData.h"
#include "game/save_load/records/HalvernTileState.h"
#include "game/save_load/records/PlayerEquipmentStateData.h"
#include "game/save_load/records/ProductionBuildingStateData.h"
#include "game/save_load/records/TileMapState.h"
#include "game/save_load/records/TreasureSequenceServiceData.h"

namespace SaveLoad {

namespace {

using Json = nlohmann::ordered_json;
using Object = Json::object_t;
using GameData::MaterialStack;
using GameData::MaterialStackCollection;
using Script::SaveLoad::StateObjectsData::BackpackStateData;
using TolvarGames::TileMapSystem::ITileStateObject;
using TolvarGames::TileMapSystem::TileMapState;
using TolvarGames::TileMapSystem::TileStateContainer;

constexpr const char* kTypeKey = "$type";

// ---------------------------------------------------------------------------------------------
// Writing

// Members go straight to the end of the ordered object: keys are unique by construction, and the
// look-up that operator[] does would make big objects (a map's tiles) quadratic.
void Put(Json& obj, const char* key, Json value) {
  obj.get_ref<Object&>().emplace_back(key, std::move(value));
}

// An empty object with room for `members` (growing the member list copies its keys).
Json NewObject(std::size_t members) {
  Json o = Json::object();
  o.get_ref<Object&>().reserve(members);
  return o;
}

Json FloatValue(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // The shortest text that reads back to this float; the nearest double prints as that same text.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  *end = '\0';
  return std::strtod(buf, nullptr);
}

Json TextOrNull(const std::optional<std::string>& s) {
  return s ? Json(*s) : Json(nullptr);
}

Json StackValue(const MaterialStack& s) {
  Json o = NewObject(2);
  Put(o, "MaterialId", s.MaterialId);
  Put(o, "Amount", s.Amount);
  return o;
}

Json StacksValue(const std::vector<MaterialStack>& stacks) {
  Json a = Json::array();
  auto& arr = a.get_ref<Json::array_t&>();
  arr.reserve(stacks.size());
  for (const auto& s : stacks) arr.push_back(StackValue(s));
  return a;
}

Json CollectionValue(const MaterialStackCollection* c) {
  return c == nullptr ? Json(nullptr) : StacksValue(c->Stacks());
}

Json VectorValue(const Vector3Data& v) {
  Json o = NewObject(3);
  Put(o, "x", FloatValue(v.x));
  Put(o, "y", FloatValue(v.y));
  Put(o, "z", FloatValue(v.z));
  return o;
}

// ---------------------------------------------------------------------------------------------
// Reading: a member path built only when an error is reported.

struct Path {
  const Path* parent = nullptr;
  std::string_view key;
  long index = -1;

  Path Member(std::string_view k) const { return {this, k, -1}; }
  Path At(std::size_t i) const { return {this, {}, static_cast<long>(i)}; }
  std::string Text() const {
    std::string head = parent != nullptr ? parent->Text() : std::string();
    if (index >= 0) return head + "[" + std::to_string(index) + "]";
    if (key.empty()) return head;
    return head.empty() ? std::string(key) : head + "." + std::string(key);
  }
};

[[noreturn]] void Fail(const Path& p, const std::string& message) {
  throw SaveFormatError(p.Text(), message);
}

// The parsed text as one flat list of nodes in document order: a container is followed by its
// children (an object's as key, value pairs) and knows where its subtree ends. Reading from it
// costs far less than from a tree of library values, and it keeps member order.
enum class NodeKind : std::uint8_t { Null, Bool, Int, UInt, Float, String, Object, Array, Key };

struct Node {
  NodeKind kind = NodeKind::Null;
  union {
    bool b;
    std::int64_t i;
    std::uint64_t u;
    double d;
  } n{};
  std::string s;            // text of a string or a key
  std::uint32_t count = 0;  // members or elements of a container
  std::uint32_t end = 0;    // index after the node's subtree
};

class Value {
 public:
  Value(const std::vector<Node>& nodes, std::uint32_t index) : nodes_(&nodes), index_(index) {}

  NodeKind Kind() const { return N().kind; }
  bool IsNull() const { return Kind() == NodeKind::Null; }
  bool IsObject() const { return Kind() == NodeKind::Object; }
  bool IsArray() const { return Kind() == NodeKind::Array; }
  bool IsString() const { return Kind() == NodeKind::String; }
  bool IsNumber() const { return Kind() == NodeKind::Int || Kind() == NodeKind::UInt || Kind() == NodeKind::Float; }
  const Node& N() const { return (*nodes_)[index_]; }
  const std::string& Str() const { return N().s; }
  double Number() const {
    const Node& x = N();
    return x.kind == NodeKind::Int    ? static_cast<double>(x.n.i)
           : x.kind == NodeKind::UInt ? static_cast<double>(x.n.u)
                                      : x.n.d;
  }
  std::uint32_t Count() const { return N().count; }
  /// The first member's key of an object, or null.
  const std::string* FirstKey() const { return IsObject() && Count() > 0 ? &(*nodes_)[index_ + 1].s : nullptr; }
  /// The value of the first member of an object that has one.
  Value FirstValue() const { return Value(*nodes_, index_ + 2); }
  template <class F>
  void ForEachMember(F&& f) const {
    std::uint32_t at = index_ + 1;
    for (std::uint32_t m = 0; m < Count(); ++m) {
      const Value v(*nodes_, at + 1);
      f((*nodes_)[at].s, v);
      at = v.N().end;
    }
  }
  template <class F>
  void ForEachElement(F&& f) const {
    std::uint32_t at = index_ + 1;
    for (std::uint32_t e = 0; e < Count(); ++e) {
      const Value v(*nodes_, at);
      f(static_cast<std::size_t>(e), v);
      at = v.N().end;
    }
  }

 private:
  const std::vector<Node>* nodes_;
  std::uint32_t index_;
};

const char* KindOf(const Value& j) {
  switch (j.Kind()) {
    case NodeKind::Null:
      return "null";
    case NodeKind::Object:
      return "an object";
    case NodeKind::Array:
      return "an array";
    case NodeKind::String:
      return "text";
    case NodeKind::Bool:
      return "a boolean";
    case NodeKind::Float:
      return "a fractional number";
    default:
      return "a number";
  }
}

[[noreturn]] void WrongKind(const Path& p, const char* expected, const Value& j) {
  Fail(p, std::string("expected ") + expected + ", got " + KindOf(j));
}

// Member names match exactly or, failing that, ignoring ASCII case (as the serializer the format
// comes from does; constructor parameters take either case of the first letter).
bool Is(const std::string& name, std::string_view want) {
  if (name.size() != want.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char a = name[i], b = want[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

int ReadInt(const Value& j, const Path& p) {
  if (j.Kind() == NodeKind::UInt) {
    if (j.N().n.u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) Fail(p, "integer out of range");
    return static_cast<int>(j.N().n.u);
  }
  if (j.Kind() == NodeKind::Int) {
    const auto v = j.N().n.i;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) Fail(p, "integer out of range");
    return static_cast<int>(v);
  }
  WrongKind(p, "an integer", j);
}

float ReadFloat(const Value& j, const Path& p) {
  if (j.IsNumber()) {
    const double d = j.Number();
    if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) Fail(p, "number out of range");
    return static_cast<float>(d);
  }
  if (j.IsString()) {
    const auto& s = j.Str();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  WrongKind(p, "a number", j);
}

bool ReadBool(const Value& j, const Path& p) {
  if (j.Kind() != NodeKind::Bool) WrongKind(p, "a boolean", j);
  return j.N().n.b;
}

// Text or null (an absent text).
std::optional<std::string> ReadOptText(const Value& j, const Path& p) {
  if (j.IsNull()) return std::nullopt;
  if (!j.IsString()) WrongKind(p, "text", j);
  return j.Str();
}
std::string ReadText(const Value& j, const Path& p) {
  return ReadOptText(j, p).value_or(std::string());
}

const Value& ReadArray(const Value& j, const Path& p) {
  if (!j.IsArray()) WrongKind(p, "an array", j);
  return j;
}

// An object of a concrete slot: it carries no type tag (none is registered for these types).
const Value& ReadPlainObject(const Value& j, const Path& p) {
  if (!j.IsObject()) WrongKind(p, "an object", j);
  if (const std::string* first = j.FirstKey(); first != nullptr && *first == kTypeKey)
    Fail(p.Member(kTypeKey), "no type tag is allowed here");
  return j;
}

class Reader {
 public:
  explicit Reader(const SaveCodec::MaterialCheck& known) : known_(known) {}

  MaterialStack Stack(const Value& j, const Path& p) const {
    MaterialStack s;
    bool hasId = false;
    ReadPlainObject(j, p).ForEachMember([&](const std::string& k, const Value& v) {
      if (Is(k, "MaterialId")) {
        const Path m = p.Member(k);
        auto id = ReadOptText(v, m);
        if (!id) Fail(m, "a material id must not be null");
        s.MaterialId = std::move(*id);
        hasId = true;
      } else if (Is(k, "Amount")) {
        s.Amount = ReadInt(v, p.Member(k));
      }
    });
    if (known_ && !known_(s.MaterialId))
      Fail(hasId ? p.Member("MaterialId") : p, "material '" + s.MaterialId + "' is not in the balance");
    return s;
  }

  std::vector<MaterialStack> Stacks(const Value& j, const Path& p) const {
    std::vector<MaterialStack> out;
    out.reserve(ReadArray(j, p).Count());
    j.ForEachElement([&](std::size_t i, const Value& e) { out.push_back(Stack(e, p.At(i))); });
    return out;
  }

  // Rebuilt through the copying constructor: no merging.
  void FillCollection(MaterialStackCollection& c, const Value& j, const Path& p) const {
    const auto stacks = Stacks(j, p);
    c = MaterialStackCollection(std::span<const MaterialStack>(stacks));
  }
  std::shared_ptr<MaterialStackCollection> Collection(const Value& j, const Path& p) const {
    auto c = std::make_shared<MaterialStackCollection>();
    FillCollection(*c, j, p);
    return c;
  }

  Vector3Data Vector(const Value& j, const Path& p) const {
    Vector3Data v;
    ReadPlainObject(j, p).ForEachMember([&](const std::string& k, const Value& val) {
      if (Is(k, "x"))
        v.x = ReadFloat(val, p.Member(k));
      else if (Is(k, "y"))
        v.y = ReadFloat(val, p.Member(k));
      else if (Is(k, "z"))
        v.z = ReadFloat(val, p.Member(k));
    });
    return v;
  }

 private:
  const SaveCodec::MaterialCheck& known_;
};

// ---------------------------------------------------------------------------------------------
// The closed registry of record types.

enum class Slot { StateObject, TileSubState };

struct RecordType {
  std::string tag;
  Slot slot;
  std::type_index type;
  // Appends the members of the record (after the tag). `record` has the registered type.
  void (*write)(const void* record, Json& o);
  // Builds the record from the members of its object (the tag is skipped).
  std::shared_ptr<void> (*read)(const Value& object, const Path& p, const Reader& r);
};

std::shared_ptr<ITileStateObject> ReadSubState(const Value& j, const Path& p, const Reader& r);
Json WriteSubState(const ITileStateObject& s);

// Iterates the members after the tag.
template <class F>
void EachMember(const Value& o, const Path& p, F&& f) {
  bool first = true;
  o.ForEachMember([&](const std::string& k, const Value& v) {
    const bool tag = first && k == kTypeKey;
    first = false;
    if (!tag) f(k, v, p.Member(k));
  });
}

void WriteBackpack(const void* p, Json& o) {
  const auto& r = *static_cast<const BackpackStateData*>(p);
  Put(o, "Level", r.Level);
  Put(o, "Content", StacksValue(r.Content));
  Put(o, "Id", r.Id());
}
std::shared_ptr<void> ReadBackpack(const Value& o, const Path& p, const Reader& rd) {
  auto r = std::make_shared<BackpackStateData>();
  EachMember(o, p, [&](const std::string& k, const Value& v, const Path& m) {
    if (Is(k, "Level"))
      r->Level = ReadInt(v, m);
    else if (Is(k, "Content"))
      r->Content = rd.Stacks(v, m);
  });
  return r;
}

void WriteEquipment(const void* p, Json& o) {
  const auto& r = *static_cast<const PlayerEquipmentStateData*>(p);
  if (r.Tools) {
    Json a = Json::array();
    for (const auto& t : *r.Tools) a.push_back(t);
    Put(o, "Tools", std::move(a));
  } else {
    Put(o, "Tools", nullptr);
  }
  Put(o, "Id", r.Id());
}
std::shared_ptr<void> ReadEquipment(const Value& o, const Path& p, const Reader&) {
  auto r = std::make_shared<PlayerEquipmentStateData>();
  EachMember(o, p, [&](const std::string& k, const Value& v, const Path& m) {
    if (!Is(k, "Tools")) return;
    if (v.IsNull()) {
      r->Tools.reset();
      return;
    }
    std::vector<std::string> tools;
    ReadArray(v, m).ForEachElement([&](std::size_t i, const Value& e) {
      auto t = ReadText(e, m.At(i));
      if (std::find(tools.begin(), tools.end(), t) == tools.end()) tools.push_back(std::move(t));  // a set
    });
    r->Tools = std::move(tools);
  });
  return r;
}

void WriteChestSpawner(const void* p, Json& o) {
  const auto& r = *static_cast<const ChestSpawnerData*>(p);
  Json chests = Json::array();
  for (const auto& c : r.Chests()) {
    Json e = NewObject(5);
    Put(e, "PrefabKey", c.PrefabKey);
    Put(e, "DropCollectionId", TextOrNull(c.DropCollectionId));
    Put(e, "Position", VectorValue(c.Position));
    Put(e, "Rotation", VectorValue(c.Rotation));
    Put(e, "Id", c.Id);
    chests.push_back(std::move(e));
  }
  Put(o, "Chests", std::move(chests));
  Put(o, "Id", r.Id());
  Put(o, "SceneName", r.SceneName());
}
std::shared_ptr<void> ReadChestSpawner(const Value& o, const Path& p, const Reader& rd) {
  std::string sceneName;
  std::vector<ChestData> chests;
  EachMember(o, p, [&](const std::string& k, const Value& v, const Path& m) {
    if (Is(k, "SceneName")) {
      sceneName = ReadText(v, m);
    } else if (Is(k, "Chests")) {
      chests.clear();
      chests.reserve(ReadArray(v, m).Count());
      v.ForEachElement([&](std::size_t i, const Value& e) {
        const Path cp = m.At(i);
        ChestData c;
        ReadPlainObject(e, cp).ForEachMember([&](const std::string& ck, const Value& cv) {
          const Path mp = cp.Member(ck);
          if (Is(ck, "PrefabKey"))
            c.PrefabKey = ReadText(cv, mp);
          else if (Is(ck, "DropCollectionId"))
            c.DropCollectionId = ReadOptText(cv, mp);
          else if (Is(ck, "Position"))
            c.Position = rd.Vector(cv, mp);
          else if (Is(ck, "Rotation"))
            c.Rotation = rd.Vector(cv, mp);
          else if (Is(ck, "Id"))
            c.Id = ReadText(cv, mp);
        });
        chests.push_back(std::move(c));
      });
    }
  });
  return std::make_shared<ChestSpawnerData>(std::move(sceneName), std::move(chests));
}

void WriteFoundation(const void* p, Json& o) {
  const auto& r = *static_cast<const BuildingFoundationStateData*>(p);
  Put(o, "BuildingStageLevel", r.BuildingStageLevel);
  Put(o, "Materials", CollectionValue(r.Materials.get()));
  Put(o, "Id", r.Id());
  Put(o, "SceneName", r.SceneName());
}
std::shared_ptr<void> ReadFoundation(const Value& o, const Path& p, const Reader& rd) {
  std::string id, sceneName;
  int level = 0;
  std::shared_ptr<MaterialStackCollection> materials;
  EachMember(o, p, [&](const std::string& k, const Value& v, const Path& m) {
    if (Is(k, "BuildingStageLevel"))
      level = ReadInt(v, m);
    else if (Is(k, "Materials"))
      materials = rd.Collection(v, m);
    else if (Is(k, "Id"))
      id = ReadText(v, m);
    else if (Is(k, "SceneName"))
      sceneName = ReadText(v, m);
  });
  return std::make_shared<BuildingFoundationStateData>(std::move(id), std::move(sceneName), level,
                                                       std::move(materials));
}

void WriteProduction(const void* p, Json& o) {
  const auto& r = *static_cast<const ProductionBuildingStateData*>(p);
  Put(o, "InputMaterialsAmount", r.InputMaterialsAmount);
  Put(o, "LastProductionCycleStartTime", r.LastProductionCycleStartTime.ToIsoString());
  Put(o, "IsProductionInProgress", r.IsProductionInProgress);
  Put(o, "OutputMaterialsAmount", r.OutputMaterialsAmount);
  Put(o, "Id", r.Id());
  Put(o, "SceneName", r.SceneName());
}
std::shared_ptr<void> ReadProduction(const Value& o, const Path& p, const Reader&) {
  std::string id, sceneName;
  int input = 0, output = 0;
  bool inProgress = false;
  SavedDateTime start;
  EachMember(o, p, [&](const std::string& k, const Value& v, const Path& m) {
    if (Is(k, "InputMaterialsAmount")) {
      input = ReadInt(v, m);
    } else if (Is(k, "OutputMaterialsAmount")) {
      output = ReadInt(v, m);
    } else if (Is(k, "IsProductionInProgress")) {
      inProgress = ReadBool(v, m);
    } else if (Is(k, "LastProductionCycleStartTime")) {
      if (!v.IsString()) WrongKind(m, "a date-time text", v);
      auto t = SavedDateTime::Parse(v.Str());
      if (!t) Fail(m, "not an ISO 8601 date-time");
      start = *t;
    } else if (Is(k, "Id")) {
      id = ReadText(v, m);
    } else if (Is(k, "SceneName")) {
      sceneName = ReadText(v, m);
    }
  });
  return std::make_shared<ProductionBuildingStateData>(std::move(id), std::move(sceneName), input, output, start,
                                                       inProgress);
}

void WriteTreasure(const void* p, Json& o) {
  const auto& r = *static_cast<const TreasureSequenceServiceData*>(p);
  if (r.StoryData) {
    Json s = Json::object();
    Put(s, "TreasureIndex", r.StoryData->TreasureIndex);
    Put(o, "StoryData", std::move(s));
  } else {
    Put(o, "StoryData", nullptr);
  }
  if (r.TutorialData) {
    Json s = Json::object();
    Put(s, "TreasureSequenceIndex", r.TutorialData->TreasureSequenceIndex);
    Put(s, "TreasureIndex", r.TutorialData->TreasureIndex);
    Put(o, "TutorialData", std::move(s));
  } else {
    Put(o, "TutorialData", nullptr);
  }
  Put(o, "Id", r.Id());
  Put(o, "SceneName", r.SceneName());
}
std::shared_ptr<void> ReadTreasure(const Value& o, const Path& p, const Reader&) {
  std::string id, sceneName;
  std::optional<StoryTreasureSequenceData> story;
  std::optional<TutorialTreasureSequencesData> tutorial;
  EachMember(o, p, [&](const std::string& k, const Value& v, const Path& m) {
    if (Is(k, "Id")) {
      id = ReadText(v, m);
    } else if (Is(k, "SceneName")) {
      sceneName = ReadText(v, m);
    } else if (Is(k, "StoryData")) {
      story.reset();
      if (v.IsNull()) return;
      StoryTreasureSequenceData s;
      ReadPlainObject(v, m).ForEachMember([&](const std::string& sk, const Value& sv) {
        if (Is(sk, "TreasureIndex")) s.TreasureIndex = ReadInt(sv, m.Member(sk));
      });
      story = s;
    } else if (Is(k, "TutorialData")) {
      tutorial.reset();
      if (v.IsNull()) return;
      TutorialTreasureSequencesData s;
      ReadPlainObject(v, m).ForEachMember([&](const std::string& sk, const Value& sv) {
        if (Is(sk, "TreasureSequenceIndex"))
          s.TreasureSequenceIndex = ReadInt(sv, m.Member(sk));
        else if (Is(sk, "TreasureIndex"))
          s.TreasureIndex = ReadInt(sv, m.Member(sk));
      });
      tutorial = s;
    }
  });
  auto r = std::make_shared<TreasureSequenceServiceData>(std::move(id), std::move(sceneName));
  r->StoryData = story;
  r->TutorialData = tutorial;
  return r;
}

void WriteTileMap(const void* p, Json& o) {
  const auto& r = *static_cast<const TileMapState*>(p);
  Put(o, "Id", r.Id());
  Json tiles = Json::object();
  auto& members = tiles.get_ref<Object&>();
  members.reserve(r.Tiles().size());
  for (const auto& [key, c] : r.Tiles()) {
    if (!c) {
      members.emplace_back(key, nullptr);
      continue;
    }
    Json e = NewObject(2);
    Put(e, "Id", c->Id());
    Json subs = Json::array();
    for (const auto& s : c->SubStates()) subs.push_back(WriteSubState(*s));
    Put(e, "SubStates", std::move(subs));
    members.emplace_back(key, std::move(e));
  }
  Put(o, "Tiles", std::move(tiles));
  Put(o, "SceneName", r.SceneName());
}
std::shared_ptr<void> ReadTileMap(const Value& o, const Path& p, const Reader& rd) {
  std::string id, sceneName;
  std::optional<Value> tiles;
  std::string tilesName;
  EachMember(o, p, [&](const std::string& k, const Value& v, const Path& m) {
    if (Is(k, "Id")) {
      id = ReadText(v, m);
    } else if (Is(k, "SceneName")) {
      sceneName = ReadText(v, m);
    } else if (Is(k, "Tiles")) {
      tiles = v;
      tilesName = k;
    }
  });
  auto r = std::make_shared<TileMapState>(std::move(id), std::move(sceneName));
  if (tiles) {
    const Path tp = p.Member(tilesName);
    if (!tiles->IsObject()) WrongKind(tp, "an object", *tiles);
    tiles->ForEachMember([&](const std::string& key, const Value& v) {
      const Path cp = tp.Member(key);
      std::string cid;
      std::vector<std::shared_ptr<ITileStateObject>> subs;
      ReadPlainObject(v, cp).ForEachMember([&](const std::string& ck, const Value& cv) {
        const Path mp = cp.Member(ck);
        if (Is(ck, "Id")) {
          cid = ReadText(cv, mp);
        } else if (Is(ck, "SubStates")) {
          subs.clear();
          ReadArray(cv, mp).ForEachElement(
              [&](std::size_t i, const Value& e) { subs.push_back(ReadSubState(e, mp.At(i), rd)); });
        }
      });
      auto c = std::make_shared<TileStateContainer>(std::move(cid));
      for (auto& sub : subs) c->AddState(std::move(sub));
      r->Set(key, std::move(c));
    });
  }
  return r;
}

void WriteHalvernTile(const void* p, Json& o) {
  const auto& s = *static_cast<const HalvernTileState*>(p);
  Put(o, "IsOpen", s.isOpen);
  Put(o, "Materials", CollectionValue(s.materials.get()));
}
std::shared_ptr<void> ReadHalvernTile(const Value& o, const Path& p, const Reader& rd) {
  auto s = std::make_shared<HalvernTileState>();
  EachMember(o, p, [&](const std::string& k, const Value& v, const Path& m) {
    if (Is(k, "IsOpen"))
      s->isOpen = ReadBool(v, m);
    else if (Is(k, "Materials"))
      rd.FillCollection(*s->materials, v, m);
  });
  return s;
}

std::string GameTag(const char* fullName) {
  return std::string(fullName) + ", " + SaveCodec::GAME_MODULE;
}

// Casting helpers: the registry stores the record through its most derived type.
template <class T, class Base>
std::shared_ptr<Base> As(std::shared_ptr<void> p) {
  return std::static_pointer_cast<Base>(std::static_pointer_cast<T>(std::move(p)));
}

struct Registry {
  std::vector<RecordType> types;
  std::unordered_map<std::string, const RecordType*> byTag;
  std::unordered_map<std::type_index, const RecordType*> byType;
  // Up-casts from the stored void pointer, per type.
  std::unordered_map<std::type_index, std::shared_ptr<IStateObjectData> (*)(std::shared_ptr<void>)> toRecord;
  std::unordered_map<std::type_index, std::shared_ptr<ITileStateObject> (*)(std::shared_ptr<void>)> toSubState;
  std::unordered_map<std::type_index, const void* (*)(const IStateObjectData&)> recordAddress;

  template <class T>
  void Record(std::string tag, decltype(RecordType::write) w, decltype(RecordType::read) r) {
    types.push_back({std::move(tag), Slot::StateObject, typeid(T), w, r});
    toRecord[typeid(T)] = &As<T, IStateObjectData>;
    recordAddress[typeid(T)] = [](const IStateObjectData& d) -> const void* { return &dynamic_cast<const T&>(d); };
  }
  template <class T>
  void SubState(std::string tag, decltype(RecordType::write) w, decltype(RecordType::read) r) {
    types.push_back({std::move(tag), Slot::TileSubState, typeid(T), w, r});
    toSubState[typeid(T)] = &As<T, ITileStateObject>;
  }

  Registry() {
    types.reserve(8);
    Record<BackpackStateData>(GameTag("Script.SaveLoad.StateObjectsData.BackpackStateData"), &WriteBackpack,
                              &ReadBackpack);
    Record<PlayerEquipmentStateData>(GameTag("PlayerEquipmentStateData"), &WriteEquipment, &ReadEquipment);
    Record<ChestSpawnerData>(GameTag("ChestSpawnerData"), &WriteChestSpawner, &ReadChestSpawner);
    Record<BuildingFoundationStateData>(GameTag("BuildingFoundationStateData"), &WriteFoundation, &ReadFoundation);
    Record<ProductionBuildingStateData>(GameTag("ProductionBuildingStateData"), &WriteProduction, &ReadProduction);
    Record<TreasureSequenceServiceData>(GameTag("TreasureSequenceServiceData"), &WriteTreasure, &ReadTreasure);
    Record<TileMapState>(std::string("TolvarGames.TileMapSystem.TileMapState, ") + SaveCodec::TILE_MAP_MODULE,
                         &WriteTileMap, &ReadTileMap);
    SubState<HalvernTileState>(GameTag("HalvernTileState"), &WriteHalvernTile, &ReadHalvernTile);
    for (const auto& t : types) {
      byTag[t.tag] = &t;
      byType.emplace(t.type, &t);
    }
  }
};

const Registry& Types() {
  static const Registry registry;
  return registry;
}

// A tagged object of a polymorphic slot: "$type" first, naming a registered type of that slot.
const RecordType& ResolveTag(const Value& j, const Path& p, Slot slot) {
  if (j.IsNull()) Fail(p, "a record must not be null");
  if (!j.IsObject()) WrongKind(p, "an object", j);
  const std::string* first = j.FirstKey();
  if (first == nullptr || *first != kTypeKey) Fail(p, "the record has no \"$type\" as its first member");
  const Value tag = j.FirstValue();
  const Path tp = p.Member(kTypeKey);
  if (!tag.IsString()) WrongKind(tp, "text", tag);
  const auto& reg = Types();
  auto it = reg.byTag.find(tag.Str());
  if (it == reg.byTag.end()) Fail(tp, "unknown record type '" + tag.Str() + "'");
  if (it->second->slot != slot) Fail(tp, "record type '" + tag.Str() + "' does not fit here");
  return *it->second;
}

std::shared_ptr<ITileStateObject> ReadSubState(const Value& j, const Path& p, const Reader& r) {
  const RecordType& t = ResolveTag(j, p, Slot::TileSubState);
  return Types().toSubState.at(t.type)(t.read(j, p, r));
}

Json Tagged(const RecordType& t, const void* obj) {
  Json o = NewObject(7);
  Put(o, kTypeKey, t.tag);
  t.write(obj, o);
  return o;
}

Json WriteSubState(const ITileStateObject& s) {
  const auto& reg = Types();
  auto it = reg.byType.find(typeid(s));
  if (it == reg.byType.end() || it->second->slot != Slot::TileSubState)
    throw SaveFormatError("", std::string("no saved tile state type is registered for ") + typeid(s).name());
  // HalvernTileState is the one sub-state type; its address is the object itself.
  return Tagged(*it->second, dynamic_cast<const HalvernTileState*>(&s));
}

// Builds the flat node list from the library's parser events.
class FlatDocumentBuilder {
 public:
  explicit FlatDocumentBuilder(std::vector<Node>& nodes) : nodes_(nodes) {}

  bool null() {
    Scalar(NodeKind::Null);
    return true;
  }
  bool boolean(bool v) {
    Scalar(NodeKind::Bool).n.b = v;
    return true;
  }
  bool number_integer(Json::number_integer_t v) {
    Scalar(NodeKind::Int).n.i = v;
    return true;
  }
  bool number_unsigned(Json::number_unsigned_t v) {
    Scalar(NodeKind::UInt).n.u = v;
    return true;
  }
  bool number_float(Json::number_float_t v, const Json::string_t&) {
    Scalar(NodeKind::Float).n.d = v;
    return true;
  }
  bool string(Json::string_t& v) {
    Scalar(NodeKind::String).s = std::move(v);
    return true;
  }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(std::size_t) { return Open(NodeKind::Object); }
  bool key(Json::string_t& k) {
    ++nodes_[open_.back()].count;
    Node& n = nodes_.emplace_back();
    n.kind = NodeKind::Key;
    n.s = std::move(k);
    n.end = static_cast<std::uint32_t>(nodes_.size());
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(NodeKind::Array); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    error_ = ex.what();
    return false;
  }
  const std::string& Error() const { return error_; }

 private:
  // A value; inside an array it counts as one more element (an object's members count at their key).
  Node& Add(NodeKind kind) {
    if (!open_.empty() && nodes_[open_.back()].kind == NodeKind::Array) ++nodes_[open_.back()].count;
    Node& n = nodes_.emplace_back();
    n.kind = kind;
    return n;
  }
  Node& Scalar(NodeKind kind) {
    Node& n = Add(kind);
    n.end = static_cast<std::uint32_t>(nodes_.size());
    return n;
  }
  bool Open(NodeKind kind) {
    Add(kind);
    open_.push_back(static_cast<std::uint32_t>(nodes_.size() - 1));
    return true;
  }
  bool Close() {
    nodes_[open_.back()].end = static_cast<std::uint32_t>(nodes_.size());
    open_.pop_back();
    return true;
  }

  std::vector<Node>& nodes_;
  std::vector<std::uint32_t> open_;
  std::string error_;
};

bool Blank(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

}  // namespace

std::string SaveCodec::TagOf(const IStateObjectData& record) {
  const auto& reg = Types();
  auto it = reg.byType.find(typeid(record));
  return it == reg.byType.end() ? std::string() : it->second->tag;
}

std::string SaveCodec::Write(const StateContainer& container) const {
  const auto& reg = Types();
  Json root = NewObject(1);
  if (container.StateObjects) {
    Json list = Json::array();
    auto& arr = list.get_ref<Json::array_t&>();
    arr.reserve(container.StateObjects->size());
    for (const auto& record : *container.StateObjects) {
      if (!record) {
        arr.push_back(nullptr);
        continue;
      }
      auto it = reg.byType.find(typeid(*record));
      if (it == reg.byType.end() || it->second->slot != Slot::StateObject)
        throw SaveFormatError("", std::string("no saved record type is registered for ") + typeid(*record).name() +
                                      " (id '" + record->Id() + "')");
      arr.push_back(Tagged(*it->second, reg.recordAddress.at(it->second->type)(*record)));
    }
    Put(root, "StateObjects", std::move(list));
  } else {
    Put(root, "StateObjects", nullptr);
  }
  // Invalid UTF-8 in a text is replaced rather than written, so that the file always parses again.
  return root.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::shared_ptr<StateContainer> SaveCodec::Read(std::string_view text) const {
  if (Blank(text)) return nullptr;
  std::vector<Node> nodes;
  nodes.reserve(text.size() / 16);
  FlatDocumentBuilder builder(nodes);
  if (!Json::sax_parse(text, &builder)) throw SaveFormatError("", "not well-formed JSON: " + builder.Error());
  const Value root(nodes, 0);
  if (root.IsNull()) return nullptr;
  const Path p;
  auto container = std::make_shared<StateContainer>();
  const Reader reader(knownMaterial_);
  const auto& reg = Types();
  ReadPlainObject(root, p).ForEachMember([&](const std::string& k, const Value& v) {
    if (!Is(k, "StateObjects")) return;
    const Path lp = p.Member(k);
    if (v.IsNull()) {
      container->StateObjects.reset();
      return;
    }
    std::vector<std::shared_ptr<IStateObjectData>> records;
    records.reserve(ReadArray(v, lp).Count());
    v.ForEachElement([&](std::size_t i, const Value& e) {
      const Path ep = lp.At(i);
      const RecordType& t = ResolveTag(e, ep, Slot::StateObject);
      records.push_back(reg.toRecord.at(t.type)(t.read(e, ep, reader)));
    });
    container->StateObjects = std::move(records);
  });
  return container;
}

}  // namespace SaveLoad
