/*
 * Turns the keys of a content folder into loaded assets, template instances and scenes, counting
 * holds so that shared assets stay in memory while something still needs them. Open fills the
 * entry list and its index; LoadInternal then makes one slot per key, and Release empties it at
 * the last hold, passing the release on to the assets it referenced. Templates and scenes are
 * first built under an inactive holder, which checks them and loads what they refer to, and are
 * built again for real use. Asynchronous calls queue work that Update runs some frames later, on
 * the same paths as the blocking calls.
 */
#include "engine/content/ContentCatalog.h"

#include <algorithm>

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StrictJson.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace dreeve {

namespace {
// Also the file named in errors that belong to no single content file, such as an unknown key.
constexpr const char* kCatalogFile = "catalog.json";

// Gives the same words that Open accepts, so an error message speaks the catalog's own vocabulary.
std::string KindName(CatalogEntryKind kind) {
  switch (kind) {
    case CatalogEntryKind::Template:
      return "template";
    case CatalogEntryKind::Scene:
      return "scene";
    case CatalogEntryKind::Asset:
      return "asset";
  }
  return "asset";
}

// Content is edited by hand: a key given twice is an error at its path, not a value silently lost.
Json ParseContentText(const std::string& file, const std::string& text) {
  try {
    return StrictJson::Parse(text);
  } catch (const StrictJsonError& e) {
    // Text that cannot be parsed has no field to point at, so the path stays empty; other errors
    // keep the path of the offending field.
    if (e.Malformed()) throw ContentError(file, "", "malformed JSON: " + e.Message());
    throw ContentError(file, e.Path(), e.Message());
  }
}

// What stands where a content file should be, for the message that refuses it.
std::string KindOfFile(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::directory:
      return "a folder";
    case std::filesystem::file_type::fifo:
      return "a FIFO";
    case std::filesystem::file_type::character:
      return "a character device";
    case std::filesystem::file_type::block:
      return "a block device";
    case std::filesystem::file_type::socket:
      return "a socket";
    default:
      return "something other than a file";
  }
}

// A catalog file path must stay inside the content folder.
bool IsSafeRelativePath(const std::string& file) {
  if (file.empty()) return false;
  const std::filesystem::path p(file);
  // Three tests, because is_absolute alone is not enough: on Windows "C:x.json" has a root name
  // and "/x.json" a root directory, yet neither is absolute.
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  // Parts are compared whole: "a/../b.json" is refused even though it would end inside the folder,
  // while "a/..b.json" passes.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

// Holds an inactive object for the length of a dry build, so nothing built under it wakes.
class ValidationHolder {
 public:
  explicit ValidationHolder(const std::string& key) {
    object_ = GameObject::Create("[checking] " + key);
    object_->SetActive(false);
  }
  ~ValidationHolder() {
    // Destroys at once, not at the end of the frame, so the checked tree does not outlive the
    // check.
    if (object_) DestroyImmediate(object_.Get());
  }
  // A copy would make two holders destroy the same object.
  ValidationHolder(const ValidationHolder&) = delete;
  ValidationHolder& operator=(const ValidationHolder&) = delete;
  Transform* transform() const { return object_->transform(); }

 private:
  Ref<GameObject> object_;
};
}  // namespace

ContentCatalog::ContentCatalog() : registry_(&TypeRegistry::Global()) {}

ContentCatalog::~ContentCatalog() {
  // The queue is moved out first, so a cancellation that reaches back into queue_ cannot disturb
  // this loop.
  auto queue = std::move(queue_);
  for (auto& op : queue) op->Cancel();
  // Drops the records only; the instances themselves are not destroyed here.
  instances_.clear();
  // Assets go in reverse key order; none of them owns engine objects.
  loaded_.clear();
}

std::int64_t ContentCatalog::CurrentFrame() const {
  return Time::frameCount();
}

// Everything is read into locals and the members are replaced only at the end, so a catalog that
// fails halfway leaves the earlier one in use.
void ContentCatalog::Open(const std::filesystem::path& folder) {
  const std::string file = kCatalogFile;
  std::string error;
  auto text = Files::ReadAllText(folder / file, &error, {kMaxFileBytes, folder});
  if (!text) throw ContentError(file, "", "cannot read the catalog: " + error);
  const Json json = ParseContentText(file, *text);
  ReadContext ctx(*registry_, file);
  ctx.CheckKeys(json, {"entries"});
  const Json& list = ctx.Require(json, "entries");
  auto listScope = ctx.Enter("entries");
  if (!list.is_array()) ctx.Fail("expected a list of entries, got " + ReadContext::KindOf(list));
  std::vector<CatalogEntry> entries;
  std::map<std::string, std::size_t, std::less<>> index;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The scopes nest to form the error path: a bad kind in the third entry is reported at
    // entries[2].kind.
    auto scope = ctx.Enter(i);
    const Json& e = list[i];
    ctx.CheckKeys(e, {"key", "kind", "file", "labels"});
    CatalogEntry entry;
    entry.order = i;
    {
      auto s = ctx.Enter("key");
      ctx.Read(ctx.Require(e, "key"), entry.key);
      if (entry.key.empty()) ctx.Fail("empty key");
      // The index holds the entries read so far, so of two equal keys the later one is reported.
      if (index.count(entry.key) != 0) ctx.Fail("duplicate key '" + entry.key + "'");
    }
    {
      auto s = ctx.Enter("kind");
      std::string kind;
      ctx.Read(ctx.Require(e, "kind"), kind);
      if (kind == "template") {
        entry.kind = CatalogEntryKind::Template;
      } else if (kind == "scene") {
        entry.kind = CatalogEntryKind::Scene;
      } else if (kind == "asset") {
        entry.kind = CatalogEntryKind::Asset;
      } else {
        ctx.Fail("unknown kind '" + kind + "' (one of template, scene, asset)");
      }
    }
    {
      auto s = ctx.Enter("file");
      ctx.Read(ctx.Require(e, "file"), entry.file);
      if (!IsSafeRelativePath(entry.file)) ctx.Fail("the file must be a relative path inside the content folder");
      // The text is not enough: a link inside the folder (a file, or a folder linked to "/") may
      // lead anywhere.
      std::string outside;
      if (!Files::ResolvesInside(folder, folder / entry.file, &outside))
        ctx.Fail("the file must stay inside the content folder: " + outside);
      // With an error code, status does not throw; a failed query yields a status that does not
      // count as existing, so it ends in the missing file message below.
      std::error_code ec;
      const std::filesystem::file_status status = std::filesystem::status(folder / entry.file, ec);
      if (!std::filesystem::exists(status)) ctx.Fail("no file '" + entry.file + "'");
      if (!std::filesystem::is_regular_file(status))
        ctx.Fail("'" + entry.file + "' is " + KindOfFile(status.type()) + ", not a regular file");
    }
    ctx.ReadOptional(e, "labels", entry.labels);
    // The key must be indexed before the next line moves the entry away.
    index.emplace(entry.key, i);
    entries.push_back(std::move(entry));
  }
  // Nothing from here on reports bad content. Parsed documents are dropped because a key may now
  // name another file, while loaded_ and the instances are left alone.
  folder_ = folder;
  entries_ = std::move(entries);
  index_ = std::move(index);
  json_.clear();
  open_ = true;
}

