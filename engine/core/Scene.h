#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dreeve {

class GameObject;

/// A loaded scene: a name and its root objects in order. Owned by the Engine.
class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  /// Root objects in order; valid for the current call.
  std::vector<GameObject*> RootObjects() const;
  int RootCount() const { return static_cast<int>(roots_.size() - vacantRoots_); }
  /// Root (active or not) with this name, or null.
  GameObject* FindRoot(std::string_view name) const;
  /// Object by "/"-path from a root, or by bare name anywhere in the scene; inactive included.
  GameObject* Find(std::string_view nameOrPath) const;
  bool IsLoaded() const { return loaded_; }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Engine;
  std::string name_;
  bool loaded_ = true;
  // While the engine unloads the scene, a destroyed root leaves its slot empty (erasing each
  // would move the rest once per root); the empty slots go in one pass when the unload ends.
  // Everything that walks the roots skips them.
  std::vector<std::unique_ptr<GameObject>> roots_;
  bool unloading_ = false;
  std::size_t vacantRoots_ = 0;
  std::size_t unloadCursor_ = 0;  // where the next root to go is expected
};

}  // namespace dreeve
