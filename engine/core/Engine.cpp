/*
 * Drives frames over cached component lists and carries out the destruction of objects and scenes.
 * Changes to the scene raise a version number, and the lists catch up with it between phases, so a
 * hook may add or delete objects while a phase walks them. `Tick` advances the clock, walks the
 * phases, calls the systems around them and then empties the destroy queue. Queued, immediate and
 * scene-wide destruction all end in `DestroyNow`, which clears each lifecycle flag before its hook
 * so that a nested call does not run the hook twice. Engines nest like a stack through one static
 * slot.
 */
#include "engine/core/Engine.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LoggedCall.h"

namespace dreeve {
namespace {

// Returns the pointer by reference, so the constructor and destructor can replace it through the
// same function that lookups read.
Engine*& CurrentSlot() {
  static Engine* current = nullptr;
  return current;
}

// Children come before their parent, so a parent's hooks run after those of its whole subtree.
// Handles are stored because a hook may delete objects still waiting in the list.
void CollectPostOrder(GameObject* go, std::vector<Ref<GameObject>>& out) {
  for (const auto& ch : go->Children()) CollectPostOrder(ch.get(), out);
  out.emplace_back(go);
}

}  // namespace

// `previous_` takes the old slot value before the body overwrites it. The kept scene is created
// first and stays at the front, since new scenes are appended.
Engine::Engine() : previous_(CurrentSlot()) {
  CurrentSlot() = this;
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
  keptScene_ = scenes_.back().get();
  scenes_.push_back(std::make_unique<Scene>("Untitled"));
  activeScene_ = scenes_.back().get();
}

Engine::~Engine() {
  // Scene objects go first (their hooks may still talk to systems), then the systems, newest first.
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) DestroyRoots(**it);
  // Hooks of the roots may have queued further destroys; these run while the scenes that own the
  // objects still exist.
  ProcessDestroys();
  scenes_.clear();
  while (!systems_.empty()) systems_.pop_back();
  // The slot changes last, so system destructors can still reach this engine. Restoring
  // `previous_` relies on engines being destroyed in the reverse order of their construction.
  CurrentSlot() = previous_;
}

Engine& Engine::Current() {
  Engine* e = CurrentSlot();
  if (e == nullptr) throw std::logic_error("No engine is running");
  return *e;
}

Engine* Engine::TryCurrent() {
  return CurrentSlot();
}

// The reference stays valid when `scenes_` grows, because the vector holds pointers to separately
// allocated scenes.
Scene& Engine::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(std::move(name)));
  return *scenes_.back();
}

void Engine::UnloadScene(Scene& scene) {
  if (&scene == keptScene_) return;
  scene.loaded_ = false;
  DestroyRoots(scene);
  // The search comes after the hooks have run, because they may add or remove scenes and so
  // invalidate an earlier iterator.
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
  if (it == scenes_.end()) return;
  const bool wasActive = activeScene_ == &scene;
  scenes_.erase(it);
  if (wasActive) {
    activeScene_ = nullptr;
    // The loop has no break, so the last scene loaded wins: with kept, A, B and C loaded,
    // unloading the active A makes C active.
    for (const auto& s : scenes_)
      if (s.get() != keptScene_) activeScene_ = s.get();
    if (activeScene_ == nullptr) activeScene_ = &CreateScene("Untitled");
  }
  MarkStructureChanged();
}

std::vector<Scene*> Engine::Scenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) out.push_back(s.get());
  return out;
}

Scene* Engine::FindScene(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->Name() == name) return s.get();
  return nullptr;
}

// Two counters decide the work: a changed structure version forces a full rebuild, while a changed
// deletion count alone only filters the lists by id. `listsVersion_` starts at 0 and
// `structureVersion_` at 1, so the first call rebuilds.
void Engine::RefreshLists() {
  if (iterating_) return;
  if (listsVersion_ != structureVersion_) {
    RebuildLists();
    return;
  }
  // Something was deleted without the structure changing (an asset, or a component whose
  // removal was already seen): keep the lists, without the dead.
  const std::uint64_t deletions = Object::DeletionCount();
  if (deletions == listsDeletions_) return;
  auto dead = [](const PhaseEntry& e) { return !Object::IsAlive(e.id); };
  for (auto& list : phaseLists_) std::erase_if(list, dead);
  std::erase_if(unstarted_, dead);
  listsDeletions_ = deletions;
}