// The pointer leads into entries_, so it is good only until the next successful Open. The index
// compares with std::less<>, which lets a string_view be looked up without building a string.
const CatalogEntry* ContentCatalog::FindEntry(std::string_view key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

std::vector<const CatalogEntry*> ContentCatalog::EntriesWithLabel(std::string_view label) const {
  std::vector<const CatalogEntry*> out;
  for (const auto& e : entries_)
    if (std::find(e.labels.begin(), e.labels.end(), label) != e.labels.end()) out.push_back(&e);
  return out;
}

const CatalogEntry* ContentCatalog::FirstScene() const {
  for (const auto& e : entries_)
    if (e.kind == CatalogEntryKind::Scene) return &e;
  return nullptr;
}

// With a context the error lands on the field that made the reference; without one it is reported
// against the catalog.
const CatalogEntry& ContentCatalog::RequireEntry(std::string_view key, const ReadContext* ctx) const {
  const CatalogEntry* entry = FindEntry(key);
  if (entry != nullptr) return *entry;
  const std::string message = "no catalog entry '" + std::string(key) + "'";
  if (ctx != nullptr) ctx->Fail(message);
  throw ContentError(kCatalogFile, "", message);
}

Json ContentCatalog::ParseFile(const std::string& file) const {
  std::string error;
  // Checked again on the file opened: a link may have been put in its place since the catalog
  // was opened.
  auto text = Files::ReadAllText(folder_ / file, &error, {kMaxFileBytes, folder_});
  if (!text) throw ContentError(file, "", "cannot read the file: " + error);
  return ParseContentText(file, *text);
}

// A file that fails to parse is not stored, so a later call reads it again. This cache is separate
// from loaded_ and takes no hold.
const Json& ContentCatalog::LoadJson(std::string_view key) {
  if (auto it = json_.find(key); it != json_.end()) return *it->second;
  const CatalogEntry& entry = RequireEntry(key, nullptr);
  auto doc = std::make_unique<Json>(ParseFile(entry.file));
  const Json& ref = *doc;
  json_.emplace(entry.key, std::move(doc));
  return ref;
}

// The asset may have been loaded under an earlier catalog that listed its key; if the present one
// does not, the catalog file is named instead.
ContentError ContentCatalog::WrongType(std::string_view key) const {
  const CatalogEntry* entry = FindEntry(key);
  return ContentError(entry != nullptr ? entry->file : kCatalogFile, "",
                      "'" + std::string(key) + "' is not of the type asked for");
}

// Rethrows the stored exception to get at its text. The returned message also goes into the failed
// operation, so the log and the operation agree.
std::string ContentCatalog::LogFailure(std::exception_ptr error) {
  std::string message;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "unknown failure";
  }
  Log::Error("[Content] " + message);
  return message;
}

