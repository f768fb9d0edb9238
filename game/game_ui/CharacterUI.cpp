/*
 * Passes a character's health model on to its bar and its floating hints, and shows or hides the
 * whole overhead UI. Init gives both parts the same model, so they follow the same changes.
 */
#include "game/game_ui/CharacterUI.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "game/contracts/ICharacterState.h"

namespace GameUI {

void CharacterUI::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<CharacterUI>("CharacterUI")
      .Field("healthUI", &CharacterUI::healthUI)
      .Field("root", &CharacterUI::root)
      .Field("hintsDisplayer", &CharacterUI::hintsDisplayer);
}

void CharacterUI::Init(Player::ICharacterState* state) {
  if (state == nullptr) return;
  const auto model = state->HealthBehaviour();
  if (HealthUI* bar = healthUI.Get()) bar->SetHealthBehaviour(model);
  if (CharacterHintsDisplayer* hints = hintsDisplayer.Get()) hints->Init(model);
}

void CharacterUI::SetEnableCharacterUI(bool enabled) {
  gameObject()->SetActive(enabled);
  if (!enabled) return;
  // A change of 0 refreshes the fill and the bar's visibility from the model without being treated
  // as damage.
  if (HealthUI* bar = healthUI.Get()) bar->HandleHealthChanged(0);
}

}  // namespace GameUI
