#pragma once

namespace dreeve {

class TypeRegistry;

/// Registers the effects' content types on `registry`: the components MeshRenderer,
/// SpriteRenderer, TrailRenderer (with the base Renderer), ParticleSystem, TimelinePlayer, Camera
/// and VirtualCamera, and the asset TimelineAsset. The program's global registry gets them
/// automatically; tests that build their own registry call this (after `RegisterUIContentTypes`,
/// whose Material and Sprite these fields use).
void RegisterFxContentTypes(TypeRegistry& registry);

}  // namespace dreeve