// Each successful call adds one hold, which the caller must pass on or give back with Release. A
// loaded key is answered before the catalog is consulted, so it is found even if the current
// catalog no longer lists it.
ContentCatalog::Loaded& ContentCatalog::LoadInternal(std::string_view key, const ReadContext* ctx) {
  if (auto it = loaded_.find(key); it != loaded_.end()) {
    ++it->second.holds;
    return it->second;
  }
  const CatalogEntry& entry = RequireEntry(key, ctx);
  if (entry.kind == CatalogEntryKind::Scene) {
    const std::string message = "'" + entry.key + "' is a scene, not an asset";
    if (ctx != nullptr) ctx->Fail(message);
    throw ContentError(kCatalogFile, "", message);
  }
  // Parsed before the slot is made, so an unreadable file leaves no slot behind.
  Json json = ParseFile(entry.file);
  // The slot exists before the fields are read, so that assets referring to each other in a
  // cycle find it (std::map keeps its address).
  Loaded& slot = loaded_[entry.key];
  slot.entry = &entry;
  slot.holds = 1;
  try {
    if (entry.kind == CatalogEntryKind::Template) {
      auto tpl = std::make_unique<Template>();
      // The JSON is moved into the template here; afterwards it must be read through Root().
      tpl->root_ = std::make_shared<const Json>(std::move(json));
      tpl->file_ = entry.file;
      tpl->key_ = entry.key;
      Template* raw = tpl.get();
      // The slot gets the asset before the dry build, so a reference leading back to this key
      // finds a template and not an empty slot.
      slot.asset = std::move(tpl);
      // A dry build checks every field and reference once and loads what the template needs.
      ContentLoader loader(*this, &slot.dependencies);
      // Locals are destroyed in reverse order: the holder takes the dry tree down while the batch
      // is still open.
      ConstructionBatch batch;
      ValidationHolder holder(entry.key);
      loader.BuildTemplate(raw->Root(), raw->File(), holder.transform());
      loader.ResolveAll();
    } else {
      ReadContext rc(*registry_, entry.file);
      rc.RequireObject(json);
      std::string typeName;
      {
        auto scope = rc.Enter("type");
        rc.Read(rc.Require(json, "type"), typeName);
        const TypeInfo* type = registry_->Find(typeName);
        if (type == nullptr) rc.Fail("unknown type '" + typeName + "'");
        // The kind test keeps out registered types that are not data assets, and makeAsset is
        // called just below, so it must not be empty.
        if (type->kind != TypeKind::Asset || !type->makeAsset) rc.Fail("'" + typeName + "' is not a data asset type");
        auto asset = type->makeAsset();
        asset->key_ = entry.key;
        asset->typeName_ = type->name;
        // Stored before its fields are read, so a cyclic reference gets the right address, though
        // the fields may still be unset.
        slot.asset = std::move(asset);
      }
      ContentLoader loader(*this, &slot.dependencies);
      loader.ReadAsset(*registry_->Find(typeName), *slot.asset, json, entry.file);
    }
    slot.ready = true;
  } catch (...) {
    // The slot leaves the map first, so a dependency that leads back to this key finds nothing to
    // release. The node keeps the failed asset alive until the loop is over.
    auto node = loaded_.extract(entry.key);
    for (auto& dep : node.mapped().dependencies) Release(dep.Get());
    throw;
  }
  return slot;
}

