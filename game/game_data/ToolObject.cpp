#include "game/game_data/ToolObject.h"

namespace TolvarGame::Balance::Halvern {

bool ToolObject::IsAvailableFromStart() const {
  // The authored rule is the pattern "([a-zA-Z]*)1$", searched anywhere, where "$" also matches
  // before a final line break: the id ends in "1" or in "1\n".
  const std::string& s = Id();
  if (!s.empty() && s.back() == '1') return true;
  return s.size() >= 2 && s[s.size() - 1] == '\n' && s[s.size() - 2] == '1';
}

}  // namespace TolvarGame::Balance::Halvern
