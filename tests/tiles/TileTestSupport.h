/*
 * Builds complete game tiles in code for tests and records what happens to them. `MakeTile`
 * creates the object tree, wires the references between the components by hand and keeps the
 * resulting `TileParts` in the fixture; a test then drives the tile, for instance through `Pay`,
 * and compares its parts with `ShowsOpened`, `ShowsClosed` or `ShowsLocked`. The recording object,
 * the zone's probe and the two influence listeners append to one journal, so order can be checked
 * across components and across tiles. `SetUp` must run before `MakeTile`, because price lists
 * refer to the wood asset made there.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/buildings/MaterialsPriceAuthoring.h"
#include "game/buildings/MaterialsStorage.h"
#include "game/contracts/IActivatedOnTileOpened.h"
#include "game/contracts/ITileClosedVisuals.h"
#include "game/game_data/MaterialObject.h"
#include "game/mining/IInteractableObject.h"
#include "game/tiles/FogView.h"
#include "game/tiles/Tile.h"
#include "game/tiles/TileHardLock.h"
#include "game/tiles/TileId.h"
#include "game/tiles/TileInfluenceHandler.h"
#include "game/tiles/TileInteractableObjects.h"
#include "game/tiles/TileMap.h"
#include "game/tiles/TileStateApi.h"
#include "game/tiles/TileVisualStateHandler.h"
#include "tests/support/EngineFixture.h"

namespace Tiles::test {

/// What the tile did to its objects and when, in one shared list.
using Journal = std::vector<std::string>;

/// A tile object of every kind at once: interactable, appearing and with a closed look; it writes
/// each call into the journal.
class RecordingObject : public dreeve::Component,
                        public Mining::IInteractableObject,
                        public IActivatedOnTileOpened,
                        public ITileClosedVisuals {
 public:
  // Not owned. While it is null the calls still change the object and its flags, but leave no
  // line.
  Journal* journal = nullptr;
  std::string label = "object";
  bool interaction = true;
  bool closedLook = false;
  // Counts each call with `opened` true, so a repeated opening of a shown object raises it again.
  int appearances = 0;
  bool lastAnimated = false;

  bool CanInteract() override { return interaction; }
  // Writes a line even when the value does not change, so a redundant call shows up in the
  // journal.
  void SetInteractionEnabled(bool value) override {
    interaction = value;
    Write(label + (value ? " interactive" : " not interactive"));
  }
  // Switches the object at once and ignores the delay. The line is written after `SetActive`, so
  // whatever its activation writes comes first; an animated opening reads "<label> shown
  // animated".
  void HandleOnTileOpened(bool opened, bool animated, float) override {
    lastAnimated = animated;
    if (opened) ++appearances;
    gameObject()->SetActive(opened);
    Write(label + (opened ? " shown" : " hidden") + (animated ? " animated" : ""));
  }
  // Leaves no journal line; only the flag tells, and the `Shows...` checks read it.
  void OnTileClosed(bool closed) override { closedLook = closed; }

 private:
  void Write(const std::string& line) {
    if (journal != nullptr) journal->push_back(line);
  }
};

/// Writes "<label> on" into the journal whenever its object becomes active.
class ActivationProbe : public dreeve::Component {
 public:
  Journal* journal = nullptr;
  std::string label;

 protected:
  void OnEnable() override {
    // `MakeTile` adds the probe before it sets `journal`, so an activation in between passes here
    // with a null journal and writes nothing.
    if (journal != nullptr) journal->push_back(label + " on");
  }
};

/// Where a tile's objects component sits against its visual handler (the mend of the first frame).
enum class ObjectsPlace { BeforeHandler, AfterHandler, ChildBeforeHandler, ChildAfterHandler };

/// The parts of one game tile made in code, as the level's content makes them.
struct TileParts {
  // Plain pointers to engine objects: this struct does not delete them, and they must not be used
  // once the root is destroyed.
  dreeve::GameObject* root = nullptr;
  TolvarGames::TileMapSystem::Tile* tile = nullptr;
  TileStateApi* state = nullptr;
  TileHardLock* lock = nullptr;
  TileVisualStateHandler* visual = nullptr;
  TileInfluenceHandler* influence = nullptr;
  TileInteractableObjects* objects = nullptr;
  Buildings::MaterialsStorage* storage = nullptr;
  Buildings::MaterialsPriceAuthoring* price = nullptr;
  TolvarGames::TileMapSystem::FogView* fog = nullptr;
  dreeve::GameObject *obstacle = nullptr, *zone = nullptr, *hint = nullptr, *storageObject = nullptr;
  RecordingObject* thing = nullptr;
  // Raised by the listeners that `MakeTile` adds, one count per event.
  int openedEvents = 0, unlockedEvents = 0;
  // Kept beside the counters because the listeners write into this same struct.
  std::vector<dreeve::Subscription> listeners;
};

/// A test world of game tiles built in code on the real engine (no physics or navigation needed).
class TileTest : public dreeve::test::EngineTest {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  void SetUp() override {
    EngineTest::SetUp();
    wood = std::make_unique<TolvarGame::Balance::Halvern::MaterialObjectAsset>();
    // Must equal the id that `Pay` sends, since a payment names its material by this string alone.
    wood->SetId("Wood");
  }
  void TearDown() override {
    // The parts hold subscriptions to tile components, so they go while the engine is still up.
    tiles.clear();
    EngineTest::TearDown();
  }

  struct Options {
    bool open = false;
    // The default of 1 is what a single `Pay` brings.
    int woodPrice = 1;  // 0: an empty price list
    bool priceOnChild = false;
    // Tiles made earlier, never null: `MakeTile` reads their `state` at once.
    std::vector<TileParts*> lockedBy = {};
    ObjectsPlace objectsPlace = ObjectsPlace::AfterHandler;
    // 500 ms is 30 steps of `kFrame`.
    int revealDelayMs = 500;
  };

  /// Makes one tile under `parent` (a root when null). Call inside a `ConstructionBatch` to wake a
  /// group together, as a scene does.
  TileParts& MakeTile(const std::string& name, const Options& o, dreeve::Transform* parent = nullptr) {
    // On the heap, so the returned reference and the listeners' `self` stay valid when `tiles`
    // grows.
    auto parts = std::make_unique<TileParts>();
    TileParts& p = *parts;
    p.root = dreeve::GameObject::Create(name, parent);
    auto* id = p.root->AddComponent<TolvarGames::TileMapSystem::TileId>();
    p.tile = p.root->AddComponent<TolvarGames::TileMapSystem::Tile>();
    p.tile->tileId = id;
    p.state = p.root->AddComponent<TileStateApi>();
    p.tile->tileSubStates.emplace_back(p.state);
    p.lock = p.root->AddComponent<TileHardLock>();
    for (TileParts* other : o.lockedBy) p.lock->tiles.emplace_back(other->state);

    p.storageObject = dreeve::GameObject::Create("Storage", p.root->transform());
    p.storage = p.storageObject->AddComponent<Buildings::MaterialsStorage>();
    // On a child of the storage, the price list can only be found through the reference set below
    // or by a search that goes into children.
    dreeve::GameObject* priceHolder =
        o.priceOnChild ? dreeve::GameObject::Create("Price", p.storageObject->transform()) : p.storageObject;
    p.price = priceHolder->AddComponent<Buildings::MaterialsPriceAuthoring>();
    // A price of 0 or less adds no entry, which leaves the list empty.
    if (o.woodPrice > 0) p.price->materials.push_back({dreeve::Ref(wood.get()), o.woodPrice});
    // Called by hand because nothing is deserialized here, and only after the list is filled, so
    // that the call meets the finished list.
    p.price->OnAfterDeserialize();
    p.state->container = p.storage;
    p.state->priceAuthoring = p.price;
    p.state->defaultState->isOpen = o.open;

    p.obstacle = dreeve::GameObject::Create("Obstacle", p.root->transform());
    p.zone = dreeve::GameObject::Create("Zone", p.root->transform());
    p.hint = dreeve::GameObject::Create("Hint", p.root->transform());
    dreeve::GameObject* fogObject = dreeve::GameObject::Create("Fog", p.root->transform());
    p.fog = fogObject->AddComponent<TolvarGames::TileMapSystem::FogView>();
    p.fog->viewObject = dreeve::GameObject::Create("FogView", fogObject->transform());
    auto* probe = p.zone->AddComponent<ActivationProbe>();
    probe->journal = &journal;
    probe->label = name + " zone";

    // The four places are two independent choices: which object holds the component, and whether
    // it comes before the handler. `ChildBeforeHandler` gives true for both.
    const bool onChild =
        o.objectsPlace == ObjectsPlace::ChildBeforeHandler || o.objectsPlace == ObjectsPlace::ChildAfterHandler;
    const bool before =
        o.objectsPlace == ObjectsPlace::BeforeHandler || o.objectsPlace == ObjectsPlace::ChildBeforeHandler;
    dreeve::GameObject* objectsHolder = nullptr;
    // A lambda, so that the same steps can run on either side of the handler's `AddComponent`; on
    // the root that order is the whole difference between the two places.
    auto makeObjects = [&] {
      objectsHolder = onChild ? dreeve::GameObject::Create("Objects", p.root->transform()) : p.root;
      // Moves the child ahead of Storage, Obstacle, Zone, Hint and Fog, which were created
      // earlier.
      if (onChild && before) objectsHolder->transform()->SetSiblingIndex(0);
      auto* zoneBox = objectsHolder->AddComponent<dreeve::BoxCollider>();
      // Starts off, so a box found enabled later was switched on by the code under test.
      zoneBox->SetEnabled(false);
      p.objects = objectsHolder->AddComponent<TileInteractableObjects>();
    };
    if (before) makeObjects();
    p.visual = p.root->AddComponent<TileVisualStateHandler>();
    if (!before) makeObjects();
    p.influence = p.root->AddComponent<TileInfluenceHandler>();

    // Below the holder, so in the child cases the tree sits under "Objects" and not directly under
    // the root. One of the two `makeObjects` calls has run by now, so the holder is set.
    dreeve::GameObject* thingObject = dreeve::GameObject::Create(name + "_Tree", objectsHolder->transform());
    p.thing = thingObject->AddComponent<RecordingObject>();
    p.thing->journal = &journal;
    p.thing->label = name + " tree";
    p.objects->interactableComponents.emplace_back(p.thing);

    // The references are set after the components are added; a wake-up held back by a
    // `ConstructionBatch` finds them all in place.
    p.visual->tileState = p.state;
    p.visual->tileHardLock = p.lock;
    p.visual->navObstacleObject = p.obstacle;
    p.visual->fogView = p.fog;
    p.visual->interactableObjects = p.objects;
    p.visual->materialStorageObject = p.storageObject;
    p.visual->showUiHintZoneObject = p.hint;
    p.visual->interactionZoneObject = p.zone;
    p.visual->showInteractablesDelayMilliseconds = o.revealDelayMs;
    p.influence->tileState = p.state;
    p.influence->tileHardLock = p.lock;
    TileParts* self = &p;
    // `name` is captured by value because the caller's string may be gone when the event fires.
    p.listeners.push_back(p.influence->onTileOpened.AddListener([this, self, name] {
      ++self->openedEvents;
      journal.push_back(name + " opened event");
    }));
    p.listeners.push_back(p.influence->onTileUnlocked.AddListener([this, self, name] {
      ++self->unlockedEvents;
      journal.push_back(name + " unlocked event");
    }));
    // Moves only the owning pointer; the parts stay where they are, so `p` is still valid for the
    // return.
    tiles.push_back(std::move(parts));
    return p;
  }

  /// Pays one unit of wood into the tile's storage, landing after `delay` seconds.
  void Pay(TileParts& p, float delay = 0.f) { p.storage->AddWithDelay({"Wood", 1}, delay); }

  /// Closed or locked as the parts show it.
  static bool ShowsOpened(const TileParts& p) {
    // All seven signs must agree, so a tile switched only halfway matches none of the three
    // checks. `activeSelf` reads each part's own switch, whatever its parents' state.
    return !p.obstacle->activeSelf() && !p.zone->activeSelf() && !p.storageObject->activeSelf() &&
           !p.hint->activeSelf() && !p.fog->Enabled() && p.thing->interaction && !p.thing->closedLook;
  }
  static bool ShowsClosed(const TileParts& p) {
    // The exact opposite of `ShowsOpened` in every sign.
    return p.obstacle->activeSelf() && p.zone->activeSelf() && p.storageObject->activeSelf() && p.hint->activeSelf() &&
           p.fog->Enabled() && !p.thing->interaction && p.thing->closedLook;
  }
  static bool ShowsLocked(const TileParts& p) {
    // Differs from closed only in the zone and the hint, which are off here.
    return p.obstacle->activeSelf() && !p.zone->activeSelf() && p.storageObject->activeSelf() &&
           !p.hint->activeSelf() && p.fog->Enabled() && !p.thing->interaction && p.thing->closedLook;
  }

  // The price entries refer to this asset, so it has to outlive the tiles.
  std::unique_ptr<TolvarGame::Balance::Halvern::MaterialObjectAsset> wood;
  std::vector<std::unique_ptr<TileParts>> tiles;
  // Shared by every tile of the test; the tile's name at the start of each line tells them apart.
  Journal journal;
};

}  // namespace Tiles::test
