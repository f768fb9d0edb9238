/*
 * Turns the values that several records share into JSON and back, and picks the codec of each
 * tagged record. Writing looks up an object's dynamic type, puts its tag first and lets the
 * registered function append the rest; reading resolves that tag to an index and calls the
 * matching reader. A SavePath goes along with the value being read, so that a failure can name its
 * place. The registry is filled once and only read afterwards.
 */
#include "game/save_load/RecordCodec.h"

#include <charconv>
#include <cstdlib>
#include <span>

#include "engine/content/FieldPath.h"
#include "game/save_load/SaveFormatError.h"

namespace SaveLoad::Codec {

namespace ValueChecks = dreeve::ValueChecks;

// ---- Writing ----------------------------------------------------------------------------------

Json FloatValue(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // The shortest text that reads back to this float; the nearest double prints as that same text.
  char buf[32];
  // 0.1f gives "0.1" and so the double 0.1; a plain cast would be saved as 0.10000000149011612.
  // The terminator is added by hand because to_chars writes none and strtod expects one.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  *end = '\0';
  return std::strtod(buf, nullptr);
}

namespace {
Json StackValue(const MaterialStack& s) {
  Json o = NewObject(2);
  Put(o, "MaterialId", s.MaterialId);
  Put(o, "Amount", s.Amount);
  return o;
}
}  // namespace

Json StacksValue(const std::vector<MaterialStack>& stacks) {
  Json a = Json::array();
  auto& arr = a.get_ref<Json::array_t&>();
  arr.reserve(stacks.size());
  for (const auto& s : stacks) arr.push_back(StackValue(s));
  return a;
}

// A missing collection becomes null and an empty one [], so the file keeps the two apart.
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

// ---- Reading ----------------------------------------------------------------------------------

std::string SavePath::Text() const {
  // The parent's text comes first, so the recursion runs up to the root, which adds nothing. An
  // index of -1 means none, which lets element 0 print as [0].
  std::string text = parent_ != nullptr ? parent_->Text() : std::string();
  if (index_ >= 0) {
    dreeve::FieldPath::AppendIndex(text, static_cast<std::size_t>(index_));
  } else if (!key_.empty()) {
    dreeve::FieldPath::AppendKey(text, key_);
  }
  return text;
}

void SavePath::Fail(std::string_view message) const {
  throw SaveFormatError(Text(), std::string(message));
}

namespace {
// Has to fold exactly the letters that Is folds, or the two ways of finding duplicates would
// disagree.
std::string Lower(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}
}  // namespace

// The first 16 names are compared one by one. The 17th finds few_ full and many_ empty, so those
// 16 are copied in lower case before it is inserted; from then on only the set grows. few_ holds
// views, so the names must stay alive while the object is walked.
void SeenMembers::Add(std::string_view key, const SavePath& p) {
  bool seen = false;
  if (few_.size() < kCompared) {
    for (std::string_view name : few_) seen = seen || Is(name, key);
    few_.push_back(key);
  } else {
    if (many_.empty())
      for (std::string_view name : few_) many_.insert(Lower(name));
    seen = !many_.insert(Lower(key)).second;
  }
  if (seen) p.Member(key).Fail("the member '" + std::string(key) + "' is given twice");
}

MaterialStack RecordReader::Stack(const SaveValue& v, const SavePath& p) const {
  MaterialStack s;
  bool hasId = false;
  EachPlainMember(v, p, [&](std::string_view k, const SaveValue& m) {
    if (Is(k, "MaterialId")) {
      const SavePath mp = p.Member(k);
      auto id = ReadOptText(m, mp);
      if (!id) mp.Fail("a material id must not be null");
      s.MaterialId = std::move(*id);
      hasId = true;
    } else if (Is(k, "Amount")) {
      s.Amount = ReadInt(m, p.Member(k));
    }
  });
  // Checked after the walk, since members come in any order. Without a MaterialId the default id
  // is checked and the error points at the stack itself; with an empty known_ no id is looked up.
  if (known_ && !known_(s.MaterialId))
    (hasId ? p.Member("MaterialId") : p).Fail("material '" + s.MaterialId + "' is not in the balance");
  return s;
}

std::vector<MaterialStack> RecordReader::Stacks(const SaveValue& v, const SavePath& p) const {
  std::vector<MaterialStack> out;
  out.reserve(ReadArray(v, p).Count());
  v.ForEachElement([&](std::size_t i, const SaveValue& e) { out.push_back(Stack(e, p.At(i))); });
  return out;
}

// The list is read in full before c is assigned, so a failed read leaves c as it was.
void RecordReader::FillCollection(MaterialStackCollection& c, const SaveValue& v, const SavePath& p) const {
  const auto stacks = Stacks(v, p);
  c = MaterialStackCollection(std::span<const MaterialStack>(stacks));
}

std::shared_ptr<MaterialStackCollection> RecordReader::Collection(const SaveValue& v, const SavePath& p) const {
  auto c = std::make_shared<MaterialStackCollection>();
  FillCollection(*c, v, p);
  return c;
}

Vector3Data RecordReader::Vector(const SaveValue& v, const SavePath& p) const {
  Vector3Data out;
  EachPlainMember(v, p, [&](std::string_view k, const SaveValue& m) {
    if (Is(k, "x"))
      out.x = ReadFloat(m, p.Member(k));
    else if (Is(k, "y"))
      out.y = ReadFloat(m, p.Member(k));
    else if (Is(k, "z"))
      out.z = ReadFloat(m, p.Member(k));
  });
  return out;
}

// ---- The registry -----------------------------------------------------------------------------

RecordTypes::RecordTypes() {
  records_.reserve(8);
  // The order here sets only the internal indexes; files name types by tag, so it can change
  // without affecting them.
  AddPlayerRecords(*this);
  AddChestSpawnerRecords(*this);
  AddBuildingRecords(*this);
  AddTreasureSequenceRecords(*this);
  AddTileMapRecords(*this);
}

// The Add functions must not call this: they run while the static is being initialised, and
// entering it again then is undefined.
const RecordTypes& Types() {
  static const RecordTypes types;
  return types;
}

// A tagged object of a polymorphic slot: "$type" first, naming a registered type of that slot.
std::size_t RecordTypes::ResolveTag(const SaveValue& v, const SavePath& p, Slot slot) const {
  if (v.IsNull()) p.Fail("a record must not be null");
  ValueChecks::RequireObject(v, p);
  if (!v.FirstKeyIs(kTypeKey)) p.Fail("the record has no \"$type\" as its first member");
  const SavePath tp = p.Member(kTypeKey);
  const SaveValue tagValue = v.FirstValue();
  ValueChecks::RequireText(tagValue, tp);
  const std::string_view tag = tagValue.Str();
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) tp.Fail("unknown record type '" + std::string(tag) + "'");
  // Both slots count their indexes from 0, so without this test a tile state's tag among the
  // records could select an unrelated entry of records_.
  if (it->second.first != slot) tp.Fail("record type '" + std::string(tag) + "' does not fit here");
  return it->second.second;
}

