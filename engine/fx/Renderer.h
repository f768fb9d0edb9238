#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Material.h"

namespace dreeve {

class TypeRegistry;

/// Base of everything that draws in the world (meshes, sprites, trails). Headless, nothing is
/// drawn; the materials and their properties are kept for game code and tests to read.
///
/// Shared materials are assets the renderer only points at. The first call of `materials` (or
/// `material`) gives the renderer its own copy of each shared material, owned by the renderer and
/// destroyed with it; from then on the copies are also its shared materials, so changes to a copy
/// touch this renderer only.
class Renderer : public Component {
 public:
  ~Renderer() override;

  /// The shared materials in slot order; entries may be null (empty slot or a material gone).
  /// Valid for the current call.
  std::vector<Material*> sharedMaterials() const;
  /// Replaces the slots; the renderer keeps handles, not ownership. Drops copies made earlier.
  void SetSharedMaterials(const std::vector<Material*>& materials);
  /// First shared material, or null.
  Material* sharedMaterial() const;
  void SetSharedMaterial(Material* material) { SetSharedMaterials({material}); }

  /// This renderer's own copies, one per slot (made on first use; null for an empty slot).
  /// Valid for the current call; keep a `Ref<Material>` across frames.
  std::vector<Material*> materials();
  /// First own copy, or null when the renderer has no material.
  Material* material();

  static void RegisterContentTypes(TypeRegistry& registry);

 protected:
  Renderer() = default;

 private:
  bool Owns(const Material* m) const;

  std::vector<Ref<Material>> shared_;
  std::vector<std::unique_ptr<Material>> owned_;  // the copies made by `materials`
  bool instanced_ = false;
};

/// A renderer of a mesh.
class MeshRenderer final : public Renderer {
 public:
  static void RegisterContentTypes(TypeRegistry& registry);
};

}  // namespace dreeve