Asset* ContentCatalog::LoadAsset(std::string_view key) {
  return LoadInternal(key, nullptr).asset.get();
}

AsyncOperation<Asset*> ContentCatalog::LoadAssetAsync(std::string key) {
  return Start<Asset*>([this, key] { return LoadAsset(key); });
}

// All or nothing: each returned asset carries one hold. If A fits, B does not and C fails to load,
// B is released at once and A in the handler, so no hold is left.
std::vector<Asset*> ContentCatalog::LoadLabel(const std::string& label, const std::function<bool(Asset*)>& fits) {
  std::vector<Asset*> out;
  try {
    for (const CatalogEntry* e : EntriesWithLabel(label)) {
      // LoadAsset throws on a scene, so one scene sharing the label would fail the whole load.
      if (e->kind == CatalogEntryKind::Scene) continue;
      Asset* a = LoadAsset(e->key);
      if (fits(a)) {
        out.push_back(a);
      } else {
        Release(a);
      }
    }
  } catch (...) {
    for (Asset* a : out) Release(a);
    throw;
  }
  return out;
}

void ContentCatalog::Release(Asset* asset) {
  if (asset == nullptr) return;
  auto it = loaded_.find(asset->Key());
  // The address is compared as well as the key, so an asset that is not the one in the slot cannot
  // take a hold from it.
  if (it == loaded_.end() || it->second.asset.get() != asset) return;
  if (--it->second.holds > 0) return;
  Unload(it->first);
}

void ContentCatalog::Unload(const std::string& key) {
  auto node = loaded_.extract(key);
  if (node.empty()) return;
  // The asset dies before its dependencies are released, so a handle back to itself already reads
  // empty. If a dependency has two holds it drops to one and stays; at one hold it is unloaded in
  // turn.
  auto deps = std::move(node.mapped().dependencies);
  node.mapped().asset.reset();
  for (auto& dep : deps) Release(dep.Get());
}

int ContentCatalog::HoldCount(std::string_view key) const {
  auto it = loaded_.find(key);
  return it == loaded_.end() ? 0 : it->second.holds;
}

// Position and rotation are given together or both null; only position is tested before both are
// read.
GameObject* ContentCatalog::InstantiateInternal(std::string_view key, const Vector3* position,
                                                const Quaternion* rotation, Transform* parent) {
  Loaded& loaded = LoadInternal(key, nullptr);  // the instance's hold on its template
  auto* tpl = dynamic_cast<Template*>(loaded.asset.get());
  if (tpl == nullptr) {
    Release(loaded.asset.get());
    // The slot's entry may belong to a catalog opened before this one: name the current file.
    const CatalogEntry* entry = FindEntry(key);
    throw ContentError(entry != nullptr ? entry->file : kCatalogFile, "",
                       "'" + std::string(key) + "' is not a template");
  }
  const std::string templateKey = tpl->Key();
  Ref<GameObject> root;
  std::exception_ptr failure;
  {
    // Components wake when this batch closes at the end of the block, so the pose and the
    // references must be settled inside it.
    ConstructionBatch batch;
    try {
      // No dependency list is passed: loading the template already recorded what it refers to in
      // its slot.
      ContentLoader loader(*this, nullptr);
      GameObject* go = loader.BuildTemplate(tpl->Root(), tpl->File(), parent);
      root = go;
      if (position != nullptr) go->transform()->SetPositionAndRotation(*position, *rotation);
      loader.ResolveAll();
    } catch (...) {
      // The exception is kept and not let through, so the tree is destroyed and the batch closed
      // before the template's hold is given back.
      failure = std::current_exception();
      if (root) DestroyImmediate(root.Get());
    }
  }
  if (failure) {
    Release(tpl);
    std::rethrow_exception(failure);
  }
  // The record takes over the hold from LoadInternal. If the root is already gone, the next
  // PruneInstances drops the record and gives the hold back.
  instances_.push_back({root, templateKey});
  return root.Get();  // null if it destroyed itself while waking
}

