#pragma once

namespace dreeve {

class Registries;

/// Registers the audio content types: the assets "AudioClip" ("length") and "AudioMixer"
/// ("groups", "exposedParameters"), and the component "AudioSource" ("clip", "loop", "volume",
/// "pitch", "playOnAwake"; methods "Play" and "Stop"). See docs/content.md.
void RegisterAudio(Registries& registries);

}  // namespace dreeve
