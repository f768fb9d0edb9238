#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/fx/Renderer.h"
#include "engine/ui/Texture.h"

namespace dreeve {
class GameObject;
class TypeRegistry;
}  // namespace dreeve

namespace TolvarGames::TileMapSystem {

/// The fog cell of one tile. While enabled (its tile closed or locked) it shows one of 12 pictures
/// at one of 4 turns, picked from which of its eight linked neighbours are enabled too, so that the
/// cells of neighbouring closed tiles join into one area. Switching a cell re-picks it and makes
/// each linked neighbour re-pick. The links are authored; with mutual links every cell ends on the
/// picture its final neighbourhood gives, whatever the order of switching.
class FogView : public dreeve::Component {
 public:
  /// A pick: the picture index (0 to 11) and the turn about Y in degrees (0, 90, 180 or -90).
  struct Pick {
    int textureIndex = 0;
    float rotationAngle = 0;
    bool operator==(const Pick&) const = default;
  };
  /// Which neighbours count as present, one bit each.
  enum Neighbour : unsigned {
    Top = 1u << 0,
    Bottom = 1u << 1,
    Left = 1u << 2,
    Right = 1u << 3,
    TopLeft = 1u << 4,
    TopRight = 1u << 5,
    BottomLeft = 1u << 6,
    BottomRight = 1u << 7,
  };

  bool DebugFlag = false;
  /// Draws the picture: its own material's main texture is replaced and its transform turned.
  dreeve::Ref<dreeve::Renderer> fogRenderer;
  /// The 12 pictures by index; a missing index shows no picture.
  std::vector<dreeve::Ref<dreeve::Texture>> textures;
  /// Shown while the cell is enabled.
  dreeve::Ref<dreeve::GameObject> viewObject;
  dreeve::Ref<FogView> TFog, BFog, LFog, RFog, TLFog, BLFog, TRFog, BRFog;

  bool Enabled() const { return enabled; }
  int TextureIndex() const { return textureIndex; }
  float RotationAngle() const { return rotationAngle; }

  /// The pick for a neighbourhood (bits of `Neighbour`); none where the cell keeps its picture (all
  /// four sides present with two or three diagonals).
  static std::optional<Pick> PickFor(unsigned neighbours);

  /// Switches the cell: the flag, the view object, its own pick (also when disabling) and then each
  /// live linked neighbour's pick (top, bottom, left, right, top-right, top-left, bottom-right,
  /// bottom-left).
  void SetEnabled(bool active);
  /// Picks from the linked neighbours by the rule table (keeps the pick where the table says so).
  void CheckTextureIndex();
  /// Shows the pick: the renderer's own material's main texture and its local turn about Y.
  void ChangeTexture();
  void CheckTextureByNeighboursState();
  void InvokeNearestFogViewToChange();
  /// A locked tile's fog looks like a closed tile's: does nothing.
  void SetFogLocked(bool locked);
  /// The links stay as authored: does nothing.
  void FindNeighbours(const std::vector<FogView*>& fogs, float tileSize);

  /// A link that is set, alive and enabled.
  static bool ExistsAndEnabledFog(const FogView* fogView);
  static bool DontExistsOrDisabledFog(const FogView* fogView) { return !ExistsAndEnabledFog(fogView); }
  /// The present neighbours now, as bits of `Neighbour`.
  unsigned NeighbourMask() const;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 private:
  bool enabled = false;
  int textureIndex = 0;
  float rotationAngle = 0;
};

}  // namespace TolvarGames::TileMapSystem