GameObject* ContentCatalog::Instantiate(std::string_view key, const Vector3& position, const Quaternion& rotation,
                                        Transform* parent) {
  return InstantiateInternal(key, &position, &rotation, parent);
}

GameObject* ContentCatalog::Instantiate(std::string_view key, Transform* parent) {
  return InstantiateInternal(key, nullptr, nullptr, parent);
}

AsyncOperation<GameObject*> ContentCatalog::InstantiateAsync(std::string key, const Vector3& position,
                                                             const Quaternion& rotation, Transform* parent) {
  // The parent may be destroyed in the frames before the work runs, so it is kept as a Ref.
  // hadParent tells a lost parent from none asked for; without it the instance would quietly
  // become a root.
  Ref<Transform> parentRef(parent);
  const bool hadParent = parent != nullptr;
  return Start<GameObject*>([this, key, position, rotation, parentRef, hadParent]() -> GameObject* {
    if (hadParent && !parentRef)
      throw ContentError(kCatalogFile, "", "the parent for an instance of '" + key + "' was destroyed");
    return InstantiateInternal(key, &position, &rotation, parentRef.Get());
  });
}

AsyncOperation<GameObject*> ContentCatalog::InstantiateAsync(const AssetReference& reference, const Vector3& position,
                                                             const Quaternion& rotation, Transform* parent) {
  return InstantiateAsync(reference.key, position, rotation, parent);
}

// Lets go of instances destroyed by other means than ReleaseInstance. A key is listed once per
// lost instance, so three lost instances give back three holds; releasing waits until the erasure
// is finished.
void ContentCatalog::PruneInstances() {
  std::vector<std::string> gone;
  std::erase_if(instances_, [&](const Instance& i) {
    if (i.root && !i.root->IsDestroying()) return false;
    gone.push_back(i.templateKey);
    return true;
  });
  for (const auto& key : gone)
    if (auto it = loaded_.find(key); it != loaded_.end()) Release(it->second.asset.get());
}

bool ContentCatalog::ReleaseInstance(GameObject* instance) {
  if (instance == nullptr) return false;
  for (auto it = instances_.begin(); it != instances_.end(); ++it) {
    if (it->root.Get() != instance) continue;
    // Copied because the erase destroys the record. Erasing now also keeps PruneInstances from
    // giving the same hold back again.
    const std::string key = it->templateKey;
    instances_.erase(it);
    Destroy(instance);
    if (auto l = loaded_.find(key); l != loaded_.end()) Release(l->second.asset.get());
    return true;
  }
  return false;
}

// Only roots are compared, so a child inside an instance gives false.
bool ContentCatalog::IsInstance(const GameObject* object) const {
  if (object == nullptr) return false;
  for (const auto& i : instances_)
    if (i.root.Get() == object) return true;
  return false;
}

std::size_t ContentCatalog::InstanceCount() const {
  std::size_t n = 0;
  for (const auto& i : instances_)
    if (i.root) ++n;
  return n;
}

// Touches no loaded scene. On success the holds travel in the result for ActivateScene to store;
// on failure those already taken are given back.
ContentCatalog::PreparedScene ContentCatalog::PrepareScene(const std::string& key) {
  PreparedScene prepared;
  prepared.key = key;
  prepared.json = std::make_shared<Json>();
  try {
    const CatalogEntry& entry = RequireEntry(key, nullptr);
    if (entry.kind != CatalogEntryKind::Scene)
      throw ContentError(kCatalogFile, "", "'" + key + "' is a " + KindName(entry.kind) + ", not a scene");
    prepared.file = entry.file;
    *prepared.json = ParseFile(prepared.file);
    // A dry build under an inactive holder checks the whole scene and loads what it needs.
    ContentLoader loader(*this, &prepared.holds);
    ConstructionBatch batch;
    ValidationHolder holder(key);
    loader.BuildScene(*prepared.json, prepared.file, holder.transform());
    loader.ResolveAll();
  } catch (...) {
    for (auto& a : prepared.holds) Release(a.Get());
    throw;
  }
  return prepared;
}

