/*
 * Ties each object's identity to the lifetime table: construction acquires a slot, destruction
 * releases it, and lookups resolve through it.
 */
#include "engine/core/Object.h"

namespace dreeve {

Object::Object() : id_(detail::AcquireLifetimeSlot(this)) {}

Object::~Object() {
  detail::ReleaseLifetimeSlot(id_);
}

Object* Object::Find(ObjectId id) {
  return detail::LifetimeSlotObject(id);
}

std::uint64_t Object::DeletionCount() {
  return detail::ObjectDeletionCount();
}

}  // namespace dreeve
