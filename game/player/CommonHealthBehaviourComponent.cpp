/*
 * Builds the component's health model from the content value MaxHp in Awake, so a MaxHp changed
 * after that does not reach the model.
 */
#include "game/player/CommonHealthBehaviourComponent.h"

#include "engine/content/TypeRegistry.h"

namespace Player {

void CommonHealthBehaviourComponent::Awake() {
  healthBehaviour = std::make_shared<CommonHealthBehaviour>(MaxHp);
}

void CommonHealthBehaviourComponent::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<CommonHealthBehaviourComponent>("CommonHealthBehaviourComponent")
      .Field("MaxHp", &CommonHealthBehaviourComponent::MaxHp)
      .Min(0);
}

}  // namespace Player