Scene* ContentCatalog::ActivateScene(PreparedScene& prepared) {
  Engine& engine = Engine::Current();
  // Listed before the new scene is created, so that one is not among the scenes to unload, and
  // copied because unloading changes the engine's own list.
  std::vector<Scene*> old;
  for (Scene* scene : engine.Scenes())
    if (scene != &engine.DontDestroyOnLoadScene()) old.push_back(scene);
  Scene& scene = engine.CreateScene(prepared.key);
  engine.SetActiveScene(scene);
  for (Scene* o : old) {
    for (auto it = sceneHolds_.begin(); it != sceneHolds_.end(); ++it) {
      if (it->first != o) continue;
      // Moved out before the erase, which ends the iterator; hence the break. The new scene's
      // holds were taken in PrepareScene, so an asset used by both scenes drops from two holds to
      // one and stays loaded.
      auto assets = std::move(it->second);
      sceneHolds_.erase(it);
      for (auto& a : assets) Release(a.Get());
      break;
    }
    engine.UnloadScene(*o);
  }
  sceneHolds_.emplace_back(&scene, std::move(prepared.holds));
  std::exception_ptr failure;
  {
    ConstructionBatch batch;
    try {
      // Built again from the JSON already checked; the holds stored above keep its assets loaded.
      ContentLoader loader(*this, nullptr);
      loader.BuildScene(*prepared.json, prepared.file, nullptr);
      loader.ResolveAll();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
  return &scene;
}

Scene* ContentCatalog::LoadScene(const std::string& key) {
  PreparedScene prepared = PrepareScene(key);
  return ActivateScene(prepared);
}

AsyncOperation<Scene*> ContentCatalog::LoadSceneAsync(std::string key) {
  using State = AsyncOperation<Scene*>::State;
  auto state = std::make_shared<State>();
  state->startFrame = CurrentFrame();
  // The state owns its work, so a strong pointer in the lambda would keep both alive forever.
  std::weak_ptr<State> weak = state;
  // Runs in two steps, unlike Start: Update prepares the scene, and the end of that frame
  // activates it and completes the operation.
  state->work = [this, weak, key] {
    auto s = weak.lock();
    if (!s) return;
    auto prepared = std::make_shared<PreparedScene>();
    try {
      *prepared = PrepareScene(key);
    } catch (...) {
      FailOperation(*s, std::current_exception());
      return;
    }
    s->progress = 0.9f;
    // Activation at the end of the frame; the queue keeps the operation alive until then. A
    // catalog that goes away first has cancelled it: the activation then touches nothing.
    Engine::Current().QueueEndOfFrame([this, s, prepared] {
      if (s->done) return;
      Scene* scene = nullptr;
      try {
        scene = ActivateScene(*prepared);
      } catch (...) {
        FailOperation(*s, std::current_exception());
        return;
      }
      s->Succeed(scene);
    });
  };
  queue_.push_back(state);
  return AsyncOperation<Scene*>(state);
}

// Operations run in the order they were started. With a latency of 1, one started in frame 10 is
// not due then (0 is less than 1) but is in frame 11; with 3, in frame 13.
void ContentCatalog::Update() {
  PruneInstances();
  const std::int64_t frame = CurrentFrame();
  std::vector<std::shared_ptr<detail::OperationCore>> due, waiting;
  for (auto& op : queue_) {
    if (op->done) continue;
    if (frame - op->startFrame >= latencyFrames_) {
      due.push_back(op);
    } else {
      waiting.push_back(op);
    }
  }
  // Set before the work runs, so an operation started by that work joins the new queue and waits
  // for a later update.
  queue_ = std::move(waiting);
  for (auto& op : due) op->RunNow();
}

}  // namespace dreeve
