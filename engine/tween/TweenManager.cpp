#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace dreeve {

TweenManager::~TweenManager() {
  // Callbacks may capture game state that is already gone: drop silently. Awaiters end as
  // cancelled when their completion source goes.
  incoming_.clear();
  tweens_.clear();
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
  tween->createdFrame = Time::frameCount();
  incoming_.push_back(std::move(tween));
}

void TweenManager::Update() {
  // Tweens made in this frame (before or during the pass) start moving in the next one, so that a
  // tween of d seconds made at game time T ends at the first update at or after T + d, like a delay.
  const std::int64_t frame = Time::frameCount();
  std::vector<std::shared_ptr<detail::TweenCore>> later;
  for (auto& t : incoming_) {
    if (t->killed || t->nested) continue;
    if (t->createdFrame < frame) {
      tweens_.push_back(std::move(t));
    } else {
      later.push_back(std::move(t));
    }
  }
  incoming_ = std::move(later);
  const float dt = Time::deltaTime();
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto t = tweens_[i];  // keep alive through its callbacks
    t->Advance(dt);
  }
  std::erase_if(tweens_, [](const auto& t) { return t->killed || t->nested; });
}

int TweenManager::KillTarget(ObjectId target, bool complete) {
  int count = 0;
  auto killIn = [&](const std::vector<std::shared_ptr<detail::TweenCore>>& list) {
    const auto copy = list;
    for (const auto& t : copy) {
      if (t->killed || t->nested || !t->hasTarget || !(t->target == target)) continue;
      if (complete && t->loops >= 0 && !t->complete) {
        t->backwards = false;
        t->Goto(t->FullDuration(), false);
      }
      t->Kill();
      ++count;
    }
  };
  killIn(tweens_);
  killIn(incoming_);
  return count;
}

std::size_t TweenManager::ActiveCount() const {
  std::size_t n = 0;
  for (const auto& t : tweens_)
    if (!t->killed && !t->nested) ++n;
  for (const auto& t : incoming_)
    if (!t->killed && !t->nested) ++n;
  return n;
}

}  // namespace dreeve
