#pragma once

namespace TolvarGames::Command::Interfaces {

/// Marker of every command. There is one instance per command class for the whole run, made and
/// kept by the command factory (plain commands) or loaded from content (command assets). The
/// contracts derive from it virtually, so a command asset that is both a data asset and a
/// command has one entity.
class ICommandEntity {
 public:
  virtual ~ICommandEntity() = default;
};

}  // namespace TolvarGames::Command::Interfaces
