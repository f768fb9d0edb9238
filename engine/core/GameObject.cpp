/*
 * Builds and tears down the object tree, and decides when component hooks run. An object is linked
 * under its parent or the active scene before any hook runs, so hooks see a complete hierarchy.
 * `Attach` and `SetActive` run hooks at once for live objects; those still under construction only
 * record state, which `RunActivation` reads later. The `awoken_` and `live_` flags keep `Awake` to
 * one run and pair `OnEnable` with `OnDisable`. Hooks may destroy or deactivate what is being
 * walked, hence the repeated `Ref` and hierarchy checks.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LoggedCall.h"
#include "engine/core/Scene.h"

namespace dreeve {

// The Transform bypasses `Attach`, so it needs no engine and gets no hooks here; it is always the
// first component.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first, then components in reverse attachment order; handles to all of them read
  // empty once their destructors have run.
  while (!children_.empty()) children_.pop_back();
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Engine& engine = Engine::Current();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  const bool parentConstructing = parent != nullptr && parent->gameObject()->constructing_;
  // Children of an object under construction inherit its state, even when no batch is open.
  go->constructing_ = engine.InConstructionBatch() || parentConstructing;
  if (parent != nullptr) {
    GameObject* p = parent->gameObject();
    go->parent_ = p;
    go->scene_ = p->scene_;
    p->children_.push_back(std::move(owned));
  } else {
    go->scene_ = &engine.ActiveScene();
    go->scene_->roots_.push_back(std::move(owned));
  }
  if (parent != nullptr) go->transform_->doomed_ = go->parent_->IsDestroying();
  // Only the top of each new tree is registered. An object made in a batch under a live parent
  // counts as a top, though it is not a scene root.
  if (go->constructing_ && !parentConstructing) engine.AddBatchRoot(go);
  engine.MarkStructureChanged();
  return go;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* go = this; go != nullptr; go = go->parent_)
    if (!go->activeSelf_) return false;
  return true;
}

bool GameObject::IsDestroying() const {
  for (const GameObject* go = this; go != nullptr; go = go->parent_)
    if (go->destroying_) return true;
  return false;
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  // Caches the destroying state, so a component added to a doomed object is marked from the start.
  c->doomed_ = c->destroying_ || IsDestroying();
  components_.push_back(std::move(component));
  Engine::Current().MarkStructureChanged();
  if (LifecycleLive() && !IsDestroying() && activeInHierarchy()) {
    Ref<Component> alive(c);
    if (!c->awoken_) {
      // Set before the call, so a hook that toggles the object cannot start `Awake` a second time.
      c->awoken_ = true;
      c->Awake();
    }
    // `Awake` may have destroyed, disabled or already enabled the component, or deactivated the
    // object.
    if (alive && c->enabled_ && !c->live_ && activeInHierarchy()) {
      c->live_ = true;
      c->OnEnable();
    }
  }
  return c;
}

std::vector<Component*> GameObject::Components() const {
  std::vector<Component*> out;
  out.reserve(components_.size());
  for (const auto& c : components_) out.push_back(c.get());
  return out;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Hooks depend on the effective state, not the flag: under an inactive parent, `SetActive(true)`
  // gives false before and after, so nothing runs until the parent is activated.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool now = activeInHierarchy();
  if (!LifecycleLive() || IsDestroying()) return;
  if (!was && now) {
    RunActivation();
  } else if (was && !now) {
    RunDeactivation();
  }
}

void GameObject::RunActivation() {
  Ref<GameObject> self(this);
  // Index loops: hooks may add components or children while we walk.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // Rechecked for each component, because the previous one's hook may have ended or deactivated
    // this object.
    if (!self || !activeInHierarchy()) return;
    Component* c = components_[i].get();
    if (c == transform_ || c->destroying_) continue;
    Ref<Component> alive(c);
    if (!c->awoken_) {
      c->awoken_ = true;
      // Often at the end of a construction batch (a destructor): a throw must not escape.
      LoggedCall([c] { c->Awake(); });
    }
    if (alive && self && c->enabled_ && !c->live_ && activeInHierarchy()) {
      c->live_ = true;
      LoggedCall([c] { c->OnEnable(); });
    }
  }
  for (std::size_t i = 0; self && i < children_.size(); ++i) {
    GameObject* ch = children_[i].get();
    if (ch->activeSelf_ && !ch->constructing_ && !ch->destroying_) ch->RunActivation();
  }
}

void GameObject::RunDeactivation() {
  Ref<GameObject> self(this);
  for (std::size_t i = 0; self && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // `live_` is true only after an enable, so inactive children can be walked harmlessly.
    if (c->live_) {
      c->live_ = false;
      c->OnDisable();
    }
  }
  for (std::size_t i = 0; self && i < children_.size(); ++i) children_[i]->RunDeactivation();
}

// Recomputes the cache from the marks, so it can clear `doomed_` as well as set it.
void GameObject::RefreshDestroying(bool ancestorDestroying) {
  const bool marked = ancestorDestroying || destroying_;
  for (const auto& c : components_) c->doomed_ = marked || c->destroying_;
  for (const auto& ch : children_) ch->RefreshDestroying(marked);
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (const auto& ch : children_) ch->SetSceneRecursive(scene);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  Engine& engine = Engine::Current();
  std::string_view path = nameOrPath;
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  for (Scene* scene : engine.Scenes()) {
    GameObject* found = nullptr;
    if (path.find('/') != std::string_view::npos) {
      // "/Root/Child/Leaf" has lost its leading slash: "Root" picks the root, "Child/Leaf" is
      // searched below it. "/Root" has no slash left and matches by name at any depth.
      const auto slash = path.find('/');
      if (GameObject* root = scene->FindRoot(path.substr(0, slash))) {
        if (Transform* t = root->transform()->Find(path.substr(slash + 1))) found = t->gameObject();
      }
    } else {
      for (GameObject* root : scene->RootObjects()) {
        root->VisitTree(false, [&](const GameObject& go) {
          if (go.Name() == path) found = const_cast<GameObject*>(&go);
          return found == nullptr;
        });
        if (found != nullptr) break;
      }
    }
    // A path may lead to an inactive object; the search then moves on to the next scene.
    if (found != nullptr && found->activeInHierarchy()) return found;
  }
  return nullptr;
}

void Destroy(Object* object) {
  if (object != nullptr) Engine::Current().QueueDestroy(object);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object != nullptr) Engine::Current().KeepAcrossLoads(object);
}

ConstructionBatch::ConstructionBatch() {
  Engine::Current().BeginBatch();
}
ConstructionBatch::~ConstructionBatch() {
  Finish();
}
void ConstructionBatch::Finish() {
  if (finished_) return;
  // Set first, so the batch ends once even if activation reaches `Finish` again.
  finished_ = true;
  Engine::Current().EndBatch();
}

}  // namespace dreeve
