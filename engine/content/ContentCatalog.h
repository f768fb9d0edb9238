#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/AssetReference.h"
#include "engine/content/AsyncOperation.h"
#include "engine/content/CatalogEntry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ReadContext.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

namespace dreeve {

class GameObject;
class Scene;
class Transform;
class TypeRegistry;

/// The content catalog: every addressable entry of a content folder's "catalog.json" (templates,
/// scenes, data assets), loaded by key, by label (in catalog order) or through an asset
/// reference; templates instantiated; scenes loaded in single mode.
///
/// One per engine (`Engine::System<ContentCatalog>()`, or `ContentCatalog::Current()`); main
/// thread only. It owns every asset it loaded until the asset's loads are all released, and it
/// knows the instances it made. Bad content stops the load with a `ContentError` naming the file
/// and the field path: blocking calls throw it, asynchronous operations fail with it (and log it).
///
/// Asynchronous operations never complete in the frame that started them: the catalog does the
/// work and completes them at its update step (after the components' `Update`) once
/// `LatencyFrames()` frames have begun since the start (1 by default; tests may raise it).
class ContentCatalog final : public EngineSystem {
 public:
  static constexpr int kOrder = SystemOrder::Content;
  /// Largest content file read (the catalog, a template, a scene, a data asset).
  static constexpr std::uintmax_t kMaxFileBytes = 64ull << 20;

  ContentCatalog();
  ~ContentCatalog() override;

  /// The catalog of the current engine.
  static ContentCatalog& Current() { return Engine::Current().System<ContentCatalog>(); }

  /// Reads "<folder>/catalog.json". Throws `ContentError` on a missing or bad catalog (duplicate
  /// key, unknown kind, missing file, a file that leads outside the folder once its links are
  /// resolved). Replaces an earlier catalog; assets already loaded stay. Every file is read again
  /// under the same rules when it loads: a regular file of at most `kMaxFileBytes`, inside the
  /// folder.
  void Open(const std::filesystem::path& folder);
  bool IsOpen() const { return open_; }
  const std::filesystem::path& Folder() const { return folder_; }

  /// The registry that maps content type names to C++ types; `TypeRegistry::Global()` by default.
  /// It must outlive the catalog.
  void SetRegistry(const TypeRegistry& registry) { registry_ = &registry; }
  const TypeRegistry& Registry() const { return *registry_; }

  /// Frames between the start of an asynchronous operation and its completion (at least 1).
  void SetLatencyFrames(int frames) { latencyFrames_ = frames < 1 ? 1 : frames; }
  int LatencyFrames() const { return latencyFrames_; }

  // ---- Entries ----
  const std::vector<CatalogEntry>& Entries() const { return entries_; }
  const CatalogEntry* FindEntry(std::string_view key) const;
  /// Entries carrying `label`, in catalog order.
  std::vector<const CatalogEntry*> EntriesWithLabel(std::string_view label) const;
  /// The first entry of kind scene, in catalog order (the scene the program boots), or null.
  const CatalogEntry* FirstScene() const;

  // ---- Assets (data assets and templates) ----
  /// Loads (or finds loaded) the asset and holds it once more; blocks. Throws `ContentError`.
  Asset* LoadAsset(std::string_view key);
  /// Same, checking the asset's type; a wrong type throws `ContentError` (and holds nothing).
  template <class T>
  T* LoadAsset(std::string_view key) {
    Asset* asset = LoadAsset(key);
    if (auto* typed = dynamic_cast<T*>(asset)) return typed;
    Release(asset);
    throw WrongType(key);
  }
  AsyncOperation<Asset*> LoadAssetAsync(std::string key);
  template <class T>
  AsyncOperation<T*> LoadAssetAsync(std::string key) {
    return Start<T*>([this, key] { return LoadAsset<T>(key); });
  }
  template <class T>
  AsyncOperation<T*> LoadAssetAsync(const AssetReference& reference) {
    return LoadAssetAsync<T>(reference.key);
  }
  /// Loads every asset that carries `label`, in catalog order, holding each once. Typed: entries
  /// whose asset is not a T are released again and left out. One bad asset fails the whole load
  /// (the assets loaded before it are released).
  template <class T = Asset>
  AsyncOperation<std::vector<T*>> LoadAssetsAsync(std::string label) {
    return Start<std::vector<T*>>([this, label] {
      std::vector<T*> out;
      for (Asset* a : LoadLabel(label, [](Asset* a) { return dynamic_cast<T*>(a) != nullptr; }))
        out.push_back(dynamic_cast<T*>(a));
      return out;
    });
  }
  /// Gives back one hold of a loaded asset; at the last one the asset is unloaded (its handles
  /// read empty) and the assets it referenced are released. Unknown or null assets are ignored.
  void Release(Asset* asset);
  /// How many holds the asset with this key has (0 when not loaded).
  int HoldCount(std::string_view key) const;
  /// The parsed JSON of an entry's file, for systems with their own parser and for tools. The
  /// document lives as long as the catalog. Throws `ContentError` on an unknown key or bad JSON.
  const Json& LoadJson(std::string_view key);

