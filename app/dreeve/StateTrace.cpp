/*
 * Reduces the game's state to a few 64-bit hashes and writes them as text lines that two runs can
 * be compared by. HashState sends one Walk through the scenes, feeding separate hashes for
 * transforms, hit points and tiles, then adds the backpack and combines the four. The order in
 * which values are fed is part of the result, so changing it makes new traces differ from old
 * ones. StateTrace owns the output file: Open, then Write per second, then Close to learn whether
 * everything was written.
 */
#include "app/dreeve/StateTrace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/LifetimeScope.h"
#include "game/contracts/IHaveHealth.h"
#include "game/mining/IBackpackService.h"
#include "game/tiles/TileHardLock.h"
#include "game/tiles/TileStateApi.h"

namespace dreeve::app {
namespace {

// FNV-1a over the bytes fed in; the floats go in by their bits, so the hash tells apart what a
// printed value would round together.
class Fnv1a {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      value_ ^= bytes[i];
      value_ *= 0x100000001b3ull;
    }
  }
  template <class T>
  void Add(const T& value) {
    // Hashes the value's memory as it lies, so T must be a plain type without padding or pointers;
    // otherwise equal states could hash differently.
    Bytes(&value, sizeof value);
  }
  // The length goes in first, so "ab" then "c" differs from "a" then "bc". Callers must convert a
  // std::string to a view themselves: passed directly it would pick the template above and hash
  // the string object, not its text.
  void Add(std::string_view text) {
    Add(text.size());
    Bytes(text.data(), text.size());
  }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ull;
};

void AddFloats(Fnv1a& hash, const float* values, int count) {
  for (int i = 0; i < count; ++i) hash.Add(values[i]);
}

struct Walk {
  Fnv1a transforms, hp, tiles;
  std::size_t objects = 0;

  void Visit(const GameObject& object, int depth) {
    // Leaves out the whole subtree, so toggling one object changes the hashes and shifts the walk
    // positions of those after it.
    if (!object.activeInHierarchy()) return;
    ++objects;
    const Transform* transform = object.transform();
    const Vector3 position = transform->LocalPosition();
    const Quaternion rotation = transform->LocalRotation();
    const Vector3 scale = transform->LocalScale();
    transforms.Add(depth);
    // Reads x, y and z as three floats in a row, so Vector3 must keep them adjacent and in that
    // order.
    AddFloats(transforms, &position.x, 3);
    const float quaternion[4] = {rotation.w, rotation.x, rotation.y, rotation.z};
    AddFloats(transforms, quaternion, 4);
    AddFloats(transforms, &scale.x, 3);
    for (const Component* component : object.Components()) {
      if (const auto* health = dynamic_cast<const Player::IHaveHealth*>(component)) {
        const auto model = health->HealthBehaviour();
        hp.Add(objects);  // whose hit points, by position in the walk
        // A missing model is hashed as -1, so it still leaves a mark and differs from 0 hit
        // points.
        hp.Add(model != nullptr ? model->CurrentHp() : -1);
      }
      if (const auto* tile = dynamic_cast<const Tiles::TileStateApi*>(component)) {
        const auto* lock = tile->GetComponent<Tiles::TileHardLock>();
        // Open wins over locked, the same order of tests that DescribeTileStatus uses.
        tiles.Add(tile->IsOpen() ? 'o' : lock != nullptr && lock->IsLocked() ? 'l' : 'c');
      }
    }
    for (const auto& child : object.Children()) Visit(*child, depth + 1);
  }
};

std::uint64_t HashBackpack() {
  Fnv1a hash;
  LifetimeScope* scope = LifetimeScope::FindByTypeName("GlobalDIContainer");
  // Without a backpack the result is the hash's starting value, not 0.
  if (scope == nullptr || !scope->IsBuilt()) return hash.Value();
  const auto* backpack = scope->GetContainer().FindCreated<Mining::IBackpackService>();
  if (backpack == nullptr) return hash.Value();
  for (const auto& [id, units] : backpack->Content()) {
    hash.Add(std::string_view(id));
    hash.Add(units);
  }
  hash.Add(backpack->SpaceOccupied());
  hash.Add(backpack->SpaceMax());
  return hash.Value();
}

std::string Hex(std::uint64_t value) {
  // Sixteen digits and the terminating null; 255 becomes "00000000000000ff", so columns keep their
  // width.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

StateHashes HashState(Engine& engine) {
  // One Walk serves all scenes, so object numbers run on from scene to scene.
  Walk walk;
  for (const Scene* scene : engine.Scenes()) {
    walk.transforms.Add(std::string_view(scene->Name()));
    for (const GameObject* root : scene->RootObjects())
      if (root != nullptr) walk.Visit(*root, 0);
  }
  StateHashes hashes;
  hashes.transforms = walk.transforms.Value();
  hashes.hp = walk.hp.Value();
  hashes.tiles = walk.tiles.Value();
  hashes.backpack = HashBackpack();
  hashes.objects = walk.objects;
  Fnv1a all;
  all.Add(hashes.transforms);
  all.Add(hashes.hp);
  all.Add(hashes.backpack);
  all.Add(hashes.tiles);
  hashes.all = all.Value();
  return hashes;
}

std::unique_ptr<StateTrace> StateTrace::Open(const std::string& path, std::string& error) {
  auto trace = std::make_unique<StateTrace>(path);
  // Cleared first so that a code left by an earlier call isn't reported as the reason. It is
  // copied before the message is built, since that work may change errno.
  errno = 0;
  trace->out_.open(path, std::ios::out | std::ios::trunc);
  if (!trace->out_.is_open()) {
    const int code = errno;
    error = "cannot write the trace file " + path + (code != 0 ? ": " + std::generic_category().message(code) : "");
    return nullptr;
  }
  return trace;
}

void StateTrace::Write(std::int64_t second, std::int64_t frame, const StateHashes& hashes) {
  out_ << "t=" << second << " frame=" << frame << " hash=" << Hex(hashes.all)
       << " transforms=" << Hex(hashes.transforms) << " hp=" << Hex(hashes.hp) << " backpack=" << Hex(hashes.backpack)
       << " tiles=" << Hex(hashes.tiles) << " objects=" << hashes.objects << "\n";
}

bool StateTrace::Close(std::string& error) {
  // Buffered lines may fail only when flushed, so the state is read after the flush, and again
  // after closing, which can fail by itself.
  out_.flush();
  const bool written = out_.good();
  out_.close();
  if (written && !out_.fail()) return true;
  error = "could not write the whole trace file " + path_;
  return false;
}

}  // namespace dreeve::app