// Walks each scene with an explicit stack, pushing siblings in reverse so that they pop in order.
// For roots A and B, where A has children A1 and A2, the visits are A, A1, A2, B.
void Engine::RebuildLists() {
  all_.clear();
  for (auto& list : phaseLists_) list.clear();
  unstarted_.clear();
  std::vector<const GameObject*> stack;
  for (const auto& scene : scenes_) {
    for (auto r = scene->roots_.rbegin(); r != scene->roots_.rend(); ++r)
      if (*r) stack.push_back(r->get());
    while (!stack.empty()) {
      const GameObject* go = stack.back();
      stack.pop_back();
      for (const auto& owned : go->components_) {
        Component* c = owned.get();
        if (c == go->transform_) continue;
        all_.emplace_back(c);
        // The id is stored beside the pointer so that liveness can be tested without touching a
        // component that may be gone.
        const PhaseEntry entry{c, c->Id()};
        if (!c->started_) unstarted_.push_back(entry);
        for (int p = 0; p < kFramePhaseCount; ++p)
          if ((c->phases_ & PhaseBit(static_cast<FramePhase>(p))) != 0) phaseLists_[p].push_back(entry);
      }
      for (auto ch = go->children_.rbegin(); ch != go->children_.rend(); ++ch) stack.push_back(ch->get());
    }
  }
  listsVersion_ = structureVersion_;
  listsDeletions_ = Object::DeletionCount();
}

std::size_t Engine::ComponentCount() {
  RefreshLists();
  return all_.size();
}

std::size_t Engine::ComponentCount(FramePhase phase) {
  RefreshLists();
  return phaseLists_[static_cast<std::size_t>(phase)].size();
}

void Engine::ForEachLive(const std::function<void(Component&)>& fn) {
  // Copy: the callbacks may change the scene.
  RefreshLists();
  const std::vector<Ref<Component>> list = all_;
  for (const auto& ref : list) {
    Component* c = ref.Get();
    if (c != nullptr && c->live_ && !c->doomed_) LoggedCall([&] { fn(*c); });
  }
}

// `list` is a reference to one of the engine's own lists, so the refresh here updates it before
// the walk. Once a deletion is seen, `noneDeleted` stays false and each remaining entry is checked
// by id before its pointer is used.
template <class Ready, class Call>
void Engine::RunPhase(const std::vector<PhaseEntry>& list, Ready&& ready, Call&& call) {
  RefreshLists();
  // Makes a nested `RefreshLists` return at once. Otherwise a hook that calls `ComponentCount`
  // could rebuild the very list being walked.
  iterating_ = true;
  // Deletions only happen inside hooks, so the count is read again only after one has run.
  bool noneDeleted = Object::DeletionCount() == listsDeletions_;
  for (const PhaseEntry& entry : list) {
    if (!noneDeleted && !Object::IsAlive(entry.id)) continue;
    Component& c = *entry.component;
    if (!c.live_ || c.doomed_ || !ready(c)) continue;
    LoggedCall([&] { call(c); });
    noneDeleted = noneDeleted && Object::DeletionCount() == listsDeletions_;
  }
  iterating_ = false;
}

