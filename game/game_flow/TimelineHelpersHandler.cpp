/*
 * Translates cut-scene signals into calls on the player's movement and brain. Most operations act
 * at once; the two "on arrive" ones start a coroutine that polls the remaining distance each frame
 * and then goes through the same public operations. The player references are looked up at each
 * use, since their objects can go while a cut-scene runs.
 */
#include "game/game_flow/TimelineHelpersHandler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tasks/Scheduler.h"
#include "game/player/PlayerCharacterBrain.h"
#include "game/player/PlayerCharacterMovement.h"

namespace GameFlow {
namespace {

/// The live target, or null with a warning naming the operation.
dreeve::Transform* Target(const dreeve::Ref<dreeve::Transform>& target, const char* operation,
                          const dreeve::Object* context) {
  dreeve::Transform* t = target.Get();
  if (t == nullptr) dreeve::Log::Warning(std::string("TimelineHelpersHandler.") + operation + ": no target", context);
  return t;
}

}  // namespace

void TimelineHelpersHandler::WarpPlayerToPosition(const dreeve::Ref<dreeve::Transform>& target) {
  // Looked up before the movement is tested, so a missing target is warned about even when the
  // movement is gone too.
  dreeve::Transform* t = Target(target, "WarpPlayerToPosition", this);
  if (t != nullptr && playerMovement) playerMovement->WarpPosition(t->Position());
}

void TimelineHelpersHandler::SetPlayerForwardDirection(const dreeve::Ref<dreeve::Transform>& target) {
  dreeve::Transform* t = Target(target, "SetPlayerForwardDirection", this);
  if (t != nullptr && playerBrain) playerBrain->transform()->SetForward(t->Forward());
}

void TimelineHelpersHandler::MovePlayerToPointSignal(const dreeve::Ref<dreeve::Transform>& target) {
  dreeve::Transform* t = Target(target, "MovePlayerToPointSignal", this);
  if (t != nullptr && playerMovement) playerMovement->MoveToPoint(t->Position());
}

void TimelineHelpersHandler::ResetPlayerDestinationOnArrive() {
  // Each call starts a wait of its own, so a reset and a brain switch can both be pending for one
  // arrival.
  OnArrive(ArrivalEffect::ResetDestination).Forget();
}

void TimelineHelpersHandler::ReenablePlayerBrainOnArrive() {
  OnArrive(ArrivalEffect::ReenableBrain).Forget();
}

void TimelineHelpersHandler::SetPlayerBrainEnabled(bool active) {
  if (playerBrain) playerBrain->SetBrainEnabled(active);
}

void TimelineHelpersHandler::ResetDestination() {
  if (playerMovement) playerMovement->ResetDestination();
}

dreeve::Task<> TimelineHelpersHandler::OnArrive(ArrivalEffect effect) {
  co_await dreeve::BindTo(this);
  // One frame first, so that a destination set in this frame has been taken up.
  co_await dreeve::NextFrame();
  while (true) {
    ::Player::PlayerCharacterMovement* movement = playerMovement.Get();
    // Fetched anew on every pass, because the movement may have been destroyed while the routine
    // was suspended.
    if (movement == nullptr) co_return;
    // The limit itself counts as arrived: 0.1 ends the wait, 0.25 waits another frame.
    if (movement->RemainingDistance() <= ARRIVAL_DISTANCE) break;
    co_await dreeve::NextFrame();
  }
  if (effect == ArrivalEffect::ResetDestination) {
    ResetDestination();
  } else {
    SetPlayerBrainEnabled(true);
  }
}

}  // namespace GameFlow
