/*
 * Looks up an authored ease by name and assigns `ease` only after both checks; `*named` is read
 * without another test, which relies on `Fail` not returning.
 */
#include "game/buildings/EaseField.h"

#include <string>

namespace Buildings {

void ReadEaseField(const dreeve::Json& json, dreeve::ReadContext& ctx, std::string_view key, dreeve::Ease& ease) {
  auto it = json.find(key);
  if (it == json.end()) return;
  auto scope = ctx.Enter(key);
  if (!it->is_string()) ctx.Fail("expected the name of an ease, got " + dreeve::ReadContext::KindOf(*it));
  const auto named = dreeve::Easing::FromName(it->get<std::string>());
  if (!named) ctx.Fail("unknown ease \"" + it->get<std::string>() + "\"");
  ease = *named;
}

}  // namespace Buildings
