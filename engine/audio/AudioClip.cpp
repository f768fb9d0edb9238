#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/content/Json.h"
#include "engine/content/TypeRegistry.h"

namespace dreeve {

void AudioClip::Read(const Json& json, ReadContext& ctx) {
  const Json& value = ctx.Require(json, "length");
  auto scope = ctx.Enter("length");
  float length = 0.f;
  ctx.Read(value, length);
  // A clip of no length would end in the frame it starts, and a pooled source would come back
  // before anything was recorded as playing: an authoring mistake, not a sound.
  if (!std::isfinite(length) || length <= 0.f) ctx.Fail("expected a length in seconds above 0");
  length_ = length;
}

void AudioClip::RegisterContentTypes(TypeRegistry& registry) {
  registry.RegisterAsset<AudioClip>("AudioClip")
      .Reader({"length"}, [](AudioClip& clip, const Json& json, ReadContext& ctx) { clip.Read(json, ctx); });
}

}  // namespace dreeve
