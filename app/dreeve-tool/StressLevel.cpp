#include "app/dreeve-tool/StressLevel.h"

#include <cmath>
#include <exception>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Json.h"
#include "engine/core/Files.h"

namespace DreeveTool {

namespace {

using Json = nlohmann::ordered_json;

constexpr double kTileSize = 4.f;
constexpr int kEnemiesPerSpawner = 10;
constexpr double kSpawnerRadius = 5;
constexpr const char* kBundledLevel = "scenes/TestScene_Creative.json";
// Enough hit points that 200 enemies hitting the player for minutes never bring it down: the
// level measures the crowd chasing, not the player's death.
constexpr int kPlayerHitPoints = 100000000;

Json Ref(const std::string& path) {
  return Json{{"ref", path}};
}
Json Asset(const std::string& key) {
  return Json{{"asset", key}};
}
// To the hundredth, which is all a position here needs.
double Rounded(double v) {
  return std::round(v * 100) / 100;
}
// A whole number is written without a decimal point.
Json Number(double v) {
  return v == std::floor(v) ? Json(static_cast<long long>(v)) : Json(v);
}
Json Vec(double x, double y, double z) {
  return Json::array({Number(x), Number(y), Number(z)});
}

/// Tile (x, z) of the map, z growing north; its index is z * side + x, as the bake numbers them.
struct Grid {
  int side;
  int openFirst;  // first tile index (per axis) of the open square
  int openSide;

