#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/Asset.h"
#include "engine/core/Math.h"
#include "engine/ui/Texture.h"

namespace dreeve {

class TypeRegistry;

/// A material: a shader name and named colour, float and texture properties. Headless, the
/// properties are only stored, so that game code and tests can read back what was set.
///
/// Properties are addressed by name or by the process-wide id of the name (`PropertyToID`), which
/// callers may look up once and keep. Reading a property that was never set gives the type's zero
/// (transparent black, 0, no texture); `HasProperty` tells the cases apart.
///
/// A shared material is an asset owned by the content catalog (or whoever made it in code); a
/// renderer's per-instance copies are owned by the renderer. Keep a `Ref<Material>` across frames.
///
/// Content: {"type": "Material", "shader": "Clouds", "colors": {"_Albedo_Color": [1, 1, 1, 1]},
///           "floats": {"_Rim_Power": 2}, "textures": {"_MainTex": {"asset": "Fog_0"}}}
/// (every key optional; the shader is "Standard" by default).
class Material final : public Asset {
 public:
  Material() = default;
  explicit Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}

  /// Id of a property name, the same for the whole process. Main thread only.
  static int PropertyToID(std::string_view name);
  /// The name of an id made by `PropertyToID`, or empty for an unknown id.
  static std::string PropertyName(int id);

  /// A copy of `source`: its shader and every property. The copy has no catalog key.
  static std::unique_ptr<Material> Instantiate(const Material& source);

  const std::string& shaderName() const { return shaderName_; }

  void SetColor(int id, const Color& value) { colors_[id] = value; }
  void SetColor(std::string_view name, const Color& value) { SetColor(PropertyToID(name), value); }
  Color GetColor(int id) const;
  Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }

  void SetFloat(int id, float value) { floats_[id] = value; }
  void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }

  /// `texture` may be null (clears the slot's picture but keeps the property).
  void SetTexture(int id, Texture* texture) { textures_[id] = Ref<Texture>(texture); }
  void SetTexture(std::string_view name, Texture* texture) { SetTexture(PropertyToID(name), texture); }
  /// The texture, or null when none is set or it is gone.
  Texture* GetTexture(int id) const;
  Texture* GetTexture(std::string_view name) const { return GetTexture(PropertyToID(name)); }

  /// True once a colour, float or texture was set under this property.
  bool HasProperty(int id) const;
  bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }

  /// The "_Color" and "_MainTex" properties.
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& value) { SetColor("_Color", value); }
  Texture* mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }

  static void RegisterContentTypes(TypeRegistry& registry);

 private:
  std::string shaderName_ = "Standard";
  std::map<int, Color> colors_;
  std::map<int, float> floats_;
  std::map<int, Ref<Texture>> textures_;
};

}  // namespace dreeve
