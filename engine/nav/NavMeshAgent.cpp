/*
 * Passes an agent's movement and path calls to the navigation system, and answers with zero, false
 * or no action while the agent has no slot or no system is found. Settings live in the component's
 * own fields, so they can be changed before it registers; Changed reports later edits. Enabling
 * registers the agent and disabling unregisters it.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshSystem.h"

namespace dreeve {
namespace {
NavMeshSystem* System() { return Engine::FindCurrentSystem<NavMeshSystem>(); }
}  // namespace

NavMeshAgent::~NavMeshAgent() {
  if (slot_ >= 0)
    if (auto* s = System()) s->Unregister(*this);
}

void NavMeshAgent::Changed() {
  if (slot_ >= 0)
    if (auto* s = System()) s->AgentChanged(*this);
}

void NavMeshAgent::SetSpeed(float s) {
  // Negative values become 0, and so does NaN, because NaN > 0 is false.
  speed_ = s > 0 ? s : 0;
  Changed();
}
void NavMeshAgent::SetAcceleration(float a) {
  acceleration_ = a > 0 ? a : 0;
  Changed();
}
void NavMeshAgent::SetRadius(float r) {
  // Keeps the radius at 0.01 or more: 0, negative values and NaN all give 0.01.
  radius_ = r > 0.01f ? r : 0.01f;
  Changed();
}
void NavMeshAgent::SetHeight(float h) {
  height_ = h > 0.01f ? h : 0.01f;
  Changed();
}

Vector3 NavMeshAgent::velocity() const {
  auto* s = slot_ >= 0 ? System() : nullptr;
  return s != nullptr ? s->AgentVelocity(*this) : Vector3(0.f);
}
void NavMeshAgent::SetVelocity(const Vector3& v) {
  if (auto* s = slot_ >= 0 ? System() : nullptr) s->SetAgentVelocity(*this, v);
}
void NavMeshAgent::Move(const Vector3& offset) {
  if (auto* s = slot_ >= 0 ? System() : nullptr) s->MoveAgent(*this, offset);
}
bool NavMeshAgent::Warp(const Vector3& position) {
  auto* s = slot_ >= 0 ? System() : nullptr;
  return s != nullptr && s->WarpAgent(*this, position);
}
bool NavMeshAgent::SetDestination(const Vector3& target) {
  auto* s = slot_ >= 0 ? System() : nullptr;
  return s != nullptr && s->SetAgentDestination(*this, target);
}
bool NavMeshAgent::hasPath() const {
  auto* s = slot_ >= 0 ? System() : nullptr;
  return s != nullptr && s->AgentHasPath(*this);
}
bool NavMeshAgent::pathPending() const {
  auto* s = slot_ >= 0 ? System() : nullptr;
  return s != nullptr && s->AgentPathPending(*this);
}
float NavMeshAgent::remainingDistance() const {
  auto* s = slot_ >= 0 ? System() : nullptr;
  return s != nullptr ? s->AgentRemainingDistance(*this) : 0.f;
}
void NavMeshAgent::SetIsStopped(bool stopped) {
  auto* s = slot_ >= 0 ? System() : nullptr;
  // Off the mesh the flag stays as it was, so isStopped does not report a stop that never reached
  // the system.
  if (s == nullptr || !s->AgentOnNavMesh(*this) || isStopped_ == stopped) return;
  s->StopAgent(*this, stopped);
  isStopped_ = stopped;
}
void NavMeshAgent::ResetPath() {
  if (auto* s = slot_ >= 0 ? System() : nullptr) s->ResetAgentPath(*this);
  // Cleared even when no system was called, so a disabled agent forgets its destination too.
  hasDestination_ = false;
}
bool NavMeshAgent::isOnNavMesh() const {
  auto* s = slot_ >= 0 ? System() : nullptr;
  return s != nullptr && s->AgentOnNavMesh(*this);
}

void NavMeshAgent::OnEnable() {
  Engine::Current().System<NavMeshSystem>().Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (auto* s = System()) s->Unregister(*this);
  // With the slot back at -1, the destructor does not unregister a second time.
  slot_ = -1;
}

}  // namespace dreeve
