#pragma once

#include "engine/tween/Tween.h"

namespace dreeve {

/// A handle to a sequence: a timeline of tweens (and nested sequences) that plays as one tween.
/// Its ease, loops and direction apply to the whole timeline: the sequence's eased time drives
/// the children, each of which keeps its own ease. A tween added to a sequence belongs to it
/// from then on (the manager no longer updates it by itself); it must be fresh (never updated)
/// and not already in a sequence, and the sequence must not have started: a refused add logs a
/// warning and changes nothing. Made with `Tweens::Sequence()`.
class Sequence : public TweenSettings<Sequence> {
 public:
  using TweenSettings::TweenSettings;

  /// Adds `tween` after everything already in the sequence.
  Sequence& Append(const TweenHandle& tween);
  /// Adds `tween` to start together with the last appended, joined or inserted one (at 0 when
  /// there is none).
  Sequence& Join(const TweenHandle& tween);
  /// Adds `tween` to start at `atSeconds` from the sequence's start.
  Sequence& Insert(float atSeconds, const TweenHandle& tween);

  /// The sequence as a plain tween handle.
  operator Tween() const { return Tween(core_.lock()); }

 private:
  bool Add(const TweenHandle& tween, float start, const char* what);
};

}  // namespace dreeve
