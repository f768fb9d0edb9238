#pragma once

namespace dreeve {

class Registries;

/// Registers the effects' content types (after the UI's, whose Material and Sprite these fields
/// use): the components MeshRenderer, SpriteRenderer, TrailRenderer (with the base Renderer),
/// ParticleSystem, TimelinePlayer, Camera and VirtualCamera, and the asset TimelineAsset.
void RegisterFx(Registries& registries);

}  // namespace dreeve
