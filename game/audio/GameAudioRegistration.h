#pragma once

namespace dreeve {
class Registries;
}

namespace Audio {

/// Registers the game's audio after the engine's (`dreeve::RegisterAudio`): the asset
/// "SoundContainer" and the component "PlayOneShotSound" (method "PlayOneShot"), with the
/// injection method of `PlayOneShotSound`. See docs/content.md.
void RegisterGameAudio(dreeve::Registries& registries);

}  // namespace Audio
