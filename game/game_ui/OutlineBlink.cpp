/*
 * Plays an outline flash at most once per approach, guarded by a flag that the overlap call sets
 * and `OnExit` or `Refresh` clears. The trigger ends the previous tween and then calls the virtual
 * `PlayBlinkAnimation`, so the jumping variant supplies its own sequence while the guard and the
 * count stay in the base.
 */
#include "game/game_ui/OutlineBlink.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace GameUI {

void OutlineBlink::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<OutlineBlink>("OutlineBlink")
      .Field("blinkDuration", &OutlineBlink::blinkDuration)
      .Min(0)
      .Field("meshOutline", &OutlineBlink::meshOutline)
      .Field("defaultColor", &OutlineBlink::defaultColor)
      .Field("blinkColor", &OutlineBlink::blinkColor)
      .Method("PlayBlinkAnimationOnceAtOverlap", &OutlineBlink::PlayBlinkAnimationOnceAtOverlap)
      .Method("OnExit", &OutlineBlink::OnExit)
      .Method("Refresh", &OutlineBlink::Refresh);
}

void OutlineBlinkWithJump::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<OutlineBlinkWithJump>("OutlineBlinkWithJump")
      .Base<OutlineBlink>()
      .Field("initLocalPosition", &OutlineBlinkWithJump::initLocalPosition)
      .Field("jumpHeight", &OutlineBlinkWithJump::jumpHeight);
}

void OutlineBlink::OnEnable() {
  // `Refresh` is virtual, so enabling the jumping variant also puts it back at
  // `initLocalPosition`.
  Refresh();
}

void OutlineBlink::Refresh() {
  wasPlayedOnceAtOverlap = false;
  if (MeshOutline* outline = meshOutline.Get()) outline->SetColor(defaultColor);
}

void OutlineBlink::OnExit() {
  // Clears the flag alone; a blink still running is left to finish.
  wasPlayedOnceAtOverlap = false;
}

void OutlineBlink::PlayBlinkAnimationOnceAtOverlap() {
  if (wasPlayedOnceAtOverlap) return;
  wasPlayedOnceAtOverlap = true;
  // A blink of an earlier approach still running would fight the new one over the colour.
  blink.Kill();
  ++blinkCount;
  blink = PlayBlinkAnimation();
}

dreeve::Tween OutlineBlink::PlayBlinkAnimation() {
  return PlayColorAnimation();
}

dreeve::Tween OutlineBlink::PlayColorAnimation() {
  dreeve::Sequence sequence = dreeve::Tweens::MakeSequence();
  if (MeshOutline* outline = meshOutline.Get()) {
    // A killed blink can leave the outline between the two colours, so each flash starts from the
    // resting one. With `blinkDuration` 0.5 the way out and the way back take 0.25 seconds each.
    outline->SetColor(defaultColor);
    sequence.Append(outline->SetColor(blinkColor, blinkDuration / 2));
    sequence.Append(outline->SetColor(defaultColor, blinkDuration / 2));
  }
  sequence.SetEase(dreeve::Ease::Linear).SetLink(gameObject());
  return sequence;
}

void OutlineBlinkWithJump::Refresh() {
  OutlineBlink::Refresh();
  transform()->SetLocalPosition(initLocalPosition);
}

dreeve::Tween OutlineBlinkWithJump::PlayBlinkAnimation() {
  dreeve::Sequence sequence = dreeve::Tweens::MakeSequence();
  sequence.Append(PlayColorAnimation());
  // `Join` runs the hop alongside the flash. Both last `blinkDuration`, so they end together;
  // `Append` would start the hop only after the flash.
  sequence.Join(PlayLocalJumpAnimation());
  sequence.SetEase(dreeve::Ease::Linear).SetLink(gameObject());
  return sequence;
}

dreeve::Tween OutlineBlinkWithJump::PlayLocalJumpAnimation() {
  // A hop that was cut short leaves the object off its place, so it is put back before the next
  // one starts.
  transform()->SetLocalPosition(initLocalPosition);
  return dreeve::DOLocalJump(transform(), initLocalPosition, jumpHeight, 1, blinkDuration, false)
      .SetEase(dreeve::Ease::InOutBack)
      .SetLink(gameObject());
}

}  // namespace GameUI
