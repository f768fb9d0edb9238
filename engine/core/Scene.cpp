/*
 * Owns the root objects and looks them up by name or path. A path picks its root here and leaves
 * the rest to that root's transform, while a bare name searches the tree of each root in order.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace dreeve {

Scene::Scene(std::string name) : name_(std::move(name)) {}

// Roots go one at a time, from last to first.
Scene::~Scene() {
  while (!roots_.empty()) roots_.pop_back();
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_)
    if (r) out.push_back(r.get());
  return out;
}

GameObject* Scene::FindRoot(std::string_view name) const {
  for (const auto& r : roots_)
    if (r && r->Name() == name) return r.get();
  return nullptr;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
  if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  const auto slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    // "A/B/C" takes the first root named A and asks it for "B/C"; a later root also named A is not
    // tried.
    GameObject* root = FindRoot(nameOrPath.substr(0, slash));
    if (root == nullptr) return nullptr;
    Transform* t = root->transform()->Find(nameOrPath.substr(slash + 1));
    return t != nullptr ? t->gameObject() : nullptr;
  }
  GameObject* found = nullptr;
  for (const auto& r : roots_) {
    if (!r) continue;
    r->VisitTree(true, [&](const GameObject& go) {
      if (go.Name() == nameOrPath) found = const_cast<GameObject*>(&go);
      return found == nullptr;
    });
    if (found != nullptr) break;
  }
  return found;
}

}  // namespace dreeve
