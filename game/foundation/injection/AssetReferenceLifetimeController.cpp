/*
 * Keeps one instance slot consistent while instantiation is asynchronous. Create marks the slot
 * taken and numbers its request; when the instance arrives, the flag and number decide whether it
 * is stored or released. Destroy clears the flag, which also calls off a request still waiting.
 */
#include "game/foundation/injection/AssetReferenceLifetimeController.h"

#include "engine/content/ContentCatalog.h"

namespace Foundation {
namespace {

// Tolerates a missing engine or catalog, in which case nothing is released; the destructor also
// comes through here.
void ReleaseIfCatalogLives(dreeve::GameObject* instance) {
  dreeve::Engine* engine = dreeve::Engine::TryCurrent();
  auto* catalog = engine != nullptr ? engine->FindSystem<dreeve::ContentCatalog>() : nullptr;
  if (catalog != nullptr && instance != nullptr) catalog->ReleaseInstance(instance);
}

}  // namespace

AssetReferenceLifetimeController::~AssetReferenceLifetimeController() {
  Destroy();
}

dreeve::Task<> AssetReferenceLifetimeController::Create(dreeve::Vector3 position, dreeve::Quaternion rotation,
                                                        dreeve::Transform* parent) {
  if (state->isInstanceValid) return dreeve::CompletedTask();
  // Set before the wait, so a second Create during it returns at once.
  state->isInstanceValid = true;
  // The static coroutine gets the state and reference as its own copies and never uses the
  // controller itself.
  return CreateInto(state, ++state->request, assetReference, position, rotation, parent);
}

dreeve::Task<> AssetReferenceLifetimeController::CreateInto(std::shared_ptr<State> state, std::uint64_t request,
                                                            dreeve::AssetReference reference, dreeve::Vector3 position,
                                                            dreeve::Quaternion rotation, dreeve::Transform* parent) {
  // A request is current while no Destroy and no later Create came after it; one that is not
  // must neither keep its instance (the later one owns the slot) nor touch the state.
  const auto current = [&] { return state->isInstanceValid && state->request == request; };
  dreeve::GameObject* arrived = nullptr;
  try {
    arrived = co_await dreeve::ContentCatalog::Current().InstantiateAsync(reference, position, rotation, parent);
  } catch (...) {
    // A failed current request frees the slot for another Create; an outdated one must leave the
    // later request's flag alone.
    if (current()) state->isInstanceValid = false;
    throw;
  }
  // After Create, Destroy, Create, the first arrival finds the flag set but holds number 1 against
  // 2, so it is released.
  if (!current()) {
    ReleaseIfCatalogLives(arrived);
    co_return;
  }
  state->instance = arrived;
}

void AssetReferenceLifetimeController::Destroy() {
  if (!state->isInstanceValid) return;
  state->isInstanceValid = false;
  if (dreeve::GameObject* instance = state->instance.Get()) ReleaseIfCatalogLives(instance);
  state->instance = nullptr;
}

}  // namespace Foundation
