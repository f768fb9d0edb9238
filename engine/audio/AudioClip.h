#pragma once

#include "engine/content/Asset.h"
#include "engine/content/ReadContext.h"

namespace dreeve {

class TypeRegistry;

/// A sound clip. Headless, it has no samples: only its length, which decides how long a source
/// plays it (`AudioSource::isPlaying`). A data asset owned by the content catalog (or by whoever
/// made it in code); sources and containers hold it as `Ref<AudioClip>`.
///
/// Content (a catalog entry of kind "asset"):
///   {"type": "AudioClip", "length": 0.25}     seconds at pitch 1, required, above 0
class AudioClip final : public Asset {
 public:
  AudioClip() = default;
  /// A clip made in code; `length` in seconds (0 or less plays for no time at all).
  explicit AudioClip(float length) : length_(length) {}

  /// Seconds the clip lasts at pitch 1.
  float length() const { return length_; }

  /// The content loader's reader: requires "length", a number above 0; fails with a `ContentError`
  /// naming the file and "length" otherwise.
  void Read(const Json& json, ReadContext& ctx);

  static void RegisterContentTypes(TypeRegistry& registry);

 private:
  float length_ = 0.f;
};

}  // namespace dreeve
