/*
 * Chooses a picture and a turn for one fog cell from an eight-bit mask of its enabled neighbours,
 * and passes every switch on to the cells around it. SetEnabled stores the flag, re-picks this
 * cell and then has the linked cells re-pick themselves. CheckTextureIndex only stores the pick
 * and ChangeTexture only shows it, so the two run in that order. A neighbour's re-pick is not
 * passed on, so one switch touches at most nine cells.
 */
#include "game/tiles/FogView.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace TolvarGames::TileMapSystem {

namespace {

// Compile-time copies of the enum bits, because the OR-ed combinations below serve as case labels.
constexpr unsigned T = FogView::Top, B = FogView::Bottom, L = FogView::Left, R = FogView::Right;
constexpr unsigned TL = FogView::TopLeft, TR = FogView::TopRight, BL = FogView::BottomLeft, BR = FogView::BottomRight;

}  // namespace

// The sides choose the group and the diagonals refine it; a diagonal that does not touch two
// present sides is ignored. Example: top and left give 1 + 4 = 5, so picture 10 at 180; adding
// top-left gives 21, so picture 4 at 0; adding bottom-right instead gives 133, still picture 10 at
// 180.
std::optional<FogView::Pick> FogView::PickFor(unsigned n) {
  const unsigned sides = n & (T | B | L | R);
  auto has = [n](unsigned bit) { return (n & bit) != 0; };
  switch (sides) {
    case 0:
      return Pick{0, 0};
    case R:
      return Pick{1, 0};
    case B:
      return Pick{1, 90};
    case L:
      return Pick{1, 180};
    case T:
      return Pick{1, -90};
    case T | B:
      return Pick{3, 0};
    case L | R:
      return Pick{3, 90};
    // Outer corners: the inner diagonal decides between the two pictures (and their turns).
    case T | L:
      return has(TL) ? Pick{4, 0} : Pick{10, 180};
    case T | R:
      return has(TR) ? Pick{4, 90} : Pick{10, -90};
    case B | R:
      return has(BR) ? Pick{4, 180} : Pick{10, 0};
    case B | L:
      return has(BL) ? Pick{4, -90} : Pick{10, 90};
    default:
      break;
  }
  // A side with three neighbours: the two diagonals on its full side pick 2 (both absent), 5 (both
  // present), 9 or 11 (one of them); the turns of 5 differ from those of the others.
  auto side = [](bool first, bool second, float angle, float fullAngle) {
    if (first && second) return Pick{5, fullAngle};
    if (!first && !second) return Pick{2, angle};
    return Pick{first ? 9 : 11, angle};
  };
  // The order of the two diagonals matters: each case is the first one turned by its angle, so
  // swapping the arguments would swap pictures 9 and 11. Example: bottom, left, right and
  // bottom-left give 2 + 4 + 8 + 64 = 78, so picture 9 at 0; with bottom-right too, 206 gives
  // picture 5 at 180.
  switch (sides) {
    case B | L | R:
      return side(has(BL), has(BR), 0, 180);
    case T | B | L:
      return side(has(TL), has(BL), 90, -90);
    case T | L | R:
      return side(has(TR), has(TL), 180, 0);
    case T | B | R:
      return side(has(BR), has(TR), -90, 90);
    default:
      break;
  }
  // All four sides: the diagonals.
  const unsigned diagonals = n & (TL | TR | BL | BR);
  switch (diagonals) {
    case TL | TR | BL | BR:
      return Pick{6, 0};
    case 0:
      return Pick{7, 0};
    case TR:
      return Pick{8, 0};
    case BR:
      return Pick{8, 90};
    case BL:
      return Pick{8, 180};
    case TL:
      return Pick{8, -90};
    default:
      return std::nullopt;  // two or three diagonals keep what the cell shows
  }
}

bool FogView::ExistsAndEnabledFog(const FogView* fogView) {
  return fogView != nullptr && fogView->enabled;
}

