#pragma once

// Small component and asset types that the content tests author against.

#include <string>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace dreeve::test {

/// What the fixtures' hooks did, in order.
std::vector<std::string>& Journal();

enum class DoorMode { Swing, Sliding };

class Counter : public Component {
 public:
  int count = 0;
  void Add(int n) { count += n; }
  void Bump() { ++count; }

 protected:
  void Awake() override { Journal().push_back("Awake Counter " + name()); }
  void Start() override { Journal().push_back("Start Counter " + name()); }
};

class Weapon;

class Door : public Component {
 public:
  Ref<GameObject> handle;
  Ref<Transform> hinge;
  float speed = 1;
  DoorMode mode = DoorMode::Swing;
  AuthoredEvent<> onOpened;
  Ref<Weapon> weapon;
  bool handleSetInAwake = false;

 protected:
  void Awake() override {
    handleSetInAwake = static_cast<bool>(handle);
    Journal().push_back("Awake Door " + name());
  }
};

struct Limits {
  float low = 1;
  int count = 3;
};

class Weapon : public Asset {
 public:
  int damage = 5;
  DoorMode shape = DoorMode::Swing;
  Limits limits;
  std::vector<std::string> tags;
  AssetReference projectile;
  std::vector<Limits> ammo;
  Color tint = Color::White();
};

class Record : public Asset {
 public:
  std::string id;
  int amount = 10;
};

class State : public Asset {
 public:
  std::string stateName;
  Ref<State> next;
};

/// A type with its own parser.
class Controller : public Asset {
 public:
  std::vector<std::string> layerNames;
  std::vector<std::string> states;
};

/// A registry with the types above.
const TypeRegistry& TestRegistry();

/// The fixture content folder.
std::string FixtureFolder(const std::string& name);

}  // namespace dreeve::test
