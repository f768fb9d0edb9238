#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace Foundation {

/// A persistent object id made of a prefix, "_" and the name of the object's scene. The id is
/// authored data saved with the scene; the game only reads it (buildings save under it).
class IdComponent : public dreeve::Component {
 public:
  static constexpr std::string_view EDITOR_COMMAND_DUPLICATE = "Duplicate";
  static constexpr std::string_view EDITOR_COMMAND_PASTE = "Paste";

  /// Authored prefix of the id.
  std::string idPrefix;
  /// Authored id (read-only for tools that show it).
  std::string id;

  const std::string& Id() const { return id; }

  /// `idPrefix` + "_" + the name of the scene that holds the object ("Tree_Forest"). Every
  /// component with the same prefix in one scene gets the same id.
  virtual std::string GenerateNewId() const;
  /// Tool command "ReGenerateId": replaces `id` with a newly generated one when it differs.
  void ReGenerateId();
  /// Tool validation of the authored values. A template (an object whose scene name is empty or
  /// equals its own name) gets an empty id. Otherwise, once per frame and only for a set id, the
  /// id is regenerated when `editorCommand` is "Duplicate" or "Paste" (the copy gets the id of
  /// its own scene). Not called by the game.
  void OnValidate(std::string_view editorCommand);

 private:
  std::int64_t lastFrameOfIdGeneration = -1;
};

}  // namespace Foundation
