/*
 * Keeps a tree of volume groups, addressed by paths such as "Master/Sounds", and lets callers
 * change a group's volume through exposed names. The mixer owns the groups in one flat list where
 * a parent comes before its children; the tree itself is made of parent pointers. Exposed
 * parameters hold a pointer to their group, so SetFloat and GetFloat work on the volume that
 * EffectiveVolume adds up. Read fills a second mixer through the same AddGroup and ExposeParameter
 * that code can call, then takes over its contents.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <stdexcept>

#include "engine/content/Json.h"
#include "engine/content/TypeRegistry.h"

namespace dreeve {
namespace {

// True when `subPath` appears in `path` as whole parts: bounded by the ends or by '/'.
bool HoldsParts(std::string_view path, std::string_view subPath) {
  // An empty text names no part, so it matches nothing.
  if (subPath.empty()) return false;
  // Goes on one character after a hit that is not a whole part. "Master" in "MasterSounds/Master"
  // is found at 0, where it ends before an "S", and then at 13, where it follows a '/' and reaches
  // the end.
  for (std::size_t at = path.find(subPath); at != std::string_view::npos; at = path.find(subPath, at + 1)) {
    const std::size_t end = at + subPath.size();
    const bool starts = at == 0 || path[at - 1] == '/';
    const bool ends = end == path.size() || path[end] == '/';
    if (starts && ends) return true;
  }
  return false;
}

// "Master/Sounds" gives "Master", and a path without '/' gives an empty view, which the callers
// take as having no parent. The view refers into the argument and must not outlive it.
std::string_view ParentPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

// Empty when the path is well formed, else what is wrong with it.
std::string PathProblem(std::string_view path) {
  // Tested first because front() and back() below need at least one character.
  if (path.empty()) return "expected the path of a group (\"Master/Sounds\")";
  if (path.front() == '/' || path.back() == '/' || path.find("//") != std::string_view::npos)
    return "a group path is names joined by '/', without empty parts";
  return {};
}

}  // namespace

AudioMixerGroup::AudioMixerGroup(MadeByMixer, AudioMixer& mixer, std::string path, AudioMixerGroup* parent,
                                 float volume)
    : mixer_(&mixer), path_(std::move(path)), parent_(parent), authoredVolume_(volume), volume_(volume) {
  // Uses the member, as the parameter was moved from in the initialiser list. The name is the last
  // part of the path, or the whole path for a group at the top.
  const std::size_t slash = path_.rfind('/');
  name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

// Volumes are in decibels, so they add up along the chain of parents: a group at -6 below one at
// -10 gives -16.
float AudioMixerGroup::EffectiveVolume() const {
  float sum = 0.f;
  for (const AudioMixerGroup* g = this; g != nullptr; g = g->parent_) sum += g->volume_;
  return sum;
}

// Throws before anything is changed, so a refused group leaves the mixer as it was. The volume is
// taken without a range check; Read does its own.
AudioMixerGroup& AudioMixer::AddGroup(std::string path, float volume) {
  if (const std::string problem = PathProblem(path); !problem.empty()) throw std::invalid_argument(problem);
  if (FindGroup(path) != nullptr) throw std::invalid_argument("the mixer has a group \"" + path + "\" already");
  AudioMixerGroup* parent = nullptr;
  if (const std::string_view parentPath = ParentPath(path); !parentPath.empty()) {
    // Requiring the parent first keeps parents ahead of children in the list and rules out cycles
    // in the parent chain.
    parent = FindGroup(parentPath);
    if (parent == nullptr)
      throw std::invalid_argument("the parent group \"" + std::string(parentPath) + "\" must come before \"" + path +
                                  "\"");
  }
  // Each group is allocated on its own, so the pointers held by children and exposed parameters
  // stay valid when the list grows.
  groups_.push_back(
      std::make_unique<AudioMixerGroup>(AudioMixerGroup::MadeByMixer{}, *this, std::move(path), parent, volume));
  return *groups_.back();
}

// Names are unique but groups are not: two names may expose the same group, and each then sees
// what is set through the other.
void AudioMixer::ExposeParameter(std::string name, std::string_view groupPath) {
  if (name.empty()) throw std::invalid_argument("an exposed parameter needs a name");
  if (FindParameter(name) != nullptr) throw std::invalid_argument("the mixer exposes \"" + name + "\" already");
  AudioMixerGroup* group = FindGroup(groupPath);
  if (group == nullptr) throw std::invalid_argument("the mixer has no group \"" + std::string(groupPath) + "\"");
  parameters_.push_back({std::move(name), group});
}

// Results come in the order the groups were added, with groups below a match included: "Sounds"
// finds both "Master/Sounds" and "Master/Sounds/Steps".
std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<AudioMixerGroup*> found;
  for (const auto& g : groups_)
    if (HoldsParts(g->path(), subPath)) found.push_back(g.get());
  return found;
}

// As a parent is added before its children, "Sounds" gives "Master/Sounds" rather than a group
// below it.
AudioMixerGroup* AudioMixer::FindMatchingGroup(std::string_view subPath) const {
  for (const auto& g : groups_)
    if (HoldsParts(g->path(), subPath)) return g.get();
  return nullptr;
}

// Compares the full path, unlike the matching functions above: "Sounds" does not find
// "Master/Sounds".
AudioMixerGroup* AudioMixer::FindGroup(std::string_view path) const {
  for (const auto& g : groups_)
    if (g->path() == path) return g.get();
  return nullptr;
}

ExposedParameter* AudioMixer::FindParameter(std::string_view name) {
  for (auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

const ExposedParameter* AudioMixer::FindParameter(std::string_view name) const {
  for (const auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

// Changes only the current volume; the authored one keeps the value given at construction. The
// value is stored as it is, without clamping, and an unknown name changes nothing.
bool AudioMixer::SetFloat(std::string_view name, float value) {
  ExposedParameter* parameter = FindParameter(name);
  if (parameter == nullptr) return false;
  parameter->group->volume_ = value;
  return true;
}

// On an unknown name `value` is left untouched, so callers have to look at the result.
bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  const ExposedParameter* parameter = FindParameter(name);
  if (parameter == nullptr) return false;
  value = parameter->group->volume_;
  return true;
}

// Checks beforehand what AddGroup and ExposeParameter would refuse, so that errors are reported
// through `ctx` with the path of the field instead of as std::invalid_argument. Both lists may be
// left out; the mixer then ends up without groups or parameters, whatever it held before.
void AudioMixer::Read(const Json& json, ReadContext& ctx) {
  // Built aside and swapped in, so that a failed read leaves the mixer as it was.
  AudioMixer read;
  if (auto list = json.find("groups"); list != json.end()) {
    auto scope = ctx.Enter("groups");
    if (!list->is_array()) ctx.Fail("expected a list of groups, got " + ReadContext::KindOf(*list));
    for (std::size_t i = 0; i < list->size(); ++i) {
      auto item = ctx.Enter(i);
      const Json& entry = (*list)[i];
      ctx.RequireObject(entry);
      ctx.CheckKeys(entry, {"path", "volume"});
      std::string path;
      {
        auto field = ctx.Enter("path");
        ctx.Read(ctx.Require(entry, "path"), path);
        if (const std::string problem = PathProblem(path); !problem.empty()) ctx.Fail(problem);
        if (read.FindGroup(path) != nullptr) ctx.Fail("a second group \"" + path + "\"");
        if (const std::string_view parent = ParentPath(path); !parent.empty() && read.FindGroup(parent) == nullptr)
          ctx.Fail("its parent group \"" + std::string(parent) + "\" must be listed before it");
      }
      float volume = 0.f;
      // Both bounds are accepted. The negated form also refuses NaN, for which every comparison is
      // false.
      if (ctx.ReadOptional(entry, "volume", volume) && !(volume >= kMinVolume && volume <= kMaxVolume)) {
        auto field = ctx.Enter("volume");
        ctx.Fail("expected a volume in dB from -80 to 20");
      }
      read.AddGroup(std::move(path), volume);
    }
  }
  // Comes after the groups, since each parameter is resolved against those just read.
  if (auto list = json.find("exposedParameters"); list != json.end()) {
    auto scope = ctx.Enter("exposedParameters");
    if (!list->is_array()) ctx.Fail("expected a list of exposed parameters, got " + ReadContext::KindOf(*list));
    for (std::size_t i = 0; i < list->size(); ++i) {
      auto item = ctx.Enter(i);
      const Json& entry = (*list)[i];
      ctx.RequireObject(entry);
      ctx.CheckKeys(entry, {"name", "group"});
      std::string name, group;
      {
        auto field = ctx.Enter("name");
        ctx.Read(ctx.Require(entry, "name"), name);
        if (name.empty()) ctx.Fail("expected the name of the parameter");
        if (read.FindParameter(name) != nullptr) ctx.Fail("a second parameter \"" + name + "\"");
      }
      {
        auto field = ctx.Enter("group");
        ctx.Read(ctx.Require(entry, "group"), group);
        if (read.FindGroup(group) == nullptr) ctx.Fail("no group has the path \"" + group + "\"");
      }
      read.ExposeParameter(std::move(name), group);
    }
  }
  // The groups keep pointing at the mixer that made them: move them over and re-home them.
  groups_ = std::move(read.groups_);
  // Moving the list moves the owning pointers and not the groups, so the group pointers in the
  // parameters still hold. The groups this mixer had before are destroyed, and pointers to them
  // kept elsewhere end with them.
  parameters_ = std::move(read.parameters_);
  for (auto& g : groups_) g->mixer_ = this;
}

void AudioMixer::RegisterContentTypes(TypeRegistry& registry) {
  // These are the two keys Read looks up. It does not check the top-level keys itself, so a new
  // one has to be added here as well.
  registry.RegisterAsset<AudioMixer>("AudioMixer")
      .Reader({"groups", "exposedParameters"},
              [](AudioMixer& mixer, const Json& json, ReadContext& ctx) { mixer.Read(json, ctx); });
}

}  // namespace dreeve