std::shared_ptr<IStateObjectData> RecordTypes::ReadRecord(const SaveValue& v, const SavePath& p,
                                                          const RecordReader& r) const {
  return records_[ResolveTag(v, p, Slot::StateObject)].read(v, p, r);
}

std::shared_ptr<ITileStateObject> RecordTypes::ReadSubState(const SaveValue& v, const SavePath& p,
                                                            const RecordReader& r) const {
  return subStates_[ResolveTag(v, p, Slot::TileSubState)].read(v, p, r);
}

namespace {
template <class Base>
Json Tagged(const RecordType<Base>& t, const Base& object) {
  Json o = NewObject(7);
  // Put first because ResolveTag refuses a tag anywhere else.
  Put(o, kTypeKey, t.tag);
  t.write(object, o);
  return o;
}
}  // namespace

const RecordType<IStateObjectData>* RecordTypes::FindRecord(const IStateObjectData& record) const {
  // typeid gives the dynamic type and the match is exact: a class derived from a registered one is
  // not found. The static_cast in the stored functions relies on this.
  auto it = recordByType_.find(typeid(record));
  return it == recordByType_.end() ? nullptr : &records_[it->second];
}

Json RecordTypes::WriteRecord(const IStateObjectData& record) const {
  const RecordType<IStateObjectData>* t = FindRecord(record);
  if (t == nullptr)
    throw SaveFormatError("", std::string("no saved record type is registered for ") + typeid(record).name() +
                                  " (id '" + record.Id() + "')");
  return Tagged(*t, record);
}

Json RecordTypes::WriteSubState(const ITileStateObject& state) const {
  auto it = subStateByType_.find(typeid(state));
  if (it == subStateByType_.end())
    throw SaveFormatError("", std::string("no saved tile state type is registered for ") + typeid(state).name());
  return Tagged(subStates_[it->second], state);
}

}  // namespace SaveLoad::Codec