void Engine::RunStartPhase() {
  RefreshLists();
  iterating_ = true;
  // One pass both starts the ready and keeps, in order, those that wait for a later frame
  // (inactive, disabled): the list holds every waiting part of the scene, and a second walk over
  // it would cost as much again. An entry kept here and deleted later in the pass is dropped at
  // the next refresh, as any dead entry is.
  bool noneDeleted = Object::DeletionCount() == listsDeletions_;
  // `kept` is the next write position and does not pass `i`. With A waiting, B ready and C
  // waiting, A stays in slot 0, B starts, C moves to slot 1 and the list shrinks to two entries.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < unstarted_.size(); ++i) {
    const PhaseEntry entry = unstarted_[i];
    if (!noneDeleted && !Object::IsAlive(entry.id)) continue;
    Component& c = *entry.component;
    if (c.started_) continue;
    if (!c.live_ || c.doomed_) {
      unstarted_[kept++] = entry;
      continue;
    }
    // It leaves the list once started, also when its Start destroys it.
    LoggedCall([&] {
      // Set before the call, so the component already counts as started inside its own `Start` and
      // passes the `started` test of the phases that follow.
      c.started_ = true;
      c.Start();
    });
    noneDeleted = noneDeleted && Object::DeletionCount() == listsDeletions_;
  }
  unstarted_.resize(kept);
  iterating_ = false;
}

void Engine::Tick(float dt) {
  // Time does not run backwards; a negative frame time counts as zero, and the frame still runs.
  if (dt < 0) dt = 0;
  TimeState& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = dt;
  t.unscaledTime += dt;
  // Only game time is scaled: a `dt` of 0.1 with a time scale of 0.5 adds 0.05 to `time` and 0.1
  // to `unscaledTime`.
  t.deltaTime = dt * t.timeScale;
  t.time += t.deltaTime;
  auto started = [](const Component& c) { return c.started_; };
  auto& fixedList = phaseLists_[static_cast<std::size_t>(FramePhase::FixedUpdate)];
  auto& updateList = phaseLists_[static_cast<std::size_t>(FramePhase::Update)];
  auto& lateList = phaseLists_[static_cast<std::size_t>(FramePhase::LateUpdate)];

  // 1. Frame start.
  for (std::size_t i = 0; i < systems_.size(); ++i) LoggedCall([&] { systems_[i].system->FrameStart(); });

  // 2. Fixed steps.
  t.fixedAccumulator += t.deltaTime;
  const double step = Time::kFixedDeltaTime;
  // Runs as many steps as the saved time covers and carries the rest over: if the step were 0.02,
  // a total of 0.05 would give two steps and leave 0.01. The small tolerance lets a step run when
  // rounding leaves the total just short of it.
  while (t.fixedAccumulator >= step - 1e-9) {
    t.fixedAccumulator -= step;
    t.fixedTime += step;
    t.inFixedStep = true;
    RunPhase(fixedList, started, [](Component& c) { c.FixedUpdate(); });
    for (std::size_t i = 0; i < systems_.size(); ++i) LoggedCall([&] { systems_[i].system->FixedStep(); });
    t.inFixedStep = false;
  }

  // 3. Start, Update, update-step systems. The lists are only rebuilt between phases, so
  // components made during a phase join at the next one.
  RunStartPhase();
  RunPhase(updateList, started, [](Component& c) { c.Update(); });
  for (std::size_t i = 0; i < systems_.size(); ++i) LoggedCall([&] { systems_[i].system->Update(); });

  // 4. LateUpdate.
  RunPhase(lateList, started, [](Component& c) { c.LateUpdate(); });
  for (std::size_t i = 0; i < systems_.size(); ++i) LoggedCall([&] { systems_[i].system->LateUpdate(); });

  // 5. End of frame.
  for (std::size_t i = 0; i < systems_.size(); ++i) LoggedCall([&] { systems_[i].system->EndOfFrame(); });
  // Runs before the queued work, so that work sees the scene without the objects destroyed this
  // frame.
  ProcessDestroys();
  while (!endOfFrameQueue_.empty()) {
    // The queue is moved out because work may queue more. Such additions run in a further round of
    // this same frame, so work meant for a later frame must not requeue itself here.
    auto work = std::move(endOfFrameQueue_);
    endOfFrameQueue_.clear();
    for (auto& w : work) LoggedCall(w);
    ProcessDestroys();
  }
  for (std::size_t i = 0; i < systems_.size(); ++i) LoggedCall([&] { systems_[i].system->AfterEndOfFrame(); });
}

