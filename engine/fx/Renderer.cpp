/*
 * Keeps material slots that start out pointing at shared assets and replaces them with private
 * copies on the first request for own materials. Slots hold handles while owned_ holds the copies,
 * so sharedMaterials also returns the copies from then on.
 */
#include "engine/fx/Renderer.h"

#include <algorithm>

namespace dreeve {

Renderer::~Renderer() = default;

bool Renderer::Owns(const Material* m) const {
  return m != nullptr && std::any_of(owned_.begin(), owned_.end(), [m](const auto& o) { return o.get() == m; });
}

std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> out;
  out.reserve(shared_.size());
  for (const auto& m : shared_) out.push_back(m.Get());
  return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
  std::vector<Ref<Material>> next(materials.begin(), materials.end());
  shared_ = std::move(next);
  // Own copies stay only while a slot still shows them.
  std::erase_if(owned_, [this](const std::unique_ptr<Material>& m) {
    return std::none_of(shared_.begin(), shared_.end(), [&](const Ref<Material>& s) { return s.Get() == m.get(); });
  });
  // Lets the next materials call copy the newly set assets; copies still in a slot are recognised
  // by Owns and not copied again.
  instanced_ = false;
}

Material* Renderer::sharedMaterial() const {
  return shared_.empty() ? nullptr : shared_.front().Get();
}

std::vector<Material*> Renderer::materials() {
  if (!instanced_) {
    // Copies are made per slot: slots {A, A, null} become {A1, A2, null}.
    for (auto& slot : shared_) {
      Material* source = slot.Get();
      if (source == nullptr || Owns(source)) continue;
      owned_.push_back(Material::Instantiate(*source));
      slot = Ref<Material>(owned_.back().get());
    }
    instanced_ = true;
  }
  return sharedMaterials();
}

Material* Renderer::material() {
  const auto all = materials();
  return all.empty() ? nullptr : all.front();
}

}  // namespace dreeve