  // ---- Instances ----
  /// Instantiates the template with this key as a root of the active scene (or under `parent`),
  /// its root placed at the world `position` and `rotation`; blocks. The whole tree exists and
  /// its references are set before its active components' `Awake`/`OnEnable` run, inside this
  /// call. Throws `ContentError` when the template cannot be loaded.
  GameObject* Instantiate(std::string_view key, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  /// Same, keeping the template's own local pose under `parent` (or as a root).
  GameObject* Instantiate(std::string_view key, Transform* parent = nullptr);
  AsyncOperation<GameObject*> InstantiateAsync(std::string key, const Vector3& position, const Quaternion& rotation,
                                               Transform* parent = nullptr);
  AsyncOperation<GameObject*> InstantiateAsync(const AssetReference& reference, const Vector3& position,
                                               const Quaternion& rotation, Transform* parent = nullptr);
  /// Destroys (at the end of the frame) an instance this catalog made and forgets it; returns
  /// false, doing nothing, for any other object.
  bool ReleaseInstance(GameObject* instance);
  /// True for a live instance root this catalog made and has not released.
  bool IsInstance(const GameObject* object) const;
  /// Live instances made and not released.
  std::size_t InstanceCount() const;

  // ---- Scenes ----
  /// Loads the scene with this key in single mode: at completion every loaded scene but the one
  /// kept across loads is unloaded, the new scene's objects are built (references set before any
  /// `Awake`), it becomes the active scene, its active components awake and enable, and then the
  /// operation completes (at the end of that frame; `Start` follows in the next update). A bad
  /// scene fails the operation and leaves the loaded scenes as they were.
  AsyncOperation<Scene*> LoadSceneAsync(std::string key);
  /// The blocking variant, for booting the first scene: the same steps at once, inside this call.
  /// Throws `ContentError` (a bad scene leaves the loaded scenes as they were).
  Scene* LoadScene(const std::string& key);

  void Update() override;

 private:
  friend class ContentLoader;
  struct Loaded {
    std::unique_ptr<Asset> asset;
    const CatalogEntry* entry = nullptr;
    int holds = 0;
    bool ready = false;  // fields read; false while a cyclic reference may still see it
    std::vector<Ref<Asset>> dependencies;
  };
  struct Instance {
    Ref<GameObject> root;
    std::string templateKey;
  };

  struct PreparedScene {
    std::string key, file;
    std::shared_ptr<Json> json;
    std::vector<Ref<Asset>> holds;
  };
  PreparedScene PrepareScene(const std::string& key);
  Scene* ActivateScene(PreparedScene& prepared);

  template <class T, class Work>
  AsyncOperation<T> Start(Work work) {
    auto state = std::make_shared<typename AsyncOperation<T>::State>();
    state->startFrame = CurrentFrame();
    std::weak_ptr<typename AsyncOperation<T>::State> weak = state;
    state->work = [this, weak, work = std::move(work)]() mutable {
      auto s = weak.lock();
      if (!s) return;
      T value{};
      try {
        value = work();
      } catch (...) {
        FailOperation(*s, std::current_exception());
        return;
      }
      s->Succeed(std::move(value));
    };
    queue_.push_back(state);
    return AsyncOperation<T>(state);
  }
  template <class T>
  void FailOperation(detail::OperationState<T>& state, std::exception_ptr error) {
    state.Fail(error, LogFailure(error));
  }
  static std::string LogFailure(std::exception_ptr error);
  ContentError WrongType(std::string_view key) const;
  std::int64_t CurrentFrame() const;

  const CatalogEntry& RequireEntry(std::string_view key, const ReadContext* ctx) const;
  Loaded& LoadInternal(std::string_view key, const ReadContext* ctx);
  std::vector<Asset*> LoadLabel(const std::string& label, const std::function<bool(Asset*)>& fits);
  void Unload(const std::string& key);
  GameObject* InstantiateInternal(std::string_view key, const Vector3* position, const Quaternion* rotation,
                                  Transform* parent);
  void PruneInstances();
  std::string ReadFile(const CatalogEntry& entry, const std::string& file) const;
  Json ParseFile(const std::string& file) const;

  bool open_ = false;
  std::filesystem::path folder_;
  const TypeRegistry* registry_;
  int latencyFrames_ = 1;
  std::vector<CatalogEntry> entries_;
  std::map<std::string, std::size_t, std::less<>> index_;
  std::map<std::string, Loaded, std::less<>> loaded_;
  std::map<std::string, std::unique_ptr<Json>, std::less<>> json_;
  std::vector<Instance> instances_;
  std::vector<std::shared_ptr<detail::OperationCore>> queue_;
  /// Assets held by each scene this catalog loaded, released when the scene goes.
  std::vector<std::pair<const Scene*, std::vector<Ref<Asset>>>> sceneHolds_;
  bool updating_ = false;
};

}  // namespace dreeve
