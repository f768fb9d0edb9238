/*
 * Turns a list of registrations into the live services of a scope. Build moves the list into a
 * container, whose constructor indexes it by type and whose BuildNow injects instances, constructs
 * entry points and runs callbacks in list order. A lookup goes through Find to Get, which creates
 * a lazy instance once, or on to the parent on a miss. Dispose ends alive_, which children and
 * scheduled starts watch, then walks created_ backwards.
 */
#include "engine/di/Container.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoggedCall.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/EntryPointScheduler.h"
#include "engine/di/IInjectable.h"
#include "engine/di/ResolveError.h"

namespace dreeve {

using detail::Registration;

std::unique_ptr<Container> ContainerBuilder::Build(Container* parent) {
  auto container = std::make_unique<Container>(Container::BuildKey{}, std::move(regs_), parent, *injection_);
  regs_.clear();
  try {
    container->BuildNow();
  } catch (...) {
    container->Dispose();
    throw;
  }
  return container;
}

Container::Container(BuildKey, std::vector<std::unique_ptr<Registration>> regs, Container* parent,
                     const InjectionRegistry& injection)
    : regs_(std::move(regs)), parent_(parent), injection_(&injection) {
  // Parent() returns parent_ only while this token is alive, so a parent disposed later drops out
  // of lookups. A parent already disposed has no alive_ to take a token from.
  if (parent != nullptr && parent->alive_) parentAlive_ = parent->alive_->Token();
  // A later registration of the same type replaces an earlier one.
  for (auto& r : regs_) {
    if (r->kind == Registration::Kind::BuildCallback) continue;
    if (!r->asCalled || r->asSelf) byType_[r->impl] = {r.get(), r->selfCast};
    for (auto& [type, cast] : r->as) byType_[type] = {r.get(), cast};
  }
}

Container::~Container() {
  Dispose();
}

void Container::BuildNow() {
  std::vector<IStartable*> starts;
  for (auto& r : regs_) {
    if (r->kind == Registration::Kind::Instance) {
      // An engine object destroyed between registration and build must not be touched.
      if (r->asObject && !Object::IsAlive(r->instanceId))
        throw ResolveError("The registered instance of " + r->implName + " was destroyed");
      r->injectInstance(r->instance, *this);
    } else if (r->kind == Registration::Kind::EntryPoint) {
      void* p = Get(*r);
      if (r->startable) starts.push_back(r->startable(p));
    } else if (r->kind == Registration::Kind::BuildCallback) {
      r->buildCallback(*this);
    }
  }
  // Reached only after the whole loop, so a build that throws leaves no starts queued. Without a
  // current engine the entry points are constructed but not scheduled.
  if (Engine* engine = Engine::TryCurrent()) {
    auto& scheduler = engine->System<EntryPointScheduler>();
    for (IStartable* s : starts) scheduler.Schedule(alive_->Token(), s);
  }
}

void Container::Dispose() {
  if (disposed_) return;
  // Set before the Dispose calls below, so a service that disposes this container again during
  // teardown returns at once, and one that resolves another service from it gets a ResolveError.
  disposed_ = true;
  alive_.reset();
  // A dependency is recorded before what needs it: if A takes B, created_ holds B, A, so A is
  // disposed first, while B still exists.
  for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
    if (!it->first->disposable) continue;
    LoggedCall([&] { it->first->disposable(it->second->ptr)->Dispose(); },
               [&] { return "[DI] Disposing " + it->first->implName + " failed"; });
  }
  while (!created_.empty()) created_.pop_back();
  // Instances handed over while configuring go last, latest first.
  while (!regs_.empty()) regs_.pop_back();
  byType_.clear();
}

void* Container::Get(Registration& r) {
  if (r.kind == Registration::Kind::Instance) {
    if (r.asObject && !Object::IsAlive(r.instanceId))
      throw ResolveError("The registered instance of " + r.implName + " was destroyed");
    return r.instance;
  }
  if (r.created != nullptr) return r.created;
  // If A needs B and B needs A, the second Get for A finds the flag set and throws instead of
  // recursing without end.
  if (r.creating) throw ResolveError("Circular dependency: " + r.implName + " needs itself while it is being created");
  r.creating = true;
  std::unique_ptr<detail::Holder> holder;
  try {
    holder = r.create(*this);
  } catch (...) {
    // Cleared so that a later resolution tries again rather than reporting a circular dependency.
    r.creating = false;
    throw;
  }
  r.creating = false;
  if (disposed_) throw ResolveError("The container was disposed while " + r.implName + " was being created");
  r.created = holder->ptr;
  created_.emplace_back(&r, std::move(holder));
  return r.created;
}

Registration* Container::Find(const std::type_info& type, const std::function<void*(void*)>** cast) {
  auto it = byType_.find(std::type_index(type));
  if (it == byType_.end()) return nullptr;
  *cast = &it->second.second;
  return it->second.first;
}

void* Container::TryResolveType(const std::type_info& type) {
  if (std::type_index(type) == std::type_index(typeid(IObjectResolver))) return static_cast<IObjectResolver*>(this);
  if (disposed_) throw ResolveError("Resolving " + ResolveError::TypeName(type) + " from a disposed container");
  const std::function<void*(void*)>* cast = nullptr;
  if (Registration* r = Find(type, &cast)) return (*cast)(Get(*r));
  // The parent creates its services with itself as the resolver, so they do not see this child's
  // registrations.
  if (Container* parent = Parent()) return parent->TryResolveType(type);
  return nullptr;
}

void* Container::FindCreatedType(const std::type_info& type) {
  if (disposed_) return nullptr;
  const std::function<void*(void*)>* cast = nullptr;
  if (Registration* r = Find(type, &cast)) {
    // Reads the stored pointer instead of calling Get, so nothing is created. A type registered
    // here but not yet made gives null without asking the parent.
    void* made = r->kind == Registration::Kind::Instance ? r->instance : r->created;
    if (made == nullptr) return nullptr;
    if (r->asObject && !Object::IsAlive(r->instanceId)) return nullptr;
    return (*cast)(made);
  }
  if (Container* parent = Parent()) return parent->FindCreatedType(type);
  return nullptr;
}

void* Container::ResolveType(const std::type_info& type) {
  void* p = TryResolveType(type);
  if (p == nullptr) throw ResolveError("No registration for " + ResolveError::TypeName(type));
  return p;
}

void Container::Inject(Object& object) {
  injection_->Inject(object, *this);
}

void Container::InjectPlain(const std::type_info& type, void* object) {
  injection_->InjectPlain(type, object, *this);
}

void Container::InjectGameObject(GameObject& root) {
  Ref<GameObject> alive(&root);
  // Collected first: an injection method may add objects or components.
  std::vector<Ref<Component>> list;
  for (Component* c : root.GetComponentsInChildren<Component>(true)) list.emplace_back(c);
  // An earlier injection may destroy a later component; its Ref then gives null and it is skipped.
  for (auto& c : list)
    if (Component* component = c.Get()) Inject(*component);
}

void Container::InjectInjectables(GameObject& root) {
  std::vector<Ref<Component>> list;
  for (IInjectable* i : root.GetComponentsInChildren<IInjectable>(false))
    if (auto* c = dynamic_cast<Component*>(i)) list.emplace_back(c);
  for (auto& c : list)
    if (Component* component = c.Get()) Inject(*component);
}

}  // namespace dreeve
