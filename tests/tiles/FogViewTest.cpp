// Fog cells: the picture and turn of every neighbourhood against the rule table (kept here as the
// table's own rows, read independently of the game's code), the cells that keep their picture, the
// switch of a cell and its neighbours, and whole fields switched in shuffled orders.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/fx/Renderer.h"
#include "engine/ui/Texture.h"
#include "game/tiles/FogView.h"
#include "tests/support/EngineFixture.h"

namespace TolvarGames::TileMapSystem {
namespace {

using Pick = FogView::Pick;

/// One row of the rule table as written: the four sides ('+', '-') in the order T B L R, the
/// diagonals' condition as written, and the pick (none for "unchanged").
struct Row {
  const char* sides;
  const char* diagonals;
  std::optional<Pick> pick;
};

const std::vector<Row> kTable = {
    {"----", "any", Pick{0, 0}},        {"---+", "any", Pick{1, 0}},
    {"-+--", "any", Pick{1, 90}},       {"--+-", "any", Pick{1, 180}},
    {"+---", "any", Pick{1, -90}},      {"++--", "any", Pick{3, 0}},
    {"--++", "any", Pick{3, 90}},       {"+-+-", "TL+", Pick{4, 0}},
    {"+--+", "TR+", Pick{4, 90}},       {"-+-+", "BR+", Pick{4, 180}},
    {"-++-", "BL+", Pick{4, -90}},      {"-+-+", "BR-", Pick{10, 0}},
    {"-++-", "BL-", Pick{10, 90}},      {"+-+-", "TL-", Pick{10, 180}},
    {"+--+", "TR-", Pick{10, -90}},     {"-+++", "BL- BR-", Pick{2, 0}},
    {"+++-", "TL- BL-", Pick{2, 90}},   {"+-++", "TL- TR-", Pick{2, 180}},
    {"++-+", "TR- BR-", Pick{2, -90}},  {"+-++", "TL+ TR+", Pick{5, 0}},
    {"++-+", "TR+ BR+", Pick{5, 90}},   {"-+++", "BL+ BR+", Pick{5, 180}},
    {"+++-", "TL+ BL+", Pick{5, -90}},  {"-+++", "BL+ BR-", Pick{9, 0}},
    {"+++-", "TL+ BL-", Pick{9, 90}},   {"+-++", "TL- TR+", Pick{9, 180}},
    {"++-+", "TR- BR+", Pick{9, -90}},  {"-+++", "BL- BR+", Pick{11, 0}},
    {"+++-", "TL- BL+", Pick{11, 90}},  {"+-++", "TL+ TR-", Pick{11, 180}},
    {"++-+", "TR+ BR-", Pick{11, -90}}, {"++++", "all four +", Pick{6, 0}},
    {"++++", "all four -", Pick{7, 0}}, {"++++", "only TR+", Pick{8, 0}},
    {"++++", "only BR+", Pick{8, 90}},  {"++++", "only BL+", Pick{8, 180}},
    {"++++", "only TL+", Pick{8, -90}}, {"++++", "two or three +", std::nullopt},
};

/// The eight neighbours as flags, in the table's terms.
struct Neighbourhood {
  bool t, b, l, r, tl, tr, bl, br;

