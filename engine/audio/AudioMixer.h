#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/ReadContext.h"
#include "engine/core/Object.h"

namespace dreeve {

class AudioMixer;
class TypeRegistry;

/// One group of a mixer: a node of the mixer's tree ("Master/Sounds"), with a volume in decibels.
/// Sources route their output to a group (`AudioSource::outputAudioMixerGroup`). Owned by its
/// mixer and deleted with it; keep a `Ref<AudioMixerGroup>` across frames.
class AudioMixerGroup final : public Object {
 public:
  /// The last part of the path ("Sounds").
  const std::string& name() const { return name_; }
  /// The whole path from the root group ("Master/Sounds").
  const std::string& path() const { return path_; }
  /// The mixer the group belongs to.
  AudioMixer& audioMixer() const { return *mixer_; }
  /// The group above this one, or null for a root group.
  AudioMixerGroup* parent() const { return parent_; }

  /// The volume as authored, in dB.
  float authoredVolume() const { return authoredVolume_; }
  /// The volume now, in dB (the authored one until an exposed parameter sets it).
  float volume() const { return volume_; }
  /// What a source routed here is heard at, in dB: this group's volume plus that of every group
  /// above it.
  float EffectiveVolume() const;

 private:
  friend class AudioMixer;
  // Only a mixer makes groups.
  struct MadeByMixer {};

 public:
  /// Made by `AudioMixer::AddGroup` only.
  AudioMixerGroup(MadeByMixer, AudioMixer& mixer, std::string path, AudioMixerGroup* parent, float volume);

 private:
  AudioMixer* mixer_;
  std::string path_, name_;
  AudioMixerGroup* parent_;  // owned by the same mixer
  float authoredVolume_, volume_;
};

/// A parameter of the mixer that code sets by name; it drives the volume of one group.
struct ExposedParameter {
  std::string name;
  AudioMixerGroup* group = nullptr;  ///< owned by the mixer
};

/// An audio mixer: a tree of groups by path, each with a volume in decibels, and exposed
/// parameters that set a group's volume by name. Headless: nothing is mixed; sources read the
/// volume of their group when they play and the play is recorded with it (AudioSystem). A data
/// asset owned by the content catalog; groups live as long as the mixer. Main thread only.
///
/// Content (a catalog entry of kind "asset"):
///   {"type": "AudioMixer",
///    "groups": [{"path": "Master", "volume": 0},                   path required; volume in dB,
///               {"path": "Master/Music"}, {"path": "Master/Sounds"}],   -80 to 20, default 0
///    "exposedParameters": [{"name": "MusicVolume", "group": "Master/Music"}]}
/// A group's parent path must be listed before it; paths and parameter names are unique; a
/// parameter names the whole path of its group. Both lists may be left out.
class AudioMixer final : public Asset {
 public:
  static constexpr float kMinVolume = -80.f;
  static constexpr float kMaxVolume = 20.f;

  AudioMixer() = default;

  /// Adds a group in code. `path` must be new, and its parent path ("Master" for "Master/Sounds")
  /// a group already; throws `std::invalid_argument` otherwise. The group lives as long as the mixer.
  AudioMixerGroup& AddGroup(std::string path, float volume = 0.f);
  /// Exposes `name` as the volume of the group at exactly `groupPath`; throws
  /// `std::invalid_argument` for a name already exposed or a path that is no group.
  void ExposeParameter(std::string name, std::string_view groupPath);

  /// The groups in the order they were declared (parents before children); valid while the mixer is.
  const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }
  const std::vector<ExposedParameter>& exposedParameters() const { return parameters_; }

  /// Every group whose path holds `subPath` as whole parts ("Sounds" and "Master/Sounds" both
  /// match "Master/Sounds", "Sound" does not), in declaration order. Empty for an empty sub-path.
  std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
  /// The first of them, or null; allocates nothing.
  AudioMixerGroup* FindMatchingGroup(std::string_view subPath) const;
  /// The group at exactly `path`, or null.
  AudioMixerGroup* FindGroup(std::string_view path) const;

  /// Sets the exposed parameter `name` (dB): its group's volume. False, changing nothing, when the
  /// mixer exposes no parameter of that name.
  bool SetFloat(std::string_view name, float value);
  /// The exposed parameter's value (its group's volume); false when there is no such parameter.
  bool GetFloat(std::string_view name, float& value) const;

  /// The content loader's reader (see the format above). Fails with a `ContentError` naming the
  /// file and the field ("groups[2].path: ...").
  void Read(const Json& json, ReadContext& ctx);

  static void RegisterContentTypes(TypeRegistry& registry);

 private:
  ExposedParameter* FindParameter(std::string_view name);
  const ExposedParameter* FindParameter(std::string_view name) const;

  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<ExposedParameter> parameters_;
};

}  // namespace dreeve