// Marking takes effect at once although deletion waits: phases skip a component as soon as
// `doomed_` is set. Queueing an object twice does no harm, since the second handle is empty once
// the object is gone.
void Engine::QueueDestroy(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    go->destroying_ = true;
    go->RefreshDestroying(true);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (c->gameObject_ != nullptr && c == c->gameObject_->transform_) {
      Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead", c);
      return;
    }
    c->destroying_ = true;
    c->doomed_ = true;
  }
  pendingDestroys_.emplace_back(object);
}

// Moves the whole hierarchy, not just `object`, because scenes own only roots. Nothing happens if
// the root is already in the kept scene.
void Engine::KeepAcrossLoads(GameObject* object) {
  GameObject* root = object->transform()->root()->gameObject();
  if (root->scene_ == keptScene_) return;
  auto& roots = root->scene_->roots_;
  auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == root; });
  if (it == roots.end()) return;
  auto owned = std::move(*it);
  roots.erase(it);
  keptScene_->roots_.push_back(std::move(owned));
  root->SetSceneRecursive(keptScene_);
  MarkStructureChanged();
}

void Engine::ProcessDestroys() {
  // Hooks may queue more destroys while a batch runs, so batches are taken until none is left.
  while (!pendingDestroys_.empty()) {
    auto list = std::move(pendingDestroys_);
    pendingDestroys_.clear();
    for (const auto& ref : list)
      if (Object* o = ref.Get()) DestroyNow(o);
  }
}

void Engine::DestroyNow(Object* object) {
  if (object == nullptr) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    go->destroying_ = true;
    go->RefreshDestroying(true);
    std::vector<Ref<GameObject>> order;
    CollectPostOrder(go, order);
    for (const auto& ref : order) {
      // The handle and the size are tested again on every round, because a hook may delete this
      // object or change its component list.
      for (std::size_t i = 0; ref && i < ref->components_.size(); ++i) {
        Component* c = ref->components_[i].get();
        if (c->live_) {
          c->live_ = false;
          c->OnDisable();
        }
      }
    }
    // A second pass, so every `OnDisable` in the subtree comes before the first `OnDestroy`.
    for (const auto& ref : order) {
      for (std::size_t i = 0; ref && i < ref->components_.size(); ++i) {
        Component* c = ref->components_[i].get();
        if (c->awoken_) {
          c->awoken_ = false;
          c->OnDestroy();
        }
      }
    }
    if (!Object::IsAlive(go->Id())) return;
    // A root of a scene being emptied leaves a null slot instead of being erased, which would
    // shift all later roots each time.
    if (go->parent_ == nullptr && go->scene_->unloading_) {
      VacateRoot(*go->scene_, go);
      MarkStructureChanged();
      return;
    }
    auto& list = go->parent_ != nullptr ? go->parent_->children_ : go->scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == go; });
    if (it != list.end()) {
      // Ownership is taken out and the slot erased before deletion, so destructors that reach the
      // list find it complete and without this object.
      std::unique_ptr<GameObject> owned = std::move(*it);
      list.erase(it);
      owned.reset();
    }
    MarkStructureChanged();
    return;
  }
  if (auto* c = dynamic_cast<Component*>(object)) {
    GameObject* go = c->gameObject_;
    if (go == nullptr || c == go->transform_) return;
    c->destroying_ = true;
    c->doomed_ = true;
    // Either hook may delete the component, so the handle is tested before each later use of `c`.
    Ref<Component> alive(c);
    if (c->live_) {
      c->live_ = false;
      c->OnDisable();
    }
    if (alive && c->awoken_) {
      c->awoken_ = false;
      c->OnDestroy();
    }
    if (!alive) return;
    auto& comps = go->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == c; });
    if (it != comps.end()) {
      std::unique_ptr<Component> owned = std::move(*it);
      comps.erase(it);
      owned.reset();
    }
    MarkStructureChanged();
  }
}