// Built afresh from this cell's own links on each call, so it holds no state that could go stale.
// An unset link counts like a disabled neighbour.
unsigned FogView::NeighbourMask() const {
  unsigned mask = 0;
  auto add = [&mask](const dreeve::Ref<FogView>& link, unsigned bit) {
    if (ExistsAndEnabledFog(link.Get())) mask |= bit;
  };
  add(TFog, T);
  add(BFog, B);
  add(LFog, L);
  add(RFog, R);
  add(TLFog, TL);
  add(TRFog, TR);
  add(BLFog, BL);
  add(BRFog, BR);
  return mask;
}

void FogView::SetEnabled(bool active) {
  // Must come before the neighbours re-pick, since their masks read this flag through their links.
  enabled = active;
  if (dreeve::GameObject* view = viewObject.Get()) view->SetActive(active);
  CheckTextureIndex();
  ChangeTexture();
  InvokeNearestFogViewToChange();
}

void FogView::CheckTextureIndex() {
  const unsigned mask = NeighbourMask();
  // Without a side the diagonals cannot matter, so the cell returns to picture 0 unturned, as the
  // table would give, but without the debug line.
  if ((mask & (T | B | L | R)) == 0) {
    textureIndex = 0;
    rotationAngle = 0;
    return;
  }
  if (DebugFlag) dreeve::Log::Info("Check texture", this);
  // An empty pick leaves both fields as they were, so the earlier picture stays. Example: a cell
  // at mask 255 shows picture 6; when bottom-right goes, mask 127 has no entry and picture 6
  // remains.
  if (auto pick = PickFor(mask)) {
    textureIndex = pick->textureIndex;
    rotationAngle = pick->rotationAngle;
  }
}

void FogView::ChangeTexture() {
  dreeve::Renderer* renderer = fogRenderer.Get();
  if (renderer == nullptr) return;
  if (dreeve::Material* material = renderer->material()) {
    // Stays null when the list is too short for the index, which clears the old picture instead of
    // leaving it up.
    dreeve::Texture* picture = nullptr;
    if (textureIndex >= 0 && static_cast<std::size_t>(textureIndex) < textures.size())
      picture = textures[static_cast<std::size_t>(textureIndex)].Get();
    material->SetMainTexture(picture);
  }
  // Applied even when there is no material; it replaces the whole local rotation, so a tilt set on
  // that transform is lost.
  renderer->transform()->SetLocalRotation(dreeve::Math::Euler(dreeve::Vector3(0.f, rotationAngle, 0.f)));
}

// Ends here without calling InvokeNearestFogViewToChange; otherwise two mutually linked cells
// would call each other without end.
void FogView::CheckTextureByNeighboursState() {
  CheckTextureIndex();
  ChangeTexture();
}

// Disabled neighbours re-pick as well, so their stored pick is current.
void FogView::InvokeNearestFogViewToChange() {
  for (const dreeve::Ref<FogView>* link : {&TFog, &BFog, &LFog, &RFog, &TRFog, &TLFog, &BRFog, &BLFog})
    if (FogView* neighbour = link->Get()) neighbour->CheckTextureByNeighboursState();
}

void FogView::SetFogLocked(bool /*locked*/) {}

void FogView::FindNeighbours(const std::vector<FogView*>& /*fogs*/, float /*tileSize*/) {}

void FogView::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<FogView>("FogView")
      .Field("DebugFlag", &FogView::DebugFlag)
      .Field("fogRenderer", &FogView::fogRenderer)
      .Field("textures", &FogView::textures)
      .Field("viewObject", &FogView::viewObject)
      .Field("TFog", &FogView::TFog)
      .Field("BFog", &FogView::BFog)
      .Field("LFog", &FogView::LFog)
      .Field("RFog", &FogView::RFog)
      .Field("TLFog", &FogView::TLFog)
      .Field("BLFog", &FogView::BLFog)
      .Field("TRFog", &FogView::TRFog)
      .Field("BRFog", &FogView::BRFog)
      .Method("SetEnabled", &FogView::SetEnabled)
      .Method("SetFogLocked", &FogView::SetFogLocked);
}

}  // namespace TolvarGames::TileMapSystem
