/*
 * Makes objects through the content catalog, injects their components and keeps a handle of each,
 * so that disposal can release them. The asynchronous and the direct path end in the same order: a
 * null result stops them, then comes the optional injection, then the handle is stored. One
 * cancellation source covers the asynchronous waits, and disposal cancels it before it releases
 * the kept instances.
 */
#include "game/foundation/injection/InjectableFactory.h"

#include <exception>
#include <utility>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/tasks/CompletionSource.h"

namespace Foundation {
namespace {

dreeve::ContentCatalog& Catalog() {
  return dreeve::ContentCatalog::Current();
}

// An instantiation whose waiter was cancelled still completes; its instance must not stay behind.
dreeve::Task<> ReleaseWhenArrived(dreeve::AsyncOperation<dreeve::GameObject*> operation) {
  dreeve::GameObject* instance = nullptr;
  try {
    instance = co_await operation;
  } catch (const std::exception&) {
    co_return;  // a failed instantiation left nothing (the catalog logged it)
  }
  if (instance != nullptr) Catalog().ReleaseInstance(instance);
}

}  // namespace

InjectableFactory::~InjectableFactory() {
  Dispose();
}

dreeve::Task<dreeve::GameObject*> InjectableFactory::InstantiateAsync(std::string key, dreeve::Vector3 position,
                                                                      dreeve::Quaternion rotation, bool autoInject) {
  // The token is held in the frame, so after a wait it can be tested without reading a member of a
  // factory that may be gone by then.
  const dreeve::CancellationToken token = cancellationTokenSource.Token();
  auto operation = Catalog().InstantiateAsync(std::move(key), position, rotation);
  {
    // Arrival and cancellation race to settle this source, and the Try forms leave the loser
    // without effect. It is declared before both registrations, so it is destroyed after them;
    // their callbacks refer to it.
    dreeve::CompletionSource<> arrived;
    auto onArrived = operation.OnCompleted([&arrived](const auto&) { arrived.TrySetResult(); });
    auto onCanceled = token.Register([&arrived] { arrived.TrySetCanceled(); });
    try {
      co_await arrived;
    } catch (const dreeve::OperationCanceledException&) {
      // The detached routine gets its own copy of the operation and uses no factory member, since
      // the factory may be destroyed before the instance arrives.
      ReleaseWhenArrived(operation).Forget();
      throw;
    }
  }
  if (operation.Status() == dreeve::AsyncOperationStatus::Failed)
    std::rethrow_exception(operation.OperationException());
  dreeve::GameObject* instance = operation.Result();
  // A cancellation that loses the race to the arrival throws nothing above, so the token is tested
  // again. The instance has no stored handle yet, so disposal cannot have released it.
  if (token.IsCancellationRequested()) {
    if (instance != nullptr) Catalog().ReleaseInstance(instance);
    co_return nullptr;
  }
  if (instance == nullptr) co_return nullptr;
  if (autoInject) InjectComponents(*instance);
  instancesCache.emplace_back(instance);
  co_return instance;
}

dreeve::GameObject* InjectableFactory::Instantiate(const std::string& key, const dreeve::Vector3& position,
                                                   const dreeve::Quaternion& rotation, bool autoInject) {
  dreeve::GameObject* instance = nullptr;
  try {
    instance = Catalog().Instantiate(key, position, rotation);
  } catch (const dreeve::ContentError& error) {
    dreeve::Log::Error(error.what());
    return nullptr;
  }
  if (instance == nullptr) return nullptr;
  if (autoInject) InjectComponents(*instance);
  instancesCache.emplace_back(instance);
  return instance;
}

void InjectableFactory::ReleaseInstance(dreeve::GameObject* instance) {
  if (instance != nullptr) Catalog().ReleaseInstance(instance);
}

void InjectableFactory::InjectComponents(dreeve::GameObject& instance) {
  std::vector<dreeve::Ref<TolvarGames::Utils::IInjectable>> nested;
  auto& list = injecting ? nested : injectableComponents;
  // Read before the flag is raised, so only the outermost call lowers it again, also when an
  // injection throws. If a nested call lowered it, the next nested one would refill the shared
  // list during the outer walk.
  const bool outer = !injecting;
  injecting = true;
  try {
    list.clear();
    // The handles are all collected before the first injection, so components that an injection
    // method adds are not visited by this walk.
    for (auto* component : instance.GetComponentsInChildren<TolvarGames::Utils::IInjectable>(false))
      list.emplace_back(component);
    for (const auto& component : list) {
      // A component destroyed by an earlier injection method is skipped.
      if (auto* object = dynamic_cast<dreeve::Object*>(component.Get())) objectResolver.Inject(*object);
    }
  } catch (...) {
    if (outer) injecting = false;
    throw;
  }
  if (outer) injecting = false;
}

void InjectableFactory::Dispose() {
  // Cancelling comes first, so a wait that resumes later finds its token cancelled and adds no
  // handle to the emptied cache.
  cancellationTokenSource.Cancel();
  ReleaseAll();
}

void InjectableFactory::ReleaseAll() {
  // Disposal may run when there is no current engine or catalog; then the handles are dropped and
  // nothing is released.
  dreeve::Engine* engine = dreeve::Engine::TryCurrent();
  auto* catalog = engine != nullptr ? engine->FindSystem<dreeve::ContentCatalog>() : nullptr;
  // Skips handles whose object is gone or is no longer an instance to the catalog.
  if (catalog != nullptr)
    for (const auto& handle : instancesCache)
      if (dreeve::GameObject* instance = handle.Get(); instance != nullptr && catalog->IsInstance(instance))
        catalog->ReleaseInstance(instance);
  instancesCache.clear();
}

}  // namespace Foundation
