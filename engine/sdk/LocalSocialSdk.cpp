/*
 * Simulates an initialisation that finishes one frame after it is requested. `Initialize` stores
 * both callbacks in a shared `State` and starts a detached coroutine that holds only a weak
 * pointer to it. When the coroutine resumes, it applies the scripted outcome and runs the
 * init-complete callback. The hide callback runs only through `DeliverHide`.
 */
#include "engine/sdk/LocalSocialSdk.h"

#include "engine/core/Log.h"
#include "engine/core/LoggedCall.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Task.h"

namespace dreeve {

struct LocalSocialSdk::State {
  // Read by IsInitialized, which is const: the record of the call is not part of the SDK's state.
  mutable std::vector<std::string> calls;
  bool initialized = false;
  bool succeeds = true;
  int initializeCount = 0;
  int activationCount = 0;
  std::function<void()> onInitComplete;
  std::function<void(bool)> onHide;
};

namespace {

constexpr const char* kTag = "[SocialSdk] ";

// The initialisation's end, one frame later; it ends without effect when the stand-in is gone.
Task<> CompleteNextFrame(std::weak_ptr<LocalSocialSdk::State> weak);

}  // namespace

LocalSocialSdk::LocalSocialSdk() : state(std::make_shared<State>()) {}
LocalSocialSdk::~LocalSocialSdk() = default;

bool LocalSocialSdk::IsInitialized() const {
  state->calls.emplace_back("IsInitialized");
  Log::Info(std::string(kTag) + "IsInitialized -> " + (state->initialized ? "true" : "false"));
  return state->initialized;
}

void LocalSocialSdk::Initialize(std::function<void()> onInitComplete, std::function<void(bool)> onHide) {
  state->calls.emplace_back("Initialize");
  ++state->initializeCount;
  state->onInitComplete = std::move(onInitComplete);
  state->onHide = std::move(onHide);
  Log::Info(std::string(kTag) + "Initialize");
  // The task is detached, so nothing here waits for or cancels it; the shared state converts to a
  // weak pointer for the call.
  CompleteNextFrame(state).Forget();
}

void LocalSocialSdk::ReportAppActivation() {
  state->calls.emplace_back("ReportAppActivation");
  ++state->activationCount;
  Log::Info(std::string(kTag) + "ReportAppActivation");
}

void LocalSocialSdk::SetInitializedAlready(bool initialized) {
  state->initialized = initialized;
}

void LocalSocialSdk::SetInitializationSucceeds(bool succeeds) {
  state->succeeds = succeeds;
}

bool LocalSocialSdk::DeliverHide(bool isGameShown) {
  // Calling a copy keeps the running function alive if it starts another initialisation and so
  // replaces the stored one.
  std::function<void(bool)> onHide = state->onHide;
  if (!onHide) return false;
  onHide(isGameShown);
  return true;
}

const std::vector<std::string>& LocalSocialSdk::Calls() const {
  return state->calls;
}

int LocalSocialSdk::InitializeCount() const {
  return state->initializeCount;
}

int LocalSocialSdk::ActivationCount() const {
  return state->activationCount;
}

namespace {

Task<> CompleteNextFrame(std::weak_ptr<LocalSocialSdk::State> weak) {
  co_await NextFrame();
  // Locked only after the wait, so a pending task does not prolong the state's life. From here the
  // strong reference keeps the state valid even if the callback destroys the SDK object.
  std::shared_ptr<LocalSocialSdk::State> state = weak.lock();
  if (!state) co_return;
  // `succeeds` is read now, not when `Initialize` was called, so a script change made in between
  // still counts. A failed run never undoes an earlier success: true with `succeeds` false stays
  // true, while false with false stays false.
  state->initialized = state->initialized || state->succeeds;
  state->calls.emplace_back("InitComplete");
  Log::Info(std::string(kTag) + "initialisation " + (state->initialized ? "complete" : "failed"));
  // A copy: the callback may start another initialisation, which replaces the stored one.
  std::function<void()> onInitComplete = state->onInitComplete;
  if (onInitComplete) LoggedCall(onInitComplete, "[SocialSdk] The init-complete callback failed");
}

}  // namespace

}  // namespace dreeve
