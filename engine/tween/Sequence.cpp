/*
 * Places tweens on a sequence's timeline before it starts. Append, Join and Insert each choose a
 * start time and pass it to Add, which checks both sides, links the child and updates the length
 * and last start that later calls build on.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace dreeve {

bool Sequence::Add(const TweenHandle& tween, float start, const char* what) {
  auto seq = core_.lock();
  auto child = tween.Core();
  auto refuse = [&](const char* why) {
    Log::Warning(std::string("[Tween] Sequence.") + what + " refused: " + why);
    return false;
  };
  if (!seq || seq->killed) return refuse("the sequence is not active");
  if (!child || child->killed) return refuse("the tween is not active");
  if (child == seq) return refuse("a sequence cannot contain itself");
  if (child->nested) return refuse("the tween is already in a sequence");
  if (child->startedUp) return refuse("the tween has already started");
  if (seq->startedUp) return refuse("the sequence has already started");
  // The length must be finite for later appends to have a start. This comes after the refusals, so
  // a refused tween keeps its loops.
  if (child->loops < 0) {
    Log::Warning("[Tween] An endless tween in a sequence plays one loop");
    child->loops = 1;
  }
  child->nested = true;
  child->playing = true;
  seq->items.push_back({child, start});
  seq->lastItemStart = start;
  // An inserted tween may end before the current end: in a 2 s sequence, a 1 s tween at 0.5 ends
  // at 1.5 and the length stays 2.
  seq->duration = std::max(seq->duration, start + child->FullDuration());
  return true;
}

Sequence& Sequence::Append(const TweenHandle& tween) {
  // The fallback start is not used, since Add refuses when the sequence is gone.
  auto seq = core_.lock();
  Add(tween, seq ? seq->duration : 0.f, "Append");
  return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  auto seq = core_.lock();
  Add(tween, seq ? seq->lastItemStart : 0.f, "Join");
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) {
  Add(tween, std::max(0.f, atSeconds), "Insert");
  return *this;
}

}  // namespace dreeve
