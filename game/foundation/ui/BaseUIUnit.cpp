/*
 * Switches a view's object on and off and raises the matching authored event after each switch, so
 * listeners already see the new active state. The command runner arrives by injection and is kept
 * as a plain pointer, not owned.
 */
#include "game/foundation/ui/BaseUIUnit.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/ui/Canvas.h"

namespace Foundation {

void BaseUIUnit::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterBase<BaseUIUnit>("BaseUIUnit")
      .Field("onShown", &BaseUIUnit::onShown)
      .Field("onHidden", &BaseUIUnit::onHidden)
      .Method("Show", &BaseUIUnit::Show)
      .Method("Hide", &BaseUIUnit::Hide);
}

void BaseUIUnit::Construct(TolvarGames::Command::Interfaces::ICommandRunner& runner) {
  commandRunner = &runner;
}

bool BaseUIUnit::IsShowing() const {
  return gameObject()->activeSelf();
}

// The current state is not checked: showing a view twice raises onShown twice.
void BaseUIUnit::Show() {
  gameObject()->SetActive(true);
  onShown.Invoke();
}

void BaseUIUnit::Hide() {
  gameObject()->SetActive(false);
  onHidden.Invoke();
}

void BaseUIUnit::Awake() {
  if (GetComponent<dreeve::Canvas>() == nullptr) gameObject()->AddComponent<dreeve::Canvas>();
}

}  // namespace Foundation