  static Neighbourhood Of(unsigned mask) {
    auto bit = [mask](int i) { return ((mask >> i) & 1u) != 0; };
    return {bit(0), bit(1), bit(2), bit(3), bit(4), bit(5), bit(6), bit(7)};
  }
  bool Diagonal(const std::string& name) const {
    if (name == "TL") return tl;
    if (name == "TR") return tr;
    if (name == "BL") return bl;
    return br;
  }
  int DiagonalCount() const { return tl + tr + bl + br; }
  std::string Describe() const {
    std::ostringstream s;
    s << "T" << (t ? '+' : '-') << " B" << (b ? '+' : '-') << " L" << (l ? '+' : '-') << " R" << (r ? '+' : '-')
      << " TL" << (tl ? '+' : '-') << " TR" << (tr ? '+' : '-') << " BL" << (bl ? '+' : '-') << " BR"
      << (br ? '+' : '-');
    return s.str();
  }
};

bool Matches(const Row& row, const Neighbourhood& n) {
  const bool sides[4] = {n.t, n.b, n.l, n.r};
  for (int i = 0; i < 4; ++i)
    if ((row.sides[i] == '+') != sides[i]) return false;
  const std::string d = row.diagonals;
  if (d == "any") return true;
  if (d == "all four +") return n.DiagonalCount() == 4;
  if (d == "all four -") return n.DiagonalCount() == 0;
  if (d == "two or three +") return n.DiagonalCount() == 2 || n.DiagonalCount() == 3;
  if (d.rfind("only ", 0) == 0) return n.DiagonalCount() == 1 && n.Diagonal(d.substr(5, 2));
  // A list of named diagonals with their signs ("BL- BR+").
  std::istringstream words(d);
  for (std::string word; words >> word;)
    if (n.Diagonal(word.substr(0, 2)) != (word[2] == '+')) return false;
  return true;
}

/// The table's row for a neighbourhood; the table is complete and its rows do not overlap.
const Row& RowFor(unsigned mask) {
  const Neighbourhood n = Neighbourhood::Of(mask);
  const Row* found = nullptr;
  for (const Row& row : kTable) {
    if (!Matches(row, n)) continue;
    EXPECT_EQ(found, nullptr) << "two rows match " << n.Describe();
    found = &row;
  }
  EXPECT_NE(found, nullptr) << "no row matches " << n.Describe();
  return found != nullptr ? *found : kTable.front();
}

class FogViewTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (int i = 0; i < 12; ++i) pictures.push_back(std::make_unique<dreeve::Texture>(64 + i, 64));
  }

  /// A fog cell with its renderer on a child, its view object and the 12 pictures.
  FogView* Cell(const std::string& name) {
    dreeve::GameObject* go = dreeve::GameObject::Create(name);
    auto* fog = go->AddComponent<FogView>();
    dreeve::GameObject* view = dreeve::GameObject::Create("View", go->transform());
    auto* renderer = view->AddComponent<dreeve::MeshRenderer>();
    renderer->SetSharedMaterial(&material);
    fog->fogRenderer = renderer;
    fog->viewObject = view;
    for (const auto& p : pictures) fog->textures.emplace_back(p.get());
    return fog;
  }

  /// Index of the picture the cell's renderer shows, or -1.
  int ShownPicture(FogView* fog) const {
    const dreeve::Texture* shown = fog->fogRenderer->material()->mainTexture();
    for (std::size_t i = 0; i < pictures.size(); ++i)
      if (pictures[i].get() == shown) return static_cast<int>(i);
    return -1;
  }
  static float ShownTurn(FogView* fog) {
    const dreeve::Quaternion expected = fog->fogRenderer->transform()->LocalRotation();
    return dreeve::Math::ToEuler(expected).y;
  }
  static float Folded(float degrees) { return degrees < 0 ? degrees + 360.f : degrees; }

  dreeve::Material material;
  std::vector<std::unique_ptr<dreeve::Texture>> pictures;
};

TEST_F(FogViewTest, EveryNeighbourhoodShowsTheTablesPictureAndTurn) {
  FogView* cell = Cell("Cell");
  // One-way links: switching a neighbour does not refresh the cell, so each case is one evaluation.
  FogView* around[8] = {Cell("T"), Cell("B"), Cell("L"), Cell("R"), Cell("TL"), Cell("TR"), Cell("BL"), Cell("BR")};
  cell->TFog = around[0];
  cell->BFog = around[1];
  cell->LFog = around[2];
  cell->RFog = around[3];
  cell->TLFog = around[4];
  cell->TRFog = around[5];
  cell->BLFog = around[6];
  cell->BRFog = around[7];
  const unsigned plantMask = 0b1000'1111;  // four sides and BR only: picture 8 at 90
  const Pick planted{8, 90};
  for (unsigned mask = 0; mask < 256; ++mask) {
    SCOPED_TRACE(Neighbourhood::Of(mask).Describe());
    auto setAround = [&](unsigned m) {
      for (int i = 0; i < 8; ++i) around[i]->SetEnabled(((m >> i) & 1u) != 0);
    };
    setAround(plantMask);
    cell->SetEnabled(true);
    ASSERT_EQ(cell->TextureIndex(), planted.textureIndex);
    setAround(mask);
    cell->SetEnabled(true);

    const Row& row = RowFor(mask);
    const Pick expected = row.pick.value_or(planted);
    EXPECT_EQ(cell->TextureIndex(), expected.textureIndex) << row.sides << " " << row.diagonals;
    EXPECT_EQ(cell->RotationAngle(), expected.rotationAngle) << row.sides << " " << row.diagonals;
    EXPECT_EQ(ShownPicture(cell), expected.textureIndex);
    EXPECT_NEAR(ShownTurn(cell), Folded(expected.rotationAngle), 1e-3f);
    EXPECT_EQ(FogView::PickFor(mask), row.pick);
  }
}

