#include "engine/core/Object.h"

#include <vector>

namespace dreeve {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// Process-wide, main-thread only, like the objects it tracks.
struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a default id is never alive
  std::vector<std::uint32_t> free;
  std::uint64_t deletions = 0;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() {
  auto& t = Table();
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].object = this;
  id_ = ObjectId{index, t.slots[index].generation};
}

Object::~Object() {
  auto& t = Table();
  Slot& s = t.slots[id_.index];
  s.object = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  t.free.push_back(id_.index);
  ++t.deletions;
}

bool Object::IsAlive(ObjectId id) {
  const auto& t = Table();
  return id.index != 0 && id.index < t.slots.size() && t.slots[id.index].generation == id.generation &&
         t.slots[id.index].object != nullptr;
}

Object* Object::Find(ObjectId id) { return IsAlive(id) ? Table().slots[id.index].object : nullptr; }

std::uint64_t Object::DeletionCount() {
  return Table().deletions;
}

}  // namespace dreeve
