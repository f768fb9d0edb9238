#include "engine/core/Lifetime.h"

#include <vector>

namespace dreeve {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// Process-wide, main-thread only, like the owners it tracks.
struct LifetimeTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a default token is never alive
  std::vector<std::uint32_t> free;
  std::uint64_t objectDeletions = 0;  // engine objects only: the frame's lists watch it
};

LifetimeTable& Table() {
  static LifetimeTable table;
  return table;
}

}  // namespace

namespace detail {

LifetimeToken AcquireLifetimeSlot(Object* object) {
  auto& t = Table();
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].object = object;
  return LifetimeToken{index, t.slots[index].generation};
}

void ReleaseLifetimeSlot(LifetimeToken token) {
  auto& t = Table();
  Slot& s = t.slots[token.index];
  if (s.object != nullptr) ++t.objectDeletions;
  s.object = nullptr;
  // A freed slot's generation is never the one a token holds, so only live tokens match.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  t.free.push_back(token.index);
}

std::uint64_t ObjectDeletionCount() {
  return Table().objectDeletions;
}

Object* LifetimeSlotObject(LifetimeToken token) {
  return token.IsAlive() ? Table().slots[token.index].object : nullptr;
}

}  // namespace detail

bool LifetimeToken::IsAlive() const {
  const auto& t = Table();
  return index != 0 && index < t.slots.size() && t.slots[index].generation == generation;
}

Lifetime::Lifetime() : token_(detail::AcquireLifetimeSlot(nullptr)) {}

Lifetime::~Lifetime() {
  detail::ReleaseLifetimeSlot(token_);
}

}  // namespace dreeve