void Engine::DestroyRoots(Scene& scene) {
  // The roots there are now, in order, each destroyed as DestroyNow does (roots its hooks make go
  // with the scene). Handles, because a hook may destroy or move a root still to come.
  std::vector<Ref<GameObject>> roots;
  roots.reserve(scene.roots_.size());
  for (const auto& r : scene.roots_)
    if (r) roots.emplace_back(r.get());
  // A nested call for the same scene leaves the flag and the null slots to the outer call, which
  // may still be vacating roots.
  const bool wasUnloading = scene.unloading_;
  scene.unloading_ = true;
  scene.unloadCursor_ = 0;
  for (const auto& ref : roots) {
    GameObject* root = ref.Get();
    // Skips a root that a hook moved to another scene or gave a parent; it no longer belongs to
    // this scene's roots.
    if (root != nullptr && root->scene_ == &scene && root->parent_ == nullptr) DestroyNow(root);
  }
  scene.unloading_ = wasUnloading;
  if (wasUnloading) return;
  std::erase_if(scene.roots_, [](const auto& r) { return r == nullptr; });
  scene.vacantRoots_ = 0;
}

// Searches from the cursor and then wraps round, so roots destroyed in order are found at the
// first probe. With A, B and C, if A's hook destroys C first, the cursor becomes 3; A is then
// found by the wrapped search at 0 and the cursor becomes 1.
void Engine::VacateRoot(Scene& scene, GameObject* root) {
  auto& roots = scene.roots_;
  std::size_t at = roots.size();
  for (std::size_t i = scene.unloadCursor_; i < roots.size() && at == roots.size(); ++i)
    if (roots[i].get() == root) at = i;
  for (std::size_t i = 0; i < scene.unloadCursor_ && i < roots.size() && at == roots.size(); ++i)
    if (roots[i].get() == root) at = i;
  if (at == roots.size()) return;
  std::unique_ptr<GameObject> owned = std::move(roots[at]);
  ++scene.vacantRoots_;
  scene.unloadCursor_ = at + 1;
  // Deletion comes last, when the slot, the count and the cursor are already up to date for any
  // nested call.
  owned.reset();
}

void Engine::EndBatch() {
  if (--batchDepth_ > 0) return;
  // Only the outermost batch gets here. The roots are moved out because activation may open a new
  // batch that adds its own.
  auto roots = std::move(batchRoots_);
  batchRoots_.clear();
  std::function<void(GameObject*)> clear = [&](GameObject* go) {
    go->constructing_ = false;
    for (const auto& ch : go->children_) clear(ch.get());
  };
  // `constructing_` is cleared on all roots before any is activated, so hooks of the first root do
  // not meet others still under construction.
  for (const auto& r : roots)
    if (r) clear(r.Get());
  for (const auto& r : roots)
    if (r && r->activeInHierarchy() && !r->IsDestroying()) r->RunActivation();
}

void Engine::AddBatchRoot(GameObject* go) {
  batchRoots_.emplace_back(go);
}

// The state is stored first, so hooks that read `HasFocus` see the new value. It is not compared
// with the old one, so setting the same value again notifies again.
void Engine::SetFocus(bool focused) {
  focused_ = focused;
  ForEachLive([&](Component& c) { c.OnApplicationFocus(focused); });
  focusChanged_.Raise(focused);
}

void Engine::SetPause(bool paused) {
  paused_ = paused;
  ForEachLive([&](Component& c) { c.OnApplicationPause(paused); });
  pauseChanged_.Raise(paused);
}

void Engine::NotifyQuit() {
  if (quitNotified_) return;
  // Set before the hooks, so a nested call returns at once.
  quitNotified_ = true;
  quitRequested_ = true;
  ForEachLive([](Component& c) { c.OnApplicationQuit(); });
  quitting_.Raise();
}

// Throws `std::logic_error` when no engine is current, even for a null `object`, because the
// engine is looked up first.
void DestroyImmediate(Object* object) {
  Engine::Current().DestroyNow(object);
}

}  // namespace dreeve
