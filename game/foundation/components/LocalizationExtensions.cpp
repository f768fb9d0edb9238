/*
 * Fetches an integer variable by key, adding one only when the key is free.
 */
#include "game/foundation/components/LocalizationExtensions.h"

namespace Foundation {

dreeve::IntVariable* LocalizationExtensions::GetOrAddIntVariable(dreeve::LocalizedText& component,
                                                                 const std::string& key) {
  dreeve::LocalizedString& text = component.StringReference();
  // Returning even a failed cast's null keeps the other variable in place.
  if (dreeve::LocalizedVariable* existing = text.Find(key)) return dynamic_cast<dreeve::IntVariable*>(existing);
  return &text.Add<dreeve::IntVariable>(key);
}

}  // namespace Foundation