  int Index(int x, int z) const { return z * side + x; }
  bool Inside(int x, int z) const { return x >= 0 && z >= 0 && x < side && z < side; }
  bool Open(int x, int z) const {
    return x >= openFirst && z >= openFirst && x < openFirst + openSide && z < openFirst + openSide;
  }
  double Centre(int i) const { return static_cast<double>(i - side / 2) * kTileSize; }
  /// The tile nearest to a point of the floor.
  std::pair<int, int> TileAt(double px, double pz) const {
    auto axis = [this](double p) {
      const int i = static_cast<int>(std::lround(p / kTileSize)) + side / 2;
      return i < 0 ? 0 : (i >= side ? side - 1 : i);
    };
    return {axis(px), axis(pz)};
  }
};

// The tile map is the root "M" holding the tiles; their object names are their indices and their parts' names one
// letter (O obstacle, S storage, Z its zone, L its landing, H hint zone, F fog, C its cell, I objects), and references
// name a component only where the object holds two that would fit: nothing reads these names, and
// the 50 x 50 map repeats them a hundred thousand times.
std::string TilePath(int index) {
  return "M/" + std::to_string(index);
}

Json FogView(const Grid& grid, int x, int z) {
  const std::string path = TilePath(grid.Index(x, z));
  Json textures = Json::array();
  for (int t = 0; t < 12; ++t) textures.push_back(Asset("Fog_" + std::to_string(t)));
  Json fog{{"type", "FogView"},
           {"fogRenderer", Ref(path + "/F/C")},
           {"textures", std::move(textures)},
           {"viewObject", Ref(path + "/F/C")}};
  // A link left out stays empty: the map's edge.
  const std::pair<const char*, std::pair<int, int>> links[] = {
      {"TFog", {0, 1}},   {"BFog", {0, -1}},   {"LFog", {-1, 0}}, {"RFog", {1, 0}},
      {"TLFog", {-1, 1}}, {"BLFog", {-1, -1}}, {"TRFog", {1, 1}}, {"BRFog", {1, -1}}};
  for (const auto& [name, d] : links)
    if (grid.Inside(x + d.first, z + d.second)) fog[name] = Ref(TilePath(grid.Index(x + d.first, z + d.second)) + "/F");
  return fog;
}

/// A tile as the bundled level has it: open ones with their closed parts switched off, closed ones
/// asking one wood. `resource` is the template key of the tile's object, or empty.
Json MakeTile(const Grid& grid, int x, int z, const std::string& resource) {
  const int index = grid.Index(x, z);
  const std::string name = "Tile_" + std::to_string(index);  // the id the bake gives
  const std::string path = TilePath(index);
  const bool open = grid.Open(x, z);
  auto inactive = [open](Json object) {
    if (open) object["active"] = false;
    return object;
  };

  Json components = Json::array();
  components.push_back({{"type", "TileId"}, {"id", name}});
  components.push_back({{"type", "Tile"}, {"tileId", Ref(path)}, {"tileSubStates", Json::array({Ref(path)})}});
  components.push_back({{"type", "TileStateApi"},
                        {"defaultState", {{"isOpen", open}}},
                        {"container", Ref(path + "/S")},
                        {"priceAuthoring", Ref(path + "/S")}});
  components.push_back({{"type", "TileHardLock"}});
  components.push_back({{"type", "TileVisualStateHandler"},
                        {"tileState", Ref(path)},
                        {"tileHardLock", Ref(path)},
                        {"navObstacleObject", Ref(path + "/O")},
                        {"fogView", Ref(path + "/F")},
                        {"interactableObjects", Ref(path + "/I")},
                        {"materialStorageObject", Ref(path + "/S")},
                        {"showUiHintZoneObject", Ref(path + "/H")},
                        {"interactionZoneObject", Ref(path + "/S/Z")},
                        {"showInteractablesDelayMilliseconds", 200}});
  components.push_back({{"type", "TileInfluenceHandler"}, {"tileState", Ref(path)}, {"tileHardLock", Ref(path)}});

  Json price = Json::array();
  if (!open) price.push_back({{"material", Asset("Material_Wood")}});
  Json children = Json::array();
  children.push_back(inactive({{"name", "O"},
                               {"components", Json::array({{{"type", "NavMeshObstacle"},
                                                            {"center", Vec(0, 1, 0)},
                                                            {"size", Vec(kTileSize, 2, kTileSize)},
                                                            {"carving", true}}})}}));
  children.push_back(
      inactive({{"name", "S"},
                {"components", Json::array({{{"type", "MaterialsStorage"}},
                                            {{"type", "MaterialsPriceAuthoring"}, {"materials", std::move(price)}},
                                            {{"type", "InteractionZone"},
                                             {"triggers", Json::array({Ref(path + "/S/Z")})},
                                             {"interactionCooldown", 0.25},
                                             {"interactionFrequency", 0.25}},
                                            {{"type", "PutMaterialsInteraction"},
                                             {"target", Ref(path + "/S")},
                                             {"interactionZone", Ref(path + "/S")},
                                             {"placeMaterialPoint", Ref(path + "/S/L")}}})},
                {"children", Json::array({inactive({{"name", "Z"},
                                                    {"layer", 10},
                                                    {"components", Json::array({{{"type", "BoxCollider"},
                                                                                 {"isTrigger", true},
                                                                                 {"center", Vec(0, 1, 0)},
                                                                                 {"size", Vec(3, 2, 3)}},
                                                                                {{"type", "TriggerEvents"}}})}}),
                                          {{"name", "L"}, {"position", Vec(0, 0.5, 0)}}})}}));
  children.push_back(inactive({{"name", "H"}}));
  children.push_back(
      {{"name", "F"},
       {"position", Vec(0, 0.1, 0)},
       {"components", Json::array({FogView(grid, x, z)})},
       {"children", Json::array({inactive(
                        {{"name", "C"},
                         {"components", Json::array({{{"type", "MeshRenderer"},
                                                      {"materials", Json::array({Asset("Material_Fog")})}}})}})})}});
  Json captured = Json::array();
  Json objects = Json::array();
  if (!resource.empty()) {
    captured.push_back(Ref(path + "/I/" + resource + "#ResourceObject"));  // as the bake names it
    objects.push_back({{"template", resource}, {"name", resource}, {"position", Vec(-1, 0, -1)}});
  }
  Json objectsComponent{{"type", "TileInteractableObjects"},
                        {"mask", Json::array({"Interactable"})},
                        {"interactableComponents", std::move(captured)}};
  Json objectsObject{{"name", "I"},
                     {"components", Json::array({{{"type", "BoxCollider"},
                                                  {"enabled", false},
                                                  {"isTrigger", true},
                                                  {"center", Vec(0, 1, 0)},
                                                  {"size", Vec(3.8, 2, 3.8)}},
                                                 std::move(objectsComponent)})}};
  if (!objects.empty()) objectsObject["children"] = std::move(objects);
  children.push_back(std::move(objectsObject));

  return {{"name", std::to_string(index)},
          {"position", Vec(grid.Centre(x), 0, grid.Centre(z))},
          {"components", std::move(components)},
          {"children", std::move(children)}};
}

/// A piece lying where the level starts, as the piece templates build one, with its material set.
Json LyingPiece(const std::string& name, const std::string& material, double x, double z) {
  const std::string path = "Pieces/" + name;
  return {{"name", name},
          {"layer", 9},
          {"position", Vec(x, 0, z)},
          {"components",
           Json::array({{{"type", "SphereCollider"}, {"enabled", false}, {"radius", 0.3}, {"isTrigger", true}},
                        {{"type", "MaterialInteractionObject"},
                         {"targetCollider", Ref(path)},
                         {"view", Ref(path + "/View")},
                         {"defaultBalanceObject", Asset("Material_" + material)}}})},
          {"children", Json::array({{{"name", "View"},
                                     {"components", Json::array({{{"type", "MaterialInteractionObjectView"}},
                                                                 {{"type", "MeshRenderer"}}})}}})}};
}

const Json& Root(const Json& scene, const std::string& name) {
  for (const Json& object : scene.at("objects"))
    if (object.value("name", "") == name) return object;
  throw std::runtime_error(std::string(kBundledLevel) + ": no root object '" + name + "'");
}

/// `count` of `n` items picked evenly, in order (the Bresenham walk): item j is picked when the
/// running share crosses a whole number.
bool Picked(int j, int count, int n) {
  return static_cast<long long>(j + 1) * count / n > static_cast<long long>(j) * count / n;
}

/// `count` tiles evenly on a circle round the middle of the map.
std::vector<std::pair<int, int>> Ring(const Grid& grid, int count, double radius) {
  std::vector<std::pair<int, int>> tiles;
  const double centre = grid.Centre(grid.side / 2);
  for (int k = 0; k < count; ++k) {
    const double angle = 6.2831853 * static_cast<double>(k) / static_cast<double>(count);
    tiles.push_back(grid.TileAt(centre + radius * std::cos(angle), centre + radius * std::sin(angle)));
  }
  return tiles;
}

}  // namespace

StressLevelCounts StressLevelCounts::ForSide(int side) {
  StressLevelCounts c;
  c.side = side;
  c.tiles = side * side;
  c.openSide = static_cast<int>(std::lround(0.8 * side));
  const double share = c.tiles / 2500.0;
  const auto scaled = [share](double full) { return static_cast<int>(std::lround(full * share)); };
  c.resources = scaled(2000);
  c.enemies = scaled(200);
  c.pieces = scaled(500);
  c.buildings = scaled(20) > 0 ? scaled(20) : 1;
  return c;
}

int WriteStressLevel(const std::filesystem::path& contentFolder, int side, const std::string& sceneKey,
                     std::ostream& out, std::ostream& err) {
  if (side < 5 || side > 100) {
    err << "dreeve-tool: the side must be 5 to 100 tiles, not " << side << "\n";
    return 2;
  }
  Json bundled;
  try {
    std::ifstream in(contentFolder / kBundledLevel);
    if (!in) throw std::runtime_error(std::string(kBundledLevel) + ": cannot be read");
    bundled = Json::parse(in);
  } catch (const std::exception& e) {
    err << "dreeve-tool: " << e.what() << "\n";
    return 2;
  }

  const StressLevelCounts counts = StressLevelCounts::ForSide(side);
  const Grid grid{side, (side - counts.openSide) / 2, counts.openSide};
  const double openExtent = static_cast<double>(counts.openSide) * kTileSize;
  const int spawners = (counts.enemies + kEnemiesPerSpawner - 1) / kEnemiesPerSpawner;
  const auto houses = Ring(grid, counts.buildings, openExtent * 0.35);
  const std::pair<int, int> start{side / 2, side / 2};

  // Tiles kept clear of resources: the start and the eight round it (where the spawners stand),
  // and each house with the tiles its two stages' storages reach into (north and east).
  std::set<int> reserved;
  for (int dz = -1; dz <= 1; ++dz)
    for (int dx = -1; dx <= 1; ++dx) reserved.insert(grid.Index(start.first + dx, start.second + dz));
  for (const auto& [x, z] : houses) {
    reserved.insert(grid.Index(x, z));
    if (grid.Inside(x, z + 1)) reserved.insert(grid.Index(x, z + 1));
    if (grid.Inside(x + 1, z)) reserved.insert(grid.Index(x + 1, z));
  }
  const int free = counts.tiles - static_cast<int>(reserved.size());
  int freeOpen = 0;
  for (int z = 0; z < side; ++z)
    for (int x = 0; x < side; ++x)
      if (grid.Open(x, z) && !reserved.count(grid.Index(x, z))) ++freeOpen;

  const char* const kinds[] = {"Tree", "Rock", "Bush", "StrongTree"};
  const char* const materials[] = {"Wood", "Stone", "Fiber", "Coin"};
  Json tiles = Json::array();
  Json tileList = Json::array();
  Json inject = Json::array({Ref("AutoSaveService"), Ref("LevelStartSound"), Ref("Player/CharacterUI/Hints")});
  for (int k = 0; k < counts.buildings; ++k) inject.push_back(Ref("Buildings/House_" + std::to_string(k)));
  for (int k = 0; k < spawners; ++k) inject.push_back(Ref("Combat/Spawner_" + std::to_string(k)));
  Json pieces = Json::array();
  int resources = 0, freeIndex = 0, openIndex = 0;
  for (int z = 0; z < side; ++z)
    for (int x = 0; x < side; ++x) {
      const int index = grid.Index(x, z);
      std::string resource;
      if (!reserved.count(index)) {
        if (Picked(freeIndex, counts.resources, free)) resource = kinds[resources++ % 4];
        ++freeIndex;
        // The pieces lie in the corner of an open tile away from its resource.
        if (grid.Open(x, z) && Picked(openIndex++, counts.pieces, freeOpen)) {
          const int n = static_cast<int>(pieces.size());
          pieces.push_back(
              LyingPiece("Piece_" + std::to_string(n), materials[n % 4], grid.Centre(x) + 1, grid.Centre(z) + 1));
        }
      }
      tiles.push_back(MakeTile(grid, x, z, resource));
      tileList.push_back(Ref(TilePath(index)));
      inject.push_back(Ref(TilePath(index)));
      inject.push_back(Ref(TilePath(index) + "/S"));
      if (!resource.empty()) inject.push_back(Ref(TilePath(index) + "/I/" + resource));
    }
  inject.push_back(Ref("CameraRig"));

  Json objects = Json::array();
  const double mapCentre = (grid.Centre(0) + grid.Centre(side - 1)) * 0.5;
  const double floorSize = static_cast<double>(side) * kTileSize + 8;
  objects.push_back(
      {{"name", "Floor"},
       {"position", Vec(mapCentre, -0.5, mapCentre)},
       {"components", Json::array({{{"type", "BoxCollider"}, {"size", Vec(floorSize, 1, floorSize)}},
                                   {{"type", "NavMeshSurface"}, {"layerMask", Json::array({"Default"})}}})}});
  Json scope = Root(bundled, "LEVEL_DI_CONTAINER");
  scope["components"][0]["autoInjectGameObjects"] = std::move(inject);
  objects.push_back(std::move(scope));
  objects.push_back(Root(bundled, "AutoSaveService"));
  objects.push_back(Root(bundled, "LevelStartSound"));
  objects.push_back(Root(bundled, "TimelineHelpersHandler"));
  Json player = Root(bundled, "Player");
  player["position"] = Vec(grid.Centre(start.first), 0.05, grid.Centre(start.second));
  for (Json& component : player["components"])
    if (component.value("type", "") == "PlayerCharacterBrain") component["hpMax"] = kPlayerHitPoints;
  objects.push_back(std::move(player));

  Json buildings = Json::array();
  Json payers = Json::array();
  for (int k = 0; k < counts.buildings; ++k) {
    const std::string name = "House_" + std::to_string(k);
    const double hx = grid.Centre(houses[static_cast<std::size_t>(k)].first);
    const double hz = grid.Centre(houses[static_cast<std::size_t>(k)].second);
    buildings.push_back(
        {{"name", name},
         {"position", Vec(hx, 0, hz)},
         {"components", Json::array({{{"type", "IdComponent"}, {"idPrefix", "House"}, {"id", name + "_" + sceneKey}},
                                     {{"type", "BuildingFoundation"},
                                      {"idComponent", Ref("Buildings/" + name + "#IdComponent")},
                                      {"upgradeChain", Asset("UpgradeChain_StressHouse")}}})}});
    // A still body in the first stage's zone (its storage lies 2.5 in front of the house) pays it
    // from the backpack as the player would; it is no target for the enemies.
    payers.push_back(
        {{"name", "Payer_" + std::to_string(k)},
         {"layer", 6},
         {"position", Vec(hx, 0, hz + 2.5)},
         {"components",
          Json::array({{{"type", "CapsuleCollider"}, {"center", Vec(0, 1, 0)}, {"radius", 0.4}, {"height", 2}},
                       {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}})}});
  }
  objects.push_back({{"name", "Buildings"}, {"children", std::move(buildings)}});
  objects.push_back({{"name", "Payers"}, {"children", std::move(payers)}});
  Json combat = Json::array();
  for (int k = 0; k < spawners; ++k) {
    // On a circle round the start inside the enemies' sight (7 units), so that every enemy sees
    // the player as it comes out and chases it, whatever the map's size.
    const double angle = 6.2831853 * k / spawners;
    const int amount = k + 1 < spawners ? kEnemiesPerSpawner : counts.enemies - kEnemiesPerSpawner * k;
    combat.push_back({{"name", "Spawner_" + std::to_string(k)},
                      {"position", Vec(Rounded(grid.Centre(start.first) + kSpawnerRadius * std::cos(angle)), 0,
                                       Rounded(grid.Centre(start.second) + kSpawnerRadius * std::sin(angle)))},
                      {"components", Json::array({{{"type", "EnemySpawner"},
                                                   {"enemyCharacterBrain", Asset("Enemy")},
                                                   {"prewarm", true},
                                                   {"timeToSpawn", 0.1},
                                                   {"totalAmount", amount}}})}});
  }
  objects.push_back({{"name", "Combat"}, {"children", std::move(combat)}});
  objects.push_back({{"name", "Pieces"}, {"children", std::move(pieces)}});
  objects.push_back(
      {{"name", "M"},
       {"components", Json::array({{{"type", "TileMapId"}, {"id", "TileMap_" + sceneKey}},
                                   {{"type", "TileMap"}, {"tileMapId", Ref("M")}, {"tiles", std::move(tileList)}},
                                   {{"type", "TileMapEditor"}},
                                   {{"type", "TilesIdValidator"}},
                                   {{"type", "ObjectsEmptyIdValidator"}},
                                   {{"type", "ObjectsDuplicatedIdValidator"}}})},
       {"children", std::move(tiles)}});
  objects.push_back(Root(bundled, "Main Camera"));
  objects.push_back(Root(bundled, "CameraRig"));

  const Json scene{{"objects", std::move(objects)}};
  const std::filesystem::path file = contentFolder / "scenes" / (sceneKey + ".json");
  std::string writeError;
  if (!dreeve::Files::WriteAllTextAtomic(file, scene.dump() + "\n", &writeError)) {
    err << "dreeve-tool: " << file.string() << ": " << writeError << "\n";
    return 2;
  }
  out << file.string() << ": " << side << " x " << side << " tiles (" << counts.openSide << " x " << counts.openSide
      << " open), " << resources << " resources, " << counts.enemies << " enemies from " << spawners << " spawners, "
      << counts.pieces << " lying pieces, " << counts.buildings << " houses being paid\n";
  return 0;
}

}  // namespace DreeveTool
