/*
 * Holds the lists of enabled effect components and advances them once per frame. Components enter
 * and leave through the Register and Unregister overloads, which share two templates, so the lists
 * follow the same rules. Update moves particles, timelines and feedbacks first, then virtual
 * cameras, and finally copies the winning virtual camera's pose to the main camera. The queries
 * filter their list on every call, so dead or disabled entries don't surface even before they are
 * removed.
 */
#include "engine/fx/EffectsSystem.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/Camera.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/fx/FxRegistration.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TimelinePlayer.h"
#include "engine/fx/VirtualCamera.h"

namespace dreeve {
namespace {

// Sweeps out handles that have gone null along with the item, so a list sheds dead entries
// whenever something registers or unregisters.
template <class T>
void Remove(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Get() == item; });
}

// Removing before appending keeps an item from being listed twice, and moves one that registers
// again to the end. Camera::main and the priority tie-break both depend on this order.
template <class T>
void Add(std::vector<Ref<T>>& list, T* item) {
  Remove(list, item);
  list.emplace_back(item);
}

}  // namespace

void EffectsSystem::Register(ParticleSystem* ps) {
  Add(particles_, ps);
}
void EffectsSystem::Unregister(ParticleSystem* ps) {
  Remove(particles_, ps);
}
void EffectsSystem::Register(TimelinePlayer* player) {
  Add(timelines_, player);
}
void EffectsSystem::Unregister(TimelinePlayer* player) {
  Remove(timelines_, player);
}
void EffectsSystem::Register(Camera* camera) {
  Add(cameras_, camera);
}
void EffectsSystem::Unregister(Camera* camera) {
  Remove(cameras_, camera);
}
void EffectsSystem::Register(VirtualCamera* camera) {
  Add(virtualCameras_, camera);
}
void EffectsSystem::Unregister(VirtualCamera* camera) {
  Remove(virtualCameras_, camera);
}

void EffectsSystem::Register(FeedbackPlayer* player) {
  Add(feedbacks_, player);
}
void EffectsSystem::Unregister(FeedbackPlayer* player) {
  Remove(feedbacks_, player);
}

void EffectsSystem::Update() {
  const float dt = Time::deltaTime();
  // Copies: a signal may enable, disable or destroy players and effects.
  const auto particles = particles_;
  // Each handle is checked again at its turn, because an earlier entry may have disabled or
  // destroyed it since the copy was taken. An entry added to this list during the loop waits for
  // the next frame.
  for (const auto& ref : particles)
    if (ParticleSystem* ps = ref.Get(); ps != nullptr && ps->isActiveAndEnabled()) ps->Simulate(dt);
  const auto timelines = timelines_;
  for (const auto& ref : timelines)
    if (TimelinePlayer* p = ref.Get(); p != nullptr && p->isActiveAndEnabled()) p->Advance(dt);
  // Copied only after the timelines have run, so a feedback player enabled by a timeline signal is
  // already advanced in this frame.
  const auto feedbacks = feedbacks_;
  for (const auto& ref : feedbacks)
    if (FeedbackPlayer* f = ref.Get(); f != nullptr && f->isActiveAndEnabled()) f->Advance(dt);
  // Cameras last, once everything that moves in the update phase has moved, so that components'
  // `LateUpdate` (billboards) sees this frame's camera.
  const auto virtualCameras = virtualCameras_;
  for (const auto& ref : virtualCameras)
    if (VirtualCamera* v = ref.Get(); v != nullptr && v->isActiveAndEnabled()) v->FollowTarget();
  // Chosen after the follow pass, so the main camera receives this frame's position rather than
  // the last one.
  VirtualCamera* live = LiveVirtualCamera();
  Camera* main = Camera::main();
  if (live != nullptr && main != nullptr)
    main->transform()->SetPositionAndRotation(live->transform()->Position(), live->transform()->Rotation());
}

std::vector<Camera*> EffectsSystem::Cameras() const {
  std::vector<Camera*> out;
  for (const auto& ref : cameras_)
    if (Camera* c = ref.Get(); c != nullptr && c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

VirtualCamera* EffectsSystem::LiveVirtualCamera() const {
  VirtualCamera* best = nullptr;
  for (const auto& ref : virtualCameras_) {
    VirtualCamera* v = ref.Get();
    if (v == nullptr || !v->isActiveAndEnabled()) continue;
    // The >= lets a later entry win a tie: with priorities 10, 20, 20 in list order, the third is
    // chosen.
    if (best == nullptr || v->priority >= best->priority) best = v;
  }
  return best;
}

}  // namespace dreeve