TEST_F(FogViewTest, SwitchingACellRefreshesItAndItsLinkedNeighbours) {
  FogView* left = Cell("Left");
  FogView* right = Cell("Right");
  left->RFog = right;
  right->LFog = left;
  left->SetEnabled(true);
  EXPECT_TRUE(left->viewObject->activeSelf());
  EXPECT_EQ(left->TextureIndex(), 0);
  right->SetEnabled(true);
  // Each sees the other: an end with one neighbour, turned towards it.
  EXPECT_EQ(right->TextureIndex(), 1);
  EXPECT_EQ(right->RotationAngle(), 180);
  EXPECT_EQ(left->TextureIndex(), 1);
  EXPECT_EQ(left->RotationAngle(), 0);

  // Disabling still re-picks the cell (its view hidden) and its neighbour sees it absent.
  right->SetEnabled(false);
  EXPECT_FALSE(right->viewObject->activeSelf());
  EXPECT_EQ(right->TextureIndex(), 1);
  EXPECT_EQ(left->TextureIndex(), 0);

  // A locked look is the closed look.
  right->SetEnabled(true);
  right->SetFogLocked(true);
  EXPECT_EQ(right->TextureIndex(), 1);
  EXPECT_TRUE(right->viewObject->activeSelf());

  // A destroyed neighbour counts as absent and is not refreshed.
  dreeve::DestroyImmediate(right->gameObject());
  left->SetEnabled(true);
  EXPECT_EQ(left->TextureIndex(), 0);
}

TEST_F(FogViewTest, AFieldSwitchedInAnyOrderEndsOnTheTablesPictures) {
  constexpr int kSize = 6;
  std::vector<FogView*> grid;
  for (int z = 0; z < kSize; ++z)
    for (int x = 0; x < kSize; ++x) grid.push_back(Cell("Cell_" + std::to_string(x) + "_" + std::to_string(z)));
  auto at = [&](int x, int z) -> FogView* {
    return x < 0 || z < 0 || x >= kSize || z >= kSize ? nullptr : grid[static_cast<std::size_t>(z * kSize + x)];
  };
  // Mutual links, top being +z.
  for (int z = 0; z < kSize; ++z)
    for (int x = 0; x < kSize; ++x) {
      FogView* c = at(x, z);
      c->TFog = at(x, z + 1);
      c->BFog = at(x, z - 1);
      c->LFog = at(x - 1, z);
      c->RFog = at(x + 1, z);
      c->TLFog = at(x - 1, z + 1);
      c->TRFog = at(x + 1, z + 1);
      c->BLFog = at(x - 1, z - 1);
      c->BRFog = at(x + 1, z - 1);
    }
  std::mt19937 random(7);
  int decided = 0;
  for (int round = 0; round < 40; ++round) {
    std::vector<bool> enabled(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) enabled[i] = random() % 3 != 0;
    std::vector<std::size_t> order(grid.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    for (std::size_t i : order) grid[i]->SetEnabled(enabled[i]);
    for (std::size_t i = 0; i < grid.size(); ++i) {
      if (!enabled[i]) continue;
      const unsigned mask = grid[i]->NeighbourMask();
      const Row& row = RowFor(mask);
      if (!row.pick) continue;  // the table leaves this one to the order of switching
      ++decided;
      EXPECT_EQ(grid[i]->TextureIndex(), row.pick->textureIndex) << "round " << round << " cell " << i;
      EXPECT_EQ(grid[i]->RotationAngle(), row.pick->rotationAngle) << "round " << round << " cell " << i;
      EXPECT_EQ(ShownPicture(grid[i]), row.pick->textureIndex);
    }
  }
  EXPECT_GT(decided, 500);
}

}  // namespace
}  // namespace TolvarGames::TileMapSystem
